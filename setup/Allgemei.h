#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

// The general options page: standard network, dialling from abroad, the date and time
// stamps and the browser path. Its controls are the settings; the configuration writer reads
// them.
class TAllgeinst : public vcl::TForm {
    Q_OBJECT
public:
    TAllgeinst();

    vcl::TLabel* Label1;
    vcl::TGroupBox* GroupBox1;
    vcl::TRadioButton* TelekomD1;
    vcl::TRadioButton* D2Button;
    vcl::TRadioButton* EPlusButton;
    vcl::TRadioButton* Scallbutton;
    vcl::TGroupBox* GroupBox2;
    vcl::TCheckBox* Auslandcheck;
    vcl::TGroupBox* GroupBox3;
    vcl::TCheckBox* Datumcheck;
    vcl::TCheckBox* Uhrzeitcheck;
    vcl::TEdit* Anhangedit;
    vcl::TGroupBox* GroupBox4;
    vcl::TEdit* WWWPfad;
    vcl::TButton* Durchsuchen;
    vcl::TButton* Zurueck;
    vcl::TButton* Button2;
    vcl::TButton* Weiter;

    void WeiterClick(vcl::TObject* Sender);
    void ZurueckClick(vcl::TObject* Sender);
    void Button2Click(vcl::TObject* Sender);
    void DurchsuchenClick(vcl::TObject* Sender);

private:
    void CreateControls();
    void CreateNetworks();
    void CreateAppendix();
    void CreateBrowser();
    void CreateButtons();
};

extern TAllgeinst* Allgeinst;
