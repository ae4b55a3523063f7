#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

class TSupport : public vcl::TForm {
    Q_OBJECT
public:
    TSupport();

private:
    void CreateControls();
};

extern TSupport* Support;
