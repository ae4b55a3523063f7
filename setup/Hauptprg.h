#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

// The main form. Its showing runs the whole installation, page by page; what it then shows
// itself is the notice that the installation did not succeed.
class THaupt : public vcl::TForm {
    Q_OBJECT
public:
    THaupt();

    vcl::TLabel* Label1;
    vcl::TLabel* Label2;
    vcl::TButton* OK;

    void FormShow(vcl::TObject* Sender);
    void OKClick(vcl::TObject* Sender);

private:
    void CreateControls();
    // The loop over the settings pages; false when the installation was cancelled in it.
    bool EinstellungenAbfragen();
};

extern THaupt* Haupt;
