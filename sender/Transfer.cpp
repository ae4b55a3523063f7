/*
 * Sends the main window's text by modem to the chosen network and shows the progress. Showing the
 * window sets up port and modem and dials; the connection then starts one of two dialogues, UCP
 * for D2 and TAP for the other networks. From there port triggers drive the work: data triggers
 * recognise answers, timer triggers repeat what stayed unanswered, and Versuch counts the
 * attempts. Success, a reported failure, giving up and Abbruch all close the window, which takes
 * the triggers off the port. The trigger handles, TapStufe, Teil and Resttext carry the state
 * between events.
 */
#include "sender/Transfer.h"

#include "platform/files/Texts.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/Clock.h"
#include "platform/win/Convert.h"
#include "platform/win/DateTimeTexts.h"
#include "sender/Allopt.h"
#include "sender/Error.h"
#include "sender/Infopic.h"
#include "sender/Modem.h"
#include "sender/Sendeblock.h"
#include "sender/Usrdialo.h"
#include "settings/Konfiguration.h"

#include <QCloseEvent>

using namespace vcl;
using comm::TTriggerHandle;

TDatenuebertragung* Datenuebertragung = nullptr;

const QString EPlusZugangsnummer = QStringLiteral("01770610000");

namespace {

const QString STX = QStringLiteral("\x02");
const QString CR = QStringLiteral("\r");
const QString ESC = QStringLiteral("\x1B");
const QString ACK = QStringLiteral("\x06");
const QString EOT = QStringLiteral("\x04");

// The positive answer to operation 51 of UCP. It holds no transaction number, so it counts only
// after UcpNummer has matched in the same answer.
const QString UcpPositiv = QStringLiteral("/R/51/A//");
const QString TapKennung = QStringLiteral("ID=");
// The TAP texts in the order of the dialogue: the centre's prompt, its go-ahead after the logon,
// its acknowledgement of a block, then this side's logon and logoff.
const QString TapBereit = ESC + QStringLiteral("[p") + CR;
const QString TapQuittung = CR + ACK + CR;
const QString TapLogin = ESC + QStringLiteral("PG1") + CR;
const QString TapLogout = ESC + EOT + CR;

// A longer text goes to the D2 centre in parts of this size.
constexpr qsizetype Teillaenge = 160;
// Versuch starts at 1 and a timeout at 5 gives up, so there are at most four repeats. The count
// runs through the whole transmission and does not start afresh with a new part or stage.
constexpr std::uint8_t LetzterVersuch = 5;

// Waits in ticks of 55 ms.
constexpr std::int32_t UcpErsteWartezeit = 512;
// 510 ticks are about 28 seconds, for the first sending of a part.
constexpr std::int32_t UcpTeilWartezeit = 510;
// About 4 seconds. An unsplit text that is never answered is given up after 512 + 4 * 72 = 800
// ticks, which is 44 seconds.
constexpr std::int32_t UcpWiederholWartezeit = 72;
// About 2 seconds, used in all TAP stages for the first sending and for repeats alike.
constexpr std::int32_t TapWartezeit = 36;

// What differs between the networks when dialling. The stop bits are the same for all and stay as
// CreateComponents sets them.
struct Zugang {
    QString nummer;
    int datenbits;
    comm::TParity paritaet;
};

// The network the main window's buttons choose; none of the three visible ones is Scall.
TMobilnetz GewaehltesNetz() {
    // The buttons are read again at each call, when dialling, on connection and for each block, so
    // the choice must stay the same while a transmission runs.
    if (Userdialog->Mannesmannbutton->Checked())
        return TMobilnetz::mnD2;
    if (Userdialog->Telekombutton->Checked())
        return TMobilnetz::mnD1;
    if (Userdialog->EPlusButton->Checked())
        return TMobilnetz::mnEPlus;
    return TMobilnetz::mnScall;
}

Zugang ZugangFuer(TMobilnetz netz, bool isdn) {
    switch (netz) {
    case TMobilnetz::mnD2:
        // ISDN changes only the number, and only for D2; ZugangWaehlen turns the other networks
        // away before they get here with isdn set.
        return {isdn ? QStringLiteral("01722278010") : QStringLiteral("01722278020"), 8,
                comm::pNone};
    case TMobilnetz::mnD1:
        return {QStringLiteral("01712092522"), 7, comm::pEven};
    case TMobilnetz::mnEPlus:
        return {EPlusZugangsnummer, 8, comm::pNone};
    case TMobilnetz::mnScall:
        break;
    }
    // Reached for Scall alone: there is no fixed access number, the recipient's own number is
    // dialled behind the network's prefix.
    return {Netzvorwahl(TMobilnetz::mnScall) + Userdialog->Nummer->Text(), 8, comm::pNone};
}

bool MeldungenAn() {
    return Startinfo->Meldungen->Caption() == QStringLiteral("J");
}

QString Sendetext() {
    return Userdialog->Sendetext->Text();
}

template <class Handler> TNotifyEvent an(TDatenuebertragung* form, Handler handler) {
    // The closure keeps a bare pointer to the form, which must therefore outlive the components
    // the handler is given to.
    return [form, handler](TObject* sender) { (form->*handler)(sender); };
}

} // namespace

TDatenuebertragung::TDatenuebertragung() {
    setObjectName("Datenuebertragung");
    // BindEvents uses the button, the port, the modem and the dialler, so they must exist before
    // it runs.
    CreateControls();
    CreateComponents();
    BindEvents();
}

void TDatenuebertragung::CreateControls() {
    SetDesign({.caption = QStringLiteral("SMS-Datenübertragung"),
               .clientWidth = 345,
               .clientHeight = 170});

    Statuspanel = new TPanel(Client(), "Statuspanel");
    Statuspanel->SetBevelOuter(TBevelCut::bvLowered);
    SetBounds(Statuspanel, 8, 8, 73, 73);
    Image1 = new TImage(Statuspanel, "Image1");
    SetBounds(Image1, 4, 4, 65, 65);
    Image1->LoadPicture(":/modem.svg");

    Statusbox = new TGroupBox(Client(), "Statusbox", "Status:");
    SetBounds(Statusbox, 96, 8, 241, 73);
    Statuslabel = new TLabel(Statusbox, "Statuslabel", "Modem initialisieren...");
    SetBounds(Statuslabel, 12, 32, 217, 20);

    Laufbalken = new TGauge(Client(), "Laufbalken");
    Laufbalken->SetBackColor(Qt::lightGray);
    SetBounds(Laufbalken, 8, 92, 329, 25);
    Laufbalken->setAccessibleName(QStringLiteral("Fortschritt"));

    Abbruch = new TButton(Client(), "Abbruch", "Abbruch");
    // The Enter key breaks off the transmission as a click on the button does.
    Abbruch->SetDefault(true);
    SetHint(Abbruch, QStringLiteral("Unterbricht die Datenübertragung/den Wählvorgang"));
    SetBounds(Abbruch, 128, 128, 89, 33);
}

void TDatenuebertragung::CreateComponents() {
    ComPort1 = new comm::TApdComPort(this);
    ComPort1->setObjectName("ComPort1");
    // Number, device layer, speed and dial command are starting values that lines of the
    // configuration file replace; data bits and parity are set anew for the chosen network. A
    // value that nothing replaces stays on the component from one transmission to the next.
    ComPort1->SetComNumber(2);
    ComPort1->SetDeviceLayer(comm::dlComm);
    ComPort1->SetBaud(2400);
    ComPort1->SetDataBits(8);
    ComPort1->SetParity(comm::pNone);
    ComPort1->SetStopBits(1);
    ComPort1->SetDTR(false);

    Modem = new comm::TApdModem(this);
    Modem->setObjectName("Modem");
    Modem->SetComPort(ComPort1);
    Modem->SetDialCmd("ATDP");
    Modem->SetDialTerm("^M");
    Modem->SetDialCancel("^M");
    Modem->SetOkMsg("OK");
    Modem->SetConnectMsg("CONNECT");
    Modem->SetBusyMsg("BUSY");
    Modem->SetVoiceMsg("VOICE");
    Modem->SetNoCarrierMsg("NO CARRIER");
    Modem->SetNoDialToneMsg("NO DIALTONE");
    Modem->SetErrorMsg("ERROR");
    Modem->SetRingMsg("RING");
    Modem->SetDialTimeout(90);
    Modem->SetLockDTE(true);
    Modem->SetTildeDelay(8);

    ModemWahl = new comm::TApdModemDialer(this);
    ModemWahl->setObjectName("ModemWahl");
    ModemWahl->SetModem(Modem);
}

void TDatenuebertragung::BindEvents() {
    OnCreate = an(this, &TDatenuebertragung::FormCreate);
    OnShow = an(this, &TDatenuebertragung::FormCreate);
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
    Abbruch->OnClick = an(this, &TDatenuebertragung::AbbruchClick);

    ModemWahl->OnDialStart = an(this, &TDatenuebertragung::ModemWahlDialStart);
    ModemWahl->OnBusy = an(this, &TDatenuebertragung::Besetzt);
    ModemWahl->OnError = an(this, &TDatenuebertragung::ModemWahlError);
    ModemWahl->OnNoCarrier = an(this, &TDatenuebertragung::ModemWahlNoCarrier);
    ModemWahl->OnNoDialTone = an(this, &TDatenuebertragung::ModemWahlNoDialTone);
    ModemWahl->OnVoice = an(this, &TDatenuebertragung::ModemWahlVoice);

    // Modem and dialler both have handlers for failures such as a missing carrier or dial tone, so
    // more than one report can come in for one call. Melden brings them down to one.
    Modem->OnDialTimedOut = an(this, &TDatenuebertragung::ModemDialTimedOut);
    Modem->OnModemError = an(this, &TDatenuebertragung::ModemModemError);
    Modem->OnModemNoCarrier = an(this, &TDatenuebertragung::ModemModemNoCarrier);
    Modem->OnModemNoDialTone = an(this, &TDatenuebertragung::ModemModemNoDialTone);
    Modem->OnModemRing = an(this, &TDatenuebertragung::ModemModemRing);
    Modem->OnModemVoice = an(this, &TDatenuebertragung::ModemModemVoice);
    Modem->OnConnectFailed = an(this, &TDatenuebertragung::ModemConnectFailed);
    Modem->OnModemConnect = an(this, &TDatenuebertragung::ModemModemConnect);

    ComPort1->OnTriggerData = [this](QObject* port, TTriggerHandle handle) {
        ComPort1TriggerData(port, handle);
    };
    ComPort1->OnTriggerTimer = [this](QObject* port, TTriggerHandle handle) {
        ComPort1TriggerTimer(port, handle);
    };
}

// Start of a transmission; also runs when the window is created, when nothing is to be sent.
void TDatenuebertragung::FormCreate(TObject*) {
    if (Userdialog->JetztSenden->Caption() != QStringLiteral("J"))
        return;
    // The state of the last transmission is cleared here, except for the trigger handles:
    // DialogBeenden has already set those to 0.
    Versuch = 1;
    Gemeldet = false;
    Laufbalken->SetProgress(0);
    TapStufe = 0;
    if (!ZugangWaehlen()) {
        MessageDlg(QStringLiteral("ISDN wird zur Zeit nur von D2 Privat unterstützt!"),
                   TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK});
        Close();
        return;
    }
    // The file must be read before the port opens, since it can choose the port's number, device
    // layer and speed.
    KonfigurationLesen();
    ComPort1->SetOpen(true);
    // The port may still be open from an earlier transmission with DTR dropped to hang up, so DTR
    // is raised again before dialling.
    ComPort1->SetDTR(true);
    ModemWahl->Dial();
}

bool TDatenuebertragung::ZugangWaehlen() {
    const TMobilnetz netz = GewaehltesNetz();
    const bool isdn = ModemSetup->ISDNBox->Checked();
    // The refusal comes before anything on the dialler or the port is changed.
    if (isdn && netz != TMobilnetz::mnD2)
        return false;
    const Zugang zugang = ZugangFuer(netz, isdn);
    ModemWahl->SetPhoneNumber(zugang.nummer);
    ComPort1->SetDataBits(zugang.datenbits);
    ComPort1->SetParity(zugang.paritaet);
    return true;
}

// The port's lines take effect as they are read, so of two lines of one key both apply.
void TDatenuebertragung::KonfigurationLesen() {
    const QString datei = KonfigurationsdateiIn(Startinfo->PrgVerzeichnis->Caption());
    const bool gelesen =
        Konfiguration_lesen(datei, ModemSetup->Modemkonfiguration, {},
                            [this](const QString& schluessel, const QString& wert) {
                                ZeileAnwenden(schluessel, wert);
                            });
    // A file that cannot be read does not stop the transmission: dialling goes on with the values
    // port and modem have at that moment.
    if (!gelesen && MeldungenAn())
        MessageDlg(QStringLiteral("Fehler beim Öffnen der Datei UMBO.CFG! Nehme Standard-Werte"),
                   TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
}

// Applies one line of the configuration to port or modem. Keys other than these four are passed
// over here.
void TDatenuebertragung::ZeileAnwenden(const QString& schluessel, const QString& wert) {
    if (schluessel == QStringLiteral("ComPort")) {
        ComPort1->SetComNumber(win::StrToInt(wert));
    } else if (schluessel == QStringLiteral("Ansteuerung")) {
        QString& ansteuerung = ModemSetup->Modemkonfiguration.Ansteuerung;
        // Stored in capitals as well as compared, so "direkt" and "Direkt" both choose the direct
        // layer. An unknown value brings a message, even with Meldungen off, and leaves the device
        // layer as it was.
        ansteuerung = AlsGrossbuchstaben(wert);
        if (ansteuerung == QStringLiteral("DIREKT"))
            ComPort1->SetDeviceLayer(comm::dlComm);
        else if (ansteuerung == QStringLiteral("FOSSIL"))
            ComPort1->SetDeviceLayer(comm::dlFossil);
        else
            MessageDlg(QStringLiteral("Fehler in UMBO.CFG! Ansteuerung: ") + ansteuerung +
                           QStringLiteral(" !"),
                       TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    } else if (schluessel == QStringLiteral("Waehlstring")) {
        Modem->SetDialCmd(wert);
    } else if (schluessel == QStringLiteral("DTE")) {
        ComPort1->SetBaud(win::StrToInt(wert));
    }
}

void TDatenuebertragung::ModemWahlDialStart(TObject*) {
    Status(QStringLiteral("Wählen..."));
}

void TDatenuebertragung::Status(const QString& text) {
    Statuslabel->SetCaption(text);
    // Paints at once instead of waiting for the event loop, so the text is visible before the work
    // that follows.
    repaint();
}

// One report per transmission; a later report only closes the window again. The dialogue
// ends before anything is shown, so nothing more goes out behind the error window. That
// window is the one report's own: a report that comes while it is open is not shown
// again, but it still hangs up when its failure calls for that.
void TDatenuebertragung::Melden(const QString& kurztext, const QString& langtext,
                                Auflegen auflegen) {
    // Gemeldet is set only after the error window has closed. A report that arrives while that
    // window is open therefore still counts as a first one here and can drop DTR; the test of
    // Modal() below keeps it from being shown.
    const bool ersterBericht = !Gemeldet;
    DialogBeenden();
    if (ersterBericht && auflegen == Auflegen::Ja)
        ComPort1->SetDTR(false);
    if (ersterBericht && !Fehler->Modal()) {
        Fehler->SetCaption(kurztext);
        if (MeldungenAn()) {
            Fehler->Fehlertext->SetCaption(langtext);
            Fehler->ShowModal();
        }
        // Set even when Meldungen is off and nothing was shown, because ModemModemConnect also
        // reads it to learn that the transmission failed during its wait.
        Gemeldet = true;
    }
    Close();
}

void TDatenuebertragung::Besetzt(TObject*) {
    Melden(QStringLiteral("Besetzt!"), QStringLiteral("Das Modem meldete ein Besetztzeichen!"));
}

void TDatenuebertragung::ModemWahlError(TObject*) {
    Melden(QStringLiteral("Fehler beim Wählen!"),
           QStringLiteral("Beim Wahlvorgang ist ein Fehler aufgetreten!"));
}

void TDatenuebertragung::ModemWahlNoCarrier(TObject*) {
    Melden(QStringLiteral("Fehler beim Verbindungsaufbau"),
           QStringLiteral("Mit der Gegenstelle konnte keine Verbindung aufgebaut werden!"));
}

void TDatenuebertragung::ModemWahlNoDialTone(TObject*) {
    Melden(QStringLiteral("Kein Wählzeichen!"),
           QStringLiteral("Das Modem konnte nicht wählen, da kein Wählton vorhanden ist. Wenn Sie "
                          "aus einer Telefonanlage wählen wollen, müssen Sie das Modem "
                          "zusätzlich mit X3 initialisieren!"));
}

void TDatenuebertragung::ModemWahlVoice(TObject*) {
    Melden(QStringLiteral("Die Gegenstelle ist keine Datenleitung!"),
           QStringLiteral("Mit der Gegenstelle konnte keine Verbindung aufgebaut werden, da sie "
                          "anscheinend eine reine Sprachleitung ist!"));
}

void TDatenuebertragung::ModemDialTimedOut(TObject*) {
    Melden(QStringLiteral("Gegenstelle antwortet nicht!"),
           QStringLiteral("Die Gegenstelle hat nicht geantwortet!"));
}

void TDatenuebertragung::ModemModemError(TObject*) {
    Melden(QStringLiteral("Modem-Fehler!"), QStringLiteral("Das Modem meldete einen Fehler!"));
}

void TDatenuebertragung::ModemModemNoCarrier(TObject*) {
    Melden(QStringLiteral("Verbindungsfehler!"),
           QStringLiteral("Mit der Gegenstelle kam keine Verbindung zustande!"), Auflegen::Ja);
}

void TDatenuebertragung::ModemModemNoDialTone(TObject*) {
    Melden(QStringLiteral("Kein Wählton!"),
           QStringLiteral("Auf der Leitung ist kein Wählton! Sollte das Modem erst ein Amt holen, "
                          "überprüfen Sie den Initstring. Es muß ggf. mit ATX3 initialisiert "
                          "werden!"));
}

void TDatenuebertragung::ModemModemRing(TObject*) {
    Melden(QStringLiteral("Es klingelt!"),
           QStringLiteral("Auf der Leitung ruft gerade jemand an!"));
}

void TDatenuebertragung::ModemModemVoice(TObject*) {
    Melden(QStringLiteral("Keine Datenleitung!"),
           QStringLiteral("Das Modem meldet eine menschliche Gegenstelle!"));
}

void TDatenuebertragung::ModemConnectFailed(TObject*) {
    Melden(QStringLiteral("Verbindungsfehler!"),
           QStringLiteral("Mit der Gegenstelle kam keine Verbindung zustande!"), Auflegen::Ja);
}

void TDatenuebertragung::AbbruchClick(TObject*) {
    // Dropping DTR makes the modem hang up, whether it is still dialling or already connected.
    ComPort1->SetDTR(false);
    Close();
}

void TDatenuebertragung::closeEvent(QCloseEvent* event) {
    // The window system's own request to close is refused and handled like the button, so closing
    // by the title bar hangs up too.
    event->ignore();
    AbbruchClick(this);
}

// However the window closes, the transmission ends. The port stays open.
void TDatenuebertragung::FormClose(TObject*, TCloseAction&) {
    // Clears the mark FormCreate tests; showing the window again sends nothing until it is "J"
    // once more.
    Userdialog->JetztSenden->SetCaption(QStringLiteral("N"));
    DialogBeenden();
}

// Nothing of the dialogue stays on the port, and the dialler starts afresh next time.
void TDatenuebertragung::DialogBeenden() {
    // One ending can run this twice, from Melden and again from FormClose. The second pass finds
    // the handles at 0 and removes nothing.
    UcpEntfernen();
    for (TTriggerHandle* handle : {&TapTrigger, &TapTimer, &TapFreigabe})
        Entfernen(*handle);
    ModemWahl->Cancel();
}

void TDatenuebertragung::Entfernen(TTriggerHandle& handle) {
    // 0 stands for no trigger. Setting the handle back to 0 after removal keeps a later event from
    // being taken for this trigger's.
    if (handle == 0)
        return;
    ComPort1->RemoveTrigger(handle);
    handle = 0;
}

QString TDatenuebertragung::Sendeblock(std::uint8_t teil, const QString& text) const {
    TSendedaten daten;
    daten.Netz = GewaehltesNetz();
    daten.Nummer = Userdialog->Nummer->Text();
    daten.Anhang = AllgemeineOptionen->Anhangedit->Text();
    daten.Datum = AllgemeineOptionen->Datumcheck->Checked();
    daten.Uhrzeit = AllgemeineOptionen->Uhrzeitcheck->Checked();
    // The clock is read at each call, so a block built again for a repeat can carry a later time
    // than the first one.
    const QDateTime jetzt = win::currentDateTime();
    daten.Datumstext = win::shortDateText(jetzt.date());
    daten.Uhrzeittext = win::longTimeText(jetzt.time());
    // The leading :: calls the free function; without it the name would mean this method.
    return ::Sendeblock(daten, teil, text);
}

void TDatenuebertragung::ModemModemConnect(TObject*) {
    Status(QStringLiteral("Übertragung..."));
    win::Delay(200);
    // A failure reported during the wait has ended the transmission.
    if (Gemeldet)
        return;
    if (GewaehltesNetz() != TMobilnetz::mnD2) {
        // The CR asks the centre for its "ID=" prompt; the logon follows in TapAntwort once that
        // has come.
        TapSenden(TapKennung, CR, 15);
        return;
    }
    const QString text = Sendetext();
    // Exactly 160 characters still go unsplit. A text of 400 goes as parts of 160, 160 and 80.
    if (text.size() <= Teillaenge) {
        UcpSenden(Sendeblock(0, text), UcpErsteWartezeit);
    } else {
        // Resttext keeps the part under way at its front until that part is acknowledged, so a
        // repeat can cut the same part from it again.
        Resttext = text;
        Teil = 0;
        UcpSenden(Sendeblock(0, Resttext.left(Teillaenge)), UcpTeilWartezeit);
    }
    Laufbalken->SetProgress(50);
}

// The triggers for the answer are on the port before the frame goes out. The frame and
// its answer both begin with STX, the transaction number and "/".
void TDatenuebertragung::UcpSenden(const QString& frame, std::int32_t ticks) {
    UcpAntwort = ComPort1->AddDataTrigger(STX, false);
    UcpNummer = ComPort1->AddDataTrigger(frame.left(4), false);
    // Only the positive answer has a trigger. A refusal or a garbled answer has no effect of its
    // own, and the frame goes out again when the timer runs out.
    UcpQuittung = ComPort1->AddDataTrigger(UcpPositiv, true);
    UcpNummerPasst = false;
    ComPort1->PutString(frame + CR);
    UcpTimer = ComPort1->AddTimerTrigger();
    ComPort1->SetTimerTrigger(UcpTimer, ticks, true);
}

void TDatenuebertragung::TapSenden(const QString& erwartet, const QString& ausgabe, int balken) {
    // The trigger for the answer is set before the output, so that a quick answer is not missed.
    // Any earlier trigger must already be removed, since its handle is overwritten here.
    TapTrigger = ComPort1->AddDataTrigger(erwartet, true);
    Laufbalken->SetProgress(balken);
    ComPort1->PutString(ausgabe);
    TapTimer = ComPort1->AddTimerTrigger();
    ComPort1->SetTimerTrigger(TapTimer, TapWartezeit, true);
}

// Events of the modem's and the dialler's own triggers reach these handlers as well and
// are let pass.
void TDatenuebertragung::ComPort1TriggerData(TObject*, TTriggerHandle handle) {
    // Unused handles of this class are 0 as well, so without this test an event with handle 0
    // would match the first idle one.
    if (handle == 0)
        return;
    // STX opens an answer and withdraws the match until the number follows. If the frame sent
    // began with 08/ behind its STX, an answer with 07/ leaves the flag false and its "/R/51/A//"
    // is ignored.
    if (handle == UcpAntwort)
        UcpNummerPasst = false;
    else if (handle == UcpNummer)
        UcpNummerPasst = true;
    else if (handle == UcpQuittung && UcpNummerPasst)
        UcpQuittiert();
    else if (handle == TapTrigger)
        TapAntwort();
    else if (handle == TapFreigabe)
        TapFreigabeNachBlock();
}

void TDatenuebertragung::ComPort1TriggerTimer(TObject*, TTriggerHandle handle) {
    if (handle == 0)
        return;
    if (handle == UcpTimer)
        UcpZeitAbgelaufen();
    else if (handle == TapTimer)
        TapZeitAbgelaufen();
}

void TDatenuebertragung::UcpEntfernen() {
    for (TTriggerHandle* handle : {&UcpTimer, &UcpQuittung, &UcpAntwort, &UcpNummer})
        Entfernen(*handle);
}

void TDatenuebertragung::UcpQuittiert() {
    UcpEntfernen();
    // A short text never sets Resttext, which may still hold the rest of an earlier long one, so
    // the whole text's length is tested too. With 400 characters the rest is 400, then 240, then
    // 80; at 80 the acknowledged part was the last.
    if (Sendetext().size() > Teillaenge && Resttext.size() > Teillaenge) {
        Resttext.remove(0, Teillaenge);
        ++Teil;
        const QString frame = Sendeblock(Teil, Resttext.left(Teillaenge));
        SetCaption(frame);
        UcpSenden(frame, UcpTeilWartezeit);
        // Rounds up: 400 characters give 559 / 160 = 3 parts. The share is cut to 33, so the
        // second part shows 66 and the third 99; Gesendet sets the full 100.
        const int teile = int((Sendetext().size() + Teillaenge - 1) / Teillaenge);
        Laufbalken->SetProgress(100 / teile * (Teil + 1));
        return;
    }
    Versuch = 0;
    // The triggers go before the message box opens, so no timer of this dialogue can send the
    // frame again behind it.
    DialogBeenden();
    ComPort1->SetDTR(false);
    Gesendet();
}

void TDatenuebertragung::UcpZeitAbgelaufen() {
    if (Versuch == LetzterVersuch) {
        Aufgeben(QStringLiteral("Fehler beim Senden!"));
        return;
    }
    Status(QString::number(Versuch + 1) + QStringLiteral(". Sendeversuch..."));
    ++Versuch;
    // Builds the part again that is still unacknowledged. The data triggers stay those of the
    // first sending, so the new frame must begin with the same transaction number.
    const QString frame = Sendetext().size() > Teillaenge
                              ? Sendeblock(Teil, Resttext.left(Teillaenge))
                              : Sendeblock(0, Sendetext());
    ComPort1->PutString(frame + CR);
    ComPort1->SetTimerTrigger(UcpTimer, UcpWiederholWartezeit, true);
}

void TDatenuebertragung::TapAntwort() {
    // In stage 2 the triggers stay on the port, because more than one CR ACK CR may have to be
    // counted. Stage 0 waits for the prompt and stage 1 for the go-ahead; both replace their
    // triggers with those of the next stage.
    if (TapStufe == 2) {
        TapQuittungGekommen();
        return;
    }
    Entfernen(TapTimer);
    Entfernen(TapTrigger);
    if (TapStufe == 0) {
        TapSenden(TapBereit, TapLogin, 30);
        // Counts the logons sent whose go-ahead has not come yet; TapZeitAbgelaufen adds one for
        // each repeat.
        TapFreigabenOffen = 1;
        TapStufe = 1;
        return;
    }
    const QString block = Sendeblock(0, Sendetext());
    SetCaption(block);
    // This go-ahead settles one logon. If the logon went out three times, two more go-aheads may
    // still arrive among the answers to the block, and TapFreigabe watches for them.
    --TapFreigabenOffen;
    if (TapFreigabenOffen > 0)
        TapFreigabe = ComPort1->AddDataTrigger(TapBereit, true);
    TapQuittungenOffen = 0;
    TapSenden(TapQuittung, block, 60);
    TapStufe = 2;
}

// While no repeated logon's go-ahead can come any more, CR ACK CR is the block's
// acknowledgement. Else it is one only when no ESC "[p" CR follows it: the decision waits
// for the go-ahead's rest or for the stage's timer, which starts afresh to give that rest
// time to come.
void TDatenuebertragung::TapQuittungGekommen() {
    if (TapFreigabenOffen == 0) {
        TapGesendet();
        return;
    }
    ++TapQuittungenOffen;
    ComPort1->SetTimerTrigger(TapTimer, TapWartezeit, true);
}

// A repeated logon's go-ahead has come whole; the CR ACK CR before it was its own.
void TDatenuebertragung::TapFreigabeNachBlock() {
    // Example with one go-ahead open: its CR ACK CR raises TapQuittungenOffen to 1, and the
    // go-ahead brings both counts to 0, so the block's own acknowledgement is still awaited. If
    // two CR ACK CR came first, one is left over and the block counts as sent.
    --TapFreigabenOffen;
    if (TapQuittungenOffen > 0)
        --TapQuittungenOffen;
    if (TapFreigabenOffen > 0)
        return;
    Entfernen(TapFreigabe);
    if (TapQuittungenOffen > 0)
        TapGesendet();
}

void TDatenuebertragung::TapGesendet() {
    // Ending the dialogue first keeps the centre's answer to the logoff from being taken for one
    // to the block.
    DialogBeenden();
    Versuch = 0;
    TapStufe = 0;
    ComPort1->PutString(TapLogout);
    // Gives the logoff time to go out before dropping DTR cuts the connection.
    win::Delay(300);
    ComPort1->SetDTR(false);
    Gesendet();
}

void TDatenuebertragung::TapZeitAbgelaufen() {
    // The wait after a CR ACK CR has passed without a go-ahead to claim it, so it was the block's
    // acknowledgement and the timeout means success.
    if (TapStufe == 2 && TapQuittungenOffen > 0) {
        TapGesendet();
        return;
    }
    const bool anmeldung = TapStufe < 2;
    // Logon and block share the attempts: two repeats spent on the prompt leave two for everything
    // after it.
    if (Versuch == LetzterVersuch) {
        Aufgeben(anmeldung ? QStringLiteral("Fehler beim Login!")
                           : QStringLiteral("Fehler beim Senden!"));
        return;
    }
    Status(QString::number(Versuch + 1) +
           (anmeldung ? QStringLiteral(". Loginversuch...") : QStringLiteral(". Sendeversuch...")));
    ++Versuch;
    if (TapStufe == 0) {
        ComPort1->PutString(CR);
    } else if (TapStufe == 1) {
        ComPort1->PutString(TapLogin);
        // A repeated logon can bring a go-ahead of its own, even after the first one has been
        // answered, so it is counted as open.
        ++TapFreigabenOffen;
    } else {
        ComPort1->PutString(Sendeblock(0, Sendetext()) + CR);
    }
    ComPort1->SetTimerTrigger(TapTimer, TapWartezeit, true);
}

void TDatenuebertragung::Aufgeben(const QString& text) {
    // The timer is gone before the modal message opens, so no further attempt starts behind it.
    // Unlike the reports of Melden, this message appears even with Meldungen off.
    DialogBeenden();
    ComPort1->SetDTR(false);
    MessageDlg(text, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    Close();
}

void TDatenuebertragung::Gesendet() {
    Laufbalken->SetProgress(100);
    ShowMessage(QStringLiteral("Gesendet!"));
    // Closing comes after the message is confirmed and leads to FormClose, which resets the main
    // window's mark.
    Close();
}
