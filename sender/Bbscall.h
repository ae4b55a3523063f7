#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

class TBBSCaller : public vcl::TForm {
    Q_OBJECT
public:
    TBBSCaller();

private:
    void CreateControls();
};

extern TBBSCaller* BBSCaller;
