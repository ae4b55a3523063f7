#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "settings/Konfiguration.h"

// The options snapshot that every showing and every "Übernehmen" writes to UMBO.TMP.
struct TOptionenStand {
    QString Netz;
    bool Ausland = false;
    QString Anhang;
    bool Datum = false;
    bool Uhrzeit = false;
    QString Browser;
};

// The general options: standard network, dialling from abroad, the appendix with its date and
// time stamps, and the browser path. Its controls are the program's live values of these
// settings; other windows read them directly.
class TAllgemeineOptionen : public vcl::TForm {
    Q_OBJECT
public:
    TAllgemeineOptionen();

    vcl::TPanel* Panel1;
    vcl::TRadioGroup* StandardNetz;
    vcl::TRadioButton* EPlusButton;
    vcl::TRadioButton* D1Button;
    vcl::TRadioButton* D2Button;
    vcl::TRadioButton* Scallbutton;
    vcl::TGroupBox* Auslandbox;
    vcl::TCheckBox* Auslandcheck;
    vcl::TGroupBox* Anhangbox;
    vcl::TEdit* Anhangedit;
    vcl::TCheckBox* Datumcheck;
    vcl::TCheckBox* Uhrzeitcheck;
    vcl::TGroupBox* Browser;
    vcl::TEdit* WWWPfad;
    vcl::TButton* Durchsuchen;
    vcl::TButton* OK;
    vcl::TButton* Abbruch;
    vcl::TButton* Uebernehmen;

    // The window's copy of the settings: what it read when last shown, or saved since.
    TKonfiguration Optionenkonfiguration;

    void FormShow(vcl::TObject* Sender);
    void D1ButtonClick(vcl::TObject* Sender);
    void D2ButtonClick(vcl::TObject* Sender);
    void ScallbuttonClick(vcl::TObject* Sender);
    void AuslandcheckClick(vcl::TObject* Sender);
    void DatumcheckClick(vcl::TObject* Sender);
    void UhrzeitcheckClick(vcl::TObject* Sender);
    void UebernehmenClick(vcl::TObject* Sender);
    void OKClick(vcl::TObject* Sender);
    void AbbruchClick(vcl::TObject* Sender);
    void DurchsuchenClick(vcl::TObject* Sender);

private:
    void CreateControls();
    void CreateNetzButtons();
    void CreateAnhang();
    void CreateButtons();
    void SchalterFreigeben();
    // Applies the settings copy to the controls, the browser path aside.
    void KonfigurationAnwenden();
    QString GewaehltesNetz() const;
    TOptionenStand Optionenstand() const;
    void OptionenstandSchreiben() const;
};

extern TAllgemeineOptionen* AllgemeineOptionen;

// The message length budget that "OK" gives the main window: 90 less 9 for the date stamp,
// 6 for the time stamp and the appendix's length; never below 0.
int Optionenbudget(bool datum, bool uhrzeit, const QString& anhang);
