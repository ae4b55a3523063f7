#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

class TDateienspeichern : public vcl::TForm {
    Q_OBJECT
public:
    TDateienspeichern();

private:
    void CreateControls();
};

extern TDateienspeichern* Dateienspeichern;
