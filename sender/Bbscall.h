#pragma once

#include "platform/comm/ComPort.h"
#include "platform/terminal/Emulator.h"
#include "platform/terminal/Terminal.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/zmodem/Protocol.h"
#include "platform/zmodem/ProtocolStatus.h"

#include <cstdint>

// The support-mailbox terminal: dials the maker's mailbox, shows the call in an ANSI
// terminal, logs in by itself through data triggers and receives by Zmodem the downloads
// that the user starts in the mailbox. It takes the port over from the transmission window.
class TBBSCaller : public vcl::TForm {
    Q_OBJECT
public:
    TBBSCaller();
    ~TBBSCaller() override;

    terminal::TApdTerminal* ApdTerminal1;
    comm::TApdComPort* BComPort;
    terminal::TApdEmulator* ANSI;
    zmodem::TApdProtocol* Protokoll;
    zmodem::TApdProtocolStatus* ProtokollStatus;

    // The data trigger armed on BComPort at the moment.
    std::uint16_t Triggerhandle = 0;
    // 0 waiting for the escape prompt, 2 for the handle prompt, 3 for a Zmodem start.
    std::uint8_t Anmeldestufe = 0;

    void FormShow(vcl::TObject* Sender);
    void BComPortTriggerData(QObject* CP, comm::TTriggerHandle TriggerHandle);
    void ProtokollProtocolFinish(QObject* CP, int ErrorCode);
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
    void Delay(std::uint16_t ms);
    // Hangs up by the modem's escape and closes; no control offers it.
    void LogoffClick(vcl::TObject* Sender);

private:
    void CreateControls();
    void CreateComponents();
    void BindEvents();

    // Reads the port number and speed of UMBO.CFG into the port; the init and dial strings.
    struct Wahl {
        QString Initstring;
        QString Waehlstring;
    };
    Wahl EinstellungenLesen();
    void PortUebernehmen();
    void AufZmodemWarten();
};

extern TBBSCaller* BBSCaller;

// The beginning of a Zmodem sender's first header: ZPAD ZPAD ZDLE, the hex marker "B",
// frame type ZRQINIT and its first three argument bytes.
extern const QString ZmodemStart;
