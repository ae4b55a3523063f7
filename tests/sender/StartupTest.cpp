/*
 * Runs the start of the whole sender and checks which windows exist, what the start window holds
 * and how the lines of UMBO.CFG end up in the other windows. A typical test writes the file with
 * `writeConfig`, announces the message boxes it expects, and hands `startAndRunMainWindow` a
 * function that inspects the controls while the main window runs. The boxes recorded by the
 * harness are compared afterwards. The file is read during the run, so it and any switches have to
 * be set before.
 */
#include "sender/Allopt.h"
#include "sender/Infopic.h"
#include "sender/Modem.h"
#include "sender/Usrdialo.h"
#include "tests/sender/SenderFixture.h"

#include <QTimer>

using namespace vcl;

class Startup : public SenderFixture {};

TEST_F(Startup, CreatesTheThirteenWindowsInOrderWithTheStartWindowAsMainForm) {
    std::vector<QString> names;
    for (TForm* form : Application->Forms())
        names.push_back(form->objectName());
    // The vectors are compared place by place, so a changed order of creation fails as much as a
    // missing window.
    EXPECT_EQ(names, (std::vector<QString>{"Startinfo", "Userdialog", "Infofenster", "ModemSetup",
                                           "Datenuebertragung", "AllgemeineOptionen", "Fehler",
                                           "Dateienspeichern", "Dateienoeffnen", "Support",
                                           "BBSCaller", "TelBuchAbfrage", "BrowserDir"}));
    EXPECT_EQ(Application->MainForm(), Startinfo);
    EXPECT_EQ(Application->Title(), "Umbo-Mail 0.1");
    EXPECT_EQ(Application->HelpFile(), "Umbo.Hlp");
    for (TForm* form : Application->Forms())
        EXPECT_FALSE(form->isVisible()) << form->objectName().toStdString();
}

TEST_F(Startup, StartWindowShowsVersionAndRecordsTheProgramDirectory) {
    EXPECT_EQ(Startinfo->Label2->Caption(), "Beta 3");
    EXPECT_EQ(Startinfo->Caption(), "Umbo-Mail 0.1");
    EXPECT_EQ(Startinfo->Client()->size(), QSize(401, 319));
    // The program directory is checked after the window has been shown, while the captions above
    // are there from creation.
    Startinfo->Show();
    EXPECT_EQ(Startinfo->PrgVerzeichnis->Caption(), "C:\\UMAIL");
    // These labels are never seen; their captions serve as storage. `Meldungen`, for instance,
    // holds "N" or "J" and decides whether a missing configuration file is reported.
    for (TLabel* flag : {Startinfo->PrgVerzeichnis, Startinfo->Meldungen, Startinfo->Logdatei,
                         Startinfo->Parameter, Startinfo->InterneVersion})
        EXPECT_FALSE(flag->isVisible()) << flag->objectName().toStdString();
    EXPECT_EQ(Startinfo->Meldungen->Caption(), "N");
}

TEST_F(Startup, MissingConfigurationKeepsTheDesignValuesSilently) {
    startAndRunMainWindow([](TForm&) {
        EXPECT_FALSE(Startinfo->isVisible());
        EXPECT_TRUE(Userdialog->Mannesmannbutton->Checked());
        EXPECT_EQ(Userdialog->Sendetextlabel->Caption(), "Sendetext (Max. 80 Zeichen)");
        EXPECT_EQ(Userdialog->Sendetext->MaxLength(), 80);
        EXPECT_EQ(AllgemeineOptionen->WWWPfad->Text(), "C:\\NETSCAPE\\NETSCAPE");
        EXPECT_EQ(ModemSetup->BaudBox->Text(), "2400");
    });
    EXPECT_TRUE(harness.boxes().empty());
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(Startup, MissingConfigurationIsReportedWhenMessagesAreOn) {
    // Has to be set before the run. With the initial "N" the same missing file passes without a
    // box, as the previous test shows.
    Startinfo->Meldungen->SetCaption("J");
    harness.expectBox();
    startAndRunMainWindow([](TForm&) {});
    ASSERT_EQ(harness.boxes().size(), 1u);
    EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Error);
    EXPECT_EQ(harness.boxes()[0].text,
              QString::fromUtf8("Fehler beim Öffnen der Konfigurations-Datei UMBO.CFG! Nehme "
                                "Standard-Werte"));
}

struct BudgetCase {
    QString datum, uhrzeit, anhang;
    int budget;
};

// The budget starts at 80 and loses 6 for the date, 9 for the time and the length of the appendix.
// The first case gives 80 - 6 - 9 - 10 = 55, the fourth 80 - 6 - 3 = 71. "Ja" counts in either
// case of letters, but "J" alone does not, so the third case keeps 80. An appendix of 65 uses up
// exactly the remaining 65, and one of 200 would give -135 and is held at 0.
TEST_F(Startup, BudgetFollowsStampsAndAppendixAndNeverWrapsBelowZero) {
    const std::vector<BudgetCase> cases = {
        {"Ja", "Ja", "0123456789", 55},
        {"Nein", "ja", "", 71},
        {"J", "J", "", 80},
        {"JA", "Nein", "abc", 71},
        {"Ja", "Ja", QString(65, 'x'), 0},
        {"Ja", "Ja", QString(200, 'x'), 0},
    };
    for (const BudgetCase& c : cases) {
        TKonfiguration k;
        k.Datum = c.datum;
        k.Uhrzeit = c.uhrzeit;
        k.Anhang = c.anhang;
        EXPECT_EQ(Startbudget(k), c.budget)
            << c.datum.toStdString() << "/" << c.uhrzeit.toStdString() << "/" << c.anhang.size();
    }
}

TEST_F(Startup, ExhaustedBudgetLetsNoCharacterBeTyped) {
    // 80 - 6 - 9 - 70 would be -5, so the budget is 0. That has to work as a real limit that
    // blocks typing, not as "no limit".
    writeConfig({"Datum=Ja", "Uhrzeit=Ja", "Anhang=" + QString(70, 'x'), "DTE=2400"});
    startAndRunMainWindow([](TForm&) {
        EXPECT_EQ(Userdialog->Sendetextlabel->Caption(), "Sendetext (Max. 0 Zeichen)");
        WindowHarness::type(Userdialog->Sendetext, "Hallo");
        EXPECT_EQ(Userdialog->Sendetext->Text(), "");
    });
}

TEST_F(Startup, AppliesNetworkBrowserAndSpeedFromTheFile) {
    writeConfig({"Netz=D1", "Browser=C:\\WWW\\MOSAIC.EXE", "DTE=9600", "Datum=Nein", "Uhrzeit=Nein",
                 "Anhang="});
    startAndRunMainWindow([](TForm&) {
        EXPECT_TRUE(Userdialog->Telekombutton->Checked());
        EXPECT_EQ(Userdialog->Netznummer->Caption(), "0171-");
        EXPECT_EQ(AllgemeineOptionen->WWWPfad->Text(), "C:\\WWW\\MOSAIC.EXE");
        EXPECT_EQ(ModemSetup->BaudBox->Text(), "9600");
        EXPECT_EQ(Userdialog->Sendetextlabel->Caption(), "Sendetext (Max. 80 Zeichen)");
    });
    EXPECT_TRUE(harness.boxes().empty());
}

TEST_F(Startup, NetworkValuesOtherThanD1AndD2SelectScall) {
    struct Case {
        QString line;
        QString prefix;
    };
    // A leading blank and the case of letters are ignored, but a trailing blank is not: "D1 "
    // counts as unknown. The last case has no `Netz` line at all and ends at Scall too.
    for (const Case& c : std::vector<Case>{{"Netz= d1", "0171-"},
                                           {"Netz=d2", "0172-"},
                                           {"Netz=E+", "01681-"},
                                           {"Netz=D1 ", "01681-"},
                                           {"Browser=x", "01681-"}}) {
        // Renews the whole sender for each case, so that no button set by the case before remains.
        // The calls stay paired, because the framework made the first `SetUp` and will make the
        // last `TearDown`.
        TearDown();
        SetUp();
        writeConfig({c.line, "DTE=2400"});
        startAndRunMainWindow([&](TForm&) {
            EXPECT_EQ(Userdialog->Netznummer->Caption(), c.prefix) << c.line.toStdString();
        });
    }
}

TEST_F(Startup, UnofferedSpeedIsReportedAndStillShown) {
    writeConfig({"DTE=14400"});
    // This box comes although `Meldungen` still says "N": a bad speed is reported regardless of
    // that switch.
    harness.expectBox();
    startAndRunMainWindow([](TForm&) { EXPECT_EQ(ModemSetup->BaudBox->Text(), "14400"); });
    ASSERT_EQ(harness.boxes().size(), 1u);
    EXPECT_EQ(harness.boxes()[0].text, "Fehler in UMBO.CFG: DTE-Eintrag falsch!");
}

TEST_F(Startup, EmptyFileEmptiesTheValuesAndReportsTheSpeed) {
    // An empty file is not treated like a missing one. The missing file leaves the design values,
    // whereas here path and speed become empty, and the empty speed is reported as wrong.
    writeConfig({});
    harness.expectBox();
    startAndRunMainWindow([](TForm&) {
        EXPECT_EQ(AllgemeineOptionen->WWWPfad->Text(), "");
        EXPECT_TRUE(Userdialog->Scallbutton->Checked());
        EXPECT_EQ(ModemSetup->BaudBox->Text(), "");
        EXPECT_EQ(Userdialog->Sendetextlabel->Caption(), "Sendetext (Max. 80 Zeichen)");
    });
    EXPECT_EQ(harness.boxTexts(),
              (std::vector<QString>{"Fehler in UMBO.CFG: DTE-Eintrag falsch!"}));
}

TEST_F(Startup, EachUnrecognisedLineIsReportedWithItsFirstThreeCharacters) {
    // The first line is reported as "XYZ", in capitals. The empty line has no characters to show,
    // so its message ends at the colon. Each needs its own announced box.
    writeConfig({"xyz=1", "", "DTE=2400"});
    harness.expectBox();
    harness.expectBox();
    startAndRunMainWindow([](TForm&) {});
    EXPECT_EQ(harness.boxTexts(), (std::vector<QString>{"Die Datei UMBO.CFG ist fehlerhaft:XYZ",
                                                        "Die Datei UMBO.CFG ist fehlerhaft:"}));
}

TEST_F(Startup, ClosingTheStartWindowEndsTheRunWithoutReadingTheFile) {
    // This speed would bring up a box if the file were read, so the empty box list below proves
    // that it was not.
    writeConfig({"DTE=14400"});
    // Queued before the run begins; it fires once the event loop inside `UmboAusfuehren` is
    // turning and the window can be closed.
    QTimer::singleShot(0, [] { WindowHarness::closeByTitleBar(*Startinfo); });
    EXPECT_EQ(UmboAusfuehren(), 0);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(harness.boxes().empty());
}
