#include "sender/Smspeich.h"

using namespace vcl;

TDateienspeichern* Dateienspeichern = nullptr;

TDateienspeichern::TDateienspeichern() {
    setObjectName("Dateienspeichern");
    CreateControls();
}

void TDateienspeichern::CreateControls() {
    SetCaption("SMS-Nachrichten speichern");
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(456, 383);
    SetFormFont("System", 13);
    SetProgramIcon();
}
