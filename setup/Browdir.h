#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/FileCtrls.h"
#include "platform/vcl/Forms.h"

// The browser-program picker of the general options page: Edit1 receives the chosen
// directory, joined with the file picked in it.
class TBrowserDir : public vcl::TForm {
    Q_OBJECT
public:
    TBrowserDir();

    vcl::TLabel* Label1;
    vcl::TEdit* Edit1;
    vcl::TEdit* Edit2;
    vcl::TLabel* WohinDir;
    vcl::TDriveComboBox* DriveComboBox1;
    vcl::TDirectoryListBox* DirectoryListBox1;
    vcl::TFileListBox* FileListBox1;
    vcl::TButton* OK;
    vcl::TButton* Abbruch;

    void FormShow(vcl::TObject* Sender);
    void DriveComboBox1Change(vcl::TObject* Sender);
    void DirectoryListBox1Change(vcl::TObject* Sender);
    void FileListBox1Change(vcl::TObject* Sender);
    void Edit1Change(vcl::TObject* Sender);
    void OKClick(vcl::TObject* Sender);
    void AbbruchClick(vcl::TObject* Sender);

private:
    void CreateControls();
    void CreateLists();
};

extern TBrowserDir* BrowserDir;
