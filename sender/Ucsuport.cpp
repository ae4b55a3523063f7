#include "sender/Ucsuport.h"

using namespace vcl;

TSupport* Support = nullptr;

TSupport::TSupport() {
    setObjectName("Support");
    CreateControls();
}

void TSupport::CreateControls() {
    SetCaption("Umbo-Mail 0.1");
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(350, 346);
    SetFormFont("System", 13);
    SetProgramIcon();
}
