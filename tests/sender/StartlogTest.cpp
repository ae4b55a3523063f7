/*
 * Checks how Startlog_schreiben appends an entry to UMBO.LOG by way of the scratch file UMBO.TMP.
 * The old log is first copied to the scratch file, and the longer log is then made from that copy.
 * Each test prepares the two files, calls schreiben() and compares the reported messages and the
 * bytes of both files. The failure tests break one step at a time and expect one message and an
 * unchanged log.
 */
#include "sender/Kommandozeile.h"
#include "tests/support/TestDevices.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QByteArray alteEintraege = "\r\nerster Eintrag\r\n";
// Each element becomes a line ending in CR LF, so the empty first one gives the blank line at the
// start of eintragBytes.
const QStringList eintrag{"", "neuer Eintrag"};
const QByteArray eintragBytes = "\r\nneuer Eintrag\r\n";

// One message for each step that can fail; the text tells a test how far the writing got.
const QString logOeffnenFehler = QStringLiteral("Fehler beim Öffnen der LogDatei UMBO.LOG!");
const QString scratchSchreibenFehler = QStringLiteral("Fehler beim Schreiben der Datei UMBO.TMP!");
const QString logSchreibenFehler = QStringLiteral("Fehler beim Schreiben der LogDatei UMBO.LOG!");
const QString scratchLesenFehler = QStringLiteral("Fehler beim Lesen der Datei UMBO.TMP!");

class Startlog : public ::testing::Test {
protected:
    // The root of C: is the folder c/UMAIL, so "C:\PRG" lies in c/UMAIL/PRG.
    void SetUp() override { devices.addDrive('C', "c/UMAIL"); }

    // Returns what was reported, in order; an empty list means success. The callback refers to a
    // local list, so it is valid only during the call.
    QStringList schreiben(const QString& verzeichnis = "C:\\") {
        QStringList meldungen;
        Startlog_schreiben(verzeichnis, eintrag,
                           [&meldungen](const QString& text) { meldungen.append(text); });
        return meldungen;
    }

    QByteArray log() const { return devices.readFile("c/UMAIL/UMBO.LOG"); }
    QByteArray scratch() const { return devices.readFile("c/UMAIL/UMBO.TMP"); }
    bool gibt(const QString& name) const { return QFile::exists(devices.host("c/UMAIL/" + name)); }

    TestDevices devices;
};

TEST_F(Startlog, ExistingLogGainsTheEntryAtItsEndAndTheScratchFileKeepsTheOldLog) {
    devices.writeFile("c/UMAIL/UMBO.LOG", alteEintraege);
    EXPECT_TRUE(schreiben().isEmpty());
    EXPECT_EQ(log(), alteEintraege + eintragBytes);
    // The copy is left behind after success and holds the log without the new entry.
    EXPECT_EQ(scratch(), alteEintraege);
}

TEST_F(Startlog, EmptyLogStartsWithTheEntry) {
    devices.writeFile("c/UMAIL/UMBO.LOG", "");
    EXPECT_TRUE(schreiben().isEmpty());
    EXPECT_EQ(log(), eintragBytes);
    // The scratch file is made even when there is nothing to copy.
    EXPECT_TRUE(gibt("UMBO.TMP"));
}

// A log that does not exist is reported and not created. The check comes before the scratch file
// is made, so neither file may appear.
TEST_F(Startlog, IsNeverCreated) {
    EXPECT_EQ(schreiben(), QStringList{logOeffnenFehler});
    EXPECT_FALSE(gibt("UMBO.LOG"));
    EXPECT_FALSE(gibt("UMBO.TMP"));
}

TEST_F(Startlog, FindsTheLogInTheNamedDirectory) {
    devices.makeFolder("c/UMAIL/PRG");
    devices.writeFile("c/UMAIL/PRG/UMBO.LOG", alteEintraege);
    // Here the directory has no backslash at its end, unlike the default "C:\"; both forms must
    // lead to the file.
    EXPECT_TRUE(schreiben("C:\\PRG").isEmpty());
    EXPECT_EQ(devices.readFile("c/UMAIL/PRG/UMBO.LOG"), alteEintraege + eintragBytes);
}

TEST_F(Startlog, KeepsLinesLongerThan255CharactersWhole) {
    // 300 characters, so a copy through a 255-character line buffer would cut or split the line.
    const QByteArray langeZeile = QByteArray(300, 'x') + "\r\n";
    devices.writeFile("c/UMAIL/UMBO.LOG", langeZeile);
    EXPECT_TRUE(schreiben().isEmpty());
    EXPECT_EQ(log(), langeZeile + eintragBytes);
}

TEST_F(Startlog, LastLineWithoutLineEndGainsOne) {
    devices.writeFile("c/UMAIL/UMBO.LOG", "ohne Ende");
    EXPECT_TRUE(schreiben().isEmpty());
    // The added CR LF ends the old line, so the blank line that opens the entry is kept.
    EXPECT_EQ(log(), "ohne Ende\r\n" + eintragBytes);
}

TEST_F(Startlog, ScratchFileThatCannotBeCreatedLeavesTheLogAlone) {
    devices.writeFile("c/UMAIL/UMBO.LOG", alteEintraege);
    // A folder under the scratch file's name makes opening it for writing fail.
    devices.makeFolder("c/UMAIL/UMBO.TMP");
    EXPECT_EQ(schreiben(), QStringList{scratchSchreibenFehler});
    EXPECT_EQ(log(), alteEintraege);
}

TEST_F(Startlog, ScratchFileThatFailsWritesLeavesTheLogAlone) {
    devices.writeFile("c/UMAIL/UMBO.LOG", alteEintraege);
    // Unlike a folder, /dev/full can be opened, but writes to it fail for lack of space. The
    // failure therefore comes only with the data.
    QFile::link("/dev/full", devices.host("c/UMAIL/UMBO.TMP"));
    EXPECT_EQ(schreiben(), QStringList{scratchSchreibenFehler});
    EXPECT_EQ(log(), alteEintraege);
}

// Writes that fail beyond the old log's size: the scratch copy is made, the longer log is not.
TEST_F(Startlog, ALogThatCannotBeWrittenThroughKeepsEveryEntry) {
    devices.writeFile("c/UMAIL/UMBO.LOG", alteEintraege);
    QStringList meldungen;
    {
        // The old log has 18 bytes and the limit is 22. The copy fits, while the new log of 18 +
        // 17 = 35 bytes does not. The limit ends with the block.
        const WritesFailBeyond grenze(alteEintraege.size() + 4);
        meldungen = schreiben();
    }
    EXPECT_EQ(meldungen, QStringList{logSchreibenFehler});
    EXPECT_EQ(log(), alteEintraege);
    EXPECT_EQ(scratch(), alteEintraege);
    // No further file may be left over; Hidden also brings up names that begin with a dot.
    EXPECT_EQ(QDir(devices.host("c/UMAIL")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"UMBO.LOG", "UMBO.TMP"}));
}

// The log and the scratch file are opened by a user without root's right to pass over file
// permissions, so that their modes count.
class StartlogOhneRechte : public Startlog {
protected:
    // Both files exist beforehand, so that their modes decide what can be opened. Owner and others
    // get the same rights, so the result does not depend on which of the two classes applies.
    void SetUp() override {
        Startlog::SetUp();
        devices.writeFile("c/UMAIL/UMBO.LOG", alteEintraege);
        devices.writeFile("c/UMAIL/UMBO.TMP", "");
        devices.openToEveryone();
        QFile::setPermissions(devices.host("c/UMAIL/UMBO.LOG"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                  QFile::WriteOther);
        QFile::setPermissions(devices.host("c/UMAIL/UMBO.TMP"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                  QFile::WriteOther);
    }

    // Runs the writing as that user; true when it reported exactly `erwartet`.
    bool meldetOhneRechte(const QStringList& erwartet) {
        // Only the number comes back, so the comparison is made inside the callable; 0 stands for
        // a match.
        return runWithoutOverride([&] { return schreiben() == erwartet ? 0 : 1; }) == 0;
    }

    // Replaces the whole mode; rights that are not named are taken away.
    void setzeRechte(const QString& name, QFileDevice::Permissions rechte) const {
        QFile::setPermissions(devices.host("c/UMAIL/" + name), rechte);
    }
};

TEST_F(StartlogOhneRechte, ReadOnlyLogKeepsItsContents) {
    setzeRechte("UMBO.LOG", QFile::ReadOwner | QFile::ReadOther);
    EXPECT_TRUE(meldetOhneRechte({logSchreibenFehler}));
    EXPECT_EQ(log(), alteEintraege);
    // The copy was finished before the log refused to be written.
    EXPECT_EQ(scratch(), alteEintraege);
}

// The scratch file can be written but not read again. The log must still be whole at that point,
// so it may not be emptied before the copy has been opened for reading.
TEST_F(StartlogOhneRechte, ScratchFileThatCannotBeReadAgainLeavesTheLogAsItWas) {
    setzeRechte("UMBO.TMP", QFile::WriteOwner | QFile::WriteOther);
    EXPECT_TRUE(meldetOhneRechte({scratchLesenFehler}));
    EXPECT_EQ(log(), alteEintraege);
    EXPECT_EQ(scratch(), alteEintraege);
}

TEST_F(StartlogOhneRechte, UnreadableLogIsNotTouched) {
    setzeRechte("UMBO.LOG", QFile::WriteOwner | QFile::WriteOther);
    EXPECT_TRUE(meldetOhneRechte({logOeffnenFehler}));
    EXPECT_EQ(log(), alteEintraege);
    // Still empty as SetUp left it: the log is opened before anything goes to the scratch file.
    EXPECT_EQ(scratch(), "");
}

} // namespace
