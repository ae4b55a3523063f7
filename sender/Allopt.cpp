/*
 * Shows and stores the program's general options: default network, dialling from abroad, the text,
 * date and time added to messages, and the browser path. Showing the form loads UMBO.CFG into
 * Optionenkonfiguration and from there into the controls. The controls then hold the edits;
 * Uebernehmen writes them to the file and the shared copy, OK only passes the resulting text
 * budget to Userdialog, and Abbruch sets controls back from the copy. A snapshot of the controls
 * goes to umbo.tmp on each showing and each Uebernehmen.
 */
#include "sender/Allopt.h"

#include "platform/files/InOutError.h"
#include "platform/files/TextFile.h"
#include "platform/files/Texts.h"
#include "platform/vcl/Dialogs.h"
#include "sender/Browdir.h"
#include "sender/Infopic.h"
#include "sender/Netzwerte.h"
#include "sender/Usrdialo.h"

#include <algorithm>

using namespace vcl;

TAllgemeineOptionen* AllgemeineOptionen = nullptr;

namespace {

void Fehlermeldung(const QString& text) {
    MessageDlg(text, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
}

QString JaNein(bool an) {
    return an ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

// The spelling used in umbo.tmp; the configuration uses the "Ja" and "Nein" of JaNein instead.
QString Wahrheitswert(bool wert) {
    return wert ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// Read from a label of the Startinfo form at each call, so that form must exist before this one is
// shown or saved.
QString Programmverzeichnis() {
    return Startinfo->PrgVerzeichnis->Caption();
}

} // namespace

// Characters left for the message out of 90. With date, time and the ten characters of "U-Mail
// 0.1" it is 90 - 9 - 6 - 10 = 65. An attachment longer than the remainder gives 0, never a
// negative budget.
int Optionenbudget(bool datum, bool uhrzeit, const QString& anhang) {
    int budget = 90;
    if (datum)
        budget -= 9;
    if (uhrzeit)
        budget -= 6;
    budget -= int(anhang.size());
    return std::max(budget, 0);
}

TAllgemeineOptionen::TAllgemeineOptionen() {
    setObjectName("AllgemeineOptionen");
    CreateControls();
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TAllgemeineOptionen::CreateControls() {
    SetDesign({.caption = "Allgemeine Optionen",
               .position = TPosition::poDesigned,
               .left = 201,
               .top = 84,
               .clientWidth = 456,
               .clientHeight = 335});

    Panel1 = new TPanel(Client(), "Panel1");
    AlignClient(Panel1);
    // Groups, edits and buttons are placed by fixed pixel positions, each relative to the parent
    // it is created with.
    CreateNetzButtons();

    Auslandbox = new TGroupBox(Panel1, "Auslandbox", "Vorwahl?");
    SetBounds(Auslandbox, 16, 190, 97, 59);
    SetHint(Auslandbox,
            QStringLiteral("Wenn Sie Umbo-Mail im Ausland einsetzen muß der Schalter Ausland "
                           "gesetzt sein"));
    Auslandcheck = new TCheckBox(Auslandbox, "Auslandcheck", "Ausland");
    SetBounds(Auslandcheck, 16, 28, 73, 17);
    SetHint(Auslandcheck, QStringLiteral("Setzen Sie diesen Schalter, damit Umbo-Mail die Vorwahl "
                                         "für Deutschland wählt"));
    Auslandcheck->OnClick = [this](TObject* sender) { AuslandcheckClick(sender); };

    CreateAnhang();

    Browser = new TGroupBox(Panel1, "Browser", "WWW-Browser:");
    SetBounds(Browser, 120, 192, 313, 57);
    WWWPfad = new TEdit(Browser, "WWWPfad", "C:\\NETSCAPE\\NETSCAPE");
    // The same limit is applied again with left() when the text is read, so no longer value gets
    // into either file.
    WWWPfad->SetMaxLength(Wertkapazitaet);
    SetBounds(WWWPfad, 8, 24, 169, 24);
    SetHint(WWWPfad,
            QStringLiteral("Wenn Ihr PC über einen Internet-Anschluß verfügt, können Sie hier den "
                           "Pfad und den Dateinamen Ihres Browsers eintragen. Sie können dann "
                           "automatisch von Umbo-Mail aus zur Umbo-Homepage verbunden werden"));
    // A child of the panel, not of the group box, so its position counts from the panel: at 312 to
    // 425 across it lies over the box, which spans 120 to 433.
    Durchsuchen = new TButton(Panel1, "Durchsuchen", "Durchsuchen...");
    SetBounds(Durchsuchen, 312, 208, 113, 33);
    Durchsuchen->OnClick = [this](TObject* sender) { DurchsuchenClick(sender); };

    CreateButtons();
}

// The four buttons lie over the frame, not in it; having one parent makes them one group.
void TAllgemeineOptionen::CreateNetzButtons() {
    // Created before the radio buttons, which share its parent and must lie on top of it.
    StandardNetz = new TRadioGroup(Panel1, "StandardNetz", "Standard-Netz:");
    SetBounds(StandardNetz, 16, 16, 209, 169);
    SetHint(StandardNetz, QStringLiteral("Wählen Sie hier das Netz, was bei jedem Start von "
                                         "Umbo-Mail automatisch eingestellt werden soll"));
    EPlusButton = new TRadioButton(Panel1, "EPlusButton", "E+");
    SetBounds(EPlusButton, 32, 40, 113, 17);
    // Shown but not selectable, so it has no click handler and GewaehltesNetz does not ask for it.
    EPlusButton->setEnabled(false);
    D1Button = new TRadioButton(Panel1, "D1Button", "Telekom D1");
    SetBounds(D1Button, 32, 83, 113, 17);
    D1Button->OnClick = [this](TObject* sender) { D1ButtonClick(sender); };
    D2Button = new TRadioButton(Panel1, "D2Button", "Mannesmann D2 Privat");
    SetBounds(D2Button, 32, 125, 177, 17);
    // The choice until a configuration is loaded; set before the click handler is attached.
    D2Button->setChecked(true);
    D2Button->OnClick = [this](TObject* sender) { D2ButtonClick(sender); };
    Scallbutton = new TRadioButton(Panel1, "Scallbutton", "Scall");
    SetBounds(Scallbutton, 32, 144, 113, 17);
    // Hidden, yet still a member of the group: KonfigurationAnwenden checks it when the stored
    // network is neither D1 nor D2.
    Scallbutton->setVisible(false);
    Scallbutton->OnClick = [this](TObject* sender) { ScallbuttonClick(sender); };
}

void TAllgemeineOptionen::CreateAnhang() {
    Anhangbox = new TGroupBox(Panel1, "Anhangbox", "Anhang an Nachricht:");
    SetBounds(Anhangbox, 232, 16, 201, 169);
    SetHint(Anhangbox, QStringLiteral("Die hier eingestellten Parameter werden an jede zu "
                                      "sendende Nachricht angehängt (nicht bei Scall)"));
    // This text and the two ticks below are the defaults that stand when no configuration can be
    // read.
    Anhangedit = new TEdit(Anhangbox, "Anhangedit", "U-Mail 0.1");
    Anhangedit->SetMaxLength(Wertkapazitaet);
    SetBounds(Anhangedit, 11, 35, 182, 24);
    SetHint(Anhangedit, QStringLiteral("Der hier angegebene Text wird an jede Nachricht angehängt "
                                       "(nicht bei Scall)"));
    Datumcheck = new TCheckBox(Anhangbox, "Datumcheck", "Datum");
    SetBounds(Datumcheck, 27, 82, 97, 17);
    Datumcheck->setChecked(true);
    SetHint(Datumcheck, QStringLiteral("Wenn an Ihre Nachricht das Sendedatum angehängt werden "
                                       "soll, setzen Sie diesen Schalter (nicht bei Scall)"));
    Datumcheck->OnClick = [this](TObject* sender) { DatumcheckClick(sender); };
    Uhrzeitcheck = new TCheckBox(Anhangbox, "Uhrzeitcheck", "Uhrzeit");
    SetBounds(Uhrzeitcheck, 27, 128, 97, 17);
    Uhrzeitcheck->setChecked(true);
    SetHint(Uhrzeitcheck,
            QStringLiteral("Wenn an jede Nachricht die Uhrzeit an der die Nachricht gesendet "
                           "wurde angehängt werden soll, setzen Sie diesen Schalter (nicht bei "
                           "Scall)"));
    Uhrzeitcheck->OnClick = [this](TObject* sender) { UhrzeitcheckClick(sender); };
}

void TAllgemeineOptionen::CreateButtons() {
    OK = new TButton(Panel1, "OK", "OK");
    // The modal result tells a modal caller how the form ended, besides what the click handler
    // does.
    OK->SetModalResult(mrOk);
    SetBounds(OK, 56, 272, 89, 33);
    SetHint(OK, "Klicken Sie auf OK, wenn Sie mit den Einstellungen zufrieden sind");
    OK->OnClick = [this](TObject* sender) { OKClick(sender); };
    Abbruch = new TButton(Panel1, "Abbruch", "Abbruch");
    Abbruch->SetModalResult(mrCancel);
    SetBounds(Abbruch, 176, 272, 89, 33);
    SetHint(Abbruch, QStringLiteral("Klicken Sie auf Abbruch, wenn Sie Ihre Änderungen an den "
                                    "Einstellungen rückgängig machen wollen"));
    Abbruch->OnClick = [this](TObject* sender) { AbbruchClick(sender); };
    // Has no modal result, so the form stays open after saving.
    Uebernehmen = new TButton(Panel1, "Uebernehmen", QStringLiteral("Übernehmen"));
    SetBounds(Uebernehmen, 296, 272, 105, 33);
    SetHint(Uebernehmen, QStringLiteral("Klicken Sie auf diesen Schalter wenn Sie Ihre "
                                        "Einstellungen für weitere Sitzungen speichern wollen"));
    Uebernehmen->OnClick = [this](TObject* sender) { UebernehmenClick(sender); };
}

void TAllgemeineOptionen::FormShow(TObject*) {
    const QString datei = KonfigurationsdateiIn(Programmverzeichnis());
    // Read anew at each showing, so unsaved edits from an earlier visit give way to the file. If
    // reading fails the controls are left as they are, which at the first showing means the values
    // set in CreateControls.
    if (Konfiguration_lesen(datei, Optionenkonfiguration, {})) {
        WWWPfad->SetText(Optionenkonfiguration.Browser);
        KonfigurationAnwenden();
    } else {
        Fehlermeldung(
            QStringLiteral("Fehler beim Öffnen der Datei UMBO.CFG! Nehme Standard-Werte"));
    }
    // Runs after a failed read too, so umbo.tmp matches the controls from the moment the form
    // appears.
    OptionenstandSchreiben();
}

void TAllgemeineOptionen::KonfigurationAnwenden() {
    // A reference, so the upper-casing below changes the shared configuration itself, not a copy.
    TKonfiguration& k = Optionenkonfiguration;
    if (istNetzD1(k.Netz))
        D1Button->SetChecked(true);
    else if (istNetzD2(k.Netz))
        D2Button->SetChecked(true);
    else
        Scallbutton->SetChecked(true);
    InGrossbuchstaben(k.Vorwahl);
    // Only "KEINE" clears the box; any other value, "049" or an empty one, ticks it. The
    // upper-casing makes the "Keine" written by UebernehmenClick match.
    Auslandcheck->SetChecked(k.Vorwahl != "KEINE");
    Anhangedit->SetText(k.Anhang);
    InGrossbuchstaben(k.Datum);
    // The reverse of the prefix rule: only "JA" ticks the box, so an empty or unknown value counts
    // as no. The time below follows the same rule.
    Datumcheck->SetChecked(k.Datum == "JA");
    InGrossbuchstaben(k.Uhrzeit);
    Uhrzeitcheck->SetChecked(k.Uhrzeit == "JA");
}

// Scall is what remains when neither D1 nor D2 is checked; its own button is not asked. The names
// returned are the ones stored in both files.
QString TAllgemeineOptionen::GewaehltesNetz() const {
    if (D1Button->Checked())
        return QStringLiteral("D1");
    if (D2Button->Checked())
        return QStringLiteral("D2");
    return QStringLiteral("Scall");
}

TOptionenStand TAllgemeineOptionen::Optionenstand() const {
    return {GewaehltesNetz(),      Auslandcheck->Checked(), Anhangedit->Text().left(Wertkapazitaet),
            Datumcheck->Checked(), Uhrzeitcheck->Checked(), WWWPfad->Text().left(Wertkapazitaet)};
}

// Each line and the closing are checked: a failure ends the calling handler.
void TAllgemeineOptionen::OptionenstandSchreiben() const {
    const TOptionenStand stand = Optionenstand();
    files::TextFile datei;
    // A failure to open is reported here and the caller carries on, so UebernehmenClick still
    // tries to save UMBO.CFG.
    if (datei.rewrite(DateiIn(Programmverzeichnis(), "umbo.tmp")) != files::ioOk) {
        Fehlermeldung("Fehler beim Schreiben der Datei UMBO.TMP!");
        return;
    }
    // The order of the lines is the file's format, as they carry no keys: for instance "D2",
    // "FALSE", "U-Mail 0.1", "TRUE", "TRUE", then the browser path. A reader must follow any
    // change made here.
    for (const QString& zeile :
         {stand.Netz, Wahrheitswert(stand.Ausland), stand.Anhang, Wahrheitswert(stand.Datum),
          Wahrheitswert(stand.Uhrzeit), stand.Browser})
        files::InOutCheck(datei.writeLine(zeile));
    // Checked as well, because buffered text may only reach the disk on closing.
    files::InOutCheck(datei.close());
}

// The click handlers of the three networks and the three check boxes all end here; repeated calls
// change nothing more.
void TAllgemeineOptionen::SchalterFreigeben() {
    OK->setEnabled(true);
    Uebernehmen->setEnabled(true);
}

void TAllgemeineOptionen::D1ButtonClick(TObject*) {
    SchalterFreigeben();
}
void TAllgemeineOptionen::D2ButtonClick(TObject*) {
    SchalterFreigeben();
}
void TAllgemeineOptionen::ScallbuttonClick(TObject*) {
    SchalterFreigeben();
}
void TAllgemeineOptionen::AuslandcheckClick(TObject*) {
    SchalterFreigeben();
}
void TAllgemeineOptionen::DatumcheckClick(TObject*) {
    SchalterFreigeben();
}
void TAllgemeineOptionen::UhrzeitcheckClick(TObject*) {
    SchalterFreigeben();
}

// The copy takes the saved values only when the whole file was written.
void TAllgemeineOptionen::UebernehmenClick(TObject*) {
    OptionenstandSchreiben();
    // Starts from the current configuration, so fields that no control sets are written back
    // unchanged.
    TKonfiguration neu = Optionenkonfiguration;
    neu.Netz = GewaehltesNetz();
    // The prefix is stored, not the switch: KonfigurationAnwenden turns "049" back into a tick and
    // "Keine" into none.
    neu.Vorwahl = Auslandcheck->Checked() ? QStringLiteral("049") : QStringLiteral("Keine");
    neu.Anhang = Anhangedit->Text().left(Wertkapazitaet);
    neu.Datum = JaNein(Datumcheck->Checked());
    neu.Uhrzeit = JaNein(Uhrzeitcheck->Checked());
    neu.Browser = WWWPfad->Text().left(Wertkapazitaet);
    if (!Konfiguration_schreiben(KonfigurationsdateiIn(Programmverzeichnis()), neu)) {
        // On failure the shared configuration keeps its old values, so a later Abbruch goes back
        // to those and not to the unsaved ones.
        Fehlermeldung("Fehler beim Schreiben der Datei UMBO.CFG!");
        return;
    }
    Optionenkonfiguration = neu;
}

void TAllgemeineOptionen::OKClick(TObject*) {
    // Takes effect for the running program only; nothing is written to UMBO.CFG here. The budget
    // follows the controls as they stand, saved or not.
    Userdialog->SetzeTextbudget(
        Optionenbudget(Datumcheck->Checked(), Uhrzeitcheck->Checked(), Anhangedit->Text()));
    Close();
}

void TAllgemeineOptionen::AbbruchClick(TObject*) {
    // Works from the configuration in memory and reads no file, so settings already saved with
    // Uebernehmen stay.
    KonfigurationAnwenden();
    Close();
}

void TAllgemeineOptionen::DurchsuchenClick(TObject*) {
    // Returns only when the dialog is closed; its Edit1 then holds either the chosen path or
    // Abbruchmarke, the sign that nothing was chosen, in which case the old path stays.
    BrowserDir->ShowModal();
    if (BrowserDir->Edit1->Text() != Abbruchmarke)
        WWWPfad->SetText(BrowserDir->Edit1->Text());
}
