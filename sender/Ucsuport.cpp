#include "sender/Ucsuport.h"

using namespace vcl;

TSupport* Support = nullptr;

TSupport::TSupport() {
    setObjectName("Support");
    CreateControls();
}

void TSupport::CreateControls() {
    SetDesign({.caption = "Umbo-Mail 0.1", .clientWidth = 350, .clientHeight = 346});
}
