#include "sender/Smsoeffn.h"

using namespace vcl;

TDateienoeffnen* Dateienoeffnen = nullptr;

TDateienoeffnen::TDateienoeffnen() {
    setObjectName("Dateienoeffnen");
    CreateControls();
}

void TDateienoeffnen::CreateControls() {
    SetCaption(QStringLiteral("SMS-Nachrichten öffnen"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(498, 385);
    SetFormFont("System", 13);
    SetProgramIcon();
}
