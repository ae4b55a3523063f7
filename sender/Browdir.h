#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/FileCtrls.h"
#include "platform/vcl/Forms.h"

// What a cancelled picker leaves in its result field; callers compare the field with it after
// the modal window has closed.
inline const QString Abbruchmarke = QStringLiteral("Abbruch");

// The browser picker: the user finds the browser program by drive, folder and file; the path
// field Edit1 is the result.
class TBrowserDir : public vcl::TForm {
    Q_OBJECT
public:
    TBrowserDir();

    vcl::TPanel* Panel2;
    vcl::TLabel* Label1;
    vcl::TLabel* Label2;
    vcl::TEdit* Edit2;
    vcl::TPanel* Panel1;
    vcl::TLabel* BrowserVerzeichnis;
    vcl::TEdit* Edit1;
    vcl::TDriveComboBox* DriveComboBox1;
    vcl::TDirectoryListBox* DirectoryListBox1;
    vcl::TFileListBox* FileListBox1;
    vcl::TButton* OK;
    vcl::TButton* Abbruch;

    void FormShow(vcl::TObject* Sender);
    void DriveComboBox1Change(vcl::TObject* Sender);
    void DirectoryListBox1Change(vcl::TObject* Sender);
    void FileListBox1Change(vcl::TObject* Sender);
    void FileListBox1Click(vcl::TObject* Sender);
    void OKClick(vcl::TObject* Sender);
    void AbbruchClick(vcl::TObject* Sender);

private:
    void CreateControls();
    void CreateLists();
    // The folder the directory list shows, as its folder label holds it.
    QString Ordner() const { return BrowserVerzeichnis->Caption(); }
};

extern TBrowserDir* BrowserDir;
