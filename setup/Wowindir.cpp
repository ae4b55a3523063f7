/*
 * Lets the user pick a directory by drive and folder, or type it. A choice travels along a chain:
 * the drive box steers the directory list, the list writes its path into the hidden label, and the
 * list's change handler copies the label into WinDirEdit. OK leaves the form with mrOk; the cancel
 * button halts the application, so the caller gets no result to examine.
 */
#include "setup/Wowindir.h"

#include "platform/vcl/Application.h"

using namespace vcl;

TWoWindows* WoWindows = nullptr;

TWoWindows::TWoWindows() {
    setObjectName("WoWindows");
    CreateControls();
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TWoWindows::CreateControls() {
    SetDesign({.caption = "Wo befindet sich Ihr Windows-Verzeichnis?",
               .border = TBorderStyle::bsDialog,
               .position = TPosition::poScreenCenter,
               .clientWidth = 393,
               .clientHeight = 305});

    WinDirEdit = new TEdit(Client(), "WinDirEdit", "C:\\WINDOWS");
    SetBounds(WinDirEdit, 12, 12, 265, 24);
    Verzeichnis = new TLabel(Client(), "Verzeichnis");
    Verzeichnis->setVisible(false);
    DriveComboBox1 = new TDriveComboBox(Client(), "DriveComboBox1");
    SetBounds(DriveComboBox1, 12, 44, 265, 22);
    DirectoryListBox1 = new TDirectoryListBox(Client(), "DirectoryListBox1");
    SetBounds(DirectoryListBox1, 12, 72, 265, 221);
    // These two links and the handler below form the chain; without the label link the handler
    // would copy a caption that no longer follows the list.
    DriveComboBox1->SetDirList(DirectoryListBox1);
    DirectoryListBox1->SetDirLabel(Verzeichnis);
    DirectoryListBox1->OnChange = [this](TObject* sender) { DirectoryListBox1Change(sender); };

    OK = new TButton(Client(), "OK", "OK");
    OK->SetDefault(true);
    // The button needs no click handler: a modal result on a button closes a form shown modally.
    OK->SetModalResult(mrOk);
    SetBounds(OK, 292, 12, 89, 33);
    Abbruch = new TButton(Client(), "Abbruch", "Abbruch");
    SetBounds(Abbruch, 292, 60, 89, 33);
    Abbruch->OnClick = [this](TObject* sender) { AbbruchClick(sender); };
}

void TWoWindows::FormShow(TObject*) {
    // The list's directory takes the place of the preset "C:\WINDOWS" here.
    WinDirEdit->SetText(Verzeichnis->Caption());
}

void TWoWindows::DirectoryListBox1Change(TObject*) {
    WinDirEdit->SetText(Verzeichnis->Caption());
}

void TWoWindows::AbbruchClick(TObject*) {
    Application->Halt();
}
