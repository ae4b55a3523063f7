/*
 * Collects the target and source directories for the installation. The hidden directory list
 * writes its path into the label Zielverzeichnis, and FormShow derives the first proposal for both
 * fields from it. The two browse buttons run a picker modally and take over its Edit1 unless that
 * holds Abbruchmarke. The ">>" button trims both fields, makes sure the target exists and closes
 * the page; the cancel button closes it too, but leaves Abbruchmarke in Edit1, so code that reads
 * the field has to compare it with the mark first.
 */
#include "setup/Unit1.h"

#include "platform/files/InOutError.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "setup/Abbruchmarke.h"
#include "setup/Inst16.h"
#include "setup/Unit2.h"
#include "setup/Unit3.h"

#include <QFileInfo>

using namespace vcl;

TVerzeichnisse* Verzeichnisse = nullptr;

namespace {

// Takes off a single backslash, so "C:\UMail\" becomes "C:\UMail"; text without one at its end,
// the empty text included, stays as it is.
void OhneSchlussstrich(TEdit* edit) {
    if (edit->Text().endsWith(u'\\'))
        edit->SetText(edit->Text().chopped(1));
}

// True only for a directory: a path that does not resolve and one that leads to a plain file both
// count as not there.
bool VerzeichnisDa(const QString& dosPath) {
    const files::HostPath host = files::resolveExisting(dosPath);
    return host.ok() && QFileInfo(host.path).isDir();
}

} // namespace

TVerzeichnisse::TVerzeichnisse() {
    setObjectName("Verzeichnisse");
    CreateControls();
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TVerzeichnisse::CreateControls() {
    SetDesign({.caption = "Umbo-Setup 0.1ß",
               .border = TBorderStyle::bsDialog,
               .position = TPosition::poScreenCenter,
               .clientWidth = 513,
               .clientHeight = 241});

    Label1 = new TLabel(Client(), "Label1", "Label1");
    SetControlFont(Label1, {"MS Sans Serif", 16, true, false, QColor(0, 128, 0)});
    SetBounds(Label1, 16, 12, 481, 24);
    CreateTarget();
    CreateSource();
    // The hidden list exists for its caption label: the directory current when the page was made.
    DirectoryListBox1 = new TDirectoryListBox(Client(), "DirectoryListBox1");
    DirectoryListBox1->setVisible(false);
    Zielverzeichnis = new TLabel(Client(), "Zielverzeichnis");
    Zielverzeichnis->setVisible(false);
    // Both controls have to exist before they are tied together; from here on the label's caption
    // supplies the path that FormShow reads.
    DirectoryListBox1->SetDirLabel(Zielverzeichnis);

    Button3 = new TButton(Client(), "Button3", "Abbruch");
    SetBounds(Button3, 296, 192, 89, 33);
    Button3->OnClick = [this](TObject* sender) { Button3Click(sender); };
    Rechts = new TButton(Client(), "Rechts", ">>");
    Rechts->SetDefault(true);
    SetBounds(Rechts, 408, 192, 89, 33);
    Rechts->OnClick = [this](TObject* sender) { RechtsClick(sender); };
}

void TVerzeichnisse::CreateTarget() {
    Label2 = new TLabel(Client(), "Label2", "Zielverzeichnis:");
    SetBounds(Label2, 16, 56, 120, 16);
    Edit1 = new TEdit(Client(), "Edit1");
    SetBounds(Edit1, 16, 76, 369, 24);
    SetHint(Edit1, "Tragen Sie hier den Zielpfad ein, in dem U-Mail installiert werden soll");
    Label2->SetFocusControl(Edit1);
    Button1 = new TButton(Client(), "Button1", "Durchsuchen...");
    SetBounds(Button1, 400, 72, 97, 33);
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
}

void TVerzeichnisse::CreateSource() {
    Label3 = new TLabel(Client(), "Label3", "Quellverzeichnis:");
    SetBounds(Label3, 16, 120, 120, 16);
    EigenesVerzeichnis = new TEdit(Client(), "EigenesVerzeichnis");
    SetBounds(EigenesVerzeichnis, 16, 140, 369, 24);
    SetHint(EigenesVerzeichnis,
            "Geben Sie hier den Quellpfad ein, wo die Installationsdateien zu N-Mail liegen");
    Label3->SetFocusControl(EigenesVerzeichnis);
    Button2 = new TButton(Client(), "Button2", "Durchsuchen...");
    SetBounds(Button2, 400, 136, 97, 33);
    Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
}

void TVerzeichnisse::FormShow(TObject*) {
    Label1->SetCaption("Geben Sie an, wohin U-Mail installiert werden soll");
    EigenesVerzeichnis->SetText(Zielverzeichnis->Caption());
    // The first three characters are the drive and its root: with "C:\SETUP" as the current
    // directory the source becomes "C:\SETUP" and the target "C:\UMail".
    Edit1->SetText(Zielverzeichnis->Caption().left(3) + "UMail");
}

void TVerzeichnisse::Button1Click(TObject*) {
    Zielspeichern->ShowModal();
    // The picker's own field carries the outcome, not the result of ShowModal. Abbruchmarke there
    // means the user backed out, and the text on this page stays.
    if (Zielspeichern->Edit1->Text() != Abbruchmarke)
        Edit1->SetText(Zielspeichern->Edit1->Text());
}

void TVerzeichnisse::Button2Click(TObject*) {
    QuellDir->ShowModal();
    if (QuellDir->Edit1->Text() != Abbruchmarke)
        EigenesVerzeichnis->SetText(QuellDir->Edit1->Text());
}

void TVerzeichnisse::Button3Click(TObject*) {
    // The mark replaces whatever target was entered, and it has to be in place before Close hands
    // control back to the code that showed the page.
    Edit1->SetText(Abbruchmarke);
    SetStufe("10");
    Close();
}

void TVerzeichnisse::RechtsClick(TObject*) {
    OhneSchlussstrich(Edit1);
    OhneSchlussstrich(EigenesVerzeichnis);
    // The question comes up only when the target is missing; an existing directory goes straight
    // on to Close.
    if (!VerzeichnisDa(Edit1->Text()) && !ZielverzeichnisErstellen())
        return;
    Close();
}

// A No leaves the page open: the install run needs the target directory, so the user corrects
// the field or cancels.
bool TVerzeichnisse::ZielverzeichnisErstellen() {
    const TModalResult antwort = MessageDlg(
        "Das Verzeichnis " + Edit1->Text() + " existiert " + "nicht! Soll es erstellt werden?",
        TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo});
    if (antwort == mrYes) {
        // InOutCheck gets the outcome of the creation, and true is returned only once it has let
        // that outcome pass.
        files::InOutCheck(files::makeDirectory(Edit1->Text()));
        return true;
    }
    // An answer that is neither Yes nor No ends the whole installer instead of returning to the
    // page.
    if (antwort != mrNo)
        Application->Halt();
    return false;
}
