#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/FileCtrls.h"
#include "platform/vcl/Forms.h"

// The directories page: where the installation goes (Edit1, read by every later step) and
// where its files come from (EigenesVerzeichnis).
class TVerzeichnisse : public vcl::TForm {
    Q_OBJECT
public:
    TVerzeichnisse();

    vcl::TLabel* Label1;
    vcl::TLabel* Label2;
    vcl::TEdit* Edit1;
    vcl::TButton* Button1;
    vcl::TLabel* Label3;
    vcl::TEdit* EigenesVerzeichnis;
    vcl::TButton* Button2;
    vcl::TDirectoryListBox* DirectoryListBox1;
    vcl::TLabel* Zielverzeichnis;
    vcl::TButton* Button3;
    vcl::TButton* Rechts;

    void FormShow(vcl::TObject* Sender);
    void Button1Click(vcl::TObject* Sender);
    void Button2Click(vcl::TObject* Sender);
    void Button3Click(vcl::TObject* Sender);
    void RechtsClick(vcl::TObject* Sender);

private:
    void CreateControls();
    void CreateTarget();
    void CreateSource();
    // Asks whether the missing target directory should be made and makes it; false when the
    // page has to stay open.
    bool ZielverzeichnisErstellen();
};

extern TVerzeichnisse* Verzeichnisse;
