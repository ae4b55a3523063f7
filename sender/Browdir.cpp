#include "sender/Browdir.h"

using namespace vcl;

TBrowserDir* BrowserDir = nullptr;

TBrowserDir::TBrowserDir() {
    setObjectName("BrowserDir");
    CreateControls();
}

void TBrowserDir::CreateControls() {
    SetCaption("Wo befindet sich Ihr WWW-Browser?");
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(400, 300);
    SetFormFont("System", 13);
    SetProgramIcon();
}
