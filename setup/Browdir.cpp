/*
 * Lets the user pick a program file through linked drive, directory and file lists. The lists put
 * the current directory into the hidden WohinDir and the picked file name into the hidden Edit2;
 * the change handlers combine these into Edit1, the dialog's only result. OK leaves that text as
 * it stands, while cancelling replaces it with Abbruchmarke, which the caller checks after
 * ShowModal returns.
 */
#include "setup/Browdir.h"

#include "setup/Abbruchmarke.h"

using namespace vcl;

TBrowserDir* BrowserDir = nullptr;

TBrowserDir::TBrowserDir() {
    setObjectName("BrowserDir");
    CreateControls();
    // Must follow CreateControls, because the lists are linked to WohinDir and Edit2, which are
    // created there.
    CreateLists();
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TBrowserDir::CreateControls() {
    SetDesign({.caption = "Wo befindet sich Ihr WWW-Browser?",
               .border = TBorderStyle::bsDialog,
               .position = TPosition::poScreenCenter,
               .clientWidth = 481,
               .clientHeight = 385});

    Label1 = new TLabel(Client(), "Label1", "Z.B. C:\\Netscape\\Netscape.exe");
    SetControlFont(Label1, {"MS Sans Serif", 16, true, false, QColor(0, 128, 0)});
    SetBounds(Label1, 12, 12, 353, 20);
    Edit1 = new TEdit(Client(), "Edit1", "*.*");
    SetBounds(Edit1, 12, 40, 353, 24);
    Edit1->OnChange = [this](TObject* sender) { Edit1Change(sender); };
    Edit2 = new TEdit(Client(), "Edit2");
    Edit2->setVisible(false);
    WohinDir = new TLabel(Client(), "WohinDir");
    WohinDir->setVisible(false);
    OK = new TButton(Client(), "OK", "OK");
    OK->SetDefault(true);
    SetBounds(OK, 380, 40, 89, 33);
    OK->OnClick = [this](TObject* sender) { OKClick(sender); };
    Abbruch = new TButton(Client(), "Abbruch", "Abbruch");
    SetBounds(Abbruch, 380, 88, 89, 33);
    Abbruch->OnClick = [this](TObject* sender) { AbbruchClick(sender); };
}

void TBrowserDir::CreateLists() {
    DriveComboBox1 = new TDriveComboBox(Client(), "DriveComboBox1");
    SetBounds(DriveComboBox1, 12, 72, 353, 22);
    DirectoryListBox1 = new TDirectoryListBox(Client(), "DirectoryListBox1");
    SetBounds(DirectoryListBox1, 12, 100, 173, 273);
    FileListBox1 = new TFileListBox(Client(), "FileListBox1");
    SetBounds(FileListBox1, 192, 100, 173, 273);

    // The links form a chain: a new drive updates the directory list, which updates the label and
    // the file list, which in turn fills Edit2.
    DriveComboBox1->SetDirList(DirectoryListBox1);
    DirectoryListBox1->SetDirLabel(WohinDir);
    DirectoryListBox1->SetFileList(FileListBox1);
    FileListBox1->SetFileEdit(Edit2);

    DriveComboBox1->OnChange = [this](TObject* sender) { DriveComboBox1Change(sender); };
    DirectoryListBox1->OnChange = [this](TObject* sender) { DirectoryListBox1Change(sender); };
    FileListBox1->OnChange = [this](TObject* sender) { FileListBox1Change(sender); };
}

void TBrowserDir::FormShow(TObject*) {
    // Replaces whatever the last use left in Edit1. After a cancel that is the marker, which would
    // otherwise still be there when the dialog is opened again.
    Edit1->SetText(WohinDir->Caption());
}

void TBrowserDir::DriveComboBox1Change(TObject*) {
    Edit1->SetText(WohinDir->Caption());
}

void TBrowserDir::DirectoryListBox1Change(TObject*) {
    Edit1->SetText(WohinDir->Caption());
}

// A drive root ends in a backslash already, so the file follows it directly.
void TBrowserDir::FileListBox1Change(TObject*) {
    // Starts again from the directory, so a second pick replaces the first file name instead of
    // being appended to it. With "C:\NETSCAPE" and "NETSCAPE.EXE" the result is
    // "C:\NETSCAPE\NETSCAPE.EXE".
    Edit1->SetText(WohinDir->Caption());
    const QString trenner = Edit1->Text().endsWith(u'\\') ? QString() : QStringLiteral("\\");
    Edit1->SetText(Edit1->Text() + trenner + Edit2->Text());
    // The name is used up here, so it cannot be joined to another directory by a later change.
    Edit2->SetText(QString());
}

void TBrowserDir::Edit1Change(TObject*) {
    OK->setEnabled(true);
}

void TBrowserDir::OKClick(TObject*) {
    Close();
}

void TBrowserDir::AbbruchClick(TObject*) {
    Edit1->SetText(Abbruchmarke);
    Close();
}
