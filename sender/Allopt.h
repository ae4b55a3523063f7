#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

class TAllgemeineOptionen : public vcl::TForm {
    Q_OBJECT
public:
    TAllgemeineOptionen();
    vcl::TEdit* Anhangedit;
    vcl::TCheckBox* Datumcheck;
    vcl::TCheckBox* Uhrzeitcheck;
    vcl::TEdit* WWWPfad;

private:
    void CreateControls();
};

extern TAllgemeineOptionen* AllgemeineOptionen;
