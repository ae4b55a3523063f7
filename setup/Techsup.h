#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

// Where to get support and updates, shown once after the program group has been made.
class TTechSupport : public vcl::TForm {
    Q_OBJECT
public:
    TTechSupport();

    vcl::TLabel* Label1;
    vcl::TButton* OK;

    void OKClick(vcl::TObject* Sender);

private:
    void CreateControls();
    void Zeile(int nummer, const QString& art, const QString& wert);
};

extern TTechSupport* TechSupport;
