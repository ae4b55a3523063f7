/*
 * Provides a directory picker whose answer is the text left in Edit1. Drive box, directory list
 * and file list are linked to each other, and the directory list reports its choice to a hidden
 * label. Every change handler, and each showing, copies that label into Edit1. OK closes with the
 * text as it stands, and Abbruch replaces it with the cancel marker, so a caller must test for the
 * marker before using the text as a path.
 */
#include "setup/Ordnerwahl.h"

#include "setup/Abbruchmarke.h"

using namespace vcl;

TOrdnerwahl::TOrdnerwahl(const QString& name, const QString& ueberschrift) {
    setObjectName(name);
    CreateControls(ueberschrift);
    CreateLists();
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TOrdnerwahl::CreateControls(const QString& ueberschrift) {
    SetDesign({.caption = "Umbo-Setup 0.1b",
               .border = TBorderStyle::bsSizeable,
               .position = TPosition::poScreenCenter,
               .clientWidth = 481,
               .clientHeight = 361});

    Label1 = new TLabel(Client(), "Label1", ueberschrift);
    SetBounds(Label1, 12, 12, 200, 16);
    // Only a first filling; FormShow replaces it with the directory.
    Edit1 = new TEdit(Client(), "Edit1", "*.*");
    SetBounds(Edit1, 12, 32, 353, 24);
    Label1->SetFocusControl(Edit1);
    Wohinlabel = new TLabel(Client(), "Wohinlabel");
    Wohinlabel->setVisible(false);
    OK = new TButton(Client(), "OK", "OK");
    OK->SetDefault(true);
    SetBounds(OK, 380, 32, 89, 33);
    OK->OnClick = [this](TObject* sender) { OKClick(sender); };
    Abbruch = new TButton(Client(), "Abbruch", "Abbruch");
    SetBounds(Abbruch, 380, 80, 89, 33);
    Abbruch->OnClick = [this](TObject* sender) { AbbruchClick(sender); };
}

void TOrdnerwahl::CreateLists() {
    DriveComboBox1 = new TDriveComboBox(Client(), "DriveComboBox1");
    SetBounds(DriveComboBox1, 12, 64, 353, 22);
    DirectoryListBox1 = new TDirectoryListBox(Client(), "DirectoryListBox1");
    SetBounds(DirectoryListBox1, 12, 92, 173, 257);
    FileListBox1 = new TFileListBox(Client(), "FileListBox1");
    SetBounds(FileListBox1, 192, 92, 173, 257);

    // The links are made before the handlers are set, so changes caused by the linking itself
    // reach no handler of this form.
    DriveComboBox1->SetDirList(DirectoryListBox1);
    DirectoryListBox1->SetDirLabel(Wohinlabel);
    DirectoryListBox1->SetFileList(FileListBox1);
    // The file list is tied to Edit1 too, so its change handler puts the directory back in place
    // of a file name.
    FileListBox1->SetFileEdit(Edit1);

    DriveComboBox1->OnChange = [this](TObject* sender) { DriveComboBox1Change(sender); };
    DirectoryListBox1->OnChange = [this](TObject* sender) { DirectoryListBox1Change(sender); };
    FileListBox1->OnChange = [this](TObject* sender) { FileListBox1Change(sender); };
}

// The one place where the result is set from the lists. It overwrites whatever the user has typed
// into Edit1.
void TOrdnerwahl::OrdnerUebernehmen() {
    Edit1->SetText(Wohinlabel->Caption());
}

void TOrdnerwahl::FormShow(TObject*) {
    // Also clears a cancel marker left from an earlier showing.
    OrdnerUebernehmen();
}

void TOrdnerwahl::DriveComboBox1Change(TObject*) {
    OrdnerUebernehmen();
}

void TOrdnerwahl::DirectoryListBox1Change(TObject*) {
    OrdnerUebernehmen();
}

void TOrdnerwahl::FileListBox1Change(TObject*) {
    OrdnerUebernehmen();
}

void TOrdnerwahl::OKClick(TObject*) {
    // Nothing is copied here, so a path typed by hand after the last list change is kept.
    Close();
}

void TOrdnerwahl::AbbruchClick(TObject*) {
    Edit1->SetText(Abbruchmarke);
    Close();
}
