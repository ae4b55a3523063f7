/*
 * Drives the mask matcher, the path shortener and a set of linked picker controls, and compares
 * what they show and report with expected text. The fixture builds two drives on disk, makes
 * C:\UMAIL current, then links drive box to folder list, folder list to label and file list, and
 * file list to edit. A choice travels down that chain, while the handlers write each report into
 * one shared log, so the tests can check the order of reports as well as the final state. Disk
 * changes made behind the controls' back are picked up when the form is shown again.
 */
#include "platform/vcl/FileCtrls.h"
#include "platform/files/Dos.h"
#include "platform/vcl/Forms.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDevices.h"
#include "tests/support/WindowHarness.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// One row of the table: matches is the answer expected when name is tested against mask.
struct MaskCase {
    const char* name;
    const char* mask;
    bool matches;
};

class MatchesMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MatchesMaskTest, FollowsTheDosWildcards) {
    const MaskCase& c = GetParam();
    EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " against " << c.mask;
}

// The rows pin down that case is ignored, that *.* also takes a name without a dot (README), that
// ? stands for one character (A1.TXT but not A12.TXT), that the whole name must match
// (BRIEF.SMS.BAK fails *.SMS), and that a semicolon separates alternatives. Tests are named by
// index because the masks hold characters that a test name may not contain; a row inserted in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Masks, MatchesMaskTest,
    ::testing::Values(MaskCase{"NETSCAPE.EXE", "*.*", true}, MaskCase{"README", "*.*", true},
                      MaskCase{"brief.sms", "*.SMS", true}, MaskCase{"BRIEF.SMS", "*.sms", true},
                      MaskCase{"BRIEF.SMS.BAK", "*.SMS", false},
                      MaskCase{"BRIEF.SMSX", "*.SMS", false}, MaskCase{"A1.TXT", "A?.TXT", true},
                      MaskCase{"A12.TXT", "A?.TXT", false},
                      MaskCase{"NOTIZ.DOC", "*.TXT;*.DOC", true},
                      MaskCase{"NOTIZ.WRI", "*.TXT; *.DOC", false}, MaskCase{"X", "*", true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Folders are dropped from the drive's side first. At the width of the tail INTERNET and PROGRAMME
// give way to "..."; at width 1 nothing fits, yet the drive and the last folder stay. A bare root
// has nothing to drop and comes back unchanged.
TEST(MinimizeName, KeepsTheDriveAndTheDeepestFoldersThatFit) {
    // The limits are measured with the same metrics that are passed in, so the expected results do
    // not depend on the font of the machine.
    const QFontMetrics metrics{QFont()};
    const QString path = "C:\\PROGRAMME\\INTERNET\\NETSCAPE\\NAVIGATOR";
    EXPECT_EQ(MinimizeName(path, metrics, metrics.horizontalAdvance(path)), path);
    const QString tail = "C:\\...\\NETSCAPE\\NAVIGATOR";
    EXPECT_EQ(MinimizeName(path, metrics, metrics.horizontalAdvance(tail)), tail);
    EXPECT_EQ(MinimizeName(path, metrics, 1), "C:\\...\\NAVIGATOR");
    EXPECT_EQ(MinimizeName("C:\\", metrics, 1), "C:\\");
}

// A picker's worth of linked lists over drives C: and D: of a test devices folder.
class FileCtrlsTest : public ::testing::Test {
protected:
    // The order matters: folders and files first, then the current folder, then the controls and
    // their links, so that the first showing already finds everything to read.
    void SetUp() override {
        devices.addDrive('C', "c");
        devices.addDrive('D', "d");
        devices.makeFolder("c/UMAIL/ARCHIV");
        devices.makeFolder("c/UMAIL/alt");
        // The dot in .versteckt, and below in .geheim, marks a hidden name, and a+b.sms holds a
        // character the file list refuses. The lower-case alt and notiz.sms show that sorting
        // ignores case.
        devices.makeFolder("c/UMAIL/.versteckt");
        devices.makeFolder("c/NETSCAPE");
        devices.makeFolder("d/DATEN");
        for (const char* name :
             {"UMBO.CFG", "BRIEF.SMS", "notiz.sms", "LIESMICH.TXT", ".geheim", "a+b.sms"})
            devices.writeFile(QString("c/UMAIL/") + name, "x");
        devices.writeFile("c/UMAIL/ARCHIV/ALT.SMS", "x");
        devices.writeFile("c/NETSCAPE/NETSCAPE.EXE", "x");
        devices.writeFile("c/AUTOEXEC.BAT", "x");
        // Moves the process into the host folder behind C:\UMAIL before the DOS directories are
        // reset; the tests rely on C:\UMAIL being the current folder from here on.
        QDir::setCurrent(devices.host("c/UMAIL"));
        files::resetCurrentDirectories();

        form.SetClientSize(500, 400);
        drives = new TDriveComboBox(form.Client(), "Drives");
        folders = new TDirectoryListBox(form.Client(), "Folders");
        fileList = new TFileListBox(form.Client(), "FileList");
        filter = new TFilterComboBox(form.Client(), "Filter");
        folderLabel = new TLabel(form.Client(), "FolderLabel");
        fileEdit = new TEdit(form.Client(), "FileEdit", "*.*");
        SetBounds(drives, 10, 10, 300, 22);
        SetBounds(folders, 10, 40, 200, 300);
        SetBounds(fileList, 220, 40, 200, 300);
        SetBounds(filter, 10, 350, 300, 22);
        SetBounds(folderLabel, 10, 380, 400, 16);
        // Links the chain that the tests follow: drives move folders, folders fill the label and
        // move the file list, and the file list fills the edit.
        drives->SetDirList(folders);
        folders->SetDirLabel(folderLabel);
        folders->SetFileList(fileList);
        fileList->SetFileEdit(fileEdit);
        // Each handler logs the state it finds when it runs, not just its name. An entry such as
        // "folder C:\UMAIL\ARCHIV" therefore proves that the label was already up to date when the
        // report came.
        drives->OnChange = [this](TObject*) { events.push_back("drive " + current()); };
        folders->OnChange = [this](TObject*) {
            events.push_back("folder " + text(folderLabel->Caption()));
        };
        fileList->OnChange = [this](TObject*) {
            events.push_back("files " + text(fileEdit->Text()));
        };
        fileList->OnClick = [this](TObject*) {
            events.push_back("click " + text(fileList->FileName()));
        };
        form.Show();
        // Drops whatever the first showing reported, so a test sees only the effects of its own
        // steps.
        events.clear();
    }

    static std::string text(const QString& s) { return s.toStdString(); }
    static std::string current() { return files::currentDirectory().toStdString(); }

    // Finds the entry by the letter stored as its data, so no test has to know how the box words
    // it. A letter that is not in the box gives an empty string.
    QString driveEntry(QChar letter) const { return drives->itemText(drives->findData(letter)); }

    // Reads the rows from top to bottom, so a comparison checks the sorting too.
    static QStringList texts(const QListWidget* list) {
        QStringList shown;
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->text();
        return shown;
    }

    // Declared before the form and so destroyed after it: the folders outlive the controls that
    // read them.
    TestDevices devices;
    TForm form;
    TDriveComboBox* drives;
    TDirectoryListBox* folders;
    TFileListBox* fileList;
    TFilterComboBox* filter;
    TLabel* folderLabel;
    TEdit* fileEdit;
    std::vector<std::string> events;
};

TEST_F(FileCtrlsTest, StartInTheCurrentFolderWithItsPathItsSubfoldersAndItsFiles) {
    EXPECT_EQ(drives->Drive(), 'C');
    // The open path comes first, one row for each step from the root, followed by the subfolders.
    // UMAIL in row 1 is the open folder and is the current row; alt sorts before ARCHIV because
    // case does not count.
    EXPECT_EQ(texts(folders), (QStringList{"C:\\", "UMAIL", "alt", "ARCHIV"}));
    EXPECT_EQ(folders->currentRow(), 1);
    EXPECT_EQ(folders->ItemPath(2), "C:\\UMAIL\\alt");
    EXPECT_EQ(folderLabel->Caption(), "C:\\UMAIL");
    // Hidden names and names the old file system refused are not offered.
    EXPECT_EQ(texts(fileList), (QStringList{"BRIEF.SMS", "LIESMICH.TXT", "notiz.sms", "UMBO.CFG"}));
    // With no file selected, the edit shows the mask in place of a name.
    EXPECT_EQ(fileEdit->Text(), "*.*");
    EXPECT_EQ(fileList->FileName(), "");
}

TEST_F(FileCtrlsTest, OpeningASubfolderMovesTheFileListThenTheLabelAndMakesItCurrent) {
    WindowHarness::doubleClickItem(folders, "ARCHIV");
    // The file list reports before the folder list does, so a folder handler already finds the new
    // files in place.
    EXPECT_EQ(events, (std::vector<std::string>{"files *.*", "folder C:\\UMAIL\\ARCHIV"}));
    EXPECT_EQ(files::currentDirectory(), "C:\\UMAIL\\ARCHIV");
    EXPECT_EQ(texts(folders), (QStringList{"C:\\", "UMAIL", "ARCHIV"}));
    EXPECT_EQ(texts(fileList), QStringList{"ALT.SMS"});
    EXPECT_EQ(fileList->Directory(), "C:\\UMAIL\\ARCHIV");
}

// Folder names are not held to the limits put on file names: "c++ code" is offered although
// a+b.sms is not.
TEST_F(FileCtrlsTest, FoldersOfAnyNameAreOfferedAndOpenAsTheyAreShown) {
    devices.makeFolder("c/c++ code");
    devices.makeFolder(QString::fromUtf8("c/Ω"));
    devices.writeFile(QString::fromUtf8("c/Ω/BRIEF.SMS"), "x");
    // The new folders were made after the lists had been filled; going to the root makes the
    // folder list read them.
    folders->SetDirectory("C:\\");
    // The Greek letter is expected in whatever form shownName gives it, and that same form must
    // work as a path when the entry is opened.
    const QString omega = files::shownName(QString::fromUtf8("Ω"));
    EXPECT_EQ(texts(folders), (QStringList{"C:\\", omega, "c++ code", "NETSCAPE", "UMAIL"}));
    for (const QString& name : {QString("c++ code"), omega}) {
        WindowHarness::doubleClickItem(folders, name);
        EXPECT_EQ(files::currentDirectory(), "C:\\" + name);
        EXPECT_EQ(folderLabel->Caption(), "C:\\" + name);
        // Back to the root, or the next name would not be in the list to double-click.
        folders->SetDirectory("C:\\");
    }
    WindowHarness::doubleClickItem(folders, omega);
    EXPECT_EQ(texts(fileList), QStringList{"BRIEF.SMS"});
}

TEST_F(FileCtrlsTest, OpeningAnEntryOfThePathGoesUpByEnterAsWell) {
    folders->setFocus();
    // Row 0 is the root entry of the open path C:\UMAIL. Return opens the current row just as a
    // double click does, and UMAIL then turns from a step of the path into a subfolder.
    folders->setCurrentRow(0);
    QTest::keyClick(folders, Qt::Key_Return);
    EXPECT_EQ(files::currentDirectory(), "C:\\");
    EXPECT_EQ(folderLabel->Caption(), "C:\\");
    EXPECT_EQ(texts(folders), (QStringList{"C:\\", "NETSCAPE", "UMAIL"}));
    EXPECT_EQ(texts(fileList), QStringList{"AUTOEXEC.BAT"});
}

TEST_F(FileCtrlsTest, ADriveMovesTheListsToItsCurrentFolderAndEachDriveKeepsItsOwn) {
    WindowHarness::doubleClickItem(folders, "ARCHIV");
    events.clear();
    WindowHarness::chooseItem(drives, driveEntry('D'));
    // Reports come from the end of the chain first: files, then folder, then drive. Nobody has
    // entered a folder on D: yet, so it opens at its root, while C: later returns to ARCHIV.
    EXPECT_EQ(events, (std::vector<std::string>{"files *.*", "folder D:\\", "drive D:\\"}));
    EXPECT_EQ(files::currentDrive(), 'D');
    EXPECT_EQ(texts(folders), (QStringList{"D:\\", "DATEN"}));
    WindowHarness::chooseItem(drives, driveEntry('C'));
    EXPECT_EQ(folderLabel->Caption(), "C:\\UMAIL\\ARCHIV");
    EXPECT_EQ(files::currentDirectory(), "C:\\UMAIL\\ARCHIV");
}

TEST_F(FileCtrlsTest, ADriveGoneSinceTheBoxWasFilledCannotBeChosen) {
    const QString before = driveEntry('C');
    QDir(devices.host("d")).removeRecursively();
    drives->setFocus();
    // Down would move from C: to D:, whose folder has just been removed. The choice is refused
    // without any report, the box returns to C:, and the dead entry leaves the list.
    QTest::keyClick(drives, Qt::Key_Down);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(drives->Drive(), 'C');
    EXPECT_EQ(drives->currentText(), before);
    EXPECT_EQ(drives->findData(QChar('D')), -1) << "the box lists the drives that exist";
    EXPECT_EQ(files::currentDirectory(), "C:\\UMAIL");
    EXPECT_EQ(folderLabel->Caption(), "C:\\UMAIL");
}

TEST_F(FileCtrlsTest, SelectingAFileFillsTheEditBeforeTheClickHandler) {
    WindowHarness::clickItem(fileList, "notiz.sms");
    // The edit is filled first, so a click handler can already read the chosen name from it. A
    // second click on the same file changes nothing and logs the click alone.
    EXPECT_EQ(events, (std::vector<std::string>{"files notiz.sms", "click notiz.sms"}));
    events.clear();
    WindowHarness::clickItem(fileList, "notiz.sms");
    EXPECT_EQ(events, std::vector<std::string>{"click notiz.sms"});
    events.clear();
    // UMBO.CFG follows notiz.sms in the sorted list. Choosing by key counts as a click too.
    QTest::keyClick(fileList, Qt::Key_Down);
    EXPECT_EQ(events, (std::vector<std::string>{"files UMBO.CFG", "click UMBO.CFG"}));
}

TEST_F(FileCtrlsTest, APressThatChoseAFileAndEndedElsewhereLeavesTheNextClickAClick) {
    // Gives the middle of the named row in viewport coordinates, which is why the mouse events go
    // to the viewport. The file must be listed, since front() needs a match.
    const auto place = [this](const char* name) {
        return fileList->visualItemRect(fileList->findItems(name, {}).front()).center();
    };
    // The press already selects notiz.sms, and the release lands on another row. The full click
    // afterwards must still be logged exactly once, without a change report, as the choice is the
    // same.
    QTest::mousePress(fileList->viewport(), Qt::LeftButton, {}, place("notiz.sms"));
    QTest::mouseRelease(fileList->viewport(), Qt::LeftButton, {}, place("UMBO.CFG"));
    events.clear();
    WindowHarness::clickItem(fileList, "notiz.sms");
    EXPECT_EQ(events, std::vector<std::string>{"click notiz.sms"});
}

TEST_F(FileCtrlsTest, ANewFolderOrMaskDropsTheSelectionWithoutAClick) {
    filter->SetFilter("Alle Dateien (*.SMS)|*.SMS|Alle (*.*)|*.*");
    WindowHarness::clickItem(fileList, "notiz.sms");
    events.clear();
    // Linking applies the first mask at once. The selection is dropped even though notiz.sms
    // matches *.SMS, and the edit falls back to the mask.
    filter->SetFileList(fileList);
    EXPECT_EQ(events, std::vector<std::string>{"files *.SMS"});
    WindowHarness::clickItem(fileList, "notiz.sms");
    events.clear();
    WindowHarness::doubleClickItem(folders, "ARCHIV");
    EXPECT_EQ(events, (std::vector<std::string>{"files *.SMS", "folder C:\\UMAIL\\ARCHIV"}));
}

TEST_F(FileCtrlsTest, NeitherAControlClickNorAClickBelowTheFilesClearsTheChoice) {
    WindowHarness::clickItem(fileList, "notiz.sms");
    events.clear();
    const QRect chosen = fileList->visualItemRect(fileList->findItems("notiz.sms", {}).front());
    // In a plain Qt list a Control click on the selected row would deselect it.
    QTest::mouseClick(fileList->viewport(), Qt::LeftButton, Qt::ControlModifier, chosen.center());
    EXPECT_EQ(fileList->FileName(), "notiz.sms");
    // Five pixels above the bottom edge lies empty space, as the few files do not fill the list.
    QTest::mouseClick(fileList->viewport(), Qt::LeftButton, {},
                      QPoint(5, fileList->viewport()->height() - 5));
    EXPECT_EQ(fileList->FileName(), "notiz.sms");
    EXPECT_EQ(fileEdit->Text(), "notiz.sms");
    for (const std::string& event : events)
        EXPECT_EQ(event, "click notiz.sms") << "a click may repeat the choice, not clear it";
}

TEST_F(FileCtrlsTest, TheFilterSetsTheMaskAndTheEditShowsItWhileNoFileIsSelected) {
    filter->SetFilter("Alle Dateien (*.SMS)|*.SMS|Texte (*.TXT)|*.TXT");
    filter->SetFileList(fileList);
    EXPECT_EQ(texts(fileList), (QStringList{"BRIEF.SMS", "notiz.sms"}));
    EXPECT_EQ(fileEdit->Text(), "*.SMS");
    // The entry is chosen by its caption, the part before the bar; the part after it becomes the
    // mask.
    WindowHarness::chooseItem(filter, "Texte (*.TXT)");
    EXPECT_EQ(fileList->Mask(), "*.TXT");
    EXPECT_EQ(texts(fileList), QStringList{"LIESMICH.TXT"});
    EXPECT_EQ(fileEdit->Text(), "*.TXT");
}

TEST_F(FileCtrlsTest, ShowingAgainReadsTheFolderAndKeepsTheSelection) {
    WindowHarness::clickItem(fileList, "notiz.sms");
    form.Hide();
    events.clear();
    form.Show();
    EXPECT_TRUE(events.empty()) << "nothing changed, so no change is reported";
    form.Hide();
    devices.writeFile("c/UMAIL/NEU.SMS", "x");
    form.Show();
    // NEU.SMS sorts in before notiz.sms and pushes it from row 2 to row 3, so the selection has to
    // follow the name and not the row.
    EXPECT_EQ(texts(fileList),
              (QStringList{"BRIEF.SMS", "LIESMICH.TXT", "NEU.SMS", "notiz.sms", "UMBO.CFG"}));
    EXPECT_EQ(fileList->FileName(), "notiz.sms");
    EXPECT_EQ(events, std::vector<std::string>{"files notiz.sms"});
}

TEST_F(FileCtrlsTest, ReadingAgainKeepsATypedNameUnlessTheChosenFileWentAway) {
    fileEdit->SetText("GETIPPT.SMS");
    form.Hide();
    devices.writeFile("c/UMAIL/NEU.SMS", "x");
    form.Show();
    EXPECT_EQ(fileEdit->Text(), "GETIPPT.SMS");
    // The new file changes the list and so causes a report, but the typed text stays because no
    // file was chosen. Once a chosen file disappears, as NEU.SMS does next, the edit returns to
    // the mask.
    EXPECT_EQ(events, std::vector<std::string>{"files GETIPPT.SMS"});
    WindowHarness::clickItem(fileList, "NEU.SMS");
    form.Hide();
    QFile::remove(devices.host("c/UMAIL/NEU.SMS"));
    form.Show();
    EXPECT_EQ(fileList->FileName(), "");
    EXPECT_EQ(fileEdit->Text(), "*.*");
}

TEST_F(FileCtrlsTest, AFolderThatVanishedGivesWayToItsNearestParentOnShowing) {
    WindowHarness::doubleClickItem(folders, "ARCHIV");
    form.Hide();
    QDir(devices.host("c/UMAIL/ARCHIV")).removeRecursively();
    form.Show();
    // ARCHIV is gone, but its parent UMAIL still exists, so the search upwards stops there.
    EXPECT_EQ(folderLabel->Caption(), "C:\\UMAIL");
    EXPECT_EQ(files::currentDirectory(), "C:\\UMAIL");
}

TEST_F(FileCtrlsTest, ShowingMakesTheShownFolderCurrentAgain) {
    form.Hide();
    // The current folder belongs to the whole process and may move while the form is hidden.
    // Showing sets it back without a report, since the controls themselves did not change.
    ASSERT_EQ(files::changeDirectory("C:\\NETSCAPE"), files::ioOk);
    form.Show();
    EXPECT_EQ(files::currentDirectory(), "C:\\UMAIL");
    EXPECT_TRUE(events.empty());
}

TEST_F(FileCtrlsTest, ADriveThatIsGoneGivesWayToAnExistingOneOnShowing) {
    WindowHarness::chooseItem(drives, driveEntry('D'));
    WindowHarness::doubleClickItem(folders, "DATEN");
    form.Hide();
    QDir(devices.host("d")).removeRecursively();
    events.clear();
    form.Show();
    // No parent is left on D:, so the lists go to C: and to the folder that was current there.
    EXPECT_EQ(folderLabel->Caption(), "C:\\UMAIL");
    EXPECT_EQ(files::currentDirectory(), "C:\\UMAIL");
    EXPECT_EQ(drives->Drive(), 'C');
    EXPECT_EQ(drives->currentText(), driveEntry('C'));
    EXPECT_EQ(drives->findData(QChar('D')), -1);
    // The drive box changes along with the lists but logs no "drive" entry, unlike a drive chosen
    // by the user.
    EXPECT_EQ(events, (std::vector<std::string>{"files *.*", "folder C:\\UMAIL"}));
}

TEST_F(FileCtrlsTest, TheLabelShowsALongPathShortenedButKeepsItWhole) {
    // Too narrow for the whole path. Only the drawn text is shortened; Caption and the tooltip
    // keep the full path, so handlers that read Caption are not affected.
    SetBounds(folderLabel, 10, 380, 60, 16);
    WindowHarness::doubleClickItem(folders, "ARCHIV");
    EXPECT_EQ(folderLabel->Caption(), "C:\\UMAIL\\ARCHIV");
    EXPECT_EQ(folderLabel->text(), "C:\\...\\ARCHIV");
    EXPECT_EQ(folderLabel->toolTip(), "C:\\UMAIL\\ARCHIV");
}

TEST_F(FileCtrlsTest, TheFoldersStayCurrentAfterTheWindowCloses) {
    WindowHarness::doubleClickItem(folders, "alt");
    form.Hide();
    // Hiding does not bring back the folder that was current before the form was shown.
    EXPECT_EQ(files::currentDirectory(), "C:\\UMAIL\\alt");
}

} // namespace
