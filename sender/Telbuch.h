#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

class TTelBuchAbfrage : public vcl::TForm {
    Q_OBJECT
public:
    TTelBuchAbfrage();
    vcl::TRadioButton* TelekomButton;
    vcl::TRadioButton* Mannesmannbutton;
    vcl::TRadioButton* Scallbutton;
    vcl::TRadioButton* EPlusButton;
    vcl::TEdit* EditNummer;

private:
    void CreateControls();
};

extern TTelBuchAbfrage* TelBuchAbfrage;
