#include "sender/Allopt.h"

using namespace vcl;

TAllgemeineOptionen* AllgemeineOptionen = nullptr;

TAllgemeineOptionen::TAllgemeineOptionen() {
    setObjectName("AllgemeineOptionen");
    CreateControls();
}

void TAllgemeineOptionen::CreateControls() {
    SetCaption("Allgemeine Optionen");
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(456, 335);
    SetFormFont("System", 13);
    SetProgramIcon();
    Anhangedit = new TEdit(Client(), "Anhangedit", "U-Mail 0.1");
    Datumcheck = new TCheckBox(Client(), "Datumcheck", "Datum");
    Datumcheck->setChecked(true);
    Uhrzeitcheck = new TCheckBox(Client(), "Uhrzeitcheck", "Uhrzeit");
    Uhrzeitcheck->setChecked(true);
    WWWPfad = new TEdit(Client(), "WWWPfad", "C:\\NETSCAPE\\NETSCAPE");
}
