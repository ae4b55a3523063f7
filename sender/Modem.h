#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "settings/Konfiguration.h"

#include <array>

// The modem settings: serial port, port driver, ISDN line, the modem's reset and dial commands,
// dial attempts, pause and port speed. The transmission window reads ISDNBox and refills
// Modemkonfiguration at every transmission; start-up sets BaudBox's text.
class TModemSetup : public vcl::TForm {
    Q_OBJECT
public:
    TModemSetup();

    vcl::TRadioGroup* RadioGroup1;
    vcl::TRadioButton* COM1;
    vcl::TRadioButton* COM2;
    vcl::TRadioButton* COM3;
    vcl::TRadioButton* COM4;
    vcl::TRadioButton* COM5;
    vcl::TRadioButton* COM6;
    vcl::TRadioButton* COM7;
    vcl::TRadioButton* COM8;
    vcl::TGroupBox* Ansteuerung;
    vcl::TRadioButton* Direkt;
    vcl::TRadioButton* Fossil;
    vcl::TGroupBox* LeitungBox;
    vcl::TCheckBox* ISDNBox;
    vcl::TGroupBox* Modem;
    vcl::TLabel* Initstringlabel;
    vcl::TEdit* Initstringedit;
    vcl::TLabel* Waehlstringlabel;
    vcl::TEdit* Waehlstringedit;
    vcl::TLabel* Waehlversuchelabel;
    vcl::TEdit* Waehlversucheedit;
    vcl::TLabel* Pauselabel;
    vcl::TEdit* Pauseedit;
    vcl::TLabel* Baudratelabel;
    vcl::TComboBox* BaudBox;
    vcl::TPanel* Modempanel;
    vcl::TImage* Modembild;
    vcl::TButton* OK;
    vcl::TButton* Abbruch;
    vcl::TButton* Uebernehmen;

    // The modem settings of the run: empty at start, filled by each showing and by each
    // transmission start, partly rewritten by "Übernehmen".
    TKonfiguration Modemkonfiguration;

    void FormShow(vcl::TObject* Sender);
    void UebernehmenClick(vcl::TObject* Sender);
    void OKClick(vcl::TObject* Sender);
    void AbbruchClick(vcl::TObject* Sender);
    void COM1Click(vcl::TObject* Sender);
    void COM2Click(vcl::TObject* Sender);
    void COM3Click(vcl::TObject* Sender);
    void COM4Click(vcl::TObject* Sender);
    void COM5Click(vcl::TObject* Sender);
    void COM6Click(vcl::TObject* Sender);
    void COM7Click(vcl::TObject* Sender);
    void COM8Click(vcl::TObject* Sender);
    void DirektClick(vcl::TObject* Sender);
    void FossilClick(vcl::TObject* Sender);
    void InitstringeditChange(vcl::TObject* Sender);
    void WaehlstringeditChange(vcl::TObject* Sender);
    void WaehlversucheeditChange(vcl::TObject* Sender);
    void PauseeditChange(vcl::TObject* Sender);
    void BaudBoxChange(vcl::TObject* Sender);

private:
    void CreateControls();
    void CreatePortButtons();
    void CreateLeitung();
    void CreateModemBox();
    vcl::TEdit* CreateModemEdit(const QString& name, const QString& caption, const QString& text,
                                const QString& hint, int top, vcl::TLabel*& label);
    void CreateButtons();
    void SchalterFreigeben();
    // The checks after reading, which also set the controls; each failed check shows its box.
    void KonfigurationPruefenUndAnwenden();
    std::array<vcl::TRadioButton*, 8> Portknoepfe() const;
};

extern TModemSetup* ModemSetup;
