/*
 * Runs the modem settings window against a UMBO.CFG in the program directory and checks the
 * controls, the message boxes and the bytes written. A test usually writes the file, opens the
 * window with a script of clicks and then compares shownValues() or the file. Showing the window
 * reads the file, Uebernehmen writes it, Abbruch puts back the values last read or saved, and OK
 * just closes. Message boxes must be announced before the step that raises them. The window object
 * outlives its showings, so its controls can be read after it has closed.
 */
#include "sender/Modem.h"
#include "sender/Allopt.h"
#include "tests/sender/EinstellungenFixture.h"

using namespace vcl;

namespace {

// The tests compare whole box texts, so these must match the program's wording to the character,
// including the exclamation mark that only some of them have.
const QString openFailure =
    QStringLiteral("Fehler beim Öffnen der Datei UMBO.CFG! Nehme Standard-Werte");
const QString portWrong = "Fehler in UMBO.CFG: ComPort-Eintrag falsch";
const QString driverWrong = "Fehler in UMBO.CFG: Ansteuerungs-Eintrag falsch";
const QString lineWrong = "Fehler in UMBO.CFG: Leitungs-Eintrag falsch";
const QString speedWrong = "Fehler in UMBO.CFG: DTE-Eintrag falsch!";

class Modem : public EinstellungenFixture {
protected:
    TModemSetup* m() const { return ModemSetup; }

    // Flattens the controls into eight strings: port, driver, line, init string, dial string,
    // attempts, pause and speed. Expected lists must keep this order. With no button checked the
    // port or driver is an empty string, so a lost selection shows up in the comparison.
    QStringList shownValues() const {
        QString port;
        for (TRadioButton* button : m()->RadioGroup1->findChildren<TRadioButton*>())
            if (button->Checked())
                port = button->objectName();
        return {port,
                m()->Direkt->Checked()   ? "Direkt"
                : m()->Fossil->Checked() ? "Fossil"
                                         : "",
                m()->ISDNBox->Checked() ? "ISDN" : "Analog",
                m()->Initstringedit->Text(),
                m()->Waehlstringedit->Text(),
                m()->Waehlversucheedit->Text(),
                m()->Pauseedit->Text(),
                m()->BaudBox->Text()};
    }

    // What the controls hold before any file has been read, in the order of shownValues().
    const QStringList designValues{"COM2",   "Direkt", "Analog", "ATZ&D2M1L3",
                                   "ATX3DP", "5",      "30",     "2400"};

    // Driver and line are written in small letters on purpose, and all values differ from the
    // design values, apart from the port when a test passes "2". A control that was not set from
    // the file therefore shows.
    void writeModemSettings(const QString& comPort, const QString& dte = "9600") const {
        writeConfig({"ComPort=" + comPort, "Ansteuerung=fossil", "Leitung=isdn", "Initstring=ATZ",
                     "Waehlstring=ATX3DT", "Waehlversuche=2", "Pause=9", "DTE=" + dte});
    }
};

TEST_F(Modem, AFileSetsEveryControlWhateverTheLetterCaseOfItsWords) {
    writeModemSettings("3");
    showModem([](TForm& form) { press(form, "OK"); });
    EXPECT_EQ(shownValues(),
              (QStringList{"COM3", "Fossil", "ISDN", "ATZ", "ATX3DT", "2", "9", "9600"}));
    EXPECT_TRUE(harness.boxes().empty());
}

TEST_F(Modem, WithoutAFileTheControlsKeepTheirDesignValues) {
    // The box comes up while the window is being shown, so it has to be expected before
    // showModem() and not inside the script.
    harness.expectBox();
    showModem([](TForm& form) { press(form, "OK"); });
    EXPECT_EQ(harness.boxTexts(), std::vector<QString>{openFailure});
    EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Error);
    EXPECT_EQ(shownValues(), designValues);
}

TEST_F(Modem, AbbruchWithNothingReadYetShowsTheFourChecksAndEmptiesTheFields) {
    harness.expectBox();
    showModem([this](TForm& form) {
        // The four boxes of the cancel are announced only here, after the showing has used up the
        // one for the missing file.
        for (int box = 0; box < 4; ++box)
            harness.expectBox();
        press(form, "Abbruch");
    });
    EXPECT_EQ(harness.boxTexts(),
              (std::vector<QString>{openFailure, portWrong, driverWrong, lineWrong, speedWrong}));
    // With no values to put back, the edit fields become empty, but the radio buttons and the ISDN
    // box keep their state because their checks failed.
    EXPECT_EQ(shownValues(), (QStringList{"COM2", "Direkt", "Analog", "", "", "", "", ""}));
}

TEST_F(Modem, AnUnofferedSpeedIsSavedAsTypedThenReportedAndShown) {
    writeModemSettings("1");
    showModem([](TForm& form) {
        // The speed goes in through the combo box's line edit, since 14400 is not among the
        // offered entries.
        WindowHarness::clearText(ModemSetup->BaudBox->lineEdit());
        WindowHarness::type(ModemSetup->BaudBox->lineEdit(), "14400");
        press(form, "Uebernehmen");
        press(form, "OK");
    });
    EXPECT_TRUE(written("UMBO.CFG").contains("\r\nDTE=14400\r\n"));
    // The field is changed between the showings, so the 14400 expected below can only have come
    // from the file.
    m()->BaudBox->SetText("2400");
    // Saving raised no box; the odd speed is reported when the next showing reads it back.
    harness.expectBox();
    showModem([](TForm& form) { press(form, "OK"); });
    EXPECT_EQ(harness.boxTexts(), std::vector<QString>{speedWrong});
    EXPECT_EQ(m()->BaudBox->Text(), "14400");
}

TEST_F(Modem, PortNineIsReportedAndUebernehmenWritesTheButtonThatStays) {
    writeModemSettings("9");
    harness.expectBox();
    showModem([](TForm& form) {
        press(form, "Uebernehmen");
        press(form, "OK");
    });
    EXPECT_EQ(harness.boxTexts(), std::vector<QString>{portWrong});
    // Port 9 has no button, so COM2 from the design stays checked, and Uebernehmen then saves that
    // 2 over the 9 in the file.
    EXPECT_TRUE(m()->COM2->Checked());
    // The port is left out here because it is the one value that did not come from the file.
    EXPECT_EQ(shownValues().mid(1),
              (QStringList{"Fossil", "ISDN", "ATZ", "ATX3DT", "2", "9", "9600"}))
        << "the checks after the failed one still run";
    EXPECT_TRUE(written("UMBO.CFG").contains("\r\nComPort=2\r\n"));
}

TEST_F(Modem, UebernehmenThenAbbruchShowsTheSavedValues) {
    writeModemSettings("1");
    showModem([](TForm& form) {
        WindowHarness::click(ModemSetup->COM6);
        WindowHarness::click(ModemSetup->Direkt);
        press(form, "Uebernehmen");
        // These two clicks come after the save, so Abbruch must undo them: COM8 goes back to COM6,
        // and the ISDN box is checked again as the file had it.
        WindowHarness::click(ModemSetup->COM8);
        WindowHarness::click(ModemSetup->ISDNBox);
        press(form, "Abbruch");
    });
    EXPECT_EQ(shownValues(),
              (QStringList{"COM6", "Direkt", "ISDN", "ATZ", "ATX3DT", "2", "9", "9600"}));
    EXPECT_TRUE(harness.boxes().empty());
}

TEST_F(Modem, UebernehmenWritesTheReadLinesTheBrowserPathAndItsOwnControls) {
    useCase("modem-geaendert");
    // The options window is used first, because the browser path that Uebernehmen writes is taken
    // from its field. It is closed with OK, with no save in between.
    showOptions([](TForm& form) {
        WindowHarness::click(AllgemeineOptionen->D1Button);
        WindowHarness::click(AllgemeineOptionen->Auslandcheck);
        AllgemeineOptionen->WWWPfad->SetText("D:\\MOSAIC\\MOSAIC.EXE");
        press(form, "OK");
    });
    showModem([](TForm& form) {
        WindowHarness::click(ModemSetup->COM4);
        WindowHarness::click(ModemSetup->Fossil);
        WindowHarness::click(ModemSetup->ISDNBox);
        WindowHarness::clearText(ModemSetup->Initstringedit);
        WindowHarness::type(ModemSetup->Initstringedit, "AT&F");
        WindowHarness::clearText(ModemSetup->BaudBox->lineEdit());
        WindowHarness::type(ModemSetup->BaudBox->lineEdit(), "14400");
        press(form, "Uebernehmen");
        // The second press shows that writing again replaces the content; appended or shifted
        // lines would break the byte comparison below.
        press(form, "Uebernehmen");
        press(form, "OK");
    });
    EXPECT_EQ(written("UMBO.CFG"), expected("modem-geaendert", "erwartet.cfg"));
    EXPECT_TRUE(harness.boxes().empty());
}

// Without a file the showing raises its error box and reads nothing, yet Uebernehmen must still
// produce a complete file.
TEST_F(Modem, UebernehmenBeforeAnyReadingWritesTheBrowsersDesignValue) {
    harness.expectBox();
    showModem([](TForm& form) {
        press(form, "Uebernehmen");
        press(form, "OK");
    });
    EXPECT_EQ(written("UMBO.CFG"), expected("modem-ohne-datei", "erwartet.cfg"));
}

TEST_F(Modem, UebernehmenBeforeTheOptionsWindowWasShownTakesStartUpsBrowserPath) {
    writeConfig({"Browser=C:\\OPERA\\OPERA.EXE", "ComPort=1", "Ansteuerung=Direkt",
                 "Leitung=Analog", "DTE=2400"});
    // The main window is started here because start-up is what brings the browser path from the
    // file into play; the options window itself is never opened.
    startAndRunMainWindow([this](TForm&) {
        showModem([](TForm& form) {
            press(form, "Uebernehmen");
            press(form, "OK");
        });
    });
    EXPECT_TRUE(written("UMBO.CFG").contains("\r\nBrowser=C:\\OPERA\\OPERA.EXE\r\n"));
    EXPECT_TRUE(harness.boxes().empty());
}

TEST_F(Modem, UebernehmenWritesNoValueLongerThanASettingHolds) {
    writeModemSettings("1");
    const QString lang(300, u'A');
    // Set directly, the path is 303 characters long and no typing limit applies, so any shortening
    // has to happen on the way to the file.
    AllgemeineOptionen->WWWPfad->SetText("C:\\" + lang);
    showModem([&lang](TForm& form) {
        for (TEdit* edit : {ModemSetup->Initstringedit, ModemSetup->Waehlstringedit,
                            ModemSetup->Waehlversucheedit, ModemSetup->Pauseedit}) {
            WindowHarness::clearText(edit);
            WindowHarness::type(edit, lang);
            // The four edit fields stop at 255 characters while being typed into.
            EXPECT_EQ(edit->Text().size(), 255) << edit->objectName().toStdString();
        }
        press(form, "Uebernehmen");
        press(form, "OK");
    });
    const QByteArray a255(255, 'A');
    for (const char* key : {"Initstring=", "Waehlstring=", "Waehlversuche=", "Pause="})
        EXPECT_TRUE(written("UMBO.CFG").contains("\r\n" + QByteArray(key) + a255 + "\r\n")) << key;
    // The cut counts the whole value: "C:\" takes 3 of the 255 characters, which leaves 252 for
    // the letters.
    EXPECT_TRUE(written("UMBO.CFG").contains("\r\nBrowser=C:\\" + a255.left(252) + "\r\n"));
}

TEST_F(Modem, OkAndTheTitleBarKeepUnsavedChangesUntilTheNextShowing) {
    writeModemSettings("1");
    // The bytes are kept to show at the end that neither OK nor the title bar wrote anything.
    const QByteArray before = written("UMBO.CFG");
    showModem([](TForm& form) {
        WindowHarness::click(ModemSetup->ISDNBox);
        press(form, "OK");
    });
    // The change is still visible after OK but was not saved, so the next showing replaces it with
    // the file's value.
    EXPECT_FALSE(m()->ISDNBox->Checked()) << "the file said ISDN, the click took it off";
    showModem([](TForm& form) {
        WindowHarness::click(ModemSetup->COM5);
        WindowHarness::closeByTitleBar(form);
    });
    EXPECT_TRUE(m()->COM5->Checked());
    // The second showing restored ISDN from the file, while the COM5 click made after that reading
    // survived the close.
    EXPECT_TRUE(m()->ISDNBox->Checked()) << "the showing read the file again";
    EXPECT_EQ(written("UMBO.CFG"), before);
}

TEST_F(Modem, ASettingsFileThatCannotBeCreatedLeavesTheRecordAsItWas) {
    writeModemSettings("1");
    showModem([this](TForm& form) {
        ASSERT_TRUE(QFile::remove(programDirectory() + "/UMBO.CFG"));
        // A directory with the file's name makes creating the file fail. The file has to be
        // removed first, because mkdir cannot take a name already in use.
        QDir(programDirectory()).mkdir("UMBO.CFG");
        WindowHarness::click(ModemSetup->COM7);
        harness.expectBox();
        press(form, "Uebernehmen");
        press(form, "Abbruch");
    });
    EXPECT_EQ(harness.boxTexts(),
              std::vector<QString>{"Fehler beim Schreiben der Datei UMBO.CFG!"});
    // COM1 is the port read at the showing. A failed save must not turn the clicked COM7 into the
    // value that Abbruch puts back.
    EXPECT_TRUE(m()->COM1->Checked()) << "Abbruch applied the values read, not the unsaved ones";
}

} // namespace
