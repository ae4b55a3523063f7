#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

// The background behind every page, as large as the screen. Its hidden labels carry what the
// windows pass on: the step code that each page leaves for the page sequence, the installer's
// version text and the directory current at start-up.
class THintergrund : public vcl::TForm {
    Q_OBJECT
public:
    THintergrund();

    vcl::TImage* Hintergrundbild;
    vcl::TLabel* Label1;
    vcl::TLabel* Stufe;
    vcl::TLabel* InstallVersion;
    vcl::TLabel* Startverzeichnis;

    void FormCreate(vcl::TObject* Sender);
    void FormShow(vcl::TObject* Sender);

private:
    void CreateControls();
};

extern THintergrund* Hintergrund;

// The step code the pages leave behind.
QString Stufe();
void SetStufe(const QString& code);
