/*
 * Drives the folder picker through the options window that opens it and checks which path comes
 * back. Each test passes browse() a script that acts inside the picker; browse() then closes the
 * options window with OK and returns the browser path held there. The picker's own fields stay
 * readable after it has closed, and some tests rely on that. The host folders set up here play the
 * DOS drives, so expectations are written as DOS paths while files are created under root.
 */
#include "sender/Browdir.h"
#include "platform/files/Dos.h"
#include "sender/Allopt.h"
#include "tests/sender/EinstellungenFixture.h"

using namespace vcl;

namespace {

class Browdir : public EinstellungenFixture {
protected:
    void SetUp() override {
        EinstellungenFixture::SetUp();
        QDir(root.path()).mkpath("c/NETSCAPE");
        // The folder for drive D exists from the start, but D: has no entry in dosdevices until a
        // test links it there.
        QDir(root.path()).mkpath("d/MOSAIC");
        writeHostFile("c/NETSCAPE/NETSCAPE.EXE");
        writeHostFile("c/NETSCAPE/README.TXT");
        writeHostFile("c/WINFILE.EXE");
        // This is the path a cancelled picker must leave alone; the cancel tests compare with
        // exactly this value.
        writeConfig({"Browser=C:\\ALT\\BROWSER.EXE"});
    }

    void writeHostFile(const QString& relative) const {
        QFile file(root.path() + "/" + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Opens the options window, runs the picker from its "Durchsuchen..." and closes the
    // options window with OK; returns the browser path the options window then holds.
    QString browse(const WindowHarness::Action& inPicker) {
        showOptions([this, inPicker](TForm& form) {
            // The picker's script is registered before the click, because the click opens the
            // modal window and the script has to be waiting for it.
            harness.expectModal("BrowserDir", inPicker);
            WindowHarness::click(AllgemeineOptionen->Durchsuchen);
            press(form, "OK");
        });
        // Without this check a picker that never opened would look like a cancel, since the path
        // would be unchanged in both cases.
        EXPECT_TRUE(harness.scriptDone());
        return AllgemeineOptionen->WWWPfad->Text();
    }

    static TBrowserDir* b() { return BrowserDir; }
    static QString edit1() { return BrowserDir->Edit1->Text(); }
    static void openFolder(const QString& entry) {
        WindowHarness::doubleClickItem(BrowserDir->DirectoryListBox1, entry);
    }
    static void pickFile(const QString& name) {
        WindowHarness::clickItem(BrowserDir->FileListBox1, name);
    }
};

TEST_F(Browdir, AbbruchLeavesTheMarkAndTheCallerKeepsItsPath) {
    EXPECT_EQ(browse([](TForm& form) {
                  pickFile("UMBO.CFG");
                  press(form, "Abbruch");
              }),
              "C:\\ALT\\BROWSER.EXE");
    // The word stays in the path field after the picker has closed, and it is the same text that
    // marks a cancel when typed by hand.
    EXPECT_EQ(edit1(), "Abbruch");
}

// The first showing leaves "Abbruch" in the path field, so the second one passes only if showing
// the picker writes the folder into it afresh.
TEST_F(Browdir, ShowingFillsThePathFieldWithTheFolderAgainAfterACancel) {
    browse([](TForm& form) { press(form, "Abbruch"); });
    browse([](TForm& form) {
        EXPECT_EQ(edit1(), "C:\\UMAIL");
        press(form, "OK");
    });
}

TEST_F(Browdir, OkWithoutAFileGivesTheFolder) {
    EXPECT_EQ(browse([](TForm& form) { press(form, "OK"); }), "C:\\UMAIL");
}

// The result depends on the text of the path field and not on the button: OK with "Abbruch" typed
// in keeps the old path.
TEST_F(Browdir, AbbruchTypedIntoThePathFieldCountsAsCancelled) {
    EXPECT_EQ(browse([](TForm& form) {
                  WindowHarness::clearText(BrowserDir->Edit1);
                  WindowHarness::type(BrowserDir->Edit1, "Abbruch");
                  press(form, "OK");
              }),
              "C:\\ALT\\BROWSER.EXE");
}

// A root already ends in a backslash and a folder does not, so joining differs: "C:\" gives
// "C:\WINFILE.EXE" and "C:\NETSCAPE" gives "C:\NETSCAPE\NETSCAPE.EXE".
TEST_F(Browdir, AFileGivesItsWholePathWithOneBackslashAlsoInADriveRoot) {
    EXPECT_EQ(browse([](TForm& form) {
                  openFolder("C:\\");
                  EXPECT_EQ(edit1(), "C:\\");
                  pickFile("WINFILE.EXE");
                  EXPECT_EQ(edit1(), "C:\\WINFILE.EXE");
                  openFolder("NETSCAPE");
                  EXPECT_EQ(edit1(), "C:\\NETSCAPE");
                  pickFile("NETSCAPE.EXE");
                  EXPECT_EQ(b()->Edit2->Text(), "NETSCAPE.EXE");
                  press(form, "OK");
              }),
              "C:\\NETSCAPE\\NETSCAPE.EXE");
}

// Closing by the title bar puts no mark into the path field, so the pick made before it counts as
// with OK.
TEST_F(Browdir, TitleBarCloseAfterAPickGivesThePickedFile) {
    EXPECT_EQ(browse([](TForm& form) {
                  pickFile("UMBO.CFG");
                  WindowHarness::closeByTitleBar(form);
              }),
              "C:\\UMAIL\\UMBO.CFG");
}

TEST_F(Browdir, TypedTextGivesWayToTheNextMoveInTheLists) {
    browse([](TForm& form) {
        WindowHarness::type(BrowserDir->Edit1, "\\FOO");
        openFolder("C:\\");
        EXPECT_EQ(edit1(), "C:\\");
        press(form, "OK");
    });
}

TEST_F(Browdir, TheFolderLeftBecomesAndStaysCurrentAndTheNextShowingStartsThere) {
    browse([](TForm& form) {
        openFolder("C:\\");
        openFolder("NETSCAPE");
        press(form, "Abbruch");
    });
    // The folder change outlives the picker even though it was cancelled; only the browser path is
    // protected by Abbruch.
    EXPECT_EQ(files::currentDirectory(), "C:\\NETSCAPE");
    EXPECT_TRUE(files::resolveExisting("README.TXT").ok()) << "bare names resolve there now";
    browse([](TForm& form) {
        EXPECT_EQ(edit1(), "C:\\NETSCAPE");
        press(form, "OK");
    });
}

TEST_F(Browdir, ADriveAddedSinceStartUpCanBeChosen) {
    // The link is made after the fixture has started, so D: can appear only if the picker reads
    // the drives when it is shown.
    QFile::link(root.path() + "/d", root.path() + "/dosdevices/d:");
    EXPECT_EQ(browse([](TForm& form) {
                  const auto* drives = BrowserDir->DriveComboBox1;
                  // The entry is found by its drive letter, which keeps the test independent of
                  // the wording the box displays.
                  WindowHarness::chooseItem(BrowserDir->DriveComboBox1,
                                            drives->itemText(drives->findData(QChar('D'))));
                  EXPECT_EQ(edit1(), "D:\\");
                  openFolder("MOSAIC");
                  press(form, "OK");
              }),
              "D:\\MOSAIC");
    EXPECT_EQ(files::currentDrive(), 'D');
}

} // namespace
