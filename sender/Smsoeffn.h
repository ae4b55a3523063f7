#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

class TDateienoeffnen : public vcl::TForm {
    Q_OBJECT
public:
    TDateienoeffnen();

private:
    void CreateControls();
};

extern TDateienoeffnen* Dateienoeffnen;
