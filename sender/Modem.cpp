/*
 * Builds the modem settings window in code and moves values between its controls, the record
 * Modemkonfiguration and the configuration file. Each showing reads the file into the record and
 * then the record into the controls. "Übernehmen" goes the other way, from the controls through a
 * copy of the record to the file, and the record follows only after a successful write. Cancelling
 * restores the controls from the record, while OK only closes. Startinfo must exist before the
 * window is shown, and AllgemeineOptionen before "Übernehmen" is pressed, since both are used
 * without a check.
 */
#include "sender/Modem.h"

#include "platform/files/Texts.h"
#include "platform/vcl/Dialogs.h"
#include "sender/Allopt.h"
#include "sender/Infopic.h"

using namespace vcl;

TModemSetup* ModemSetup = nullptr;

namespace {

void Fehlermeldung(const QString& text) {
    MessageDlg(text, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
}

} // namespace

// The controls are built before OnShow is set, since FormShow writes into them. No file is read
// here; until the first showing the controls hold their design values.
TModemSetup::TModemSetup() {
    setObjectName("ModemSetup");
    CreateControls();
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TModemSetup::CreateControls() {
    SetDesign({.caption = "Modem-Setup", .clientWidth = 481, .clientHeight = 329});
    CreatePortButtons();
    CreateLeitung();
    CreateModemBox();
    Modempanel = new TPanel(Client(), "Modempanel");
    Modempanel->SetBevelOuter(TBevelCut::bvLowered);
    SetBounds(Modempanel, 184, 200, 289, 65);
    Modembild = new TImage(Modempanel, "Modembild");
    // The picture leaves 2 pixels free on every side of the 289 by 65 panel, so that the lowered
    // bevel stays visible.
    SetBounds(Modembild, 2, 2, 285, 61);
    Modembild->LoadPicture(":/modem.svg");
    CreateButtons();
}

// Ports 1 to 4 in the left column, 5 to 8 in the right one.
void TModemSetup::CreatePortButtons() {
    RadioGroup1 = new TRadioGroup(Client(), "RadioGroup1", "COM-Port:");
    SetBounds(RadioGroup1, 8, 8, 169, 113);
    SetHint(RadioGroup1, QStringLiteral("Wählen Sie die serielle Schnittstelle, an der Sie Ihr "
                                        "Modem angeschlossen haben"));
    using Handler = void (TModemSetup::*)(TObject*);
    // handler and knopf run in parallel: the same index has to mean the same port in both, or a
    // button would call another port's handler.
    const Handler handler[8] = {&TModemSetup::COM1Click, &TModemSetup::COM2Click,
                                &TModemSetup::COM3Click, &TModemSetup::COM4Click,
                                &TModemSetup::COM5Click, &TModemSetup::COM6Click,
                                &TModemSetup::COM7Click, &TModemSetup::COM8Click};
    // Holds the addresses of the member pointers, because the buttons themselves are created only
    // in the loop below.
    TRadioButton** knopf[8] = {&COM1, &COM2, &COM3, &COM4, &COM5, &COM6, &COM7, &COM8};
    for (int i = 0; i < 8; ++i) {
        const QString name = "COM" + QString::number(i + 1);
        *knopf[i] = new TRadioButton(RadioGroup1, name, name);
        // Column from i < 4, row from i % 4: COM6 has i = 5 and lands at x = 92, y = 24 + 20 * 1 =
        // 44. The lambda below copies its handler, since the array is gone once this method
        // returns.
        SetBounds(*knopf[i], i < 4 ? 16 : 92, 24 + 20 * (i % 4), 65, 17);
        (*knopf[i])->OnClick = [this, h = handler[i]](TObject* sender) { (this->*h)(sender); };
    }
    // The design choice, which stays until a valid port is read from the file.
    COM2->setChecked(true);
}

void TModemSetup::CreateLeitung() {
    Ansteuerung = new TGroupBox(Client(), "Ansteuerung", "Ansteuerung:");
    SetBounds(Ansteuerung, 8, 128, 169, 65);
    // Direkt and Fossil share this box as parent, apart from the port buttons, so the two choices
    // do not affect each other. UebernehmenClick looks only at Direkt and takes an unchecked one
    // as Fossil.
    Direkt = new TRadioButton(Ansteuerung, "Direkt", "Direkt");
    SetBounds(Direkt, 16, 20, 137, 17);
    Direkt->setChecked(true);
    Direkt->OnClick = [this](TObject* sender) { DirektClick(sender); };
    Fossil = new TRadioButton(Ansteuerung, "Fossil", "Fossil");
    SetBounds(Fossil, 16, 40, 137, 17);
    Fossil->OnClick = [this](TObject* sender) { FossilClick(sender); };

    LeitungBox = new TGroupBox(Client(), "LeitungBox", "Leitung:");
    SetBounds(LeitungBox, 8, 200, 169, 65);
    SetHint(LeitungBox,
            QStringLiteral("Wenn Sie Umbo-Mail mit einer ISDN-Karte betreiben, muß dieser "
                           "Schalter gesetzt sein. Beachten Sie bitte, daß zur Zeit nur D2 "
                           "SMS-Nachrichten über ISDN empfangen kann"));
    ISDNBox = new TCheckBox(LeitungBox, "ISDNBox", "ISDN");
    SetBounds(ISDNBox, 16, 28, 137, 17);
    SetHint(ISDNBox, QStringLiteral("Für ISDN stellen Sie bitte die Baudrate auf 9600 BPS"));
}

// Builds one row of the modem box, returning the edit and handing the label back through the
// reference. The name is a stem: "Pause" yields the object names "Pauselabel" and "Pauseedit". The
// label sits 4 pixels lower than the edit to line up with its text.
TEdit* TModemSetup::CreateModemEdit(const QString& name, const QString& caption,
                                    const QString& text, const QString& hint, int top,
                                    TLabel*& label) {
    label = new TLabel(Modem, name + "label", caption);
    SetBounds(label, 12, top + 4, 96, 17);
    auto* edit = new TEdit(Modem, name + "edit", text);
    SetBounds(edit, 112, top, 165, 24);
    SetHint(edit, hint);
    // Keeps the input within what a configuration value can hold. UebernehmenClick stores these
    // texts without cutting them, so it relies on this limit.
    edit->SetMaxLength(Wertkapazitaet);
    // Possible only now, because the label is created before the edit it points to.
    label->SetFocusControl(edit);
    return edit;
}

// The rows are 32 pixels apart, at 22, 54, 86 and 118, and the baud rate continues at 150. That
// last row is built by hand because it needs a combo box instead of an edit.
void TModemSetup::CreateModemBox() {
    Modem = new TGroupBox(Client(), "Modem", "Modem:");
    SetBounds(Modem, 184, 8, 289, 185);
    Initstringedit = CreateModemEdit(
        "Initstring", "Initstring:", "ATZ&D2M1L3",
        QStringLiteral("Hier wird die Zeichenfolge eingetragen, mit der Ihr Modem zurückgesetzt "
                       "wird. Wenn Sie nicht sicher sind, belassen Sie sie einfach bei den "
                       "Standard-Einstellungen"),
        22, Initstringlabel);
    Initstringedit->OnChange = [this](TObject* sender) { InitstringeditChange(sender); };
    Waehlstringedit = CreateModemEdit(
        "Waehlstring", QStringLiteral("Wählstring:"), "ATX3DP",
        QStringLiteral("Anwender mit einer analogen Vermittlungsstelle tragen hier \"ATX3DP\" und "
                       "ISDN- und Anwender mit einer digitalen Vermittlungsstelle tragen hingegen "
                       "\"ATX3DT\" ein"),
        54, Waehlstringlabel);
    Waehlstringedit->OnChange = [this](TObject* sender) { WaehlstringeditChange(sender); };
    Waehlversucheedit = CreateModemEdit(
        "Waehlversuche", QStringLiteral("Wählversuche:"), "5",
        QStringLiteral("Wie oft soll Umbo-Mail versuchen eine Verbindung mit der Gegenstelle "
                       "(nicht dem Empfänger!) aufzubauen?"),
        86, Waehlversuchelabel);
    Waehlversucheedit->OnChange = [this](TObject* sender) { WaehlversucheeditChange(sender); };
    Pauseedit = CreateModemEdit(
        "Pause", "Pause:", "30",
        QStringLiteral("Wieviele Sekunden soll Umbo-Mail zwischen den einzelnen Wählversuchen "
                       "pausieren?"),
        118, Pauselabel);
    Pauseedit->OnChange = [this](TObject* sender) { PauseeditChange(sender); };

    Baudratelabel = new TLabel(Modem, "Baudratelabel", "Baudrate:");
    SetBounds(Baudratelabel, 12, 154, 96, 17);
    BaudBox = new TComboBox(Modem, "BaudBox", DTEGeschwindigkeiten());
    BaudBox->SetText("2400");
    SetBounds(BaudBox, 112, 150, 165, 24);
    SetHint(BaudBox, QStringLiteral("Mit welcher Baud-Rate möchten Sie Ihr Modem ansprechen? Wenn "
                                    "Sie nicht sicher sind, lassen Sie die Geschwindigkeit auf "
                                    "2400 BPS"));
    Baudratelabel->SetFocusControl(BaudBox);
    BaudBox->OnChange = [this](TObject* sender) { BaudBoxChange(sender); };
}

void TModemSetup::CreateButtons() {
    OK = new TButton(Client(), "OK", "OK");
    OK->SetModalResult(mrOk);
    SetBounds(OK, 56, 280, 89, 33);
    OK->OnClick = [this](TObject* sender) { OKClick(sender); };
    Abbruch = new TButton(Client(), "Abbruch", "Abbruch");
    Abbruch->SetModalResult(mrCancel);
    SetBounds(Abbruch, 176, 280, 89, 33);
    Abbruch->OnClick = [this](TObject* sender) { AbbruchClick(sender); };
    // Has no modal result, unlike the other two buttons, so the window stays open after saving.
    Uebernehmen = new TButton(Client(), "Uebernehmen", QStringLiteral("Übernehmen"));
    SetBounds(Uebernehmen, 296, 280, 105, 33);
    Uebernehmen->OnClick = [this](TObject* sender) { UebernehmenClick(sender); };
}

// Index i stands for port i + 1; both reading and saving depend on this order. Usable only after
// CreatePortButtons has filled the pointers.
std::array<TRadioButton*, 8> TModemSetup::Portknoepfe() const {
    return {COM1, COM2, COM3, COM4, COM5, COM6, COM7, COM8};
}

// Reads the file anew at each showing, so changes typed earlier but not saved are replaced. When
// reading fails, the controls keep what they held.
void TModemSetup::FormShow(TObject*) {
    const QString datei = KonfigurationsdateiIn(Startinfo->PrgVerzeichnis->Caption());
    if (!Konfiguration_lesen(datei, Modemkonfiguration, {})) {
        Fehlermeldung(
            QStringLiteral("Fehler beim Öffnen der Datei UMBO.CFG! Nehme Standard-Werte"));
        return;
    }
    KonfigurationPruefenUndAnwenden();
}

// Each entry is checked on its own, so one bad entry does not stop the others from being applied.
// A bad port, driver or line entry leaves its control unchanged. Because cancelling also comes
// through here, the same messages can appear again then.
void TModemSetup::KonfigurationPruefenUndAnwenden() {
    const TKonfiguration& k = Modemkonfiguration;
    const auto ports = Portknoepfe();
    // The size test comes first and protects the access to index 0 when the entry is empty. "3"
    // selects index 2, which is COM3, while "9" and "12" are refused.
    const bool portRichtig = k.ComPort.size() == 1 && k.ComPort[0] >= u'1' && k.ComPort[0] <= u'8';
    if (portRichtig)
        ports[k.ComPort[0].unicode() - u'1']->SetChecked(true);
    else
        Fehlermeldung("Fehler in UMBO.CFG: ComPort-Eintrag falsch");

    // Compared in upper case, so the "Direkt" and "Fossil" written by UebernehmenClick are
    // recognized along with other spellings.
    const QString ansteuerung = AlsGrossbuchstaben(k.Ansteuerung);
    if (ansteuerung == "DIREKT")
        Direkt->SetChecked(true);
    else if (ansteuerung == "FOSSIL")
        Fossil->SetChecked(true);
    else
        Fehlermeldung("Fehler in UMBO.CFG: Ansteuerungs-Eintrag falsch");

    const QString leitung = AlsGrossbuchstaben(k.Leitung);
    if (leitung == "ISDN" || leitung == "ANALOG")
        ISDNBox->SetChecked(leitung == "ISDN");
    else
        Fehlermeldung("Fehler in UMBO.CFG: Leitungs-Eintrag falsch");

    Initstringedit->SetText(k.Initstring);
    Waehlstringedit->SetText(k.Waehlstring);
    Waehlversucheedit->SetText(k.Waehlversuche);
    Pauseedit->SetText(k.Pause);

    // Only reports; the value is put into the box even when it is not a known speed.
    if (!istDTEGeschwindigkeit(k.DTE))
        Fehlermeldung("Fehler in UMBO.CFG: DTE-Eintrag falsch!");
    BaudBox->SetText(k.DTE);
}

// Lines 1 to 8 carry the values this window last read from the file: the general options
// window's controls may hold unsaved choices, or only their design values before it was first
// shown, and saving the modem settings must not turn either into saved settings. The record
// takes the saved values only when the whole file was written.
void TModemSetup::UebernehmenClick(TObject*) {
    // Starting from a copy keeps the fields that are not set below and leaves the record untouched
    // if writing fails.
    TKonfiguration neu = Modemkonfiguration;
    const auto ports = Portknoepfe();
    // COM8 needs no test: 8 remains when none of the first seven buttons is checked.
    int port = 8;
    for (int i = 0; i < 7; ++i)
        if (ports[i]->Checked())
            port = i + 1;
    neu.ComPort = QString::number(port);
    neu.Ansteuerung = Direkt->Checked() ? QStringLiteral("Direkt") : QStringLiteral("Fossil");
    neu.Leitung = ISDNBox->Checked() ? QStringLiteral("ISDN") : QStringLiteral("Analog");
    neu.Initstring = Initstringedit->Text();
    neu.Waehlstring = Waehlstringedit->Text();
    neu.Waehlversuche = Waehlversucheedit->Text();
    neu.Pause = Pauseedit->Text();
    neu.DTE = BaudBox->Text();
    // The one value taken live from the general options window. It is cut here to the capacity of
    // a configuration value.
    neu.Browser = AllgemeineOptionen->WWWPfad->Text().left(Wertkapazitaet);
    if (!Konfiguration_schreiben(KonfigurationsdateiIn(Startinfo->PrgVerzeichnis->Caption()),
                                 neu)) {
        Fehlermeldung("Fehler beim Schreiben der Datei UMBO.CFG!");
        return;
    }
    // From now on cancelling returns to these values instead of the ones read at showing.
    Modemkonfiguration = neu;
}

void TModemSetup::OKClick(TObject*) {
    Close();
}

// Puts the controls back before closing, because the transmission window reads ISDNBox directly
// and must not find a discarded choice there.
void TModemSetup::AbbruchClick(TObject*) {
    KonfigurationPruefenUndAnwenden();
    Close();
}

// Common target of the click and change handlers below; it only enables the two buttons and stores
// nothing.
void TModemSetup::SchalterFreigeben() {
    OK->setEnabled(true);
    Uebernehmen->setEnabled(true);
}

// The port handlers do not record which port was chosen; UebernehmenClick asks the buttons
// themselves.
void TModemSetup::COM1Click(TObject*) {
    SchalterFreigeben();
}
void TModemSetup::COM2Click(TObject*) {
    SchalterFreigeben();
}
void TModemSetup::COM3Click(TObject*) {
    SchalterFreigeben();
}
void TModemSetup::COM4Click(TObject*) {
    SchalterFreigeben();
}
void TModemSetup::COM5Click(TObject*) {
    SchalterFreigeben();
}
void TModemSetup::COM6Click(TObject*) {
    SchalterFreigeben();
}
void TModemSetup::COM7Click(TObject*) {
    SchalterFreigeben();
}
void TModemSetup::COM8Click(TObject*) {
    SchalterFreigeben();
}
void TModemSetup::DirektClick(TObject*) {
    SchalterFreigeben();
}
void TModemSetup::FossilClick(TObject*) {
    SchalterFreigeben();
}
// The text is not checked while typing; it is picked up from the edit on saving.
void TModemSetup::InitstringeditChange(TObject*) {
    SchalterFreigeben();
}
void TModemSetup::WaehlstringeditChange(TObject*) {
    SchalterFreigeben();
}
void TModemSetup::WaehlversucheeditChange(TObject*) {
    SchalterFreigeben();
}
void TModemSetup::PauseeditChange(TObject*) {
    SchalterFreigeben();
}
void TModemSetup::BaudBoxChange(TObject*) {
    SchalterFreigeben();
}
