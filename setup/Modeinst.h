#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

#include <array>

// The modem page: serial port, port driver, line type, modem strings and port speed. Its
// controls are the settings; the configuration writer reads them.
class TModemEinstellungen : public vcl::TForm {
    Q_OBJECT
public:
    TModemEinstellungen();

    vcl::TLabel* Label1;
    vcl::TGroupBox* GroupBox1;
    vcl::TRadioButton* COM1;
    vcl::TRadioButton* COM2;
    vcl::TRadioButton* COM3;
    vcl::TRadioButton* COM4;
    vcl::TRadioButton* COM5;
    vcl::TRadioButton* COM6;
    vcl::TRadioButton* COM7;
    vcl::TRadioButton* COM8;
    vcl::TGroupBox* GroupBox2;
    vcl::TRadioButton* Direkt;
    vcl::TRadioButton* Fossil;
    vcl::TGroupBox* GroupBox3;
    vcl::TCheckBox* ISDNBox;
    vcl::TEdit* Initstringedit;
    vcl::TEdit* Waehlstringedit;
    vcl::TEdit* Waehlversucheedit;
    vcl::TEdit* Pauseedit;
    vcl::TComboBox* BaudBox;
    vcl::TButton* Zurueck;
    vcl::TButton* Button3;
    vcl::TButton* Weiter;

    // COM1 to COM8 in port order.
    std::array<vcl::TRadioButton*, 8> Ports() const;

    void WeiterClick(vcl::TObject* Sender);
    void ZurueckClick(vcl::TObject* Sender);
    void Button3Click(vcl::TObject* Sender);

private:
    void CreateControls();
    void CreatePorts();
    void CreateLine();
    void CreateStrings();
    void CreateButtons();
    // An edit with the label that names it, in one row.
    vcl::TEdit* Zeile(const QString& name, const QString& beschriftung, const QString& text,
                      int top);
};

extern TModemEinstellungen* ModemEinstellungen;
