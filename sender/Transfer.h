#pragma once

#include "platform/comm/ComPort.h"
#include "platform/comm/Modem.h"
#include "platform/comm/ModemDialer.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Gauge.h"

#include <cstdint>

// The transmission window: each showing sends the main window's message. It picks the
// message centre and line format of the network, reads the port settings from UMBO.CFG,
// dials, and once the modem has connected runs the centre's dialogue (UCP operation 51 for
// D2, TAP for the others) through data and timer triggers on the port. Every end of a
// transmission closes the window.
class TDatenuebertragung : public vcl::TForm {
    Q_OBJECT
public:
    TDatenuebertragung();

    vcl::TGauge* Laufbalken;
    vcl::TPanel* Statuspanel;
    vcl::TImage* Image1;
    vcl::TGroupBox* Statusbox;
    vcl::TLabel* Statuslabel;
    vcl::TButton* Abbruch;

    comm::TApdComPort* ComPort1;
    comm::TApdModem* Modem;
    comm::TApdModemDialer* ModemWahl;

    // The state of the current transmission.
    std::uint8_t Versuch = 1; // sends of the dialogue so far, resends included
    bool Gemeldet = false;    // a dialling or modem failure has been reported
    std::uint8_t TapStufe = 0;
    QString Resttext; // what is left of a long D2 message
    std::uint8_t Teil = 0;
    // 0 while no trigger of that role is on the port.
    comm::TTriggerHandle UcpQuittung = 0;
    comm::TTriggerHandle UcpTimer = 0;
    comm::TTriggerHandle TapTrigger = 0;
    comm::TTriggerHandle TapTimer = 0;
    // A positive result counts only for the frame just sent: the centre echoes its
    // transaction number at the start of the answer.
    comm::TTriggerHandle UcpAntwort = 0; // STX: an answer begins
    comm::TTriggerHandle UcpNummer = 0;  // STX, TRN, "/": the answer to the frame just sent
    bool UcpNummerPasst = false;         // the answer being received is that one
    // A repeated logon brings a go-ahead of its own (CR ACK CR ESC "[p" CR) after the block
    // has gone out; its CR ACK CR is no acknowledgement of the block.
    comm::TTriggerHandle TapFreigabe = 0; // ESC "[p" CR, while go-aheads are still to come
    std::uint8_t TapFreigabenOffen = 0;   // logons sent whose go-ahead has not come
    std::uint8_t TapQuittungenOffen = 0;  // CR ACK CR after the block, not yet told apart

    void FormCreate(vcl::TObject* Sender);
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
    void AbbruchClick(vcl::TObject* Sender);
    void ModemWahlDialStart(vcl::TObject* Sender);

    void Besetzt(vcl::TObject* Sender);
    void ModemWahlError(vcl::TObject* Sender);
    void ModemWahlNoCarrier(vcl::TObject* Sender);
    void ModemWahlNoDialTone(vcl::TObject* Sender);
    void ModemWahlVoice(vcl::TObject* Sender);
    void ModemDialTimedOut(vcl::TObject* Sender);
    void ModemModemError(vcl::TObject* Sender);
    void ModemModemNoCarrier(vcl::TObject* Sender);
    void ModemModemNoDialTone(vcl::TObject* Sender);
    void ModemModemRing(vcl::TObject* Sender);
    void ModemModemVoice(vcl::TObject* Sender);
    void ModemConnectFailed(vcl::TObject* Sender);

    void ModemModemConnect(vcl::TObject* Sender);
    void ComPort1TriggerData(vcl::TObject* CP, comm::TTriggerHandle TriggerHandle);
    void ComPort1TriggerTimer(vcl::TObject* CP, comm::TTriggerHandle TriggerHandle);

    // The frame of one message or part, from the windows' contents at this moment.
    QString Sendeblock(std::uint8_t teil, const QString& text) const;

protected:
    // The window system's request to close (title bar, Alt+F4) cancels as "Abbruch" does,
    // so no call is left up for the next dial.
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Auflegen { Nein, Ja };

    void CreateControls();
    void CreateComponents();
    void BindEvents();

    // Picks access number and line format; false for ISDN with a network other than D2.
    bool ZugangWaehlen();
    void KonfigurationLesen();
    void ZeileAnwenden(const QString& schluessel, const QString& wert);

    void Melden(const QString& kurztext, const QString& langtext,
                Auflegen auflegen = Auflegen::Nein);
    void Status(const QString& text);

    void UcpSenden(const QString& frame, std::int32_t ticks);
    void UcpQuittiert();
    void UcpZeitAbgelaufen();
    void TapSenden(const QString& erwartet, const QString& ausgabe, int balken);
    void TapAntwort();
    void TapQuittungGekommen();
    void TapFreigabeNachBlock();
    void TapZeitAbgelaufen();
    void TapGesendet();
    void Aufgeben(const QString& text);
    void Gesendet();
    // Takes every trigger of the dialogue off the port and ends the dialler's sequence.
    void DialogBeenden();
    // Takes the triggers of one UCP frame's answer off the port.
    void UcpEntfernen();
    void Entfernen(comm::TTriggerHandle& handle);
};

extern TDatenuebertragung* Datenuebertragung;

// The E-Plus message centre's access number; the E-Plus buttons are disabled, so only a
// phone-book pick could select that network.
extern const QString EPlusZugangsnummer;
