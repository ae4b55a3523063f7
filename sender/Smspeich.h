#pragma once

#include "sender/Smsdialog.h"

// Saves the main window's message under the name in its edit.
class TDateienspeichern : public TSMSDateidialog {
    Q_OBJECT
public:
    TDateienspeichern();

    vcl::TEdit* SMSSpeichernEdit;

    void OKClick(vcl::TObject* Sender);
    void AbbruchClick(vcl::TObject* Sender);

private:
    void CreateControls();
};

extern TDateienspeichern* Dateienspeichern;
