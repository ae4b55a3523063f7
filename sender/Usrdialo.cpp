/*
 * Runs the main window, where the user picks a network and enters number and text. Changes to the
 * two fields decide whether sending is possible, and a click on Senden sets a flag label and shows
 * the transmission window, which reads number, text and network straight from these controls. The
 * menu and the other buttons open the program's further windows as modal ones. Those windows are
 * reached through global pointers and must exist before their handlers run.
 */
#include "sender/Usrdialo.h"

#include "platform/vcl/Dialogs.h"
#include "sender/Allopt.h"
#include "sender/Error.h"
#include "sender/Infopic.h"
#include "sender/Modem.h"
#include "sender/Prginfo.h"
#include "sender/Smsoeffn.h"
#include "sender/Smspeich.h"
#include "sender/Telbuch.h"
#include "sender/Transfer.h"
#include "sender/Ucsuport.h"

using namespace vcl;

TUserdialog* Userdialog = nullptr;
// True while the notice about splitting may still appear. Showing the window or pressing Senden
// arms it, and showing the notice disarms it, so it comes at most once per message.
bool Hinweis160 = false;

namespace {

// Wraps a member function as an event handler. It keeps a bare pointer to the form, which must
// outlive the control.
void bind(TNotifyEvent& event, TUserdialog* form, void (TUserdialog::*handler)(TObject*)) {
    event = [form, handler](TObject* sender) { (form->*handler)(sender); };
}

} // namespace

TUserdialog::TUserdialog() {
    setObjectName("Userdialog");
    CreateControls();
    CreateMenu();
    bind(OnShow, this, &TUserdialog::FormShow);
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

// The button becomes a child of Client(), just as RadioGroup1 is, and is placed over that frame by
// coordinates. The frame has to be created first to lie beneath.
TRadioButton* TUserdialog::CreateNetzButton(const QString& name, const QString& caption,
                                            const QString& hint, int top) {
    auto* button = new TRadioButton(Client(), name, caption);
    SetBounds(button, 24, top, 185, 20);
    SetHint(button, hint);
    return button;
}

void TUserdialog::CreateControls() {
    SetDesign({.caption = QString(),
               .border = TBorderStyle::bsSingle,
               .clientWidth = 534,
               .clientHeight = 353});

    Panel = new TPanel(Client(), "Panel");
    AlignClient(Panel);

    RadioGroup1 = new TRadioGroup(Client(), "RadioGroup1", "Netz");
    SetBounds(RadioGroup1, 8, 8, 217, 137);
    EPlusButton = CreateNetzButton(
        "EPlusButton", "E-Plus",
        "E+ ist ein digitales Mobilfunknetz, was nicht kompatibel zum GSM-Standard ist", 32);
    // Disabled for the user, but code can still select it: EditierenClick does so when the phone
    // book names this network.
    EPlusButton->setEnabled(false);
    Telekombutton = CreateNetzButton(
        "Telekombutton", "Telekom D1",
        "D1 ist das digitale Mobilfunknetz der Deutschen Telekom nach GSM-Standard", 56);
    Mannesmannbutton =
        CreateNetzButton("Mannesmannbutton", "Mannesmann D2 Privat",
                         "D2 ist das digitale Mobilfunknetz nach GSM-Standard von Mannesmann", 80);
    // The initial choice is made without a click, so the "0172-" given to Netznummer further down
    // has to agree with it.
    Mannesmannbutton->setChecked(true);
    Scallbutton = CreateNetzButton("Scallbutton", "Scall",
                                   "Scall ist ein numerischer Rufdienst der Telekom", 104);
    // Hidden but functional: it can be selected through EditierenClick, and the sender takes Scall
    // when none of the other three is checked.
    Scallbutton->setVisible(false);
    bind(EPlusButton->OnClick, this, &TUserdialog::EPlusButtonClick);
    bind(Telekombutton->OnClick, this, &TUserdialog::TelekombuttonClick);
    bind(Mannesmannbutton->OnClick, this, &TUserdialog::MannesmannbuttonClick);
    bind(Scallbutton->OnClick, this, &TUserdialog::ScallbuttonClick);

    Panel1 = new TPanel(Client(), "Panel1");
    Panel1->SetBevelOuter(TBevelCut::bvLowered);
    SetBounds(Panel1, 304, 8, 217, 89);
    Image1 = new TImage(Panel1, "Image1");
    SetBounds(Image1, 36, 8, 145, 49);
    Image1->LoadPicture(":/logo.svg");
    Label1 = new TLabel(Panel1, "Label1", "SMS in alle Netze");
    Label1->SetAlignment(TAlignment::taCenter);
    SetBounds(Label1, 8, 64, 201, 17);

    const TFontSpec bold{"System", 13, true, false, {}};
    Teilnehmernummer = new TLabel(Client(), "Teilnehmernummer", "Nummer:");
    SetControlFont(Teilnehmernummer, bold);
    SetBounds(Teilnehmernummer, 304, 112, 80, 17);
    Netznummer = new TLabel(Client(), "Netznummer", "0172-");
    SetControlFont(Netznummer, bold);
    Netznummer->SetAlignment(TAlignment::taRightJustify);
    SetBounds(Netznummer, 304, 136, 49, 17);
    Nummer = new TEdit(Client(), "Nummer");
    SetBounds(Nummer, 360, 132, 161, 24);
    SetHint(Nummer, "Hier tragen Sie den Teilnehmer ein, der Ihre Nachricht erhalten soll");
    Teilnehmernummer->SetFocusControl(Nummer);
    bind(Nummer->OnChange, this, &TUserdialog::NummerChange);

    Sendetextlabel = new TLabel(Client(), "Sendetextlabel", "Sendetext (Max. 70 Zeichen):");
    SetControlFont(Sendetextlabel, bold);
    SetBounds(Sendetextlabel, 8, 176, 513, 17);
    Sendetext = new TEdit(Client(), "Sendetext");
    // The same 70 stands in the label above; SetzeTextbudget later changes both together.
    Sendetext->SetMaxLength(70);
    SetBounds(Sendetext, 8, 200, 513, 24);
    SetHint(Sendetext, "Tragen Sie hier Ihren Sendetext bzw. bei Scall Ihre Rufnummer ein");
    Sendetextlabel->SetFocusControl(Sendetext);
    bind(Sendetext->OnChange, this, &TUserdialog::SendetextChange);

    Senden = new TButton(Client(), "Senden", "Senden");
    Senden->SetDefault(true);
    // Both fields start empty. SendenFreigeben enables the button once each has content.
    Senden->setEnabled(false);
    SetHint(Senden, "Sendet Ihre Nachricht");
    SetBounds(Senden, 96, 288, 105, 41);
    bind(Senden->OnClick, this, &TUserdialog::SendenClick);
    Ende = new TButton(Client(), "Ende", "Ende");
    SetHint(Ende, "Beendet Umbo-Mail");
    SetBounds(Ende, 336, 288, 105, 41);
    bind(Ende->OnClick, this, &TUserdialog::EndeClick);
    Telefonbuchbutton = new TButton(Client(), "Telefonbuchbutton", "Telefonbuch");
    Telefonbuchbutton->setEnabled(false);
    Telefonbuchbutton->setVisible(false);
    SetHint(Telefonbuchbutton, QStringLiteral("Öffnet das Telefonbuch"));
    SetBounds(Telefonbuchbutton, 216, 288, 105, 41);
    bind(Telefonbuchbutton->OnClick, this, &TUserdialog::TelefonbuchbuttonClick);

    // Never shown: its caption is the signal between two windows. SendenClick sets "J", the
    // transmission window acts on it when shown and puts "N" back when it closes.
    JetztSenden = new TLabel(Client(), "JetztSenden", "N");
    JetztSenden->setVisible(false);
}

void TUserdialog::CreateMenu() {
    MainMenu1 = new TMainMenu(this, "MainMenu1");
    SetMenu(MainMenu1);
    // Creates one entry with help context, handler and, if given, a shortcut. The default key
    // sequence is empty and sets none.
    const auto item = [this](TMenuItem* menu, const QString& name, const QString& caption,
                             int helpContext, void (TUserdialog::*handler)(TObject*),
                             QKeySequence shortcut = {}) {
        TMenuItem* entry = menu->Add(name, caption);
        entry->SetHelpContext(helpContext);
        if (!shortcut.isEmpty())
            entry->SetShortCut(shortcut);
        bind(entry->OnClick, this, handler);
        return entry;
    };
    Datei = MainMenu1->Add("Datei", "&Datei");
    Datei->SetHelpContext(1);
    Oeffnen = item(Datei, "Oeffnen", QStringLiteral("Datei ö&ffnen"), 2, &TUserdialog::OeffnenClick,
                   QKeySequence(Qt::CTRL | Qt::Key_F));
    Speichern1 = item(Datei, "Speichern1", "&Speichern", 3, &TUserdialog::Speichern1Click,
                      QKeySequence(Qt::CTRL | Qt::Key_S));
    Speichernunter1 =
        item(Datei, "Speichernunter1", "Speichern unter...", 4, &TUserdialog::Speichernunter1Click);
    N1 = Datei->AddSeparator("N1");
    Beenden1 = item(Datei, "Beenden1", "&Beenden", 5, &TUserdialog::Beenden1Click,
                    QKeySequence(Qt::CTRL | Qt::Key_B));

    Telefonbuch = MainMenu1->Add("Telefonbuch", "&Telefonbuch");
    Telefonbuch->SetHelpContext(6);
    // The menu is hidden and its entry disabled, like the phone book button, so neither offers a
    // way in until something enables them.
    Telefonbuch->SetVisible(false);
    Editieren = item(Telefonbuch, "Editieren", "E&ditieren", 7, &TUserdialog::EditierenClick,
                     QKeySequence(Qt::CTRL | Qt::Key_D));
    Editieren->SetEnabled(false);

    Setup1 = MainMenu1->Add("Setup1", "&Setup");
    Setup1->SetHelpContext(8);
    Allgemein1 = item(Setup1, "Allgemein1", "Allgemein", 9, &TUserdialog::Allgemein1Click);
    Modem1 = item(Setup1, "Modem1", "Modem", 10, &TUserdialog::Modem1Click);

    Hilfe1 = MainMenu1->Add("Hilfe1", "&Hilfe");
    Hilfe1->SetHelpContext(11);
    berUConnect1 = item(Hilfe1, "berUConnect1", QStringLiteral("Über U-Mail"), 12,
                        &TUserdialog::berUConnect1Click);
    N3 = Hilfe1->AddSeparator("N3");
    Supportbutton = item(Hilfe1, "Supportbutton", "Su&pport...", 15,
                         &TUserdialog::SupportbuttonClick, QKeySequence(Qt::CTRL | Qt::Key_P));
}

// The four network handlers change only the prefix shown beside the number. Which network is used
// for sending is read from the radio buttons themselves.
void TUserdialog::TelekombuttonClick(TObject*) {
    Netznummer->SetCaption("0171-");
}
void TUserdialog::MannesmannbuttonClick(TObject*) {
    Netznummer->SetCaption("0172-");
}
void TUserdialog::ScallbuttonClick(TObject*) {
    Netznummer->SetCaption("01681-");
}
void TUserdialog::EPlusButtonClick(TObject*) {
    Netznummer->SetCaption("0177-");
}

// Tests only that neither field is empty; a number with letters or a text of blanks passes. It
// runs on every change of either field, so clearing one disables the button again.
void TUserdialog::SendenFreigeben() {
    Senden->setEnabled(!Nummer->Text().isEmpty() && !Sendetext->Text().isEmpty());
}

void TUserdialog::NummerChange(TObject*) {
    SendenFreigeben();
}

void TUserdialog::Hinweis160Pruefen() {
    // Reads AllgemeineOptionen, which is created after this window, so Sendetext must not change
    // before the start-up has finished.
    int anhangsbudget = int(AllgemeineOptionen->Anhangedit->Text().size());
    if (AllgemeineOptionen->Datumcheck->Checked())
        anhangsbudget += 8;
    if (AllgemeineOptionen->Uhrzeitcheck->Checked())
        anhangsbudget += 5;
    // The notice belongs to the step from 160 to 161 characters, appendix, date and time included.
    // With an appendix of 10 and both boxes checked the extras are 10 + 8 + 5 = 23: a text of 137
    // characters fills the 160, and the 138th brings the notice.
    if (Sendetext->Text().size() + anhangsbudget != 161 || !Hinweis160)
        return;
    // Cleared before the message opens, so a change of the text while it is up cannot bring a
    // second one.
    Hinweis160 = false;
    MessageDlg(QStringLiteral("Ihre Nachricht ist länger als 160 Zeichen. Sie wird in mehrere "
                              "Nachrichten gestückelt"),
               TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK});
}

void TUserdialog::SendetextChange(TObject*) {
    SendenFreigeben();
    Hinweis160Pruefen();
}

void TUserdialog::SendenClick(TObject*) {
    Hinweis160 = true;
    // Must precede ShowModal: the transmission window tests this caption as it is shown and does
    // nothing without "J".
    JetztSenden->SetCaption("J");
    // Comes back only when the transmission has ended and its window is closed.
    Datenuebertragung->ShowModal();
}

void TUserdialog::EndeClick(TObject*) {
    Close();
}
void TUserdialog::Beenden1Click(TObject*) {
    Close();
}
void TUserdialog::OeffnenClick(TObject*) {
    Dateienoeffnen->ShowModal();
}
// Opens the same window as "Speichern unter...", so the user chooses the file each time.
void TUserdialog::Speichern1Click(TObject*) {
    Dateienspeichern->ShowModal();
}
void TUserdialog::Speichernunter1Click(TObject*) {
    Dateienspeichern->ShowModal();
}
void TUserdialog::Allgemein1Click(TObject*) {
    AllgemeineOptionen->ShowModal();
}
void TUserdialog::Modem1Click(TObject*) {
    ModemSetup->ShowModal();
}
void TUserdialog::berUConnect1Click(TObject*) {
    Infofenster->ShowModal();
}
void TUserdialog::SupportbuttonClick(TObject*) {
    Support->ShowModal();
}
void TUserdialog::TelefonbuchbuttonClick(TObject*) {
    TelBuchAbfrage->ShowModal();
}

void TUserdialog::EditierenClick(TObject*) {
    // The result of ShowModal is not looked at: network and number are taken over however the
    // phone book was closed. Its controls can still be read, since closing does not destroy the
    // window.
    TelBuchAbfrage->ShowModal();
    if (TelBuchAbfrage->TelekomButton->Checked())
        Telekombutton->SetChecked(true);
    else if (TelBuchAbfrage->Mannesmannbutton->Checked())
        Mannesmannbutton->SetChecked(true);
    else if (TelBuchAbfrage->Scallbutton->Checked())
        Scallbutton->SetChecked(true);
    else if (TelBuchAbfrage->EPlusButton->Checked())
        EPlusButton->SetChecked(true);
    else {
        // Reached when no network is checked in the phone book; the selection in this window then
        // stays as it was.
        Fehler->Fehlertext->SetCaption("Die Netznummer aus dem Telefonbuch ist falsch!");
        Fehler->ShowModal();
    }
    // Also runs after the error message, so the number is taken over even when the network is not.
    // It goes through NummerChange if the field reports the change.
    Nummer->SetText(TelBuchAbfrage->EditNummer->Text());
}

void TUserdialog::FormShow(TObject*) {
    // The title is empty until the first showing and is built from the version text held by the
    // start window.
    SetCaption("Umbo-Mail 0.1 " + Startinfo->InterneVersion->Caption());
    Hinweis160 = true;
}

void TUserdialog::FormClose(TObject*, TCloseAction&) {
    // Asking once more has no effect while the window is closing.
    Close();
}

// Keeps the announced limit and the enforced one equal: a budget of 147 gives "Sendetext (Max. 147
// Zeichen)" and a field that takes 147 characters. The caller works out the budget; no range is
// checked here.
void TUserdialog::SetzeTextbudget(int budget) {
    Sendetextlabel->SetCaption("Sendetext (Max. " + QString::number(budget) + " Zeichen)");
    Sendetext->SetMaxLength(budget);
}
