#include "sender/Transfer.h"

using namespace vcl;

TDatenuebertragung* Datenuebertragung = nullptr;

TDatenuebertragung::TDatenuebertragung() {
    setObjectName("Datenuebertragung");
    CreateControls();
}

void TDatenuebertragung::CreateControls() {
    SetCaption(QStringLiteral("SMS-Datenübertragung"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(345, 170);
    SetFormFont("System", 13);
    SetProgramIcon();
}
