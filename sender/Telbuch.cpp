#include "sender/Telbuch.h"

using namespace vcl;

TTelBuchAbfrage* TelBuchAbfrage = nullptr;

TTelBuchAbfrage::TTelBuchAbfrage() {
    setObjectName("TelBuchAbfrage");
    CreateControls();
}

void TTelBuchAbfrage::CreateControls() {
    SetDesign({.caption = "Telefonbuch", .clientWidth = 400, .clientHeight = 300});
    TelekomButton = new TRadioButton(Client(), "TelekomButton", "Telekom D1");
    Mannesmannbutton = new TRadioButton(Client(), "Mannesmannbutton", "Mannesmann D2 Privat");
    Scallbutton = new TRadioButton(Client(), "Scallbutton", "Scall");
    EPlusButton = new TRadioButton(Client(), "EPlusButton", "E-Plus");
    EditNummer = new TEdit(Client(), "EditNummer");
}
