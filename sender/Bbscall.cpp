#include "sender/Bbscall.h"

using namespace vcl;

TBBSCaller* BBSCaller = nullptr;

TBBSCaller::TBBSCaller() {
    setObjectName("BBSCaller");
    CreateControls();
}

void TBBSCaller::CreateControls() {
    SetCaption("Umbo-Mail Support-Mailbox");
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(646, 334);
    SetFormFont("System", 13);
    SetProgramIcon();
}
