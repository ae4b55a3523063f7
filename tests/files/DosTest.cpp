/*
 * Builds a devices folder of drive, port and folder links for each case and checks how DOS paths,
 * names and device numbers map to host paths and back. Results come as a host path with an
 * IoError, so many tests run tables that compare both. Current directories belong to the module
 * rather than to the fixture, so tests that depend on them first call changeDirectory, or set the
 * process directory and then call resetCurrentDirectories. Stored names mix upper and lower case
 * on purpose, which shows whether a result carries the typed or the stored spelling.
 */
#include "platform/files/Dos.h"
#include "platform/files/Cp1252.h"
#include "tests/support/TestDevices.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace files;

namespace {

class Dos : public ::testing::Test {
protected:
    void SetUp() override {
        driveD = devices.addDrive('D', "d");
        // Umail and Sub are stored in mixed case and UMBO.CFG in upper case, so D:\UMAIL\UMBO.CFG
        // finds its file only when case is ignored.
        devices.makeFolder("d/Umail/Sub");
        devices.writeFile("d/Umail/UMBO.CFG", "x");
    }

    TestDevices devices;
    QString driveD;
};

TEST_F(Dos, DosPathRoundTripsThroughTheDevicesFolder) {
    const QString hostFile = driveD + "/Umail/UMBO.CFG";
    EXPECT_EQ(driveRoot('d'), driveD);
    EXPECT_EQ(driveRoot('D'), driveD);
    EXPECT_EQ(resolveExisting("D:\\UMAIL\\UMBO.CFG").path, hostFile);
    // The way back shows the stored spelling, Umail, not the UMAIL that was asked for above.
    EXPECT_EQ(toDosPath(hostFile), "D:\\Umail\\UMBO.CFG");
    EXPECT_EQ(toDosPath(driveD), "D:\\");
    EXPECT_TRUE(drives().contains("D"));
}

// Several drives can hold one host path: the deepest root wins, so Umail/Sub shows on E: and not
// as D:\Umail\Sub. E: and F: have the same root here, and the earlier letter is taken. The home
// folder and / stand behind C: and Z: without any entry.
TEST_F(Dos, HostPathShowsOnTheDriveThatHoldsItMostClosely) {
    devices.link("e:", driveD + "/Umail");
    devices.link("f:", driveD + "/Umail");
    EXPECT_EQ(toDosPath(driveD + "/Umail/Sub"), "E:\\Sub");
    EXPECT_EQ(toDosPath(driveD + "/other"), "D:\\other");
    EXPECT_EQ(toDosPath(QDir::homePath() + "/x"), "C:\\x");
    EXPECT_EQ(toDosPath("/"), "Z:\\");
}

TEST_F(Dos, DefaultsStandForMissingEntries) {
    EXPECT_EQ(driveRoot('C'), QDir::cleanPath(QDir::homePath()));
    EXPECT_EQ(driveRoot('Z'), "/");
    // A letter with neither entry nor default has an empty root. Ports count from 1 while the
    // host's ttyS devices count from 0, so port 8 is ttyS7 and port 0 is no port.
    EXPECT_EQ(driveRoot('Q'), "");
    EXPECT_EQ(serialDevice(1), "/dev/ttyS0");
    EXPECT_EQ(serialDevice(8), "/dev/ttyS7");
    EXPECT_EQ(serialDevice(0), "");
    EXPECT_EQ(fossilDevice(3), "/dev/ttyS2");
    EXPECT_EQ(drives(), (QStringList{"C", "D", "Z"}));
}

TEST_F(Dos, EntriesNameDrivesPortsAndTheWindowsFolder) {
    devices.link("C:", driveD);
    devices.link("com2", "/dev/ttyUSB0");
    devices.link("fossil1", "/dev/ttyI0");
    // This link leads nowhere. Such an entry still replaces the default, so Z: has no root below
    // instead of falling back to /.
    devices.link("z:", devices.host("missing"));
    devices.link("windows", driveD + "/Umail");
    EXPECT_EQ(driveRoot('c'), driveD);
    EXPECT_EQ(driveRoot('Z'), "");
    EXPECT_EQ(serialDevice(2), "/dev/ttyUSB0");
    EXPECT_EQ(fossilDevice(1), "/dev/ttyI0");
    // Without a fossil2 entry the number falls back to the serial port, and that follows com2 to
    // ttyUSB0 rather than the default ttyS1.
    EXPECT_EQ(fossilDevice(2), "/dev/ttyUSB0");
    // C: and D: share one root here, so the folder shows on C:, the earlier letter.
    EXPECT_EQ(windowsDirectory(), "C:\\Umail");
}

TEST_F(Dos, WindowsFolderDefaultsToTheFolderHoldingTheDevicesFolder) {
    devices.link("w:", devices.host(""));
    EXPECT_EQ(windowsDirectory(), "W:\\");
    // A windows entry that leads nowhere gives an empty result; the default applies only while
    // there is no entry.
    devices.link("windows", devices.host("missing"));
    EXPECT_EQ(windowsDirectory(), "");
}

TEST(DosWithoutDevicesFolder, UsesTheDefaults) {
    TestDevices devices;
    // The folder named here is not created. devicesFolder() still reports it, and with no entries
    // to read only the defaults C: and Z: remain.
    qputenv("UMBO_DOSDEVICES", QFile::encodeName(devices.host("nowhere")));
    EXPECT_EQ(devicesFolder(), devices.host("nowhere"));
    EXPECT_EQ(drives(), (QStringList{"C", "Z"}));
    EXPECT_EQ(serialDevice(2), "/dev/ttyS1");
}

TEST_F(Dos, ResolutionIgnoresCaseAndPrefersTheExactName) {
    // Needs a host file system that tells case apart: umbo.cfg now lies beside UMBO.CFG. Each
    // exact spelling finds its own file, while Umbo.Cfg matches neither exactly and gets UMBO.CFG.
    // A backslash after a folder name changes nothing.
    devices.writeFile("d/Umail/umbo.cfg", "y");
    struct Case {
        const char* dosPath;
        const char* host;
    } cases[] = {
        {"D:\\UMAIL\\UMBO.CFG", "Umail/UMBO.CFG"}, {"D:\\Umail\\umbo.cfg", "Umail/umbo.cfg"},
        {"d:\\umail\\Umbo.Cfg", "Umail/UMBO.CFG"}, {"D:\\uMAIL\\SUB", "Umail/Sub"},
        {"D:\\UMAIL\\SUB\\", "Umail/Sub"},
    };
    for (const Case& c : cases) {
        const HostPath found = resolveExisting(c.dosPath);
        EXPECT_EQ(found.error, ioOk) << c.dosPath;
        EXPECT_EQ(found.path, driveD + '/' + c.host) << c.dosPath;
    }
}

// Only the part that does not exist yet is put in upper case; umail resolves to the stored Umail.
// The µ stays as it is because its Unicode capital is a Greek letter that code page 1252 lacks,
// whereas ü has its capital there.
TEST_F(Dos, NewNamesAreUpperCaseExistingOnesKeepTheirCase) {
    struct Case {
        QString dosPath;
        QString host;
    } cases[] = {
        {"D:\\umail\\neu.txt", "Umail/NEU.TXT"},
        {"D:\\umail\\brück.sms", "Umail/BRÜCK.SMS"},
        {"D:\\umail\\µ.x", "Umail/µ.X"},
        {"D:\\umail\\umbo.cfg", "Umail/UMBO.CFG"},
    };
    for (const Case& c : cases) {
        const HostPath target = resolveForCreate(c.dosPath);
        EXPECT_EQ(target.error, ioOk) << c.dosPath.toStdString();
        EXPECT_EQ(target.path, driveD + '/' + c.host) << c.dosPath.toStdString();
    }
}

TEST(DosNames, RefusesWhatTheOldFileSystemRefused) {
    // Device names are refused in any case and with any extension, and a blank before the dot does
    // not hide them, as in "CON .TXT". The last entry, U+0100, is refused as a character outside
    // code page 1252.
    const QString refused[] = {"",         ".",
                               "..",       "...",
                               "*.SMS",    "a?b",
                               "a\"b",     "a/b",
                               "a\\b",     "a[b",
                               "a]b",      "a:b",
                               "a|b",      "a<b",
                               "a>b",      "a+b",
                               "a=b",      "a;b",
                               "a,b",      "a\tb",
                               "a\x01",    "a\x7f\x1f",
                               "CON",      "con",
                               "Con.txt",  "PRN",
                               "AUX.DAT",  "NUL",
                               "COM1",     "com9.x",
                               "LPT1",     "LPT9.TXT",
                               "CON .TXT", QString("a") + QChar(0x100)};
    for (const QString& name : refused)
        EXPECT_FALSE(validDosName(name)) << name.toStdString();
    // Near misses of the device names: COM0, COM10, LPT without a digit and CONSOLE are ordinary
    // names. Several dots and inner blanks are allowed, and € is part of code page 1252.
    const QString accepted[] = {"A",     "UMBO.CFG", "nachricht.txt", "a b",     "brück",
                                "COM10", "COM0",     "LPT",           "CONSOLE", "A.B.C",
                                "€uro",  "a-b_c~1",  "x!#$%&'()"};
    for (const QString& name : accepted)
        EXPECT_TRUE(validDosName(name)) << name.toStdString();
}

TEST_F(Dos, RefusedNamesFailToResolve) {
    // The file exists on the host, yet D:\con.txt must not reach it: the device name is refused
    // before any match counts.
    devices.writeFile("d/CON.TXT", "a host file of that name");
    // A device name as the last part gives ioAccessDenied, but as a folder on the way, as in
    // D:\LPT1\X, it gives ioPathNotFound, like a forbidden character anywhere.
    struct Case {
        const char* dosPath;
        IoError forCreate;
        IoError existing;
    } cases[] = {
        {"D:\\*.SMS", ioPathNotFound, ioPathNotFound},
        {"D:\\A?", ioPathNotFound, ioPathNotFound},
        {"D:\\CON", ioAccessDenied, ioAccessDenied},
        {"D:\\con.txt", ioAccessDenied, ioAccessDenied},
        {"D:\\LPT1\\X", ioPathNotFound, ioPathNotFound},
        {"D:\\A*B\\X", ioPathNotFound, ioPathNotFound},
        {"D:\\UMAIL\\a|b", ioPathNotFound, ioPathNotFound},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveForCreate(c.dosPath).error, c.forCreate) << c.dosPath;
        EXPECT_EQ(resolveExisting(c.dosPath).error, c.existing) << c.dosPath;
    }
}

TEST_F(Dos, MissingPartsGiveTheOldErrors) {
    devices.link("q:", devices.host("missing"));
    // The expected errors stand in the other order than in the table above: existing first, then
    // forCreate. Only a missing last part differs usefully between the two, as NONE.TXT can still
    // be created. A file used as a folder, a drive without a root and a step above the root fail
    // both ways.
    struct Case {
        const char* dosPath;
        IoError existing;
        IoError forCreate;
    } cases[] = {
        {"D:\\UMAIL\\NONE.TXT", ioFileNotFound, ioOk},
        {"D:\\NODIR\\X.TXT", ioPathNotFound, ioPathNotFound},
        {"D:\\UMAIL\\UMBO.CFG\\X", ioPathNotFound, ioPathNotFound},
        {"Q:\\X.TXT", ioPathNotFound, ioPathNotFound},
        {"R:\\X.TXT", ioPathNotFound, ioPathNotFound},
        {"D:\\..\\X.TXT", ioPathNotFound, ioPathNotFound},
        {"", ioFileNotFound, ioPathNotFound},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveExisting(c.dosPath).error, c.existing) << c.dosPath;
        EXPECT_EQ(resolveForCreate(c.dosPath).error, c.forCreate) << c.dosPath;
    }
}

TEST_F(Dos, RelativePathsFollowTheCurrentDirectoryOfTheirDrive) {
    const QString driveE = devices.addDrive('E', "e");
    devices.makeFolder("e/F");
    // The order matters: the second change makes D: the current drive, while E: remembers \F. So
    // X.TXT lands in Umail, E:X.TXT in F, and E: alone means F itself.
    ASSERT_EQ(changeDirectory("E:\\F"), ioOk);
    ASSERT_EQ(changeDirectory("D:\\UMAIL"), ioOk);
    struct Case {
        const char* dosPath;
        QString host;
    } cases[] = {
        {"X.TXT", driveD + "/Umail/X.TXT"},
        {"\\X.TXT", driveD + "/X.TXT"},
        {"D:X.TXT", driveD + "/Umail/X.TXT"},
        {"sub\\Y.TXT", driveD + "/Umail/Sub/Y.TXT"},
        {"..\\X.TXT", driveD + "/X.TXT"},
        {".\\SUB\\..\\X.TXT", driveD + "/Umail/X.TXT"},
        {"D:\\UMAIL\\\\X.TXT", driveD + "/Umail/X.TXT"},
        {"E:X.TXT", driveE + "/F/X.TXT"},
        {"E:\\X.TXT", driveE + "/X.TXT"},
        {"E:", driveE + "/F"},
    };
    for (const Case& c : cases) {
        const HostPath target = resolveForCreate(c.dosPath);
        EXPECT_EQ(target.error, ioOk) << c.dosPath;
        EXPECT_EQ(target.path, c.host) << c.dosPath;
    }
}

TEST_F(Dos, CurrentDirectoryStartsAtTheWorkingDirectory) {
    const QString workingDirectory = QDir::currentPath();
    QDir::setCurrent(driveD + "/Umail/Sub");
    // The module takes up the new process directory only through this call. Drives other than the
    // current one then start at their root, and a letter without a root gives an empty string.
    resetCurrentDirectories();
    EXPECT_EQ(currentDrive(), 'D');
    EXPECT_EQ(currentDirectory(), "D:\\Umail\\Sub");
    EXPECT_EQ(currentDirectoryOfDrive('z'), "Z:\\");
    EXPECT_EQ(currentDirectoryOfDrive('Q'), "");
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(workingDirectory);
}

TEST_F(Dos, ChangingDirectoriesWorksLikeDos) {
    // The drive's root lies one folder deeper, and Root must not show in any DOS path: e/Root/Deep
    // is E:\Deep.
    devices.addDrive('E', "e/Root");
    devices.makeFolder("e/Root/Deep");
    ASSERT_EQ(changeDirectory("D:\\"), ioOk);
    const QString processDirectory = QDir::currentPath();
    // Each step starts where the one before it ended, so the rows cannot be reordered. A failed
    // change leaves the directory alone, and a path with a drive letter also switches the drive.
    // The last row, E: alone, comes back to Deep, remembered from four rows earlier.
    struct Step {
        const char* dosPath;
        IoError result;
        const char* current;
    } steps[] = {
        {"umail", ioOk, "D:\\Umail"},
        {"SUB", ioOk, "D:\\Umail\\Sub"},
        {"..", ioOk, "D:\\Umail"},
        {"MISSING", ioPathNotFound, "D:\\Umail"},
        {"UMBO.CFG", ioPathNotFound, "D:\\Umail"},
        {"Q:\\", ioInvalidDrive, "D:\\Umail"},
        {"E:\\DEEP", ioOk, "E:\\Deep"},
        {"D:SUB", ioOk, "D:\\Umail\\Sub"},
        {"\\", ioOk, "D:\\"},
        {"..", ioPathNotFound, "D:\\"},
        {"E:", ioOk, "E:\\Deep"},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(changeDirectory(s.dosPath), s.result) << s.dosPath;
        EXPECT_EQ(currentDirectory(), s.current) << s.dosPath;
    }
    // D: was left at its root by the "\" step, and the failed ".." after it changed nothing.
    EXPECT_EQ(currentDirectoryOfDrive('d'), "D:\\");
    EXPECT_EQ(changeDrive('q'), ioInvalidDrive);
    EXPECT_EQ(changeDrive('d'), ioOk);
    EXPECT_EQ(currentDirectory(), "D:\\");
    // The DOS directories are kept apart from the process directory, which none of these changes
    // may move.
    EXPECT_EQ(QDir::currentPath(), processDirectory);
}

TEST_F(Dos, TrailingDotsAndBlanksAreDroppedFromNewNamesAndFindTheNamesWithout) {
    struct Case {
        QString dosPath;
        QString created;
    } cases[] = {
        {"D:\\umail\\dot.", "Umail/DOT"},   {"D:\\umail\\blank ", "Umail/BLANK"},
        {"D:\\umail\\mix. .", "Umail/MIX"}, {"D:\\umail\\brief.sms. ", "Umail/BRIEF.SMS"},
        {"D:\\umail. \\neu", "Umail/NEU"},
    };
    for (const Case& c : cases) {
        const HostPath target = resolveForCreate(c.dosPath);
        EXPECT_EQ(target.error, ioOk) << c.dosPath.toStdString();
        EXPECT_EQ(target.path, driveD + '/' + c.created) << c.dosPath.toStdString();
        devices.writeFile("d/" + c.created, "x");
        const QString plain =
            c.dosPath.left(c.dosPath.lastIndexOf('\\') + 1) + c.created.section('/', -1).toLower();
        for (const QString& name : {c.dosPath, plain})
            EXPECT_EQ(resolveExisting(name).path, target.path) << name.toStdString();
    }
    // Nothing is left of these names once blanks and dots are dropped, so they are refused rather
    // than taken for the folder itself.
    for (const char* refused : {"D:\\umail\\ ", "D:\\umail\\. ."})
        EXPECT_EQ(resolveForCreate(refused).error, ioPathNotFound) << refused;
}

// Folders the old file system could not have held, as the platform hands them out: the
// current directory at start-up.
TEST_F(Dos, AProgramFolderOfAnyNameReachesTheSameFilesAsTheBareNames) {
    // Host folder names with characters that validDosName refuses, letters outside code page 1252,
    // blanks or dots at the ends, and one that contains the DOS separator itself.
    const QString names[] = {"c++ code", "[x]",   "a,b",  "a;b=c",       QString::fromUtf8("Ω"),
                             " blank",   "tail ", "dot.", "back\\slash", "Nachrichten Ωmega.1"};
    const QString workingDirectory = QDir::currentPath();
    for (const QString& name : names) {
        const QString folder = devices.makeFolder("d/" + name + "/UMAIL");
        devices.writeFile("d/" + name + "/UMAIL/UMBO.CFG", "x");
        QDir::setCurrent(folder);
        // Needed in every round, since the round before left a directory of its own folder behind.
        resetCurrentDirectories();
        const QString programDirectory = currentDirectory();
        SCOPED_TRACE(name.toStdString() + " shown as " + programDirectory.toStdString());
        // The shown name must fit code page 1252 even for Ω, so it can differ from the stored one.
        // The checks below make sure it still leads back to the same folder.
        EXPECT_TRUE(cp1252::representable(programDirectory));
        EXPECT_EQ(toDosPath(folder), programDirectory);
        const HostPath bare = resolveExisting("umbo.cfg");
        ASSERT_TRUE(bare.ok());
        EXPECT_EQ(resolveExisting(programDirectory + "\\umbo.cfg").path, bare.path);
        EXPECT_EQ(resolveForCreate(programDirectory + "\\umbo.tmp").path, folder + "/UMBO.TMP");
        EXPECT_EQ(resolveExisting(programDirectory).path, folder);
        // Moves away first, so that the change back has to resolve the shown name and cannot
        // succeed by staying put.
        ASSERT_EQ(changeDirectory("D:\\"), ioOk);
        EXPECT_EQ(changeDirectory(programDirectory), ioOk);
        EXPECT_EQ(currentDirectory(), programDirectory);
    }
    QDir::setCurrent(workingDirectory);
}

TEST_F(Dos, FilesAndNewFoldersKeepTheOldNameRules) {
    // An existing folder with a plus sign can be reached, but a file of such a name cannot, and
    // neither files nor folders can be created with one.
    devices.makeFolder("d/a+b");
    devices.writeFile("d/Umail/a+b.txt", "a host file the old system could not have held");
    EXPECT_EQ(resolveExisting("D:\\A+B").error, ioOk);
    EXPECT_EQ(resolveExisting("D:\\UMAIL\\a+b.txt").error, ioPathNotFound);
    EXPECT_EQ(resolveForCreate("D:\\UMAIL\\c+d.txt").error, ioPathNotFound);
    EXPECT_EQ(makeDirectory("D:\\c+d"), ioPathNotFound);
}

TEST_F(Dos, MakeDirectoryCreatesOneLevel) {
    EXPECT_EQ(makeDirectory("D:\\neu"), ioOk);
    EXPECT_TRUE(QFileInfo(driveD + "/NEU").isDir());
    // The folder now exists, which gives ioAccessDenied; a missing parent gives ioPathNotFound and
    // is not created along the way.
    EXPECT_EQ(makeDirectory("D:\\NEU"), ioAccessDenied);
    EXPECT_EQ(makeDirectory("D:\\NO\\NEU"), ioPathNotFound);
    EXPECT_EQ(makeDirectory("D:\\A*"), ioPathNotFound);
}

TEST_F(Dos, ReadOnlyFolderRefusesNewFoldersForEveryUser) {
    const QString locked = devices.makeFolder("d/Locked");
    // Nobody has the right to write here. Root could pass over that, so the attempt runs without
    // this right, and the outcome comes back as an int.
    QFile::setPermissions(locked,
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    devices.openToEveryone();
    EXPECT_EQ(runWithoutOverride([] { return int(makeDirectory("D:\\LOCKED\\NEU")); }),
              int(ioAccessDenied));
}

} // namespace
