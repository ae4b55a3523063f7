#include "sender/Bbscall.h"

using namespace vcl;

TBBSCaller* BBSCaller = nullptr;

TBBSCaller::TBBSCaller() {
    setObjectName("BBSCaller");
    CreateControls();
}

void TBBSCaller::CreateControls() {
    SetDesign({.caption = "Umbo-Mail Support-Mailbox", .clientWidth = 646, .clientHeight = 334});
}
