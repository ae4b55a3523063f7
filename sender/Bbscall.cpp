#include "sender/Bbscall.h"

#include "platform/vcl/Colors.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/Clock.h"
#include "platform/win/Convert.h"
#include "sender/Allopt.h"
#include "sender/Infopic.h"
#include "sender/Transfer.h"
#include "settings/Herstellerwerte.h"
#include "settings/Konfiguration.h"

using namespace vcl;

TBBSCaller* BBSCaller = nullptr;

// The literal is split because a hex escape takes in every hex digit after it: written in one
// piece, the "B" and the zeros would become part of "\x18".
const QString ZmodemStart = QStringLiteral("**\x18"
                                           "B00000000");

namespace {

const QString CR = QStringLiteral("\r");

// A whole number, or 0 for anything else, without a message.
std::int32_t AlsZahl(const QString& text) {
    try {
        return win::StrToInt(text);
    } catch (const win::EConvertError&) {
        return 0;
    }
}

// Also handed to Konfiguration_lesen as its message callback, so what the reader reports appears
// in the same error box.
void Fehler(const QString& text) {
    MessageDlg(text, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
}

} // namespace

// The order is fixed: CreateComponents connects the terminal that CreateControls made, and
// BindEvents hooks the port and protocol that CreateComponents made.
TBBSCaller::TBBSCaller() {
    setObjectName("BBSCaller");
    CreateControls();
    CreateComponents();
    BindEvents();
}

// The status window is created without an owner, unlike the port, emulator and protocol, which get
// this form as theirs; so it is deleted by hand.
TBBSCaller::~TBBSCaller() {
    delete ProtokollStatus;
}

void TBBSCaller::CreateControls() {
    SetDesign({.caption = "Umbo-Mail Support-Mailbox",
               .position = TPosition::poDesigned,
               .left = 32,
               .top = 74,
               .clientWidth = 646,
               .clientHeight = 334,
               .fontFamily = "Arial",
               .fontPixelSize = 13});
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    ApdTerminal1 = new terminal::TApdTerminal(Client(), "ApdTerminal1");
    SetBounds(ApdTerminal1, 0, 0, 646, 334);
    ApdTerminal1->SetSize(24, 77);
    ApdTerminal1->SetColors(clYellow, clBackground);
    QFont terminalFont("Terminal");
    terminalFont.setStyleHint(QFont::TypeWriter);
    terminalFont.setFixedPitch(true);
    terminalFont.setPixelSize(12);
    ApdTerminal1->SetTerminalFont(terminalFont);
    ApdTerminal1->CaptureFile = "APD.CAP";
    ApdTerminal1->Capture = false;
}

void TBBSCaller::CreateComponents() {
    BComPort = new comm::TApdComPort(this);
    BComPort->setObjectName("BComPort");
    // Port 1 and 9600 baud hold until EinstellungenLesen succeeds for the first time; a failed
    // read leaves the port's values as they are.
    BComPort->SetComNumber(1);
    BComPort->SetBaud(9600);

    ANSI = new terminal::TApdEmulator(this);
    ANSI->setObjectName("ANSI");
    ApdTerminal1->SetComPort(BComPort);
    ApdTerminal1->SetEmulator(ANSI);

    ProtokollStatus = new zmodem::TApdProtocolStatus();
    ProtokollStatus->setObjectName("ProtokollStatus");
    ProtokollStatus->SetPosition(TPosition::poScreenCenter);

    Protokoll = new zmodem::TApdProtocol(this);
    Protokoll->setObjectName("Protokoll");
    Protokoll->ComPort = BComPort;
    Protokoll->ProtocolType = zmodem::ptZmodem;
    Protokoll->FileMask = "*.*";
    Protokoll->BlockCheckMethod = zmodem::bcmCrc32;
    Protokoll->HandshakeWait = 1092;
    Protokoll->Overhead = 20;
    Protokoll->StatusDisplay = ProtokollStatus;
    Protokoll->ZmodemRecover = true;
    Protokoll->Zmodem8K = true;
    Protokoll->DestinationDirectory.clear();
}

void TBBSCaller::BindEvents() {
    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
    BComPort->OnTriggerData = [this](QObject* port, comm::TTriggerHandle handle) {
        BComPortTriggerData(port, handle);
    };
    Protokoll->OnProtocolFinish = [this](QObject* protocol, int error) {
        ProtokollProtocolFinish(protocol, error);
    };
}

void TBBSCaller::FormShow(TObject*) {
    ApdTerminal1->setFocus();
    const Wahl wahl = EinstellungenLesen();
    PortUebernehmen();
    // The live check box decides, not the saved file, so a change in the options window counts at
    // the next showing.
    const QString nummer =
        AllgemeineOptionen->Auslandcheck->Checked() ? MailboxNummerAusland : MailboxNummer;
    BComPort->PutString(wahl.Initstring + CR);
    // Gives the modem two seconds to carry out the init string before the dial string follows.
    // With the fallback strings it gets "ATZ&D2M1L3", then "ATX3DP" with the number directly
    // behind it.
    Delay(2000);
    BComPort->PutString(wahl.Waehlstring + nummer + CR);
    // The form is shown again for later calls, so the stage that the last call reached must be
    // reset along with the new trigger.
    Anmeldestufe = 0;
    Triggerhandle = BComPort->AddDataTrigger("Press <esc> twice", true);
}

TBBSCaller::Wahl TBBSCaller::EinstellungenLesen() {
    TKonfiguration konfiguration;
    // The folder comes from the label that Startinfo fills when it is shown.
    if (!Konfiguration_lesen(KonfigurationsdateiIn(Startinfo->PrgVerzeichnis->Caption()),
                             konfiguration, Fehler)) {
        Fehler(QStringLiteral(
            "Fehler beim Öffnen der Konfigurations-Datei UMBO.CFG! Nehme Standard-Werte"));
        return {"ATZ&D2M1L3", "ATX3DP"};
    }
    // An entry that is not a whole number reaches the port as 0.
    BComPort->SetComNumber(AlsZahl(konfiguration.ComPort));
    BComPort->SetBaud(AlsZahl(konfiguration.DTE));
    return {konfiguration.Initstring, konfiguration.Waehlstring};
}

// The transmission window's port goes first: one line cannot have two owners.
void TBBSCaller::PortUebernehmen() {
    comm::TApdComPort* uebertragung = Datenuebertragung->ComPort1;
    // DTR is lowered while the other window's port is still open; then the port is closed, so that
    // BComPort can open the line below.
    if (uebertragung->DTR())
        uebertragung->SetDTR(false);
    if (uebertragung->Open())
        uebertragung->SetOpen(false);
    if (!BComPort->DTR())
        BComPort->SetDTR(true);
    if (!BComPort->Open())
        BComPort->SetOpen(true);
}

void TBBSCaller::BComPortTriggerData(QObject*, comm::TTriggerHandle) {
    BComPort->RemoveTrigger(Triggerhandle);
    switch (Anmeldestufe) {
    case 0:
        BComPort->PutString(QStringLiteral("\x1B\x1B\r"));
        Triggerhandle = BComPort->AddDataTrigger("Your handle? :", true);
        Anmeldestufe = 2;
        break;
    case 2:
        BComPort->PutString(MailboxLogin + CR);
        ShowMessage(QStringLiteral("Herzlich willkommen in der kApElOrA bBs!\rIn der Filegruppe "
                                   "\"Freier Download\" in der Area 117 finden Sie nützliche "
                                   "Tools und Updates zu Umbo-Software"));
        ShowMessage(QStringLiteral("Zur Datenübertragung wählen Sie das Z-Modem-Protokoll. "
                                   "Nachdem Sie den Download in der Mailbox gestartet haben, "
                                   "startet Umbo-Mail den Empfang automatisch!"));
        AufZmodemWarten();
        break;
    case 3:
        Hide();
        Protokoll->StartReceive();
        break;
    default:
        break;
    }
}

void TBBSCaller::AufZmodemWarten() {
    Triggerhandle = BComPort->AddDataTrigger(ZmodemStart, true);
    Anmeldestufe = 3;
}

// The error code is not used, so the question follows a failed transfer as well as a completed
// one. OK hangs up through FormClose; Cancel keeps the line and waits for the next download.
void TBBSCaller::ProtokollProtocolFinish(QObject*, int) {
    if (MessageDlg(QStringLiteral("Möchten Sie die Verbindung nun trennen?"),
                   TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}) == mrOk) {
        Close();
        return;
    }
    // Visible again without the show's steps: the call goes on.
    show();
    AufZmodemWarten();
}

// A trigger left armed would fire in the next showing's script as well.
void TBBSCaller::FormClose(TObject*, TCloseAction&) {
    // The exchange also sets the member to 0, so the form keeps no handle of a removed trigger.
    BComPort->RemoveTrigger(std::exchange(Triggerhandle, 0));
    // A modem initialised with &D2, as in the fallback string, hangs up when DTR drops.
    BComPort->SetDTR(false);
    if (BComPort->Open())
        BComPort->SetOpen(false);
}

void TBBSCaller::Delay(std::uint16_t ms) {
    win::Delay(ms);
}

void TBBSCaller::LogoffClick(TObject*) {
    BComPort->PutString("+++ATH0" + CR);
    if (BComPort->DTR())
        BComPort->SetDTR(false);
    if (BComPort->Open())
        BComPort->SetOpen(false);
    // Runs FormClose as well, which removes the trigger and finds the port already closed.
    Close();
}
