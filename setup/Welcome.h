#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

// The first page: a greeting, and the choice between starting and cancelling.
class TWillkommen : public vcl::TForm {
    Q_OBJECT
public:
    TWillkommen();

    vcl::TLabel* Label1;
    vcl::TLabel* Label2;
    vcl::TButton* Button2;
    vcl::TButton* Button1;

    void FormShow(vcl::TObject* Sender);
    void Button1Click(vcl::TObject* Sender);
    void Button2Click(vcl::TObject* Sender);

private:
    void CreateControls();
};

extern TWillkommen* Willkommen;
