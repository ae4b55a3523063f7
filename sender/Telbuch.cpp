#include "sender/Telbuch.h"

using namespace vcl;

TTelBuchAbfrage* TelBuchAbfrage = nullptr;

TTelBuchAbfrage::TTelBuchAbfrage() {
    setObjectName("TelBuchAbfrage");
    CreateControls();
}

void TTelBuchAbfrage::CreateControls() {
    SetCaption("Telefonbuch");
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(400, 300);
    SetFormFont("System", 13);
    SetProgramIcon();
    TelekomButton = new TRadioButton(Client(), "TelekomButton", "Telekom D1");
    Mannesmannbutton = new TRadioButton(Client(), "Mannesmannbutton", "Mannesmann D2 Privat");
    Scallbutton = new TRadioButton(Client(), "Scallbutton", "Scall");
    EPlusButton = new TRadioButton(Client(), "EPlusButton", "E-Plus");
    EditNummer = new TEdit(Client(), "EditNummer");
}
