#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

// The info window: product name, logo and the internal version text.
class TInfofenster : public vcl::TForm {
    Q_OBJECT
public:
    TInfofenster();

    vcl::TPanel* Panel1;
    vcl::TPanel* Infopanel;
    vcl::TImage* Image1;
    vcl::TLabel* Programmname;
    vcl::TLabel* Label3;
    vcl::TButton* OK;

    void FormShow(vcl::TObject* Sender);
    void OKClick(vcl::TObject* Sender);

private:
    void CreateControls();
};

extern TInfofenster* Infofenster;
