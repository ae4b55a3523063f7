/*
 * Tests text files and fixed-size record files from both ends: some tests write through the
 * DOS-style classes and compare the raw bytes on the host, others plant raw bytes and read them
 * back. Every operation answers with an error code, so steps a test depends on are asserted as
 * ioOk and misuse is compared with the code it must give. A file object has to be opened by reset,
 * rewrite or append before it reads or writes.
 */
#include "platform/files/TextFile.h"
#include "platform/files/Cp1252.h"
#include "tests/support/TestDevices.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace files;

namespace {

class Files : public ::testing::Test {
protected:
    void SetUp() override { devices.addDrive('D', "d"); }

    QStringList readLines(const QString& dosPath) {
        TextFile file;
        EXPECT_EQ(file.reset(dosPath), ioOk);
        QStringList lines;
        // eof has to turn true right after the last line. If it came late, a file ending in a line
        // break would give an extra empty line.
        while (!file.eof()) {
            QString line;
            EXPECT_EQ(file.readLine(line), ioOk);
            lines.append(line);
        }
        EXPECT_EQ(file.close(), ioOk);
        return lines;
    }

    void makeReadOnly(const QString& relative) const {
        // Takes away writing but keeps execute permission, without which a folder could not be
        // entered.
        QFile::setPermissions(devices.host(relative), QFile::ReadOwner | QFile::ExeOwner |
                                                          QFile::ReadOther | QFile::ExeOther);
    }

    TestDevices devices;
};

TEST_F(Files, TextLinesAreWrittenWithCrLf) {
    TextFile file;
    ASSERT_EQ(file.rewrite("D:\\out.txt"), ioOk);
    EXPECT_EQ(file.writeLine("Programm=Umbo-Mail"), ioOk);
    // write adds no line end, so this "a" and the "b" after it share one line.
    EXPECT_EQ(file.write("a"), ioOk);
    EXPECT_EQ(file.writeLine("b"), ioOk);
    EXPECT_EQ(file.writeLine(""), ioOk);
    EXPECT_EQ(file.close(), ioOk);
    EXPECT_EQ(devices.readFile("d/OUT.TXT"), "Programm=Umbo-Mail\r\nab\r\n\r\n");
}

TEST_F(Files, TextLinesEndInCrLfOrLf) {
    const QByteArray longLine(5000, 'x');
    // 4095 letters and the CR fill 4096 bytes, and the LF is the first byte beyond. A reader
    // taking chunks of that size must still see one line end.
    const QByteArray crAtChunkEnd = QByteArray(4095, 'y') + "\r\nz";
    // A CR belongs to the line end only directly before an LF, so a\rb\r\r\n keeps its first two
    // CRs. A last line without a break still counts, and an empty file has no lines at all.
    struct Case {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\r\nb\n", {"a", "", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {"a\rb\r\r\n", {"a\rb\r"}},
        {longLine + "\r\n" + longLine, {longLine, longLine}},
        {crAtChunkEnd, {QString(4095, 'y'), "z"}},
    };
    for (const Case& c : cases) {
        devices.writeFile("d/IN.TXT", c.bytes);
        EXPECT_EQ(readLines("D:\\IN.TXT"), c.lines) << c.bytes.left(40).toStdString();
    }
}

TEST_F(Files, ReadingPastTheEndGivesEmptyLines) {
    devices.writeFile("d/IN.TXT", "a");
    TextFile file;
    ASSERT_EQ(file.reset("D:\\IN.TXT"), ioOk);
    QString line;
    EXPECT_EQ(file.readLine(line), ioOk);
    EXPECT_EQ(line, "a");
    EXPECT_TRUE(file.eof());
    // Reading on is not an error, but the line is emptied and does not keep the "a".
    EXPECT_EQ(file.readLine(line), ioOk);
    EXPECT_EQ(line, "");
}

TEST_F(Files, UmlautsAreCp1252OnDisk) {
    const QString text = "Grüße äöü ÄÖÜ ß €";
    TextFile file;
    ASSERT_EQ(file.rewrite("D:\\UMLAUT.TXT"), ioOk);
    ASSERT_EQ(file.writeLine(text), ioOk);
    ASSERT_EQ(file.close(), ioOk);
    // Each special character is a single byte on disk. The literal is split after \xDF because the
    // hex escape would otherwise take the following e as another digit.
    EXPECT_EQ(devices.readFile("d/UMLAUT.TXT"),
              QByteArray("Gr\xFC\xDF"
                         "e \xE4\xF6\xFC \xC4\xD6\xDC \xDF \x80\r\n"));
    EXPECT_EQ(readLines("D:\\umlaut.txt"), QStringList{text});
}

TEST_F(Files, AppendWritesAtTheEndOfAnExistingFile) {
    devices.writeFile("d/UMBO.LOG", "alt\r\n");
    TextFile file;
    ASSERT_EQ(file.append("D:\\umbo.log"), ioOk);
    EXPECT_EQ(file.writeLine("neu"), ioOk);
    EXPECT_EQ(file.close(), ioOk);
    EXPECT_EQ(devices.readFile("d/UMBO.LOG"), "alt\r\nneu\r\n");
    // append does not create a missing file, and the failed call must not leave one behind.
    EXPECT_EQ(file.append("D:\\NEU.LOG"), ioFileNotFound);
    EXPECT_FALSE(QFile::exists(devices.host("d/NEU.LOG")));
}

TEST_F(Files, UsingAFileTheWrongWayGivesTheOldErrors) {
    devices.writeFile("d/IN.TXT", "a\r\n");
    TextFile file;
    QString line;
    // The object has not been opened yet, so reading, writing and closing all give the same error.
    EXPECT_EQ(file.readLine(line), ioFileNotOpen);
    EXPECT_EQ(file.writeLine("x"), ioFileNotOpen);
    EXPECT_EQ(file.close(), ioFileNotOpen);
    ASSERT_EQ(file.reset("D:\\IN.TXT"), ioOk);
    EXPECT_EQ(file.writeLine("x"), ioNotOpenForOutput);
    // Opening again without a close is allowed: the object changes from reading to writing.
    ASSERT_EQ(file.rewrite("D:\\OUT.TXT"), ioOk);
    EXPECT_EQ(file.readLine(line), ioNotOpenForInput);
    EXPECT_EQ(file.close(), ioOk);
}

TEST_F(Files, MissingFileAndFolderAndRefusedNames) {
    struct Case {
        const char* dosPath;
        IoError reset;
        IoError rewrite;
    } cases[] = {
        {"D:\\NONE.TXT", ioFileNotFound, ioOk},
        {"D:\\NODIR\\X.TXT", ioPathNotFound, ioPathNotFound},
        {"D:\\*.SMS", ioPathNotFound, ioPathNotFound},
        {"D:\\NUL", ioAccessDenied, ioAccessDenied},
        {"D:\\", ioAccessDenied, ioAccessDenied},
    };
    for (const Case& c : cases) {
        TextFile text;
        // reset has to run before rewrite, which creates NONE.TXT and would make the expected
        // ioFileNotFound impossible.
        EXPECT_EQ(text.reset(c.dosPath), c.reset) << c.dosPath;
        EXPECT_FALSE(text.isOpen() && c.reset != ioOk);
        EXPECT_EQ(text.rewrite(c.dosPath), c.rewrite) << c.dosPath;
        RecordFile records(16);
        EXPECT_EQ(records.rewrite(c.dosPath), c.rewrite) << c.dosPath;
    }
}

TEST_F(Files, ReadOnlyFilesAndFoldersDenyWriting) {
    devices.makeFolder("d/LOCKED");
    devices.writeFile("d/LOCKED/ALT.TXT", "alt\r\n");
    devices.writeFile("d/FEST.TXT", "fest\r\n");
    // Locked after ALT.TXT is in place, since the folder takes no new files from here on.
    makeReadOnly("d/LOCKED");
    QFile::setPermissions(devices.host("d/FEST.TXT"), QFile::ReadOwner | QFile::ReadOther);
    devices.openToEveryone();
    // The outcome is passed on as a number: 1 when one of the writing attempts was not denied, 2
    // when reading failed, 0 when all went as expected.
    const auto attempts = [] {
        TextFile text;
        RecordFile records(4);
        // reset on a record file asks for writing too unless told otherwise, so it is denied here,
        // while the ReadOnly access below succeeds.
        const IoError results[] = {
            text.rewrite("D:\\LOCKED\\NEU.TXT"), records.rewrite("D:\\LOCKED\\NEU.DAT"),
            text.rewrite("D:\\FEST.TXT"),        text.append("D:\\FEST.TXT"),
            records.reset("D:\\FEST.TXT"),
        };
        for (IoError result : results) {
            if (result != ioAccessDenied)
                return 1;
        }
        const bool readable = text.reset("D:\\FEST.TXT") == ioOk &&
                              records.reset("D:\\FEST.TXT", RecordFile::Access::ReadOnly) == ioOk;
        return readable ? 0 : 2;
    };
    EXPECT_EQ(runWithoutOverride(attempts), 0);
    // rewrite empties a file it can open, so the old content shows that the refusal came first.
    EXPECT_EQ(devices.readFile("d/FEST.TXT"), "fest\r\n");
}

TEST_F(Files, DeviceThatFailsWritesGivesWriteError) {
    devices.addDrive('F', "f");
    // /dev/full opens like a file but fails every write for lack of space. The error must show at
    // the write itself, and the close after it still succeeds.
    QFile::link("/dev/full", devices.host("f/FULL"));
    TextFile file;
    ASSERT_EQ(file.rewrite("F:\\full"), ioOk);
    EXPECT_EQ(file.writeLine("x"), ioDiskWrite);
    EXPECT_EQ(file.close(), ioOk);
    RecordFile records(8);
    ASSERT_EQ(records.rewrite("F:\\FULL"), ioOk);
    EXPECT_EQ(records.write("12345678"), ioDiskWrite);
}

TEST_F(Files, DeviceThatFailsReadsGivesReadErrorThatSticks) {
    // This file opens, but reading at its start fails because no memory is mapped there. eof then
    // answers true, and the error is given again on the next read.
    QFile::link("/proc/self/mem", devices.host("d/MEM"));
    TextFile file;
    ASSERT_EQ(file.reset("D:\\MEM"), ioOk);
    EXPECT_TRUE(file.eof());
    QString line;
    EXPECT_EQ(file.readLine(line), ioDiskRead);
    EXPECT_EQ(file.readLine(line), ioDiskRead);
    RecordFile records(4);
    ASSERT_EQ(records.reset("D:\\MEM", RecordFile::Access::ReadOnly), ioOk);
    QByteArray record;
    EXPECT_EQ(records.read(record), ioDiskRead);
}

TEST_F(Files, RecordsAreFixedInSize) {
    RecordFile file(4);
    ASSERT_EQ(file.rewrite("D:\\satz.dat"), ioOk);
    EXPECT_EQ(file.write("abcd"), ioOk);
    // Records are 4 bytes: "ef" is filled up with two zero bytes and "ghijkl" is cut to "ghij",
    // which makes 12 bytes for three records.
    EXPECT_EQ(file.write("ef"), ioOk);
    EXPECT_EQ(file.write("ghijkl"), ioOk);
    EXPECT_EQ(file.recordCount(), 3);
    EXPECT_TRUE(file.eof());
    // Records count from 0, so this goes back to "ef".
    ASSERT_EQ(file.seek(1), ioOk);
    EXPECT_FALSE(file.eof());
    QByteArray record;
    EXPECT_EQ(file.read(record), ioOk);
    EXPECT_EQ(record, QByteArray("ef\0\0", 4));
    EXPECT_EQ(file.close(), ioOk);
    EXPECT_EQ(devices.readFile("d/SATZ.DAT"), QByteArray("abcdef\0\0ghij", 12));
}

TEST_F(Files, ShortLastRecordIsAReadError) {
    devices.writeFile("d/KURZ.DAT", "abcdefghij");
    RecordFile file(4);
    ASSERT_EQ(file.reset("D:\\KURZ.DAT", RecordFile::Access::ReadOnly), ioOk);
    // Ten bytes are two whole records and two bytes left over, which do not count.
    EXPECT_EQ(file.recordCount(), 2);
    QByteArray record;
    EXPECT_EQ(file.read(record), ioOk);
    EXPECT_EQ(file.read(record), ioOk);
    EXPECT_EQ(record, "efgh");
    EXPECT_EQ(file.read(record), ioDiskRead);
    // The failed read leaves the caller's record as it was.
    EXPECT_EQ(record, "efgh");
    EXPECT_EQ(file.write("wxyz"), ioNotOpenForOutput);
    EXPECT_EQ(file.seek(-1), ioDiskRead);
}

TEST_F(Files, WritingPastTheEndExtendsTheFile) {
    RecordFile file(2);
    ASSERT_EQ(file.rewrite("D:\\BUCH.DAT"), ioOk);
    ASSERT_EQ(file.write("ab"), ioOk);
    // Seeking past the end is allowed. Record 3 starts at byte 6, so the next write leaves bytes 2
    // to 5 as zeros and the file 8 bytes long.
    ASSERT_EQ(file.seek(3), ioOk);
    ASSERT_EQ(file.write("cd"), ioOk);
    ASSERT_EQ(file.close(), ioOk);
    EXPECT_EQ(devices.readFile("d/BUCH.DAT"), QByteArray("ab\0\0\0\0cd", 8));
}

} // namespace
