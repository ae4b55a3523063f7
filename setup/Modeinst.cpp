/*
 * Builds the modem page and turns its buttons into step codes. The controls are created with
 * usable defaults and keep the user's choices after the page closes, since the form is only hidden
 * from view and the copy run reads them later. Each button stores a code with SetStufe and closes
 * the page, and THaupt's settings loop then decides what to show next: >> leaves "2", << leaves
 * "0" and Abbruch leaves "10".
 */
#include "setup/Modeinst.h"

#include "settings/Konfiguration.h"
#include "setup/Inst16.h"

using namespace vcl;

TModemEinstellungen* ModemEinstellungen = nullptr;

TModemEinstellungen::TModemEinstellungen() {
    setObjectName("ModemEinstellungen");
    CreateControls();
}

void TModemEinstellungen::CreateControls() {
    SetDesign({.caption = "Modem-Einstellungen",
               .border = TBorderStyle::bsDialog,
               .position = TPosition::poScreenCenter,
               .clientWidth = 497,
               .clientHeight = 345});

    Label1 = new TLabel(Client(), "Label1",
                        "Geben Sie die entsprechende Konfiguration Ihrer Schnittstelle und Ihres "
                        "Modems an:");
    Label1->SetWordWrap(true);
    SetBounds(Label1, 12, 8, 473, 32);
    CreatePorts();
    CreateLine();
    CreateStrings();
    CreateButtons();
}

void TModemEinstellungen::CreatePorts() {
    GroupBox1 = new TGroupBox(Client(), "GroupBox1", "COM-Port:");
    SetBounds(GroupBox1, 12, 48, 161, 129);
    // Holds the addresses of the members so that the loop can fill them. The order must follow the
    // port numbers, because captions are made from the index.
    std::array<TRadioButton**, 8> ports = {&COM1, &COM2, &COM3, &COM4, &COM5, &COM6, &COM7, &COM8};
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("COM%1").arg(i + 1);
        *ports[i] = new TRadioButton(GroupBox1, name, name);
        // Two columns of four, filled downwards. COM6 has i = 5, so its left edge is 12 + 72 = 84
        // and its top 20 + 24 = 44.
        SetBounds(*ports[i], 12 + (i / 4) * 72, 20 + (i % 4) * 24, 65, 20);
    }
    // Some port is always chosen this way; left untouched, the configuration gets "2".
    COM2->SetChecked(true);
}

void TModemEinstellungen::CreateLine() {
    GroupBox2 = new TGroupBox(Client(), "GroupBox2", "Ansteuerung:");
    SetBounds(GroupBox2, 12, 184, 161, 73);
    Direkt = new TRadioButton(GroupBox2, "Direkt", "Direkt");
    SetBounds(Direkt, 12, 20, 137, 20);
    // The configuration writer looks at Direkt alone and takes "Fossil" when it is not checked, so
    // one of the two needs to start out checked.
    Direkt->SetChecked(true);
    Fossil = new TRadioButton(GroupBox2, "Fossil", "Fossil");
    SetBounds(Fossil, 12, 44, 137, 20);
    GroupBox3 = new TGroupBox(Client(), "GroupBox3", "Leitung:");
    SetBounds(GroupBox3, 12, 264, 161, 49);
    ISDNBox = new TCheckBox(GroupBox3, "ISDNBox", "ISDN");
    // Checked gives "ISDN" in the configuration, unchecked "Analog".
    SetBounds(ISDNBox, 12, 20, 137, 20);
}

TEdit* TModemEinstellungen::Zeile(const QString& name, const QString& beschriftung,
                                  const QString& text, int top) {
    // The label's object name comes from the edit's, and it sits 4 lower so that its text lines up
    // with the text in the edit.
    auto* label = new TLabel(Client(), name + "Label", beschriftung);
    SetBounds(label, 192, top + 4, 105, 16);
    auto* edit = new TEdit(Client(), name, text);
    SetBounds(edit, 304, top, 181, 24);
    // Ties the label to its edit, so a shortcut in the label would lead to that field.
    label->SetFocusControl(edit);
    return edit;
}

void TModemEinstellungen::CreateStrings() {
    // The rows are 36 apart, and the baud box below continues them at 200. These texts are stored
    // as typed; nothing on this page checks that the numbers are numbers.
    Initstringedit = Zeile("Initstringedit", "Initstring:", "ATZ&D2M1L3", 56);
    Waehlstringedit = Zeile("Waehlstringedit", "Wählstring:", "ATX3DP", 92);
    Waehlversucheedit = Zeile("Waehlversucheedit", "Wählversuche:", "5", 128);
    Pauseedit = Zeile("Pauseedit", "Pause:", "30", 164);
    auto* label = new TLabel(Client(), "BaudLabel", "Baudrate:");
    SetBounds(label, 192, 204, 105, 16);
    // The choices come from the settings code, so the list is kept in one place.
    BaudBox = new TComboBox(Client(), "BaudBox", DTEGeschwindigkeiten());
    SetBounds(BaudBox, 304, 200, 181, 24);
    BaudBox->SetText("2400");
    label->SetFocusControl(BaudBox);
}

void TModemEinstellungen::CreateButtons() {
    Zurueck = new TButton(Client(), "Zurueck", "<<");
    SetBounds(Zurueck, 192, 296, 89, 33);
    Zurueck->setVisible(false);
    Zurueck->OnClick = [this](TObject* sender) { ZurueckClick(sender); };
    Button3 = new TButton(Client(), "Button3", "Abbruch");
    SetBounds(Button3, 296, 296, 89, 33);
    Button3->OnClick = [this](TObject* sender) { Button3Click(sender); };
    Weiter = new TButton(Client(), "Weiter", ">>");
    Weiter->SetDefault(true);
    SetBounds(Weiter, 396, 296, 89, 33);
    Weiter->OnClick = [this](TObject* sender) { WeiterClick(sender); };
}

// ComPort in the copy code takes the position in this array plus one as the port number, so the
// order matters.
std::array<TRadioButton*, 8> TModemEinstellungen::Ports() const {
    return {COM1, COM2, COM3, COM4, COM5, COM6, COM7, COM8};
}

void TModemEinstellungen::WeiterClick(TObject*) {
    // The code outlives the page and is read once ShowModal has returned. Closing the page without
    // a button leaves the old code, and the loop opens the page again.
    SetStufe("2");
    Close();
}

void TModemEinstellungen::ZurueckClick(TObject*) {
    SetStufe("0");
    Close();
}

void TModemEinstellungen::Button3Click(TObject*) {
    // THaupt's loop returns false on this code, so the copy window is not opened.
    SetStufe("10");
    Close();
}
