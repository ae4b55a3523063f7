/*
 * Tests the pages and directory pickers mostly one at a time, opened directly with ShowModal()
 * instead of through the whole sequence. The action for a window is queued before the window
 * opens, because ShowModal() returns only after it has closed; actions for pickers and boxes that
 * open on top are queued from inside the running action. Results are then read from the page's
 * fields, the step code and the recorded boxes.
 */
#include "tests/setup/SetupFixture.h"

#include "setup/Browdir.h"
#include "setup/Unit2.h"
#include "setup/Unit3.h"
#include "setup/Wowindir.h"

using namespace vcl;

namespace {

// The page objects live on after they are closed, so tests can read their fields once
// showDirectories() has returned.
class Pages : public SetupFixture {
protected:
    // Shows the directories page on its own; `action` runs while it is open.
    void showDirectories(const WindowHarness::Action& action) {
        harness.expectModal("Verzeichnisse", action);
        Verzeichnisse->ShowModal();
        // Catches windows that were queued but did not open, which would otherwise go unnoticed.
        EXPECT_TRUE(harness.scriptDone());
    }

    static void setText(TEdit* edit, const QString& text) {
        WindowHarness::clearText(edit);
        WindowHarness::type(edit, text);
    }
};

// The proposed target takes only the drive from the start directory: D:\SETUP gives D:\UMail, not
// D:\SETUP\UMail. Drive D is added so that a fixed C: would be noticed.
TEST_F(Pages, TheDirectoriesPageProposesTheStartDirectoryAndUMailInTheRootOfItsDrive) {
    devices.addDrive('D', "d");
    devices.makeFolder("d/SETUP");
    startIn("d/SETUP");
    showDirectories([](TForm& form) {
        EXPECT_EQ(Verzeichnisse->Label1->Caption(),
                  "Geben Sie an, wohin U-Mail installiert werden soll");
        EXPECT_EQ(Verzeichnisse->EigenesVerzeichnis->Text(), "D:\\SETUP");
        EXPECT_EQ(Verzeichnisse->Edit1->Text(), "D:\\UMail");
        WindowHarness::closeByTitleBar(form);
    });
}

// Exactly one backslash goes: "C:\UMAIL\\" keeps one of its two, and the root "A:\" becomes "A:".
// The target exists in both cases, so the page closes without a question.
TEST_F(Pages, ForwardsTakesOneTrailingBackslashOffBothFields) {
    devices.makeFolder("c/UMAIL");
    const struct {
        QString target, source, trimmedTarget, trimmedSource;
    } cases[] = {
        {"C:\\UMAIL\\", "A:\\", "C:\\UMAIL", "A:"},
        {"C:\\UMAIL\\\\", "C:\\INSTALL", "C:\\UMAIL\\", "C:\\INSTALL"},
    };
    for (const auto& c : cases) {
        showDirectories([&c](TForm& form) {
            setText(Verzeichnisse->Edit1, c.target);
            setText(Verzeichnisse->EigenesVerzeichnis, c.source);
            press(form, "Rechts");
        });
        EXPECT_EQ(Verzeichnisse->Edit1->Text(), c.trimmedTarget);
        EXPECT_EQ(Verzeichnisse->EigenesVerzeichnis->Text(), c.trimmedSource);
    }
    EXPECT_TRUE(harness.boxes().empty());
}

// "No" creates nothing and keeps the page open, so the same button can be pressed again and asks
// the same question a second time.
TEST_F(Pages, AMissingTargetIsMadeOnYesAndStaysMissingOnNo) {
    showDirectories([this](TForm& form) {
        harness.expectBox("No");
        press(form, "Rechts");
        EXPECT_TRUE(form.Visible());
        harness.expectBox("Yes");
        press(form, "Rechts");
    });
    ASSERT_EQ(harness.boxes().size(), 2u);
    EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Confirmation);
    EXPECT_EQ(harness.boxes()[0].caption, "Bestätigen");
    EXPECT_EQ(harness.boxes()[0].text,
              "Das Verzeichnis C:\\UMail existiert nicht! Soll es erstellt werden?");
    EXPECT_TRUE(QFileInfo(devices.host("c/UMAIL")).isDir());
}

// Answering "Yes" creates only the last folder of the path. As C:\FEHLT is missing, that fails
// with an exception box, and the page stays open for a corrected target. The three boxes are
// question, exception, question.
TEST_F(Pages, ATargetWithoutItsParentRaisesTheIoErrorAndThePageStaysOpen) {
    showDirectories([this](TForm& form) {
        setText(Verzeichnisse->Edit1, "C:\\FEHLT\\UMAIL");
        harness.expectBox("Yes");
        harness.expectBox("OK");
        press(form, "Rechts");
        EXPECT_TRUE(form.Visible());
        setText(Verzeichnisse->Edit1, "C:\\UMAIL");
        harness.expectBox("Yes");
        press(form, "Rechts");
    });
    ASSERT_EQ(harness.boxes().size(), 3u);
    EXPECT_EQ(harness.boxes()[1].kind, BoxRecord::Kind::Exception);
    EXPECT_EQ(harness.boxes()[1].text, "E/A-Fehler 3.");
    EXPECT_TRUE(QFileInfo(devices.host("c/UMAIL")).isDir());
}

TEST_F(Pages, ClosingTheQuestionByItsTitleBarEndsTheInstallerWithoutTheNotice) {
    throughDirectories();
    // The question is handled as a window here, because expectBox() answers with a button and this
    // case needs the title bar. Closing it is neither Yes nor No: it halts the installer.
    harness.expectModal("MessageBox", [](TForm& box) { WindowHarness::closeByTitleBar(box); });
    runInstaller();
    EXPECT_TRUE(halted());
    EXPECT_FALSE(failureNoticeShown());
    EXPECT_FALSE(Hintergrund->Visible());
}

// Abbruch puts that word into the picker's own Edit1, and the page then leaves its field alone.
// Closing by the title bar counts as accepting the folder shown.
TEST_F(Pages, TheDirectoryPickersGiveTheirFolderAndLeaveTheMarkWhenCancelled) {
    devices.makeFolder("c/INSTALL/DISK1");
    struct Picker {
        QString formName;
        TOrdnerwahl* picker;
        TButton* browse;
        TEdit* field;
    };
    const Picker pickers[] = {
        {"Zielspeichern", Zielspeichern, Verzeichnisse->Button1, Verzeichnisse->Edit1},
        {"QuellDir", QuellDir, Verzeichnisse->Button2, Verzeichnisse->EigenesVerzeichnis},
    };
    for (const Picker& p : pickers) {
        SCOPED_TRACE(p.formName.toStdString());
        showDirectories([this, &p](TForm& form) {
            const QString before = p.field->Text();
            harness.expectModal(p.formName, [&p](TForm& picker) {
                EXPECT_EQ(p.picker->Edit1->Text(), "C:\\INSTALL");
                // Clicking a file must not change the path, since these pickers return a folder.
                WindowHarness::clickItem(p.picker->FileListBox1, "UMBO.EXE");
                EXPECT_EQ(p.picker->Edit1->Text(), "C:\\INSTALL");
                press(picker, "Abbruch");
            });
            WindowHarness::click(p.browse);
            EXPECT_EQ(p.picker->Edit1->Text(), "Abbruch");
            EXPECT_EQ(p.field->Text(), before);
            harness.expectModal(p.formName, [&p](TForm& picker) {
                // The word left by the cancelled round is gone when the picker opens again; it
                // starts from the folder once more.
                EXPECT_EQ(p.picker->Edit1->Text(), "C:\\INSTALL");
                WindowHarness::doubleClickItem(p.picker->DirectoryListBox1, "DISK1");
                EXPECT_EQ(p.picker->Edit1->Text(), "C:\\INSTALL\\DISK1");
                WindowHarness::closeByTitleBar(picker);
            });
            WindowHarness::click(p.browse);
            EXPECT_EQ(p.field->Text(), "C:\\INSTALL\\DISK1");
            WindowHarness::closeByTitleBar(form);
        });
    }
}

class BrowserPicker : public Pages {
protected:
    // Puts one program into a folder and one into the drive root, so that joining folder and file
    // name can be tried in both places.
    void SetUp() override {
        Pages::SetUp();
        devices.makeFolder("c/NETSCAPE");
        devices.writeFile("c/NETSCAPE/NETSCAPE.EXE", "");
        devices.writeFile("c/WINFILE.EXE", "");
    }

    // The picker opens on top of the options page, so it is queued from within that page's action,
    // just before the click that opens it.
    void browse(const WindowHarness::Action& inPicker) {
        harness.expectModal("Allgeinst", [this, inPicker](TForm& form) {
            harness.expectModal("BrowserDir", inPicker);
            WindowHarness::click(Allgeinst->Durchsuchen);
            // A cancelled picker has already given the page a result and is closing it. Weiter is
            // pressed only while there is no result yet.
            if (form.ModalResult() == mrNone)
                press(form, "Weiter");
        });
        Allgeinst->ShowModal();
        EXPECT_TRUE(harness.scriptDone());
    }
};

TEST_F(BrowserPicker, AChosenFileIsJoinedToItsFolderAlsoInADriveRoot) {
    browse([](TForm& form) {
        EXPECT_EQ(BrowserDir->Edit1->Text(), "C:\\INSTALL");
        WindowHarness::doubleClickItem(BrowserDir->DirectoryListBox1, "C:\\");
        WindowHarness::clickItem(BrowserDir->FileListBox1, "WINFILE.EXE");
        EXPECT_EQ(BrowserDir->Edit1->Text(), "C:\\WINFILE.EXE");
        WindowHarness::doubleClickItem(BrowserDir->DirectoryListBox1, "NETSCAPE");
        WindowHarness::clickItem(BrowserDir->FileListBox1, "NETSCAPE.EXE");
        EXPECT_EQ(BrowserDir->Edit2->Text(), "");
        press(form, "OK");
    });
    EXPECT_EQ(Allgeinst->WWWPfad->Text(), "C:\\NETSCAPE\\NETSCAPE.EXE");
    EXPECT_EQ(Stufe(), "3");
}

// Abbruch here reaches further than in the directory pickers: it sets the step code to "10" and so
// cancels the installation, while the browser path keeps its value.
TEST_F(BrowserPicker, CancellingItCancelsTheInstallation) {
    browse([](TForm& form) { press(form, "Abbruch"); });
    EXPECT_EQ(Stufe(), "10");
    EXPECT_EQ(Allgeinst->WWWPfad->Text(), "C:\\NETSCAPE\\NETSCAPE.EXE");
}

TEST_F(Pages, TheGeneralOptionsPageHoldsOneNetworkAndShowsTheDesignValues) {
    EXPECT_TRUE(Allgeinst->D2Button->Checked());
    EXPECT_FALSE(Allgeinst->EPlusButton->isEnabled());
    // The page has not been shown yet, so isVisible() would be false for any of its controls.
    // isHidden() tells whether this one was hidden itself.
    EXPECT_TRUE(Allgeinst->Scallbutton->isHidden());
    EXPECT_EQ(Allgeinst->Anhangedit->Text(), "Umbo-Mail 0.1");
    // The page is shown without ShowModal() so that the click meets a visible button and the test
    // goes on without a script.
    Allgeinst->Show();
    WindowHarness::click(Allgeinst->TelekomD1);
    Allgeinst->Hide();
    EXPECT_TRUE(Allgeinst->TelekomD1->Checked());
    EXPECT_FALSE(Allgeinst->D2Button->Checked());
}

TEST_F(Pages, TheWindowsDirectoryPickerShowsItsFolderAndItsAbbruchEndsTheInstaller) {
    harness.expectModal("WoWindows", [](TForm& form) {
        EXPECT_EQ(WoWindows->WinDirEdit->Text(), "C:\\INSTALL");
        press(form, "OK");
    });
    EXPECT_EQ(WoWindows->ShowModal(), mrOk);
    harness.expectModal("WoWindows", [](TForm& form) { press(form, "Abbruch"); });
    // The result of this second call is not looked at, because Abbruch acts by halting the
    // installer and not through the page's result.
    WoWindows->ShowModal();
    EXPECT_TRUE(halted());
}

} // namespace
