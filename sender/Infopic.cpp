/*
 * Opens the program and then steers its run. Showing the window stores the current directory and
 * handles the command line; OK reads the configuration, passes it to the controls of the other
 * windows and opens Userdialog modally, and the application ends when that returns.
 * AllgemeineOptionen, ModemSetup and Userdialog must therefore exist before OK is clicked. Run
 * flags are kept as label captions, such as "J" in Meldungen for showing the message about an
 * unopened file.
 */
#include "sender/Infopic.h"

#include "platform/files/Dos.h"
#include "platform/files/Texts.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/CommandLine.h"
#include "sender/Allopt.h"
#include "sender/Kommandozeile.h"
#include "sender/Modem.h"
#include "sender/Netzwerte.h"
#include "sender/Usrdialo.h"

#include <algorithm>

using namespace vcl;

TStartinfo* Startinfo = nullptr;

namespace {

const QString haftungsausschluss = QStringLiteral(
    "Die Benutzung dieses Programms erfolgt auf eigene Gefahr. Für Schäden oder Folgeschäden, "
    "die direkt oder indirekt durch die Benutzung entstehen, wird keine Haftung übernommen.");

// The caption serves as a stored value that other code reads, so it never needs to be visible.
TLabel* hiddenLabel(QWidget* parent, const QString& name, const QString& caption) {
    auto* label = new TLabel(parent, name, caption);
    label->setVisible(false);
    return label;
}

} // namespace

// The stamp entries count as on for "JA" in upper or lower case. With both on and an appendix of
// 10 characters, 80 - 9 - 6 - 10 leaves 55; an appendix of 100 would go below zero and gives 0.
// Nothing adds to the 80, so the upper bound of 255 is never reached.
int Startbudget(const TKonfiguration& konfiguration) {
    int budget = 80;
    if (AlsGrossbuchstaben(konfiguration.Uhrzeit) == "JA")
        budget -= 9;
    if (AlsGrossbuchstaben(konfiguration.Datum) == "JA")
        budget -= 6;
    budget -= int(konfiguration.Anhang.size());
    return std::clamp(budget, 0, 255);
}

TStartinfo::TStartinfo() {
    setObjectName("Startinfo");
    CreateControls();
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TStartinfo::CreateControls() {
    SetDesign({.caption = "Umbo-Mail 0.1", .clientWidth = 401, .clientHeight = 319});

    Panel1 = new TPanel(Client(), "Panel1");
    AlignClient(Panel1);
    PrgVerzeichnis = hiddenLabel(Panel1, "PrgVerzeichnis", "");
    Meldungen = hiddenLabel(Client(), "Meldungen", "N");
    Logdatei = hiddenLabel(Client(), "Logdatei", "N");
    Parameter = hiddenLabel(Client(), "Parameter", "N");
    InterneVersion = hiddenLabel(Client(), "InterneVersion", "Beta 3");

    Testnummerpanel = new TPanel(Client(), "Testnummerpanel");
    Testnummerpanel->SetBevelOuter(TBevelCut::bvLowered);
    SetBounds(Testnummerpanel, 8, 8, 377, 121);
    Label1 = new TLabel(Testnummerpanel, "Label1", "Umbo-Mail");
    SetControlFont(Label1, {"MS Sans Serif", 32, true, true, Qt::red});
    Label1->SetTransparent(true);
    SetBounds(Label1, 168, 24);
    Logo = new TImage(Testnummerpanel, "Logo");
    SetBounds(Logo, 16, 24, 137, 73);
    Logo->LoadPicture(":/logo.svg");
    Label2 = new TLabel(Testnummerpanel, "Label2");
    SetControlFont(Label2, {"MS Sans Serif", 16, true, false, QColor(0, 128, 0)});
    Label2->SetAlignment(TAlignment::taCenter);
    SetBounds(Label2, 80, 96, 223, 20);

    Haftungsinfo = new TPanel(Client(), "Haftungsinfo");
    Haftungsinfo->SetBevelOuter(TBevelCut::bvLowered);
    SetBounds(Haftungsinfo, 8, 136, 377, 113);
    Haftungstext = new TLabel(Haftungsinfo, "Haftungstext", haftungsausschluss);
    Haftungstext->SetAlignment(TAlignment::taCenter);
    Haftungstext->SetWordWrap(true);
    SetBounds(Haftungstext, 32, 16, 301, 80);

    OK = new TButton(Client(), "OK", "OK");
    OK->SetDefault(true);
    SetBounds(OK, 144, 264, 89, 33);
    OK->OnClick = [this](TObject* sender) { OKClick(sender); };
}

void TStartinfo::FormCreate(TObject*) {
    Label2->SetCaption(InterneVersion->Caption());
}

void TStartinfo::FormShow(TObject*) {
    // Stored first, so that the form handed to the command line handling already holds the folder.
    PrgVerzeichnis->SetCaption(files::currentDirectory());
    Kommandozeile_bearbeiten(*this, win::commandLineWords());
}

void TStartinfo::StartkonfigurationAnwenden() {
    AllgemeineOptionen->WWWPfad->SetText(Startkonfiguration.Browser);
    // A network that neither test accepts selects Scallbutton, so one button is set in each case.
    if (istNetzD1(Startkonfiguration.Netz))
        Userdialog->Telekombutton->SetChecked(true);
    else if (istNetzD2(Startkonfiguration.Netz))
        Userdialog->Mannesmannbutton->SetChecked(true);
    else
        Userdialog->Scallbutton->SetChecked(true);
    // The entry goes into the box even if the check below rejects it; the message only reports it.
    ModemSetup->BaudBox->SetText(Startkonfiguration.DTE);
    if (!istDTEGeschwindigkeit(Startkonfiguration.DTE))
        MessageDlg("Fehler in UMBO.CFG: DTE-Eintrag falsch!", TMsgDlgType::mtError,
                   {TMsgDlgBtn::mbOK});
}

void TStartinfo::OKClick(TObject*) {
    // Hidden first, so the messages and the dialog appear without the start window behind them.
    Hide();
    const auto meldeFehlerhafteZeile = [](const QString& text) {
        MessageDlg(text, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    };
    // Faulty lines are reported through the callback whatever Meldungen says, while a file that
    // cannot be opened is reported only if it holds "J".
    if (Konfiguration_lesen("umbo.cfg", Startkonfiguration, meldeFehlerhafteZeile))
        StartkonfigurationAnwenden();
    else if (Meldungen->Caption() == "J")
        MessageDlg(QStringLiteral("Fehler beim Öffnen der Konfigurations-Datei UMBO.CFG! Nehme "
                                  "Standard-Werte"),
                   TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    // Computed after a failed read too, from what the record then holds.
    const int budget = Startbudget(Startkonfiguration);
    Userdialog->SetzeTextbudget(budget);
    // Blocks until the dialog closes, so the budget has to be set before it.
    Userdialog->ShowModal();
    // Needed because the main window is only hidden, not closed.
    Application->Terminate();
}
