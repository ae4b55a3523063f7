/*
 * Builds the general options page and turns its buttons into step texts. Forward, back and cancel
 * each hand a text to SetStufe and then close the form; the chosen options stay in the controls,
 * where they can be read afterwards. The browse button opens the BrowserDir picker on top of this
 * page and takes over its Edit1 text, so BrowserDir must have been created before that button is
 * clicked.
 */
#include "setup/Allgemei.h"

#include "setup/Abbruchmarke.h"
#include "setup/Browdir.h"
#include "setup/Inst16.h"

using namespace vcl;

// The constructor does not set this pointer; it has to be assigned before other code reaches the
// page through it.
TAllgeinst* Allgeinst = nullptr;

TAllgeinst::TAllgeinst() {
    setObjectName("Allgeinst");
    CreateControls();
}

// Positions are fixed pixels inside a client area 465 wide, with a margin of 12: the right column
// starts at 236 and is 217 wide, so it ends at 453, as do the label and the forward button.
void TAllgeinst::CreateControls() {
    SetDesign({.caption = "Allgemeine Einstellungen",
               .border = TBorderStyle::bsDialog,
               .position = TPosition::poScreenCenter,
               .clientWidth = 465,
               .clientHeight = 329});

    Label1 = new TLabel(Client(), "Label1", "Stellen Sie die allgemeinen Optionen ein:");
    SetBounds(Label1, 12, 8, 441, 20);
    CreateNetworks();
    CreateAppendix();
    CreateBrowser();
    CreateButtons();
}

void TAllgeinst::CreateNetworks() {
    GroupBox1 = new TGroupBox(Client(), "GroupBox1", "Standard-Netz:");
    SetBounds(GroupBox1, 12, 36, 209, 121);
    TelekomD1 = new TRadioButton(GroupBox1, "TelekomD1", "Telekom D1");
    SetBounds(TelekomD1, 12, 20, 185, 20);
    D2Button = new TRadioButton(GroupBox1, "D2Button", "Mannesmann D2 Privat");
    SetBounds(D2Button, 12, 44, 185, 20);
    // Gives the group a selection from the start, so a network is chosen even if the user changes
    // nothing.
    D2Button->SetChecked(true);
    EPlusButton = new TRadioButton(GroupBox1, "EPlusButton", "E+");
    SetBounds(EPlusButton, 12, 68, 185, 20);
    EPlusButton->setEnabled(false);
    Scallbutton = new TRadioButton(GroupBox1, "Scallbutton", "Scall");
    SetBounds(Scallbutton, 12, 92, 185, 20);
    // Hidden but still created, so code that reads Scallbutton finds a valid control.
    Scallbutton->setVisible(false);

    GroupBox2 = new TGroupBox(Client(), "GroupBox2", "Vorwahl?");
    SetBounds(GroupBox2, 236, 36, 217, 49);
    Auslandcheck = new TCheckBox(GroupBox2, "Auslandcheck", "Ausland");
    SetBounds(Auslandcheck, 12, 20, 193, 20);
}

void TAllgeinst::CreateAppendix() {
    GroupBox3 = new TGroupBox(Client(), "GroupBox3", "Anhang an Nachricht:");
    SetBounds(GroupBox3, 236, 92, 217, 105);
    Anhangedit = new TEdit(GroupBox3, "Anhangedit", "Umbo-Mail 0.1");
    Anhangedit->setReadOnly(true);
    SetBounds(Anhangedit, 12, 20, 193, 24);
    Datumcheck = new TCheckBox(GroupBox3, "Datumcheck", "Datum");
    SetBounds(Datumcheck, 12, 52, 193, 20);
    Uhrzeitcheck = new TCheckBox(GroupBox3, "Uhrzeitcheck", "Uhrzeit");
    SetBounds(Uhrzeitcheck, 12, 76, 193, 20);
}

void TAllgeinst::CreateBrowser() {
    GroupBox4 = new TGroupBox(Client(), "GroupBox4", "WWW-Browser-Pfad:");
    SetBounds(GroupBox4, 12, 204, 441, 65);
    WWWPfad = new TEdit(GroupBox4, "WWWPfad", "C:\\NETSCAPE\\NETSCAPE.EXE");
    SetBounds(WWWPfad, 12, 24, 305, 24);
    // The edit field has no label of its own, so it repeats the group's caption for screen
    // readers.
    WWWPfad->setAccessibleName("WWW-Browser-Pfad:");
    Durchsuchen = new TButton(GroupBox4, "Durchsuchen", "Durchsuchen...");
    SetBounds(Durchsuchen, 328, 20, 101, 33);
    Durchsuchen->OnClick = [this](TObject* sender) { DurchsuchenClick(sender); };
}

void TAllgeinst::CreateButtons() {
    Zurueck = new TButton(Client(), "Zurueck", "<<");
    SetBounds(Zurueck, 164, 284, 89, 33);
    Zurueck->OnClick = [this](TObject* sender) { ZurueckClick(sender); };
    Button2 = new TButton(Client(), "Button2", "Abbruch");
    SetBounds(Button2, 264, 284, 89, 33);
    Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
    Weiter = new TButton(Client(), "Weiter", ">>");
    Weiter->SetDefault(true);
    SetBounds(Weiter, 364, 284, 89, 33);
    Weiter->OnClick = [this](TObject* sender) { WeiterClick(sender); };
}

void TAllgeinst::WeiterClick(TObject*) {
    SetStufe("3");
    Close();
}

void TAllgeinst::ZurueckClick(TObject*) {
    SetStufe("1");
    Close();
}

void TAllgeinst::Button2Click(TObject*) {
    SetStufe("10");
    Close();
}

void TAllgeinst::DurchsuchenClick(TObject*) {
    BrowserDir->ShowModal();
    // Cancelling the picker also leaves this page, with the same step "10" as its own cancel
    // button. The return matters: without it the marker text would land in WWWPfad as the browser
    // path.
    if (BrowserDir->Edit1->Text() == Abbruchmarke) {
        SetStufe("10");
        Close();
        return;
    }
    WWWPfad->SetText(BrowserDir->Edit1->Text());
}
