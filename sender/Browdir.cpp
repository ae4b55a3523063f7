#include "sender/Browdir.h"

using namespace vcl;

TBrowserDir* BrowserDir = nullptr;

TBrowserDir::TBrowserDir() {
    setObjectName("BrowserDir");
    CreateControls();
    CreateLists();
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TBrowserDir::CreateControls() {
    SetDesign({.caption = "Wo befindet sich Ihr WWW-Browser?",
               .border = TBorderStyle::bsSizeable,
               .position = TPosition::poDesigned,
               .left = 200,
               .top = 99,
               .clientWidth = 489,
               .clientHeight = 430});

    Panel2 = new TPanel(Client(), "Panel2");
    AlignClient(Panel2);
    Label1 = new TLabel(Panel2, "Label1", "Z.B. C:\\Netscape\\Netscape.exe");
    SetControlFont(Label1, {"MS Sans Serif", 19, false, false, QColor(0, 128, 0)});
    SetBounds(Label1, 16, 16, 264, 24);
    Label2 = new TLabel(Panel2, "Label2", "Label2");
    SetBounds(Label2, 152, 48, 313, 16);
    Label2->setVisible(false);
    Edit2 = new TEdit(Panel2, "Edit2", "*.*");
    SetBounds(Edit2, 64, 48, 353, 24);
    Edit2->setVisible(false);

    Panel1 = new TPanel(Panel2, "Panel1");
    SetBounds(Panel1, 5, 57, 375, 357);
    BrowserVerzeichnis = new TLabel(Panel1, "BrowserVerzeichnis");
    SetBounds(BrowserVerzeichnis, 16, 8, 321, 256);
    BrowserVerzeichnis->setVisible(false);
    Edit1 = new TEdit(Panel1, "Edit1", "*.*");
    SetBounds(Edit1, 12, 22, 347, 27);
    SetHint(Edit1, "Z.B.: C:\\NETSCAPE\\NETSCAPE.EXE");

    OK = new TButton(Panel2, "OK", "OK");
    OK->SetModalResult(mrOk);
    SetBounds(OK, 391, 88, 89, 33);
    OK->OnClick = [this](TObject* sender) { OKClick(sender); };
    Abbruch = new TButton(Panel2, "Abbruch", "Abbruch");
    Abbruch->SetModalResult(mrCancel);
    SetBounds(Abbruch, 391, 144, 89, 33);
    Abbruch->OnClick = [this](TObject* sender) { AbbruchClick(sender); };
}

void TBrowserDir::CreateLists() {
    DriveComboBox1 = new TDriveComboBox(Panel1, "DriveComboBox1");
    SetBounds(DriveComboBox1, 12, 57, 348, 22);
    DirectoryListBox1 = new TDirectoryListBox(Panel1, "DirectoryListBox1");
    SetBounds(DirectoryListBox1, 12, 85, 165, 260);
    FileListBox1 = new TFileListBox(Panel1, "FileListBox1");
    SetBounds(FileListBox1, 180, 84, 180, 261);
    FileListBox1->SetMask("*.*");

    // The drive box steers the directory list, which steers the file list. The handlers are
    // attached after these links, so a change event raised by the linking itself finds none of
    // them yet.
    DriveComboBox1->SetDirList(DirectoryListBox1);
    DirectoryListBox1->SetDirLabel(BrowserVerzeichnis);
    DirectoryListBox1->SetFileList(FileListBox1);
    FileListBox1->SetFileEdit(Edit2);

    DriveComboBox1->OnChange = [this](TObject* sender) { DriveComboBox1Change(sender); };
    DirectoryListBox1->OnChange = [this](TObject* sender) { DirectoryListBox1Change(sender); };
    FileListBox1->OnChange = [this](TObject* sender) { FileListBox1Change(sender); };
    FileListBox1->OnClick = [this](TObject* sender) { FileListBox1Click(sender); };
}

// Starts each showing from the current folder, which also clears a file path or cancel mark left
// by the last one.
void TBrowserDir::FormShow(TObject*) {
    Edit1->SetText(Ordner());
}

void TBrowserDir::DriveComboBox1Change(TObject*) {
    Edit1->SetText(Ordner());
}

void TBrowserDir::DirectoryListBox1Change(TObject* Sender) {
    if (Sender == DirectoryListBox1)
        Edit1->SetText(Ordner());
}

void TBrowserDir::FileListBox1Change(TObject*) {
    Edit1->SetText(Ordner());
}

// A drive root ends in a backslash already, so the file follows it directly.
void TBrowserDir::FileListBox1Click(TObject*) {
    // Starting from the bare folder keeps a second click from appending to the first file's path.
    // Folder "C:\NETSCAPE" and file "NETSCAPE.EXE" give "C:\NETSCAPE\NETSCAPE.EXE"; from the root
    // "C:\" the result is "C:\NETSCAPE.EXE".
    Edit1->SetText(Ordner());
    const QString trenner = Edit1->Text().endsWith('\\') ? QString() : QStringLiteral("\\");
    Edit1->SetText(Edit1->Text() + trenner + Edit2->Text());
}

// Edit1 stays as it is, so text typed by hand is a result too.
void TBrowserDir::OKClick(TObject*) {
    Close();
}

void TBrowserDir::AbbruchClick(TObject*) {
    // Overwrites whatever was picked, so a caller must compare with the mark before using the
    // field as a path.
    Edit1->SetText(Abbruchmarke);
    Close();
}
