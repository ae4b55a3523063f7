/*
 * Checks the order in which the installer's pages follow each other and what the background window
 * and the failure notice do when a page is cancelled. Each test queues one action per expected
 * page, in the order of appearance, and then calls runInstaller(). A page steers the run by the
 * step code it leaves, which Stufe() reads: it is "1" at the start and "10" after the
 * cancellations checked here.
 */
#include "tests/setup/SetupFixture.h"

#include "setup/Welcome.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

using namespace vcl;

namespace {

using PageSequence = SetupFixture;

// The window title and the background's caption spell the setup's version differently, "0.1ß1" and
// "0.1b". Both spellings are expected.
TEST_F(PageSequence, StartsWithTheTitleTheVersionAndTheBackgroundOnTheScreen) {
    EXPECT_EQ(Application->Title(), "Umbo Setup 0.1ß1");
    EXPECT_TRUE(Hintergrund->Visible());
    EXPECT_EQ(Hintergrund->Caption(), "Umbo Setup 0.1b");
    EXPECT_EQ(Hintergrund->Label1->Caption(), "U-Mail 0.1 Beta 3");
    EXPECT_EQ(Hintergrund->InstallVersion->Caption(), "U-Mail 0.1 Beta 3");
    EXPECT_EQ(Hintergrund->Startverzeichnis->Caption(), "C:\\INSTALL");
    EXPECT_EQ(Stufe(), "1");
    EXPECT_EQ(Application->MainForm(), Haupt);
}

// The picture covers the client area that the screen's size gave the window, not only the
// design size.
TEST_F(PageSequence, TheBackgroundPictureCoversTheWholeScreenSizedClientArea) {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The design size is 640 by 480. On a screen of just that size an unscaled picture would cover
    // everything too, and the test would prove nothing.
    ASSERT_NE(screen, QSize(640, 480));
    EXPECT_EQ(Hintergrund->Client()->size(), screen);
    EXPECT_EQ(Hintergrund->Hintergrundbild->geometry(), Hintergrund->Client()->rect());
    const QImage drawn = Hintergrund->Hintergrundbild->grab().toImage();
    const QColor unpainted = Hintergrund->Client()->palette().color(QPalette::Window);
    // Samples a pixel near the bottom right corner, on a 1024 by 768 screen (1022, 766). A picture
    // drawn only at design size would leave the window colour there.
    EXPECT_NE(drawn.pixelColor(screen.width() - 2, screen.height() - 2), unpainted);
}

TEST_F(PageSequence, AbbruchOnTheWelcomePageHidesTheBackgroundBeforeTheNotice) {
    harness.expectModal("Willkommen", [](TForm& form) {
        EXPECT_EQ(Willkommen->Label1->Caption(), "Herzlich willkommen zur Installation von U-Mail");
        press(form, "Button2");
    });
    runInstaller();
    EXPECT_EQ(Stufe(), "10");
    EXPECT_FALSE(Hintergrund->Visible());
    EXPECT_TRUE(failureNoticeShown());
    EXPECT_EQ(Haupt->Caption(), "Fehler!");
    // The notice is an ordinary window that is still open after runInstaller() has returned, so it
    // is answered here and not in the script. Its OK ends the application.
    press(*Haupt, "OK");
    EXPECT_TRUE(Application->Terminated());
}

// The title bar of the welcome page counts as going on, not as cancelling, so the directories page
// has to be queued as well.
TEST_F(PageSequence, ClosingTheWelcomePageGoesOnAndAbbruchOnTheDirectoriesPageEndsIt) {
    harness.expectModal("Willkommen", [](TForm& form) { WindowHarness::closeByTitleBar(form); });
    harness.expectModal("Verzeichnisse", [](TForm& form) { press(form, "Button3"); });
    runInstaller();
    // Cancelling overwrites the target field with the word "Abbruch", so after that it no longer
    // holds a path.
    EXPECT_EQ(Verzeichnisse->Edit1->Text(), "Abbruch");
    EXPECT_EQ(Stufe(), "10");
    EXPECT_FALSE(Hintergrund->Visible());
    EXPECT_TRUE(failureNoticeShown());
}

// Cancelling on the modem page keeps the background, whereas the two pages before it hide it. The
// "Yes" answers the question about the missing target folder, which comes up on the way out of the
// directories page.
TEST_F(PageSequence, AbbruchInsideTheLoopLeavesTheBackgroundBehindTheNotice) {
    throughDirectories();
    harness.expectBox("Yes");
    harness.expectModal("ModemEinstellungen", [](TForm& form) { press(form, "Button3"); });
    runInstaller();
    EXPECT_TRUE(Hintergrund->Visible());
    EXPECT_TRUE(failureNoticeShown());
}

// The title bar leaves the step code alone, so the same page comes again; "<<" on the
// general options page brings back the modem page with what was entered.
TEST_F(PageSequence, StepCodesLeadBackAndForth) {
    throughDirectories();
    harness.expectBox("Yes");
    harness.expectModal("ModemEinstellungen", [](TForm& form) {
        ModemEinstellungen->COM5->SetChecked(true);
        WindowHarness::closeByTitleBar(form);
    });
    harness.expectModal("ModemEinstellungen", [](TForm& form) { press(form, "Weiter"); });
    harness.expectModal("Allgeinst", [](TForm& form) { WindowHarness::closeByTitleBar(form); });
    harness.expectModal("Allgeinst", [](TForm& form) { press(form, "Zurueck"); });
    harness.expectModal("ModemEinstellungen", [](TForm& form) {
        // COM5 was set before the page was closed by its title bar, so the choice has survived
        // both the repeated page and the way back.
        EXPECT_TRUE(ModemEinstellungen->COM5->Checked());
        EXPECT_FALSE(ModemEinstellungen->Zurueck->isVisible());
        press(form, "Weiter");
    });
    harness.expectModal("Allgeinst", [](TForm& form) { press(form, "Button2"); });
    runInstaller();
    EXPECT_TRUE(failureNoticeShown());
}

TEST_F(PageSequence, TheHiddenBackButtonOfTheModemPageLeadsToTheDirectoriesPage) {
    throughDirectories();
    harness.expectBox("Yes");
    // The button is hidden and cannot be reached with the mouse, so its Click() is called
    // directly. Its handler still works and leads out of the modem page to the directories page.
    harness.expectModal("ModemEinstellungen", [](TForm&) { ModemEinstellungen->Zurueck->Click(); });
    harness.expectModal("Verzeichnisse", [](TForm& form) { press(form, "Button3"); });
    runInstaller();
    EXPECT_TRUE(failureNoticeShown());
}

// Only the forward button checks the target. Closing by the title bar asks nothing, creates
// nothing and leaves the trailing backslash in the field, yet the modem page follows.
TEST_F(PageSequence, ClosingTheDirectoriesPageGoesOnWithoutMakingTheTarget) {
    harness.expectModal("Willkommen", [](TForm& form) { press(form, "Button1"); });
    harness.expectModal("Verzeichnisse", [](TForm& form) {
        WindowHarness::clearText(Verzeichnisse->Edit1);
        WindowHarness::type(Verzeichnisse->Edit1, "C:\\NEU\\");
        WindowHarness::closeByTitleBar(form);
    });
    harness.expectModal("ModemEinstellungen", [](TForm& form) { press(form, "Button3"); });
    runInstaller();
    EXPECT_EQ(Verzeichnisse->Edit1->Text(), "C:\\NEU\\");
    EXPECT_FALSE(QFileInfo::exists(devices.host("c/NEU")));
}

} // namespace
