#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/FileCtrls.h"
#include "platform/vcl/Forms.h"

// Asks for the Windows directory when the system names none; WinDirEdit is the result.
// Its "Abbruch" ends the installer.
class TWoWindows : public vcl::TForm {
    Q_OBJECT
public:
    TWoWindows();

    vcl::TEdit* WinDirEdit;
    vcl::TLabel* Verzeichnis;
    vcl::TDriveComboBox* DriveComboBox1;
    vcl::TDirectoryListBox* DirectoryListBox1;
    vcl::TButton* OK;
    vcl::TButton* Abbruch;

    void FormShow(vcl::TObject* Sender);
    void DirectoryListBox1Change(vcl::TObject* Sender);
    void AbbruchClick(vcl::TObject* Sender);

private:
    void CreateControls();
};

extern TWoWindows* WoWindows;
