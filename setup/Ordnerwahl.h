#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/FileCtrls.h"
#include "platform/vcl/Forms.h"

// A directory picker of the directories page: the drive box, directory list and file list
// keep the result field Edit1 on the chosen directory; "Abbruch" leaves the cancel marker.
class TOrdnerwahl : public vcl::TForm {
    Q_OBJECT
public:
    TOrdnerwahl(const QString& name, const QString& ueberschrift);

    vcl::TLabel* Label1;
    vcl::TEdit* Edit1;
    vcl::TLabel* Wohinlabel;
    vcl::TDriveComboBox* DriveComboBox1;
    vcl::TDirectoryListBox* DirectoryListBox1;
    vcl::TFileListBox* FileListBox1;
    vcl::TButton* OK;
    vcl::TButton* Abbruch;

    void FormShow(vcl::TObject* Sender);
    void DriveComboBox1Change(vcl::TObject* Sender);
    void DirectoryListBox1Change(vcl::TObject* Sender);
    void FileListBox1Change(vcl::TObject* Sender);
    void OKClick(vcl::TObject* Sender);
    void AbbruchClick(vcl::TObject* Sender);

private:
    void CreateControls(const QString& ueberschrift);
    void CreateLists();
    void OrdnerUebernehmen();
};
