#pragma once

#include "platform/dde/DdeClientConv.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "sender/Imgbtn.h"

#include <cstdint>

// The support window: how to reach the maker's support, and two ways there: the home page in
// the user's browser (asked by DDE) and the support mailbox.
class TSupport : public vcl::TForm {
    Q_OBJECT
public:
    TSupport();

    vcl::TPanel* Panel1;
    vcl::TLabel* Supportlabel;
    vcl::TImage* UCLogo;
    vcl::TPanel* Panel2;
    vcl::TLabel* Label1;
    vcl::TLabel* Label2;
    vcl::TPanel* Panel3;
    vcl::TLabel* Label3;
    vcl::TLabel* Label4;
    vcl::TLabel* Label5;
    vcl::TLabel* Label6;
    vcl::TButton* OK;
    TImgBtn* Internet;
    TImgBtn* BBS;
    dde::TDdeClientConv* DdeClientConv1;

    void OKClick(vcl::TObject* Sender);
    void InternetClick(vcl::TObject* Sender);
    void BBSClick(vcl::TObject* Sender);
    void Delay(std::uint16_t ms);

private:
    void CreateControls();
    void CreateHeading();
    void CreateInternetPanel();
    void CreateMailboxPanel();
    void CreateButtons();
};

extern TSupport* Support;

// The request item of the browser's URL service for the home page: the URL, no file, any
// window, flags 3, no form data, MIME type or progress application.
QString HomepageAnfrage();
