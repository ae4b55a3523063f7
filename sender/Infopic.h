#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "settings/Konfiguration.h"

// The start window: product name, version, disclaimer and OK. It is the application's main
// window and carries the run's flags as hidden labels; its OK handler holds the whole run.
class TStartinfo : public vcl::TForm {
    Q_OBJECT
public:
    TStartinfo();

    vcl::TPanel* Testnummerpanel;
    vcl::TLabel* Label1;
    vcl::TImage* Logo;
    vcl::TLabel* Label2;
    vcl::TPanel* Haftungsinfo;
    vcl::TLabel* Haftungstext;
    vcl::TButton* OK;
    vcl::TPanel* Panel1;
    vcl::TLabel* PrgVerzeichnis;
    vcl::TLabel* Meldungen;
    vcl::TLabel* Logdatei;
    vcl::TLabel* Parameter;
    vcl::TLabel* InterneVersion;

    // The start-up record, filled once by OK.
    TKonfiguration Startkonfiguration;

    void FormCreate(vcl::TObject* Sender);
    void FormShow(vcl::TObject* Sender);
    void OKClick(vcl::TObject* Sender);

private:
    void CreateControls();
    void StartkonfigurationAnwenden();
};

extern TStartinfo* Startinfo;

// The message length budget of start-up: 80 less 9 for the time stamp, 6 for the date
// stamp and the appendix's length; never below 0.
int Startbudget(const TKonfiguration& konfiguration);
