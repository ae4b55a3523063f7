/*
 * Drives the options window as a user would and compares its controls, its settings copy
 * Optionenkonfiguration, the files UMBO.CFG and UMBO.TMP, and the message boxes. A test writes
 * UMBO.CFG, then shows the window with a lambda that works the controls and closes it. Showing
 * reads the settings and writes the snapshot UMBO.TMP; Uebernehmen writes the snapshot, then
 * UMBO.CFG; Abbruch goes back to the copy; OK passes the text budget to the main window. Controls
 * and copy outlive a showing, so a second one in the same test starts from what the first left.
 */
#include "sender/Allopt.h"
#include "sender/Usrdialo.h"
#include "tests/sender/EinstellungenFixture.h"

using namespace vcl;

namespace {

const QString openFailure =
    QStringLiteral("Fehler beim Öffnen der Datei UMBO.CFG! Nehme Standard-Werte");

class Allopt : public EinstellungenFixture {
protected:
    TAllgemeineOptionen* o() const { return AllgemeineOptionen; }

    // A file of the seventeen keys with these values in place of the installer's.
    void writeSettings(const std::map<QString, QString>& values) const {
        QStringList lines;
        for (const char* key : {"Programm", "Version", "Sprache", "Netz", "Vorwahl", "Anhang",
                                "Datum", "Uhrzeit", "Browser", "ComPort", "Ansteuerung", "Leitung",
                                "Initstring", "Waehlstring", "Waehlversuche", "Pause", "DTE"}) {
            const auto given = values.find(key);
            // A key that is not given becomes "x", which is neither KEINE nor JA: the abroad box
            // is then checked, both stamp boxes are clear, and the appendix is one character long.
            lines << QString(key) + "=" + (given != values.end() ? given->second : QString("x"));
        }
        writeConfig(lines);
    }

    QStringList snapshotLines() const {
        return QString::fromLatin1(written("UMBO.TMP")).split("\r\n");
    }

    void showAndClose() {
        showOptions([](TForm& form) { press(form, "OK"); });
    }
};

TEST_F(Allopt, NetworkFormsSelectTheirButtonAndTheSnapshotNamesTheNetwork) {
    struct Case {
        const char* netz;
        const char* button;
        const char* snapshot;
    };
    // Leading blanks and letter case do not matter, but a trailing blank does: " d2" selects D2
    // and is saved as "D2", while "D2 " matches nothing and falls back to Scall. "E+" falls back
    // too, so EPlusButton stays unchecked in all six cases.
    for (const Case& c : {Case{"E+", "Scallbutton", "Scall"}, Case{"", "Scallbutton", "Scall"},
                          Case{"D2 ", "Scallbutton", "Scall"}, Case{" d2", "D2Button", "D2"},
                          Case{"d1", "D1Button", "D1"}, Case{" D1", "D1Button", "D1"}}) {
        SCOPED_TRACE(c.netz);
        writeSettings({{"Netz", c.netz}});
        showOptions([](TForm& form) { press(form, "Uebernehmen"), press(form, "OK"); });
        for (TRadioButton* button :
             {o()->EPlusButton, o()->D1Button, o()->D2Button, o()->Scallbutton})
            EXPECT_EQ(button->Checked(), button->objectName() == c.button)
                << button->objectName().toStdString();
        EXPECT_EQ(snapshotLines().front(), c.snapshot);
        EXPECT_TRUE(written("UMBO.CFG").contains("\r\nNetz=" + QByteArray(c.snapshot) + "\r\n"));
    }
}

TEST_F(Allopt, AbroadAndStampsFollowTheirUpperCasedValues) {
    struct Case {
        const char* value;
        bool ausland; // Vorwahl: checked unless KEINE
        bool stempel; // Datum and Uhrzeit: checked exactly for JA
    };
    // The same value goes to all three keys, so "ja" also checks the abroad box, being something
    // other than KEINE. The trailing blank in "Keine " and "Ja " is enough to miss the match.
    for (const Case& c :
         {Case{"keine", false, false}, Case{"Keine", false, false}, Case{"049", true, false},
          Case{"", true, false}, Case{"Keine ", true, false}, Case{"ja", true, true},
          Case{"Ja ", true, false}, Case{"1", true, false}}) {
        SCOPED_TRACE(c.value);
        writeSettings({{"Vorwahl", c.value}, {"Datum", c.value}, {"Uhrzeit", c.value}});
        showAndClose();
        EXPECT_EQ(o()->Auslandcheck->Checked(), c.ausland);
        EXPECT_EQ(o()->Datumcheck->Checked(), c.stempel);
        EXPECT_EQ(o()->Uhrzeitcheck->Checked(), c.stempel);
    }
}

TEST_F(Allopt, ShowingTakesAppendixAndBrowserAndWritesTheSixLineSnapshot) {
    writeSettings({{"Netz", "D2"},
                   {"Vorwahl", "Keine"},
                   {"Anhang", "U-Mail 0.1"},
                   {"Datum", "Ja"},
                   {"Uhrzeit", "Ja"},
                   {"Browser", "C:\\NETSCAPE\\NETSCAPE"}});
    showAndClose();
    EXPECT_EQ(written("UMBO.TMP"),
              "D2\r\nFALSE\r\nU-Mail 0.1\r\nTRUE\r\nTRUE\r\nC:\\NETSCAPE\\NETSCAPE\r\n");
    EXPECT_TRUE(harness.boxes().empty());
}

TEST_F(Allopt, OkGivesTheMainWindowTheBudgetNeverBelowZero) {
    struct Case {
        bool datum;
        bool uhrzeit;
        QString anhang;
        int budget;
    };
    // The budget starts at 90; the date takes 9, the time 6, and the appendix its own length. Both
    // stamps with the ten characters of "U-Mail 0.1" leave 90 - 9 - 6 - 10 = 65. Both stamps with
    // 75 characters come to exactly 0, and 120 characters without stamps would give -30, which is
    // raised to 0.
    for (const Case& c :
         {Case{true, true, "U-Mail 0.1", 65}, Case{false, false, "", 90}, Case{true, false, "", 81},
          Case{false, true, "", 84}, Case{true, true, QString(75, 'x'), 0},
          Case{false, false, QString(120, 'x'), 0}}) {
        SCOPED_TRACE(c.budget);
        writeSettings({});
        // The controls are changed after the file has been read, so the budget must come from what
        // they hold at OK, not from the settings.
        showOptions([&c](TForm& form) {
            AllgemeineOptionen->Datumcheck->SetChecked(c.datum);
            AllgemeineOptionen->Uhrzeitcheck->SetChecked(c.uhrzeit);
            AllgemeineOptionen->Anhangedit->SetText(c.anhang);
            press(form, "OK");
        });
        EXPECT_EQ(Userdialog->Sendetextlabel->Caption(),
                  "Sendetext (Max. " + QString::number(c.budget) + " Zeichen)");
        EXPECT_EQ(Userdialog->Sendetext->MaxLength(), c.budget);
    }
    Userdialog->Sendetext->SetText("");
    WindowHarness::type(Userdialog->Sendetext, "abc");
    EXPECT_EQ(Userdialog->Sendetext->Text(), "") << "a budget of 0 lets nothing be typed";
}

// There is no UMBO.CFG, so the copy is still empty when Abbruch puts it into the controls. An
// empty network selects Scall, an empty Vorwahl is not KEINE and so checks the abroad box, and
// empty stamp values are not JA.
TEST_F(Allopt, AbbruchAfterAFailedFirstReadingAppliesTheEmptyCopy) {
    harness.expectBox();
    showOptions([](TForm& form) {
        AllgemeineOptionen->WWWPfad->SetText("D:\\MOSAIC.EXE");
        press(form, "Abbruch");
    });
    EXPECT_EQ(harness.boxTexts(), std::vector<QString>{openFailure});
    EXPECT_TRUE(o()->Scallbutton->Checked());
    EXPECT_FALSE(o()->D2Button->Checked());
    EXPECT_TRUE(o()->Auslandcheck->Checked());
    EXPECT_EQ(o()->Anhangedit->Text(), "");
    EXPECT_FALSE(o()->Datumcheck->Checked());
    EXPECT_FALSE(o()->Uhrzeitcheck->Checked());
    EXPECT_EQ(o()->WWWPfad->Text(), "D:\\MOSAIC.EXE") << "Abbruch leaves the browser path alone";
}

TEST_F(Allopt, UebernehmenBeforeAnyReadingWritesTheUnreadLinesEmpty) {
    harness.expectBox();
    showOptions([](TForm& form) { press(form, "Uebernehmen"), press(form, "OK"); });
    EXPECT_EQ(written("UMBO.CFG"), expected("optionen-ohne-datei", "erwartet.cfg"));
    EXPECT_EQ(written("UMBO.TMP"), expected("optionen-ohne-datei", "erwartet.tmp"));
}

TEST_F(Allopt, UebernehmenWritesTheInstallersFileBackInKeyOrder) {
    useCase("optionen-installiert");
    showOptions([](TForm& form) { press(form, "Uebernehmen"), press(form, "OK"); });
    EXPECT_EQ(written("UMBO.CFG"), expected("optionen-installiert", "erwartet.cfg"));
    EXPECT_EQ(written("UMBO.TMP"), expected("optionen-installiert", "erwartet.tmp"));
    EXPECT_TRUE(harness.boxes().empty());
}

// Uebernehmen renews the copy that Abbruch returns to. The clicks and typing before it therefore
// stay (D1, "neu"), while D2 and " und mehr" after it are dropped. Checking the abroad box turns
// the stored "Keine" into "049".
TEST_F(Allopt, AbbruchAfterUebernehmenReturnsToWhatWasSaved) {
    writeSettings({{"Netz", "D2"}, {"Vorwahl", "Keine"}, {"Anhang", "alt"}});
    showOptions([](TForm& form) {
        WindowHarness::click(AllgemeineOptionen->D1Button);
        WindowHarness::click(AllgemeineOptionen->Auslandcheck);
        WindowHarness::clearText(AllgemeineOptionen->Anhangedit);
        WindowHarness::type(AllgemeineOptionen->Anhangedit, "neu");
        press(form, "Uebernehmen");
        WindowHarness::click(AllgemeineOptionen->D2Button);
        WindowHarness::type(AllgemeineOptionen->Anhangedit, " und mehr");
        press(form, "Abbruch");
    });
    EXPECT_TRUE(o()->D1Button->Checked());
    EXPECT_TRUE(o()->Auslandcheck->Checked());
    EXPECT_EQ(o()->Anhangedit->Text(), "neu");
    EXPECT_EQ(o()->Optionenkonfiguration.Vorwahl, "049");
}

TEST_F(Allopt, APickedBrowserPathIsSavedWithAtMostTheCharactersASettingHolds) {
    writeSettings({});
    showOptions([](TForm& form) {
        // The path has 3 + 300 = 303 characters. A setting holds 255, so 252 of the letters remain
        // behind "C:\".
        AllgemeineOptionen->WWWPfad->SetText("C:\\" + QString(300, u'P'));
        press(form, "Uebernehmen");
        press(form, "OK");
    });
    EXPECT_TRUE(written("UMBO.CFG").contains("\r\nBrowser=C:\\" + QByteArray(252, 'P') + "\r\n"));
    EXPECT_EQ(o()->Optionenkonfiguration.Browser.size(), 255);
}

TEST_F(Allopt, AKeyTheFileLacksKeepsTheValueOfTheEarlierReading) {
    writeSettings({{"Anhang", "vom ersten Mal"}});
    showAndClose();
    writeConfig({"Netz=D1"});
    // This text must vanish at the next showing, which proves that the old value comes from the
    // copy and not from what was left in the control.
    o()->Anhangedit->SetText("getippt");
    showAndClose();
    EXPECT_EQ(o()->Anhangedit->Text(), "vom ersten Mal");
    EXPECT_TRUE(o()->D1Button->Checked());
}

TEST_F(Allopt, TitleBarCloseKeepsTheControlsAndWritesNothing) {
    writeSettings({{"Anhang", "Anhang"}});
    showOptions([](TForm& form) {
        WindowHarness::type(AllgemeineOptionen->Anhangedit, "!");
        WindowHarness::closeByTitleBar(form);
    });
    EXPECT_EQ(o()->Anhangedit->Text(), "Anhang!");
    EXPECT_FALSE(written("UMBO.CFG").contains("Anhang!"));
    // OK would have set 90 - 7 = 83 for the seven characters of "Anhang!", so 70 shows that
    // closing by the title bar does not work out the budget.
    EXPECT_EQ(Userdialog->Sendetext->MaxLength(), 70) << "the budget stays";
}

TEST_F(Allopt, ASnapshotThatCannotBeCreatedIsReportedAndSavingGoesOn) {
    writeSettings({});
    // A folder of this name keeps the snapshot from being created. The first box comes from the
    // showing itself and the second from Uebernehmen, which still saves UMBO.CFG; OK writes no
    // snapshot and so adds no box.
    QDir(programDirectory()).mkdir("UMBO.TMP");
    harness.expectBox();
    showOptions([this](TForm& form) {
        WindowHarness::click(AllgemeineOptionen->D1Button);
        harness.expectBox();
        press(form, "Uebernehmen");
        press(form, "OK");
    });
    EXPECT_EQ(harness.boxTexts(),
              (std::vector<QString>{"Fehler beim Schreiben der Datei UMBO.TMP!",
                                    "Fehler beim Schreiben der Datei UMBO.TMP!"}));
    EXPECT_TRUE(written("UMBO.CFG").contains("\r\nNetz=D1\r\n"));
}

TEST_F(Allopt, AFailingSnapshotLineEndsUebernehmenWithTheIoException) {
    writeSettings({{"Netz", "D2"}});
    showOptions([this](TForm& form) {
        // The swap has to wait until the window is shown, because the showing writes its own
        // snapshot. The old file must go first, as a link cannot replace it. /dev/full can be
        // opened but refuses the data, so here a line fails and not the creation, and the
        // exception ends Uebernehmen before UMBO.CFG and the copy are touched.
        ASSERT_TRUE(QFile::remove(programDirectory() + "/UMBO.TMP"));
        ASSERT_TRUE(QFile::link("/dev/full", programDirectory() + "/UMBO.TMP"));
        WindowHarness::click(AllgemeineOptionen->D1Button);
        harness.expectBox();
        press(form, "Uebernehmen");
        press(form, "OK");
    });
    ASSERT_EQ(harness.boxes().size(), 1u);
    EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Exception);
    EXPECT_EQ(harness.boxes()[0].text, "E/A-Fehler 101.");
    EXPECT_TRUE(written("UMBO.CFG").contains("\r\nNetz=D2\r\n")) << "UMBO.CFG is not written";
    EXPECT_EQ(o()->Optionenkonfiguration.Netz, "D2");
}

// UMBO.CFG turns into a folder (cannot be created) or into a device that refuses every write
// (a line fails) after the window has read it.
TEST_F(Allopt, ASettingsFileThatCannotBeWrittenLeavesTheCopyAsItWas) {
    for (const bool alsOrdner : {true, false}) {
        SCOPED_TRACE(alsOrdner ? "folder" : "/dev/full");
        harness.clearBoxes();
        writeSettings({{"Netz", "D2"}});
        showOptions([this, alsOrdner](TForm& form) {
            const QString datei = programDirectory() + "/UMBO.CFG";
            ASSERT_TRUE(QFile::remove(datei));
            ASSERT_TRUE(alsOrdner ? QDir().mkdir(datei) : QFile::link("/dev/full", datei));
            WindowHarness::click(AllgemeineOptionen->D1Button);
            harness.expectBox();
            press(form, "Uebernehmen");
            EXPECT_TRUE(form.isVisible()) << "the window stays open";
            press(form, "OK");
        });
        EXPECT_EQ(harness.boxTexts(),
                  std::vector<QString>{"Fehler beim Schreiben der Datei UMBO.CFG!"});
        // The copy takes the new values only after UMBO.CFG has been written. After a failure the
        // snapshot therefore already says D1 while the copy still says D2.
        EXPECT_EQ(o()->Optionenkonfiguration.Netz, "D2");
        EXPECT_EQ(written("UMBO.TMP").left(4), "D1\r\n") << "the snapshot was written first";
        // Only one of the two calls fits each round: rmdir takes the folder, remove takes the
        // link. What is left would stand in the way of the plain settings file that the next round
        // writes.
        QDir(programDirectory()).rmdir("UMBO.CFG");
        QFile::remove(programDirectory() + "/UMBO.CFG");
    }
}

} // namespace
