/*
 * Shows the closing window of the installation, opens two documents beside it and restarts Windows
 * when it is closed. The documents are started when the window appears, from the target directory
 * still held in the Edit1 field of Verzeichnisse, so that form must exist by then. The button only
 * closes the window; the restart itself hangs on the close event.
 */
#include "setup/Endinst.h"

#include "platform/win/ExitWindows.h"
#include "platform/win/WinExec.h"
#include "setup/Programmdateien.h"
#include "setup/Unit1.h"

using namespace vcl;

TEndeInstall* EndeInstall = nullptr;

TEndeInstall::TEndeInstall() {
    setObjectName("EndeInstall");
    CreateControls();
    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

void TEndeInstall::CreateControls() {
    SetDesign({.caption = "Installation beendet!",
               .border = TBorderStyle::bsDialog,
               .position = TPosition::poScreenCenter,
               .clientWidth = 433,
               .clientHeight = 201});

    Label1 = new TLabel(Client(), "Label1", "Die Installation wurde erfolgreich beendet! ");
    SetControlFont(Label1, {"Times New Roman", 24, true, true, QColor(0, 128, 0)});
    Label1->SetAlignment(TAlignment::taCenter);
    Label1->SetWordWrap(true);
    SetBounds(Label1, 16, 12, 401, 64);
    Label2 = new TLabel(Client(), "Label2",
                        "Zum Abschluß der Installation  muß Windows neu gestartet werden. ");
    Label2->SetAlignment(TAlignment::taCenter);
    Label2->SetWordWrap(true);
    SetBounds(Label2, 16, 88, 401, 36);
    OK = new TButton(Client(), "OK", "Neustart");
    OK->SetDefault(true);
    OK->SetModalResult(mrOk);
    SetHint(OK, "Da einige Einstellungen, die erst nach einem Neustart Ihres Systems wirksam "
                "werden, starten Sie Ihr System mit einem Klick auf diesen Button neu.");
    SetBounds(OK, 172, 144, 89, 33);
    OK->OnClick = [this](TObject* sender) { OKClick(sender); };
}

// Builds one command line per document, so a target of "C:\UMBO" gives "WRITE C:\UMBO\" followed
// by the file name. WinExec does not wait for the started program, so both documents open while
// this window stays usable.
void TEndeInstall::FormShow(TObject*) {
    const QString ziel = Verzeichnisse->Edit1->Text();
    win::WinExec("WRITE " + ziel + "\\" + Dokumentation, win::SW_SHOWNORMAL);
    win::WinExec("WRITE " + ziel + "\\" + Betainfo, win::SW_SHOWNORMAL);
}

void TEndeInstall::OKClick(TObject*) {
    Close();
}

// Runs for a close without the button too, so dismissing the window also ends the Windows session.
void TEndeInstall::FormClose(TObject*, TCloseAction&) {
    win::ExitWindowsExec("ZZZZ", QString());
}
