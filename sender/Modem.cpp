#include "sender/Modem.h"

using namespace vcl;

TModemSetup* ModemSetup = nullptr;

TModemSetup::TModemSetup() {
    setObjectName("ModemSetup");
    CreateControls();
}

void TModemSetup::CreateControls() {
    SetCaption("Modem-Setup");
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(480, 330);
    SetFormFont("System", 13);
    SetProgramIcon();
    BaudBox = new TComboBox(
        Client(), "BaudBox",
        {"150", "300", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"});
    BaudBox->SetText("2400");
    ISDNBox = new TCheckBox(Client(), "ISDNBox", "ISDN");
}
