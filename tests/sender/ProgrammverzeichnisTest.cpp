/*
 * Runs the sender from folders with unusual names and checks that its files are read and written
 * there. SetUp makes the folder current and fills it before startAndRunMainWindow starts the
 * program. Inside that run two settings windows are opened from the menu and applied, and
 * afterwards the files in the folder are read back from disk.
 */
#include "sender/Allopt.h"
#include "sender/Modem.h"
#include "sender/Usrdialo.h"
#include "tests/sender/SenderFixture.h"

#include <QFile>

using namespace vcl;

namespace {

// The message sender started in a folder that DOS could not have named: the start window
// takes it as the program directory, and every window that names its files from there
// reaches them.
class Programmverzeichnis : public SenderFixture, public ::testing::WithParamInterface<QString> {
protected:
    void SetUp() override {
        SenderFixture::SetUp();
        folder = root.path() + "/c/" + GetParam() + "/UMAIL";
        ASSERT_TRUE(QDir().mkpath(folder));
        QDir::setCurrent(folder);
        files::resetCurrentDirectories();
        writeFile("UMBO.CFG",
                  "ComPort=3\r\nAnsteuerung=fossil\r\nLeitung=isdn\r\nInitstring=ATZ\r\n"
                  "Waehlstring=ATX3DT\r\nWaehlversuche=2\r\nPause=9\r\nDTE=9600\r\n"
                  "Netz=D2\r\nAnhang=Gruss\r\nBrowser=C:\\NETSCAPE\\NETSCAPE.EXE\r\n");
        // The log starts empty, so text found in it afterwards comes from the run.
        writeFile("UMBO.LOG", "");
        win::setCommandLineArguments(QStringList{"-L:J"});
        // Boxes nobody scripted are answered so that the run goes on, but they stay in the
        // harness's list, which the test compares with an empty one.
        harness.answerOtherBoxes(true);
    }

    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readFile(const QString& name) const {
        QFile file(folder + "/" + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    void showModal(const QString& form, TMenuItem* entry, WindowHarness::Action action) {
        // The expectation has to stand before the entry is chosen, because a modal window holds up
        // the call that opened it until it closes.
        harness.expectModal(form, std::move(action));
        WindowHarness::choose(entry);
    }

    QString folder;
};

TEST_P(Programmverzeichnis, TheSettingsWindowsTheSnapshotAndTheStartLogUseIt) {
    startAndRunMainWindow([this](TForm&) {
        showModal("ModemSetup", Userdialog->Modem1, [](TForm& form) {
            // ComPort=3 in the written file selects COM3, which shows that the window has read
            // this folder's UMBO.CFG.
            EXPECT_TRUE(ModemSetup->COM3->Checked());
            EXPECT_EQ(ModemSetup->Initstringedit->Text(), "ATZ");
            WindowHarness::clearText(ModemSetup->Initstringedit);
            WindowHarness::type(ModemSetup->Initstringedit, "AT&F");
            WindowHarness::pressButton(form, "Uebernehmen");
            WindowHarness::pressButton(form, "OK");
        });
        showModal("AllgemeineOptionen", Userdialog->Allgemein1, [](TForm& form) {
            EXPECT_EQ(AllgemeineOptionen->Anhangedit->Text(), "Gruss");
            WindowHarness::pressButton(form, "Uebernehmen");
            WindowHarness::pressButton(form, "OK");
        });
    });
    EXPECT_EQ(harness.boxTexts(), std::vector<QString>{});
    EXPECT_TRUE(readFile("UMBO.CFG").contains("Initstring=AT&F\r\n"));
    // The snapshot begins with the value of the Netz line, D2.
    EXPECT_TRUE(readFile("UMBO.TMP").startsWith("D2\r\n"));
    EXPECT_FALSE(readFile("UMBO.LOG").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Folders, Programmverzeichnis,
                         ::testing::Values("c++ code", "[x]", "a,b", QString::fromUtf8("Ω"),
                                           "mit Leerzeichen"));

} // namespace
