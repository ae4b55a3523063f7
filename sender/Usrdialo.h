#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

// The main window: the network, the recipient's number and the text of the message being
// composed; the other windows read them straight from its controls.
class TUserdialog : public vcl::TForm {
    Q_OBJECT
public:
    TUserdialog();

    vcl::TPanel* Panel;
    vcl::TRadioGroup* RadioGroup1;
    vcl::TRadioButton* EPlusButton;
    vcl::TRadioButton* Telekombutton;
    vcl::TRadioButton* Mannesmannbutton;
    vcl::TRadioButton* Scallbutton;
    vcl::TPanel* Panel1;
    vcl::TImage* Image1;
    vcl::TLabel* Label1;
    vcl::TLabel* Teilnehmernummer;
    vcl::TLabel* Netznummer;
    vcl::TEdit* Nummer;
    vcl::TLabel* Sendetextlabel;
    vcl::TEdit* Sendetext;
    vcl::TButton* Senden;
    vcl::TButton* Ende;
    vcl::TButton* Telefonbuchbutton;
    vcl::TLabel* JetztSenden;

    vcl::TMainMenu* MainMenu1;
    vcl::TMenuItem* Datei;
    vcl::TMenuItem* Oeffnen;
    vcl::TMenuItem* Speichern1;
    vcl::TMenuItem* Speichernunter1;
    vcl::TMenuItem* N1;
    vcl::TMenuItem* Beenden1;
    vcl::TMenuItem* Telefonbuch;
    vcl::TMenuItem* Editieren;
    vcl::TMenuItem* Setup1;
    vcl::TMenuItem* Allgemein1;
    vcl::TMenuItem* Modem1;
    vcl::TMenuItem* Hilfe1;
    vcl::TMenuItem* berUConnect1;
    vcl::TMenuItem* N3;
    vcl::TMenuItem* Supportbutton;

    void TelekombuttonClick(vcl::TObject* Sender);
    void MannesmannbuttonClick(vcl::TObject* Sender);
    void ScallbuttonClick(vcl::TObject* Sender);
    void EPlusButtonClick(vcl::TObject* Sender);
    void NummerChange(vcl::TObject* Sender);
    void SendetextChange(vcl::TObject* Sender);
    void SendenClick(vcl::TObject* Sender);
    void EndeClick(vcl::TObject* Sender);
    void Beenden1Click(vcl::TObject* Sender);
    void OeffnenClick(vcl::TObject* Sender);
    void Speichern1Click(vcl::TObject* Sender);
    void Speichernunter1Click(vcl::TObject* Sender);
    void Allgemein1Click(vcl::TObject* Sender);
    void Modem1Click(vcl::TObject* Sender);
    void berUConnect1Click(vcl::TObject* Sender);
    void SupportbuttonClick(vcl::TObject* Sender);
    void TelefonbuchbuttonClick(vcl::TObject* Sender);
    void EditierenClick(vcl::TObject* Sender);
    void FormShow(vcl::TObject* Sender);
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);

    // The label and the typing limit of the text follow the message length budget.
    void SetzeTextbudget(int budget);

private:
    void CreateControls();
    void CreateMenu();
    vcl::TRadioButton* CreateNetzButton(const QString& name, const QString& caption,
                                        const QString& hint, int top);
    void SendenFreigeben();
    void Hinweis160Pruefen();
};

extern TUserdialog* Userdialog;

// Set: the 160-character note may still be shown before the next show or send.
extern bool Hinweis160;
