/*
 * Drives the sender's main window with typed keys, clicks and menu choices and checks the
 * captions, enabled states and boxes that follow. The fixture has the window on screen before a
 * test body starts. A modal window holds up the call that opens it, so its answer has to be given
 * to the harness before the action that brings it up; what was shown is checked inside that answer
 * or counted from the record afterwards. Several tests first set values on the options, phone book
 * or start window, because the main window takes its text lengths, network, number and version
 * from there.
 */
#include "sender/Allopt.h"
#include "sender/Error.h"
#include "sender/Infopic.h"
#include "sender/Prginfo.h"
#include "sender/Telbuch.h"
#include "sender/Usrdialo.h"
#include "tests/sender/SenderFixture.h"

using namespace vcl;

class MainWindow : public SenderFixture {
protected:
    void SetUp() override {
        SenderFixture::SetUp();
        // The tests begin with a visible window, so one that needs another showing has to hide it
        // first or call FormShow itself.
        Userdialog->Show();
    }
};

TEST_F(MainWindow, SendIsEnabledExactlyWhenNumberAndTextAreFilled) {
    EXPECT_FALSE(Userdialog->Senden->isEnabled());
    WindowHarness::type(Userdialog->Nummer, "1234567");
    EXPECT_FALSE(Userdialog->Senden->isEnabled());
    WindowHarness::type(Userdialog->Sendetext, "Hallo");
    EXPECT_TRUE(Userdialog->Senden->isEnabled());
    WindowHarness::clearText(Userdialog->Nummer);
    EXPECT_FALSE(Userdialog->Senden->isEnabled());
    // Text set from code counts just like typed text, and two digits are enough: only emptiness of
    // the two fields matters, not the form of the number.
    Userdialog->Nummer->SetText("99");
    EXPECT_TRUE(Userdialog->Senden->isEnabled());
    Userdialog->Sendetext->SetText("");
    EXPECT_FALSE(Userdialog->Senden->isEnabled());
}

TEST_F(MainWindow, CaptionCarriesTheVersionOnEveryShow) {
    EXPECT_EQ(Userdialog->Caption(), "Umbo-Mail 0.1 Beta 3");
    Startinfo->InterneVersion->SetCaption("Beta 4");
    // The window is already visible, so the handler is called directly to repeat what a showing
    // does; it picks up the label's current text.
    Userdialog->FormShow(Userdialog);
    EXPECT_EQ(Userdialog->Caption(), "Umbo-Mail 0.1 Beta 4");
}

TEST_F(MainWindow, NoteAboutSplittingComesOnceWhenTheSumReaches161) {
    // Lifting the length limit lets the field take enough letters for the sum to reach 161.
    Userdialog->Sendetext->SetMaxLength(TEdit::NoLimit);
    harness.expectBox();
    // With the default options, suffix, date and time take up 23 characters: 137 + 23 = 160 still
    // fits one message, and the next letter makes 161.
    WindowHarness::type(Userdialog->Sendetext, QString(137, 'a'));
    EXPECT_TRUE(harness.boxes().empty());
    WindowHarness::type(Userdialog->Sendetext, "b");
    ASSERT_EQ(harness.boxes().size(), 1u);
    EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Information);
    EXPECT_EQ(harness.boxes()[0].text,
              QString::fromUtf8("Ihre Nachricht ist länger als 160 Zeichen. Sie wird in mehrere "
                                "Nachrichten gestückelt"));
    // Going back to 137 letters and up to 138 reaches 161 a second time, but the note has already
    // been given during this showing, so the count stays at 1.
    WindowHarness::pressKey(Userdialog->Sendetext, Qt::Key_Backspace);
    WindowHarness::type(Userdialog->Sendetext, "c");
    EXPECT_EQ(harness.boxes().size(), 1u);

    // A new showing arms the note again, so the same step from 137 to 138 letters now brings a
    // second box.
    Userdialog->FormShow(Userdialog);
    harness.expectBox();
    WindowHarness::pressKey(Userdialog->Sendetext, Qt::Key_Backspace);
    WindowHarness::type(Userdialog->Sendetext, "d");
    EXPECT_EQ(harness.boxes().size(), 2u);
}

TEST_F(MainWindow, NoteFollowsTheOptionsAndIgnoresJumpsPast161) {
    Userdialog->Sendetext->SetMaxLength(TEdit::NoLimit);
    // With suffix, date and time all off nothing is added, and the length of the text alone is the
    // sum.
    AllgemeineOptionen->Anhangedit->SetText("");
    AllgemeineOptionen->Datumcheck->SetChecked(false);
    AllgemeineOptionen->Uhrzeitcheck->SetChecked(false);
    // The note belongs to a sum of exactly 161: text set in one go to 170 passes over it silently,
    // while 160 plus one typed letter lands on it.
    Userdialog->Sendetext->SetText(QString(170, 'a'));
    EXPECT_TRUE(harness.boxes().empty());
    Userdialog->Sendetext->SetText(QString(160, 'a'));
    harness.expectBox();
    WindowHarness::type(Userdialog->Sendetext, "z");
    EXPECT_EQ(harness.boxes().size(), 1u);
}

TEST_F(MainWindow, NetworkButtonsSetThePrefix) {
    struct Case {
        TRadioButton* button;
        QString prefix;
    };
    for (const Case& c : std::vector<Case>{{Userdialog->Telekombutton, "0171-"},
                                           {Userdialog->Scallbutton, "01681-"},
                                           {Userdialog->EPlusButton, "0177-"},
                                           {Userdialog->Mannesmannbutton, "0172-"}}) {
        c.button->SetChecked(true);
        EXPECT_EQ(Userdialog->Netznummer->Caption(), c.prefix);
    }
    // The loop left this button checked. Checking it again is no change, so the prefix is not
    // written anew and the caption set by hand survives.
    Userdialog->Netznummer->SetCaption("0171-");
    Userdialog->Mannesmannbutton->SetChecked(true);
    EXPECT_EQ(Userdialog->Netznummer->Caption(), "0171-");
}

TEST_F(MainWindow, UserClickOnANetworkButton) {
    WindowHarness::click(Userdialog->Telekombutton);
    EXPECT_EQ(Userdialog->Netznummer->Caption(), "0171-");
    EXPECT_FALSE(Userdialog->Mannesmannbutton->Checked());
    // A user's click here leaves the Telekom prefix in place, although setting the same button
    // from code gives 0177-.
    WindowHarness::click(Userdialog->EPlusButton);
    EXPECT_EQ(Userdialog->Netznummer->Caption(), "0171-");
}

TEST_F(MainWindow, MenusCarryTheirCaptionsShortcutsAndStates) {
    EXPECT_EQ(Userdialog->Oeffnen->Action()->text(), QString::fromUtf8("Datei ö&ffnen\tStrg+F"));
    EXPECT_EQ(Userdialog->Beenden1->Action()->text(), "&Beenden\tStrg+B");
    EXPECT_EQ(Userdialog->Supportbutton->Action()->text(), "Su&pport...\tStrg+P");
    EXPECT_EQ(Userdialog->Supportbutton->HelpContext(), 15);
    EXPECT_FALSE(Userdialog->Telefonbuch->Visible());
    EXPECT_FALSE(Userdialog->Editieren->Enabled());
    // isVisibleTo asks whether the button would show together with the form, so the answer does
    // not depend on the form being on screen.
    EXPECT_FALSE(Userdialog->Telefonbuchbutton->isVisibleTo(Userdialog));
    EXPECT_FALSE(Userdialog->Telefonbuchbutton->isEnabled());
    // The entry is disabled, so choosing it has to do nothing; no window is scripted for it.
    WindowHarness::choose(Userdialog->Editieren);
}

TEST_F(MainWindow, MenuEntriesOpenTheirWindows) {
    struct Case {
        TMenuItem* item;
        QString form;
    };
    for (const Case& c : std::vector<Case>{{Userdialog->Oeffnen, "Dateienoeffnen"},
                                           {Userdialog->Speichern1, "Dateienspeichern"},
                                           {Userdialog->Speichernunter1, "Dateienspeichern"},
                                           {Userdialog->Allgemein1, "AllgemeineOptionen"},
                                           {Userdialog->Modem1, "ModemSetup"},
                                           {Userdialog->berUConnect1, "Infofenster"},
                                           {Userdialog->Supportbutton, "Support"}}) {
        harness.answerOtherBoxes(true);
        // The window closes itself as soon as it appears, because choose() cannot return while it
        // is modal. An entry that opened the wrong window or none would leave the script
        // unfinished, which scriptDone() shows.
        harness.expectModal(c.form, [](TForm& form) { form.Close(); });
        WindowHarness::choose(c.item);
        EXPECT_TRUE(harness.scriptDone()) << c.form.toStdString();
    }
}

TEST_F(MainWindow, PhoneBookPickTakesNetworkAndNumber) {
    TelBuchAbfrage->TelekomButton->SetChecked(true);
    TelBuchAbfrage->EditNummer->SetText("7654321");
    // There is no phone book: declining to make one closes it with its controls as they are.
    harness.expectBox("Cancel");
    // The menu entry is disabled in this window, so the handler is called directly instead of
    // through a menu choice.
    Userdialog->EditierenClick(Userdialog->Editieren);
    EXPECT_TRUE(Userdialog->Telekombutton->Checked());
    EXPECT_EQ(Userdialog->Netznummer->Caption(), "0171-");
    EXPECT_EQ(Userdialog->Nummer->Text(), "7654321");
}

TEST_F(MainWindow, PhoneBookPickWithoutNetworkReportsAndStillTakesTheNumber) {
    // With no network button checked, the phone book has a number to hand over but no network.
    TelBuchAbfrage->Mannesmannbutton->SetChecked(false);
    TelBuchAbfrage->EditNummer->SetText("555");
    harness.expectBox("Cancel");
    // The script follows the order of events: first the declined phone book, then this error
    // window, which Return dismisses.
    harness.expectModal("Fehler", [](TForm& form) {
        EXPECT_EQ(form.Caption(), "Fehler");
        EXPECT_EQ(Fehler->Fehlertext->Caption(), "Die Netznummer aus dem Telefonbuch ist falsch!");
        WindowHarness::pressKey(&form, Qt::Key_Return);
    });
    Userdialog->EditierenClick(Userdialog->Editieren);
    // The main window keeps the network it had, while the number is taken over all the same.
    EXPECT_TRUE(Userdialog->Mannesmannbutton->Checked());
    EXPECT_EQ(Userdialog->Nummer->Text(), "555");
}

TEST_F(MainWindow, EndeEndsTheModalShowing) {
    // SetUp has already shown the window without a modal loop, so it is hidden before ShowModal
    // starts one.
    Userdialog->Hide();
    harness.expectModal("Userdialog", [](TForm&) { WindowHarness::click(Userdialog->Ende); });
    EXPECT_EQ(Userdialog->ShowModal(), mrCancel);
}

TEST_F(MainWindow, InfoWindowShowsTheVersionEachTime) {
    for (const QString version : {"Beta 3", "Beta 9"}) {
        // The label is changed between two showings of the same window, so a text copied only once
        // would fail in the second round.
        Startinfo->InterneVersion->SetCaption(version);
        harness.expectModal("Infofenster", [&](TForm& form) {
            EXPECT_EQ(Infofenster->Label3->Caption(), version);
            WindowHarness::pressButton(form, "OK");
        });
        WindowHarness::choose(Userdialog->berUConnect1);
    }
}

TEST_F(MainWindow, ErrorWindowKeepsWhatItsLastCallerSet) {
    EXPECT_EQ(Fehler->Caption(), "Fehler");
    EXPECT_EQ(Fehler->Fehlertext->Caption(), "Unbekannter Fehler!");
    EXPECT_TRUE(Fehler->Fehlertext->wordWrap());
    Fehler->SetCaption("Besetzt");
    Fehler->Fehlertext->SetCaption("Die Leitung ist besetzt");
    harness.expectModal("Fehler", [](TForm& form) { WindowHarness::pressButton(form, "OK"); });
    EXPECT_EQ(Fehler->ShowModal(), mrOk);
    // Closing does not restore the default texts, so a caller that sets only one of them shows the
    // other from the call before.
    EXPECT_EQ(Fehler->Caption(), "Besetzt");
    EXPECT_EQ(Fehler->Fehlertext->Caption(), "Die Leitung ist besetzt");
}
