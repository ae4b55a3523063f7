/*
 * Runs the installation as a chain of modal pages out of the main form's show handler. The welcome
 * page comes first, then the directories page, the loop over the settings pages and last the copy
 * window. After each page the chain looks at what it left behind, either the step code kept on the
 * background form or the text of the directory field, and returns early on a cancel or a halt.
 */
#include "setup/Hauptprg.h"

#include "platform/vcl/Application.h"
#include "setup/Abbruchmarke.h"
#include "setup/Allgemei.h"
#include "setup/Inst16.h"
#include "setup/Kopieren.h"
#include "setup/Modeinst.h"
#include "setup/Unit1.h"
#include "setup/Welcome.h"

using namespace vcl;

THaupt* Haupt = nullptr;

namespace {

// The installer has ended at once (a page or picker asked for it); nothing more is shown.
bool beendet() {
    // Without an application object the answer is false, so the null check has to stay in front of
    // the call.
    return Application && Application->Halted();
}

} // namespace

THaupt::THaupt() {
    setObjectName("Haupt");
    CreateControls();
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

void THaupt::CreateControls() {
    SetDesign({.caption = "Fehler!",
               .border = TBorderStyle::bsDialog,
               .position = TPosition::poScreenCenter,
               .clientWidth = 433,
               .clientHeight = 201});

    Label1 = new TLabel(Client(), "Label1", "Die Installation wurde nicht erfolgreich beendet!");
    SetControlFont(Label1, {"Times New Roman", 24, true, true, QColor(255, 0, 0)});
    Label1->SetAlignment(TAlignment::taCenter);
    Label1->SetWordWrap(true);
    SetBounds(Label1, 16, 12, 401, 72);
    Label2 = new TLabel(Client(), "Label2", "Bitte versuchen Sie die Installation erneut.");
    SetControlFont(Label2, {"MS Sans Serif", 13, true, false, QColor(255, 0, 0)});
    Label2->SetAlignment(TAlignment::taCenter);
    SetBounds(Label2, 16, 96, 401, 20);
    OK = new TButton(Client(), "OK", "OK");
    OK->SetDefault(true);
    SetHint(OK, "Beenden Sie duch einen Klick auf diesen Button das Installationsprogramm");
    SetBounds(OK, 172, 144, 89, 33);
    OK->OnClick = [this](TObject* sender) { OKClick(sender); };
}

void THaupt::FormShow(TObject*) {
    Willkommen->ShowModal();
    if (beendet())
        return;
    // "10" is the cancel code; the directories page is then not opened.
    if (Stufe() == "10") {
        Hintergrund->Close();
        return;
    }
    Verzeichnisse->ShowModal();
    if (beendet())
        return;
    // A cancel on this page is told by the marker text in the field that otherwise holds the
    // target directory, so it is checked before anything uses the field as a path.
    if (Verzeichnisse->Edit1->Text() == Abbruchmarke) {
        Hintergrund->Close();
        return;
    }
    if (!EinstellungenAbfragen())
        return;
    Hintergrund->repaint();
    Dateienkopieren->ShowModal();
}

// The step code picks the next page: "0" directories, "1" modem, "2" general settings. From "1",
// the modem page's >> leaves "2", so the next round opens Allgeinst. "3" ends the loop with true,
// "10" or a halt with false. A page that closes without changing the code is opened again.
bool THaupt::EinstellungenAbfragen() {
    while (!beendet()) {
        const QString stufe = Stufe();
        if (stufe == "3")
            return true;
        if (stufe == "10")
            return false;
        if (stufe == "0")
            Verzeichnisse->ShowModal();
        else if (stufe == "1")
            ModemEinstellungen->ShowModal();
        else if (stufe == "2")
            Allgeinst->ShowModal();
    }
    return false;
}

void THaupt::OKClick(TObject*) {
    Close();
}
