#include "platform/files/ReplaceFile.h"
#include "tests/support/TestDevices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace files;

namespace {

const QByteArray oldContents = QByteArray(3000, 'a') + "end of the old file";
const QByteArray newContents = QByteArray(10000, 'n');

// Every name in a host folder, hidden ones included.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

mode_t modeOf(const QString& path) {
    struct stat status {};
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class Replace : public ::testing::Test {
protected:
    void SetUp() override { devices.addDrive('D', "d"); }

    TestDevices devices;
};

TEST_F(Replace, TakesTheOldFilesPlaceUnderItsStoredNameAndPermissions) {
    devices.writeFile("d/umbo.cfg", oldContents);
    QFile::setPermissions(devices.host("d/umbo.cfg"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(replaceFile("D:\\UMBO.CFG", newContents), ioOk);
    EXPECT_EQ(namesIn(devices.host("d")), QStringList{"umbo.cfg"});
    EXPECT_EQ(devices.readFile("d/umbo.cfg"), newContents);
    EXPECT_EQ(modeOf(devices.host("d/umbo.cfg")), 0640u);
}

TEST_F(Replace, MakesANewFileInUpperCaseWithTheUsualPermissions) {
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(replaceTextFile("D:\\neu.sms", {"eins", "zwei"}), ioOk);
    EXPECT_EQ(namesIn(devices.host("d")), QStringList{"NEU.SMS"});
    EXPECT_EQ(devices.readFile("d/NEU.SMS"), "eins\r\nzwei\r\n");
    EXPECT_EQ(modeOf(devices.host("d/NEU.SMS")), 0666 & ~mask);
}

// A relative link, a link to a link and a link whose target does not exist yet.
TEST_F(Replace, ALinkStaysALinkAndItsTargetIsReplaced) {
    devices.makeFolder("e");
    devices.writeFile("e/echt.cfg", oldContents);
    ASSERT_TRUE(QFile::link("../e/echt.cfg", devices.host("d/UMBO.CFG")));
    ASSERT_TRUE(QFile::link(devices.host("d/UMBO.CFG"), devices.host("d/ZWEITE.CFG")));
    ASSERT_TRUE(QFile::link("../e/neu.cfg", devices.host("d/NEU.CFG")));
    EXPECT_EQ(replaceFile("D:\\UMBO.CFG", "eins"), ioOk);
    EXPECT_EQ(devices.readFile("e/echt.cfg"), "eins");
    EXPECT_EQ(replaceFile("D:\\ZWEITE.CFG", "zwei"), ioOk);
    EXPECT_EQ(devices.readFile("e/echt.cfg"), "zwei");
    EXPECT_EQ(replaceFile("D:\\NEU.CFG", "neu"), ioOk);
    EXPECT_EQ(devices.readFile("e/neu.cfg"), "neu");
    EXPECT_EQ(QFileInfo(devices.host("d/UMBO.CFG")).symLinkTarget(), devices.host("e/echt.cfg"));
    EXPECT_EQ(QFileInfo(devices.host("d/ZWEITE.CFG")).symLinkTarget(), devices.host("d/UMBO.CFG"));
    EXPECT_TRUE(QFileInfo(devices.host("d/NEU.CFG")).isSymLink());
    EXPECT_EQ(namesIn(devices.host("e")), (QStringList{"echt.cfg", "neu.cfg"}));
}

// Writes that fail after n bytes of the new file: at once, after one byte, after a block, one
// byte short of the end. The old file keeps every byte, a new one is not left behind.
TEST_F(Replace, AWriteThatFailsLeavesTheOldFileByteForByteAndNoNewFile) {
    for (const qint64 n : {0, 1, 4096, 9999}) {
        SCOPED_TRACE(n);
        devices.writeFile("d/ALT.SMS", oldContents);
        IoError oldFile = ioOk;
        IoError newFile = ioOk;
        {
            const WritesFailBeyond limit(n);
            oldFile = replaceFile("D:\\ALT.SMS", newContents);
            newFile = replaceFile("D:\\NEU.SMS", newContents);
        }
        EXPECT_EQ(oldFile, ioDiskWrite);
        EXPECT_EQ(newFile, ioDiskWrite);
        EXPECT_EQ(devices.readFile("d/ALT.SMS"), oldContents);
        EXPECT_EQ(namesIn(devices.host("d")), QStringList{"ALT.SMS"});
    }
}

// A real file system that runs out of room: the kernel first writes what fits, then fails.
TEST_F(Replace, ADiskThatFillsUpLeavesTheOldFile) {
    const QString folder = devices.makeFolder("d/KLEIN");
    const int result = runOnSmallDisk(folder, [&folder] {
        QFile old(folder + "/ALT.SMS");
        if (!old.open(QIODevice::WriteOnly) || old.write(oldContents) != oldContents.size())
            return 1;
        old.close();
        if (!fillDiskLeaving(folder, "FUELLER", 4096))
            return 2;
        if (replaceFile("D:\\KLEIN\\ALT.SMS", newContents) != ioDiskWrite)
            return 3;
        if (!old.open(QIODevice::ReadOnly) || old.readAll() != oldContents)
            return 4;
        return namesIn(folder) == QStringList{"ALT.SMS", "FUELLER"} ? 0 : 5;
    });
    if (result < 0)
        GTEST_SKIP() << "no file system of its own can be mounted here";
    EXPECT_EQ(result, 0);
}

// A user without root's right to pass over permissions: a read-only file, a new file in a
// read-only folder and a missing folder fail as opening them for writing does, and touch
// nothing.
TEST_F(Replace, AFileOrFolderThatCannotBeWrittenFailsAsOpeningItDoes) {
    devices.makeFolder("d/FEST");
    devices.writeFile("d/FEST.CFG", oldContents);
    QFile::setPermissions(devices.host("d/FEST.CFG"), QFile::ReadOwner | QFile::ReadOther);
    QFile::setPermissions(devices.host("d/FEST"),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    devices.openToEveryone();
    QFile::setPermissions(devices.host("d"), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::WriteOther | QFile::ExeOther);
    const auto attempts = [] {
        const bool asOpening = replaceFile("D:\\FEST.CFG", newContents) == ioAccessDenied &&
                               replaceFile("D:\\FEST\\NEU.CFG", newContents) == ioAccessDenied &&
                               replaceFile("D:\\WEG\\NEU.CFG", newContents) == ioPathNotFound;
        return asOpening ? 0 : 1;
    };
    EXPECT_EQ(runWithoutOverride(attempts), 0);
    EXPECT_EQ(devices.readFile("d/FEST.CFG"), oldContents);
    EXPECT_EQ(namesIn(devices.host("d")), (QStringList{"FEST", "FEST.CFG"}));
    EXPECT_TRUE(namesIn(devices.host("d/FEST")).isEmpty());
}

// No new file can be made beside a file that may be written: it is written in place, and put
// back as it was when that fails.
TEST_F(Replace, InAFolderThatTakesNoNewFileTheFileIsWrittenInPlaceAndPutBackOnFailure) {
    devices.makeFolder("d/FEST");
    devices.writeFile("d/FEST/UMBO.CFG", oldContents);
    QFile::setPermissions(devices.host("d/FEST/UMBO.CFG"), QFile::ReadOwner | QFile::WriteOwner |
                                                               QFile::ReadOther |
                                                               QFile::WriteOther);
    QFile::setPermissions(devices.host("d/FEST"),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    devices.openToEveryone();
    QFile::setPermissions(devices.host("d"), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther);
    const auto attempts = [this] {
        IoError failed = ioOk;
        {
            const WritesFailBeyond limit(oldContents.size() + 100);
            failed = replaceFile("D:\\FEST\\UMBO.CFG", newContents);
        }
        if (failed != ioDiskWrite || devices.readFile("d/FEST/UMBO.CFG") != oldContents)
            return 1;
        if (replaceFile("D:\\FEST\\UMBO.CFG", "neu") != ioOk)
            return 2;
        return devices.readFile("d/FEST/UMBO.CFG") == "neu" ? 0 : 3;
    };
    EXPECT_EQ(runWithoutOverride(attempts), 0);
    EXPECT_EQ(namesIn(devices.host("d/FEST")), QStringList{"UMBO.CFG"});
}

// A device holds nothing that a failed write could lose: it is written as it is.
TEST_F(Replace, ADeviceIsWrittenInPlaceAndAFolderRefused) {
    ASSERT_TRUE(QFile::link("/dev/full", devices.host("d/VOLL")));
    ASSERT_TRUE(QFile::link("/dev/null", devices.host("d/NICHTS")));
    devices.makeFolder("d/ORDNER");
    EXPECT_EQ(replaceFile("D:\\VOLL", newContents), ioDiskWrite);
    EXPECT_EQ(replaceFile("D:\\NICHTS", newContents), ioOk);
    EXPECT_EQ(replaceFile("D:\\ORDNER", newContents), ioAccessDenied);
    EXPECT_EQ(QFileInfo(devices.host("d/VOLL")).symLinkTarget(), "/dev/full");
    EXPECT_EQ(namesIn(devices.host("d")), (QStringList{"NICHTS", "ORDNER", "VOLL"}));
}

} // namespace
