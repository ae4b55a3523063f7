#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

// The shared error window: a caller sets Fehlertext (and may set the caption) and shows it
// modally. It keeps what its last caller set.
class TFehler : public vcl::TForm {
    Q_OBJECT
public:
    TFehler();

    vcl::TPanel* Fehlerpanel;
    vcl::TLabel* Fehlertext;
    vcl::TButton* OK;

    void OKClick(vcl::TObject* Sender);

private:
    void CreateControls();
};

extern TFehler* Fehler;
