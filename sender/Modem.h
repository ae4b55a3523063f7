#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

class TModemSetup : public vcl::TForm {
    Q_OBJECT
public:
    TModemSetup();
    vcl::TComboBox* BaudBox;
    vcl::TCheckBox* ISDNBox;

private:
    void CreateControls();
};

extern TModemSetup* ModemSetup;
