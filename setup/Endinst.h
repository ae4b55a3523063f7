#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

// The last page: says the installation succeeded, opens the documentation and the release
// notes, and restarts Windows whenever it closes.
class TEndeInstall : public vcl::TForm {
    Q_OBJECT
public:
    TEndeInstall();

    vcl::TLabel* Label1;
    vcl::TLabel* Label2;
    vcl::TButton* OK;

    void FormShow(vcl::TObject* Sender);
    void OKClick(vcl::TObject* Sender);
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);

private:
    void CreateControls();
};

extern TEndeInstall* EndeInstall;
