#pragma once

#include "sender/Smsdialog.h"

// Loads the message file named in its edit into the main window.
class TDateienoeffnen : public TSMSDateidialog {
    Q_OBJECT
public:
    TDateienoeffnen();

    vcl::TEdit* SMSoeffnenedit;

    void OKClick(vcl::TObject* Sender);
    void AbbruchClick(vcl::TObject* Sender);

private:
    void CreateControls();
};

extern TDateienoeffnen* Dateienoeffnen;
