/*
 * Drives whole installer runs and checks what they leave behind: copied files, install log,
 * settings file, program group and message boxes. A test first arranges the drives, then queues
 * its answers to the pages, the copy window and what comes last, and only then calls
 * runInstaller(), because the queued script has to answer windows that open during the run.
 * Failures take different forms here: an exception box stops the run and leads to the failure
 * notice, while an error box for the log halts without that notice and one for the settings file
 * lets the run finish.
 */
#include "tests/setup/InstallFixture.h"

#include "setup/Wowindir.h"
#include "tests/support/TestDevices.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>

using namespace vcl;

namespace {

using InstallRun = InstallFixture;

// Splits at CR LF and drops the empty piece after a final CR LF, so "a\r\nb\r\n" counts as two
// lines and empty input as none. Only one empty piece is dropped: a blank line at the end of a
// file still counts. The line counts in these tests depend on that.
QStringList linesOf(const QByteArray& bytes) {
    QStringList lines = QString::fromLatin1(bytes).split("\r\n");
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// Clears first so that the typed text replaces what the field held. An empty text therefore leaves
// the field empty, which the settings test uses.
void setText(TEdit* edit, const QString& text) {
    WindowHarness::clearText(edit);
    WindowHarness::type(edit, text);
}

TEST_F(InstallRun, ACompleteRunCopiesLogsWritesTheSettingsOpensTheDocumentsAndEnds) {
    throughPages();
    expectCopyWindow();
    expectEnd();
    runInstaller();
    EXPECT_EQ(installed("UNINSTAL.TXT"), golden("installation/UNINSTAL.TXT"));
    EXPECT_EQ(installed("UMBO.CFG"), golden("installation/UMBO.CFG"));
    EXPECT_EQ(installed("UMBO.EXE"), "program");
    EXPECT_EQ(installed("BETAINFO.TXT"), "notes");
    EXPECT_EQ(installed("UMBO.TXT"), "manual");
    EXPECT_EQ(Dateienkopieren->Laufbalken->Progress(), 100);
    // The order matters: the notes are opened before the manual.
    EXPECT_EQ(opened(2), QStringList({devices.host("c/UMAIL/BETAINFO.TXT"),
                                      devices.host("c/UMAIL/UMBO.TXT")}));
    // The one box is the question whether to create the missing target folder. Tests that make
    // C:\UMAIL beforehand pass makeTarget = false and do not get it.
    EXPECT_EQ(harness.boxes().size(), 1u);
    EXPECT_TRUE(halted());
    EXPECT_FALSE(failureNoticeShown());
}

// Two conversations with Program Manager; only the item commands and the group's creation end
// with CR LF.
TEST_F(InstallRun, TheProgramGroupHoldsTheProgramAndItsDocumentationAsMenuEntries) {
    // The program is a script with an execute bit here because the copy is later checked for being
    // executable, so the permission has to survive the copying.
    devices.writeFile("c/INSTALL/UMBO.EXE", "#!/bin/sh\n");
    QFile::setPermissions(devices.host("c/INSTALL/UMBO.EXE"),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    throughPages();
    expectCopyWindow();
    expectEnd();
    runInstaller();
    EXPECT_EQ(topics, QStringList({"", ""}));
    ASSERT_EQ(conversations.size(), 2u);
    EXPECT_EQ(conversations[0], QStringList({"[CreateGroup(Umbo)]\r\n",
                                             "[AddItem(C:\\UMail\\UMBO.EXE,U-Mail 0.1 Beta 3)]\r\n",
                                             "[ShowGroup(nonexist,1)]", "[reload()]"}));
    // The manual gets a conversation of its own, with the same two closing commands as the first.
    // The title is compared exactly as the installer spells it, and that spelling also shows up in
    // the entry's file name and Name line below.
    EXPECT_EQ(conversations[1], QStringList({"[AddItem(C:\\UMail\\UMBO.TXT,Dokumentatiom)]\r\n",
                                             "[ShowGroup(nonexist,1)]", "[reload()]"}));
    EXPECT_EQ(Dateienkopieren->Statuslabel->Caption(), "Programmgruppe erzeugen...");
    const QString program = devices.host("c/UMAIL/UMBO.EXE");
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    // The file name is built from group and title in lower case, with blanks and dots turned into
    // hyphens: "Umbo" and "U-Mail 0.1 Beta 3" give progman-umbo-u-mail-0-1-beta-3. Changing a
    // title therefore moves its entry to another file.
    EXPECT_EQ(menuFile("share/applications/progman-umbo-u-mail-0-1-beta-3.desktop"),
              "[Desktop Entry]\nType=Application\nName=U-Mail 0.1 Beta 3\nExec=" + program +
                  "\nPath=" + devices.host("c/UMAIL") +
                  "\nCategories=X-Progman-umbo;\nTerminal=false\n");
    // A text file cannot be run itself, so its command goes through xdg-open, while the program's
    // entry names the program directly. Both use the installation folder as Path.
    EXPECT_EQ(menuFile("share/applications/progman-umbo-dokumentatiom.desktop"),
              "[Desktop Entry]\nType=Application\nName=Dokumentatiom\nExec=xdg-open " +
                  devices.host("c/UMAIL/UMBO.TXT") + "\nPath=" + devices.host("c/UMAIL") +
                  "\nCategories=X-Progman-umbo;\nTerminal=false\n");
    const QString menu = menuFile("config/menus/applications-merged/progman-umbo.menu");
    EXPECT_TRUE(menu.startsWith("<!DOCTYPE Menu PUBLIC"));
    QXmlStreamReader reader(menu);
    // The reader also reports atEnd() after a parse error, so a malformed menu ends the loop
    // instead of hanging it, and the identifier checks below then fail.
    while (!reader.atEnd() && reader.tokenType() != QXmlStreamReader::DTD)
        reader.readNext();
    EXPECT_EQ(reader.dtdPublicId().toString(), "-//freedesktop//DTD Menu 1.0//EN");
    // Only host and file name of the system identifier are compared; its scheme and folder are
    // left open.
    const QUrl dtd(reader.dtdSystemId().toString());
    EXPECT_EQ(dtd.host(), "www.freedesktop.org");
    EXPECT_EQ(dtd.fileName(), "menu-1.0.dtd");
    // This category is what ties the menu to the two entries, which carry the same X-Progman-umbo
    // in their Categories line.
    EXPECT_TRUE(menu.contains("<Category>X-Progman-umbo</Category>"));
    EXPECT_TRUE(menuFile("share/desktop-directories/progman-umbo.directory").contains("Name=Umbo"));
}

TEST_F(InstallRun, TheSettingsFileTakesItsValuesFromThePages) {
    // Each case names the lines it expects among the settings, not the whole file. An action given
    // as {} is empty, so that case has nothing of its own to do on that page.
    const struct {
        const char* what;
        WindowHarness::Action onModem;
        WindowHarness::Action onOptions;
        QStringList lines;
    } cases[] = {
        {"D1", {}, [](TForm&) { WindowHarness::click(Allgeinst->TelekomD1); }, {"Netz=D1"}},
        {"COM5", [](TForm&) { WindowHarness::click(ModemEinstellungen->COM5); }, {}, {"ComPort=5"}},
        {"COM8", [](TForm&) { WindowHarness::click(ModemEinstellungen->COM8); }, {}, {"ComPort=8"}},
        {"Fossil and ISDN",
         [](TForm&) {
             WindowHarness::click(ModemEinstellungen->Fossil);
             WindowHarness::click(ModemEinstellungen->ISDNBox);
         },
         {},
         {"Ansteuerung=Fossil", "Leitung=ISDN"}},
        {"abroad, date and time",
         {},
         [](TForm&) {
             WindowHarness::click(Allgeinst->Auslandcheck);
             WindowHarness::click(Allgeinst->Datumcheck);
             WindowHarness::click(Allgeinst->Uhrzeitcheck);
         },
         {"Vorwahl=049", "Datum=Ja", "Uhrzeit=Ja"}},
        {"typed strings and speed",
         [](TForm&) {
             // The blanks around ATZ must reach the file unchanged, and the emptied field next to
             // it must still produce its key, as "Waehlversuche=" with nothing after it.
             setText(ModemEinstellungen->Initstringedit, " ATZ ");
             setText(ModemEinstellungen->Waehlversucheedit, "");
             ModemEinstellungen->BaudBox->setFocus();
             WindowHarness::clearText(ModemEinstellungen->BaudBox);
             WindowHarness::type(ModemEinstellungen->BaudBox, "14400");
         },
         [](TForm&) { setText(Allgeinst->WWWPfad, "D:\\MOSAIC\\MOSAIC.EXE"); },
         {"Initstring= ATZ ", "Waehlversuche=", "DTE=14400", "Browser=D:\\MOSAIC\\MOSAIC.EXE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startIn("c/INSTALL");
        // The first pass finds no C:\UMAIL and has to answer the question about creating it. Later
        // passes find the folder from the pass before, where a queued answer would wait for a
        // question that does not come.
        throughPages({.onModem = c.onModem,
                      .onOptions = c.onOptions,
                      .makeTarget = !QFileInfo::exists(devices.host("c/UMAIL"))});
        expectCopyWindow();
        expectEnd();
        runInstaller();
        const QStringList written = linesOf(installed("UMBO.CFG"));
        // The number of lines is the same in every case, since an option changes a value or leaves
        // it empty but does not add or remove a line. The search below compares whole lines, so
        // "ComPort=5" would not be satisfied by a longer number.
        ASSERT_EQ(written.size(), 17);
        for (const QString& line : c.lines)
            EXPECT_TRUE(written.contains(line)) << line.toStdString();
    }
}

// The target is typed in lower case, so the clash has to be noticed although the two paths differ
// as strings. The folder exists, hence no question about creating it.
TEST_F(InstallRun, SourceAndTargetTheSameFailAtTheFirstFileAndOverwriteNothing) {
    throughPages({.onDirectories = [](TForm&) { setText(Verzeichnisse->Edit1, "c:\\install"); },
                  .makeTarget = false});
    expectCopyWindow();
    expectStoppingBox();
    runInstaller();
    ASSERT_EQ(harness.boxes().size(), 1u);
    EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Exception);
    EXPECT_EQ(harness.boxes()[0].caption, "Umbo Setup 0.1ß1");
    // The message shows the target as it was typed, with a backslash added, and the source in the
    // spelling of the start directory.
    EXPECT_EQ(harness.boxes()[0].text, "Fehler beim Kopieren der Datei C:\\INSTALL\\UMBO.EXE nach "
                                       "c:\\install\\ !");
    EXPECT_EQ(devices.readFile("c/INSTALL/UMBO.EXE"), "program");
    // Eleven lines are the log's header alone. Each copied file adds one line, so a full run with
    // three files gives 14.
    EXPECT_EQ(linesOf(devices.readFile("c/INSTALL/UNINSTAL.TXT")).size(), 11);
    EXPECT_TRUE(failureNoticeShown());
    EXPECT_TRUE(Hintergrund->Visible());
    EXPECT_FALSE(Dateienkopieren->Visible());
}

// A file that cannot be copied stops the run there; what was copied before stays logged.
TEST_F(InstallRun, ACopyFailureStopsTheRunAfterTheFilesBeforeIt) {
    // `logged` is the number of files copied before the failing one. The order is UMBO.EXE,
    // BETAINFO.TXT, UMBO.TXT, so a failure at UMBO.TXT leaves 2 entries and a log of 11 + 2 = 13
    // lines.
    const struct {
        const char* what;
        std::function<void(TestDevices&)> prepare;
        QString failing;
        int logged;
    } cases[] = {
        {"missing source file", [](TestDevices& d) { QFile::remove(d.host("c/INSTALL/UMBO.TXT")); },
         "UMBO.TXT", 2},
        {"destination on a full device",
         [](TestDevices& d) {
             // The target must exist before the link can be placed in it, so this case gets no
             // question about creating it. /dev/full can be opened but refuses every write with
             // "no space left", which makes the copy fail while writing and not while opening.
             d.makeFolder("c/UMAIL");
             QFile::link("/dev/full", d.host("c/UMAIL/BETAINFO.TXT"));
         },
         "BETAINFO.TXT", 1},
        {"source that cannot be read",
         [](TestDevices& d) {
             // A folder in place of the file cannot be read as one, even by root, whom a removed
             // read permission would not stop.
             QFile::remove(d.host("c/INSTALL/UMBO.EXE"));
             d.makeFolder("c/INSTALL/UMBO.EXE");
         },
         "UMBO.EXE", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets devices of its own, so no target folder or link is carried over from the
        // case before.
        TestDevices own;
        own.addDrive('C', "c");
        own.makeFolder("c/INSTALL");
        for (const char* name : {"UMBO.EXE", "BETAINFO.TXT", "UMBO.TXT"})
            own.writeFile(QStringLiteral("c/INSTALL/") + name, name);
        c.prepare(own);
        // The working directory and the remembered current directories have to point at the new
        // drive before the setup is started again, because the setup takes its start directory
        // from there.
        QDir::setCurrent(own.host("c/INSTALL"));
        files::resetCurrentDirectories();
        SetupBeenden();
        SetupInitialisieren();
        harness.clearBoxes();
        throughPages({.makeTarget = !QFileInfo::exists(own.host("c/UMAIL"))});
        expectCopyWindow();
        expectStoppingBox();
        runInstaller();
        ASSERT_FALSE(harness.boxes().empty());
        // The last box is the one to look at: where the target was missing, the question about
        // creating it comes before the error.
        EXPECT_EQ(harness.boxes().back().text, "Fehler beim Kopieren der Datei C:\\INSTALL\\" +
                                                   c.failing + " nach C:\\UMail\\ !");
        const QStringList log = linesOf(own.readFile("c/UMAIL/UNINSTAL.TXT"));
        EXPECT_EQ(log.size(), 11 + c.logged);
        // The settings are written after the last file is copied, so a run stopped during copying
        // leaves no settings file.
        EXPECT_FALSE(QFileInfo::exists(own.host("c/UMAIL/UMBO.CFG")));
        EXPECT_TRUE(failureNoticeShown());
        // Ends the setup that worked on `own` while those devices still exist, as they go at the
        // end of this pass. A new setup stays in place because the next pass begins by ending one.
        SetupBeenden();
        SetupInitialisieren();
    }
}

TEST_F(InstallRun, ALogThatCannotBeCreatedEndsTheInstallerAtOnce) {
    // A folder of the log's name keeps the file from being created, and it brings the target
    // folder with it.
    devices.makeFolder("c/UMAIL/UNINSTAL.TXT");
    throughPages({.makeTarget = false});
    expectCopyWindow();
    harness.expectBox("OK");
    runInstaller();
    ASSERT_EQ(harness.boxes().size(), 1u);
    EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Error);
    EXPECT_EQ(harness.boxes()[0].text,
              "Fehler beim Erstellen der LOG-Datei C:\\UMail\\UNINSTAL.TXT!");
    EXPECT_TRUE(halted());
    EXPECT_FALSE(failureNoticeShown());
    // The log is created before the first file is copied, so nothing has been installed when this
    // fails.
    EXPECT_FALSE(QFileInfo::exists(devices.host("c/UMAIL/UMBO.EXE")));
}

// Unlike the log, the settings file is not needed to go on: after the error box is answered the
// end follows as usual, so the box has to be queued before expectEnd().
TEST_F(InstallRun, ASettingsFileThatCannotBeCreatedIsReportedAndTheRunGoesOn) {
    devices.makeFolder("c/UMAIL/UMBO.CFG");
    throughPages({.makeTarget = false});
    expectCopyWindow();
    harness.expectBox("OK");
    expectEnd();
    runInstaller();
    ASSERT_EQ(harness.boxes().size(), 1u);
    EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Error);
    EXPECT_EQ(harness.boxes()[0].text, "Fehler beim Schreiben der Datei C:\\UMail\\UMBO.CFG!");
    const QStringList log = linesOf(installed("UNINSTAL.TXT"));
    // 11 header lines and three files. The settings file is not logged, so its failure does not
    // show here and the manual stays the last entry.
    EXPECT_EQ(log.size(), 14);
    EXPECT_EQ(log.back(), "C:\\UMail\\UMBO.TXT");
    EXPECT_TRUE(halted());
}

// The log's header is not checked line by line, so a log on a full device fails at its first
// file line; the settings file's lines are checked one by one.
TEST_F(InstallRun, AWriteToAFullDeviceStopsTheRunWithTheIoError) {
    // With the log on the full device UMBO.EXE is still there, because a file is copied first and
    // logged afterwards; the failing log line then keeps the next file from being copied.
    const struct {
        QString full;
        QStringList copied;
        QStringList notCopied;
    } cases[] = {
        {"UNINSTAL.TXT", {"UMBO.EXE"}, {"BETAINFO.TXT", "UMBO.TXT"}},
        {"UMBO.CFG", {"UMBO.EXE", "BETAINFO.TXT", "UMBO.TXT"}, {}},
    };
    devices.makeFolder("c/UMAIL");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.full.toStdString());
        // Clears the files and the link of the pass before. The link itself is removed, not the
        // device it points to.
        QDir(devices.host("c/UMAIL")).removeRecursively();
        devices.makeFolder("c/UMAIL");
        QFile::link("/dev/full", devices.host("c/UMAIL/" + c.full));
        startIn("c/INSTALL");
        harness.clearBoxes();
        throughPages({.makeTarget = false});
        expectCopyWindow();
        expectStoppingBox();
        runInstaller();
        ASSERT_EQ(harness.boxes().size(), 1u);
        EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Exception);
        EXPECT_EQ(harness.boxes()[0].text, "E/A-Fehler 101.");
        for (const QString& name : c.copied)
            EXPECT_TRUE(QFileInfo::exists(devices.host("c/UMAIL/" + name))) << name.toStdString();
        for (const QString& name : c.notCopied)
            EXPECT_FALSE(QFileInfo::exists(devices.host("c/UMAIL/" + name))) << name.toStdString();
        EXPECT_TRUE(failureNoticeShown());
    }
    // This looks at the last pass, where only the settings file was on the full device, so the log
    // is complete with 11 + 3 lines.
    EXPECT_EQ(linesOf(installed("UNINSTAL.TXT")).size(), 14);
}

// A settings file that cannot be written through stops the run as a full device does, and an
// earlier one keeps every byte. The limit lies above what the install log and the copied files
// hold by then and below the settings file's size.
TEST_F(InstallRun, ASettingsFileWriteThatFailsKeepsTheEarlierFile) {
    devices.makeFolder("c/UMAIL");
    const QByteArray earlier = "Netz=D1\r\nComPort=4\r\n";
    devices.writeFile("c/UMAIL/UMBO.CFG", earlier);
    throughPages({.makeTarget = false});
    expectCopyWindow();
    expectStoppingBox();
    {
        // The limit is confined to this block, so the checks afterwards run without it.
        const WritesFailBeyond limit(260);
        runInstaller();
    }
    ASSERT_EQ(harness.boxes().size(), 1u);
    EXPECT_EQ(harness.boxes()[0].text, "E/A-Fehler 101.");
    EXPECT_EQ(installed("UMBO.CFG"), earlier);
    // Hidden files are listed too, so that a half-written temporary file left beside the settings
    // would show up even under a name with a leading dot.
    EXPECT_EQ(QDir(devices.host("c/UMAIL")).entryList(QDir::Hidden | QDir::Files),
              (QStringList{"BETAINFO.TXT", "UMBO.CFG", "UMBO.EXE", "UMBO.TXT", "UNINSTAL.TXT"}));
}

TEST_F(InstallRun, WithoutAWindowsDirectoryThePickerAsksAndItsAbbruchEndsTheInstaller) {
    // The link leads to a folder that does not exist, which makes the search for the Windows
    // directory fail.
    devices.link("windows", devices.host("nowhere"));
    devices.makeFolder("c/UMAIL");
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Abbruch" : "OK");
        startIn("c/INSTALL");
        // The first pass leaves a log behind. Without removing it, the check whether the cancelled
        // pass created one would find the old file.
        QFile::remove(devices.host("c/UMAIL/UNINSTAL.TXT"));
        harness.clearBoxes();
        throughPages({.makeTarget = false});
        expectCopyWindow();
        harness.expectBox("OK");
        harness.expectModal("WoWindows", [cancel](TForm& form) {
            WindowHarness::doubleClickItem(WoWindows->DirectoryListBox1, "C:\\");
            press(form, cancel ? "Abbruch" : "OK");
        });
        // Abbruch in the picker halts the installer, so the end must not be queued in that pass.
        if (!cancel)
            expectEnd();
        runInstaller();
        ASSERT_FALSE(harness.boxes().empty());
        EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Warning);
        EXPECT_EQ(harness.boxes()[0].text, "Kann Ihr Windows-Verzeichnis nicht finden!");
        EXPECT_EQ(Dateienkopieren->WindowsVerzeichnis, "C:\\");
        // The picker comes before the log is created: after Abbruch there is none, after OK there
        // is one.
        EXPECT_EQ(QFileInfo::exists(devices.host("c/UMAIL/UNINSTAL.TXT")), !cancel);
        EXPECT_TRUE(halted());
        EXPECT_FALSE(failureNoticeShown());
    }
}

} // namespace
