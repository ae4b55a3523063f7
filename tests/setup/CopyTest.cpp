/*
 * Runs the setup's copy routine on single files and checks the bytes, the progress count, the
 * gauge and the attributes of the copy. The fixture supplies the source folder, adds the target
 * folder and sets the gauge to zero. The count goes in by reference and comes back advanced, so
 * one value can run through several files. The last two tests check that a file is never copied
 * onto itself, however the target path is written.
 */
#include "tests/setup/SetupFixture.h"

#include <QFileInfo>

#include <unistd.h>

namespace {

// One file copied by the copy routine from C:\INSTALL to C:\UMAIL.
class Copy : public SetupFixture {
protected:
    void SetUp() override {
        SetupFixture::SetUp();
        devices.makeFolder("c/UMAIL");
        Dateienkopieren->Laufbalken->SetProgress(0);
    }

    bool copy(const QString& name, std::uint8_t& progress) {
        return Dateienkopieren->Datei_kopieren("C:\\INSTALL\\" + name, "C:\\UMAIL\\" + name,
                                               progress);
    }

    QFileInfo source(const QString& name) const {
        return QFileInfo(devices.host("c/INSTALL/" + name));
    }
    QFileInfo copied(const QString& name) const {
        return QFileInfo(devices.host("c/UMAIL/" + name));
    }
};

// The count grows once for every fourth block of 2048 bytes of a file, and stops at its top.
TEST_F(Copy, TheProgressCountGrowsByOneForEvery8192BytesOfAFile) {
    // Before stands for the count left by earlier files. The largest file would take it from 1 to
    // 301, which would wrap to 45 in eight bits, so it stops at 255. From 90, the 80 full groups
    // of 655360 bytes lead to 170, while the gauge ends at 100. One byte beyond 8192 opens a fifth
    // block but completes no further group.
    const struct {
        qint64 size;
        std::uint8_t before;
        std::uint8_t after;
        int gauge;
    } cases[] = {
        {0, 1, 1, 0},
        {2048 * 3, 1, 1, 1},
        {2048 * 4, 1, 2, 2},
        {2048 * 4 + 1, 1, 2, 2},
        {655360, 1, 81, 81},
        {655360, 90, 170, 100},
        {8192 * 300, 1, 255, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray bytes(c.size, 'x');
        writeSource("DATEN.BIN", bytes);
        // The gauge keeps its position between copies, so each case has to start it at zero again.
        Dateienkopieren->Laufbalken->SetProgress(0);
        std::uint8_t progress = c.before;
        ASSERT_TRUE(copy("DATEN.BIN", progress));
        EXPECT_EQ(progress, c.after);
        EXPECT_EQ(Dateienkopieren->Laufbalken->Progress(), c.gauge);
        EXPECT_EQ(devices.readFile("c/UMAIL/DATEN.BIN"), bytes);
    }
}

TEST_F(Copy, TheCopyKeepsTheDateAndTheReadOnlyAndExecutableAttributes) {
    writeSource("LEER.TXT", "");
    const QString path = devices.host("c/INSTALL/LEER.TXT");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The even second also fits file systems that store times in steps of two seconds.
    const QDateTime stamp(QDate(1996, 5, 17), QTime(14, 30, 4));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();
    // Write permission goes last, because the file had to be opened for writing to set its time.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    std::uint8_t progress = 1;
    ASSERT_TRUE(copy("LEER.TXT", progress));
    EXPECT_EQ(copied("LEER.TXT").size(), 0);
    EXPECT_EQ(copied("LEER.TXT").lastModified(), stamp);
    const auto writable =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    EXPECT_FALSE(copied("LEER.TXT").permissions() & writable);
    EXPECT_TRUE(copied("LEER.TXT").isExecutable());
    // An empty file has no blocks, so the count stays where it was.
    EXPECT_EQ(progress, 1);
}

TEST_F(Copy, TheSamePathInAnotherLetterCaseIsRefused) {
    std::uint8_t progress = 1;
    EXPECT_FALSE(Dateienkopieren->Datei_kopieren("C:\\INSTALL\\UMBO.EXE", "c:\\install\\umbo.exe",
                                                 progress));
    EXPECT_EQ(devices.readFile("c/INSTALL/UMBO.EXE"), "program");
}

// Other texts that lead to the source itself: the copy would empty it, so it fails before the
// destination is created, as for the same text.
TEST_F(Copy, PathsThatNameTheSourceFileAreRefusedAndTheSourceKeepsItsBytes) {
    // Drive D leads to the source folder itself, so the same file has a path with another drive
    // letter.
    devices.addDrive('D', "c/INSTALL");
    QFile::link(devices.host("c/INSTALL"), devices.host("c/VERWEIS"));
    devices.makeFolder("c/HART");
    // A hard link is a second name for the same file, and resolving the path does not reveal that;
    // only the identity of the file does.
    ASSERT_TRUE(::link(QFile::encodeName(devices.host("c/INSTALL/UMBO.EXE")).constData(),
                       QFile::encodeName(devices.host("c/HART/UMBO.EXE")).constData()) == 0);
    for (const char* target :
         {"C:\\INSTALL\\\\UMBO.EXE", "C:\\INSTALL\\.\\UMBO.EXE", "C:\\UMAIL\\..\\INSTALL\\UMBO.EXE",
          "D:\\UMBO.EXE", "C:\\VERWEIS\\UMBO.EXE", "C:\\HART\\UMBO.EXE"}) {
        SCOPED_TRACE(target);
        std::uint8_t progress = 1;
        EXPECT_FALSE(Dateienkopieren->Datei_kopieren("C:\\INSTALL\\UMBO.EXE", target, progress));
        EXPECT_EQ(devices.readFile("c/INSTALL/UMBO.EXE"), "program");
    }
    // The refused attempts may not leave an extra file in the source folder either.
    EXPECT_EQ(QDir(devices.host("c/INSTALL")).entryList(QDir::Files),
              QStringList({"BETAINFO.TXT", "UMBO.EXE", "UMBO.TXT"}));
}

} // namespace
