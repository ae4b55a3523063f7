#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

class TDatenuebertragung : public vcl::TForm {
    Q_OBJECT
public:
    TDatenuebertragung();

private:
    void CreateControls();
};

extern TDatenuebertragung* Datenuebertragung;
