#pragma once

#include "platform/comm/ComPort.h"
#include "platform/win/Clock.h"
#include "platform/zmodem/ProtocolStatus.h"
#include "platform/zmodem/Receiver.h"

#include <QObject>

#include <memory>

namespace zmodem {

enum TProtocolType { ptZmodem };
enum TBlockCheckMethod { bcmCrc16, bcmCrc32 };

// The finish event's error codes.
enum TProtocolError : int {
    ecOK = 0,
    ecCancelRequested = 2926,
    ecRemoteCancel = 2927,
    ecTimeout = 2928,
    ecFileError = 2929,
};

// File transfer on a port: receives by Zmodem into the destination directory (the current
// one when none is set). It reads the port's data through a trigger handler, so the port's
// other users keep their triggers; progress shows in the status display.
class TApdProtocol : public QObject {
    Q_OBJECT
public:
    explicit TApdProtocol(QObject* owner = nullptr);
    ~TApdProtocol() override;

    comm::TApdComPort* ComPort = nullptr;
    TApdProtocolStatus* StatusDisplay = nullptr;
    TProtocolType ProtocolType = ptZmodem;
    QString FileMask = "*.*";
    TBlockCheckMethod BlockCheckMethod = bcmCrc32;
    // Ticks of 55 ms without a byte from the sender before the transfer gives up.
    int HandshakeWait = 182;
    int Overhead = 0;
    bool ZmodemRecover = false;
    bool Zmodem8K = false;
    QString DestinationDirectory;

    void StartReceive();
    void CancelProtocol();
    bool InProgress() const { return receiver_ != nullptr; }

    std::function<void(QObject* CP, int ErrorCode)> OnProtocolFinish;

private:
    void onMessage(const comm::TTriggerMessage& message);
    void armSilence(std::uint32_t delayMs);
    void onSilence();
    void show(const Progress& progress);
    void finished(Outcome outcome);
    void stopTimers();
    QString downloadFolder() const;

    std::unique_ptr<Receiver> receiver_;
    int handlerId_ = 0;
    win::Clock::TimerId silenceTimer_ = 0;
    std::uint32_t lastData_ = 0; // when the sender was last heard
    std::uint32_t quietMs_ = 0;
    win::Clock::TimerId displayTimer_ = 0;
    std::uint32_t lastDisplay_ = 0;
    bool displayPending_ = false;
    QString shownStatus_;
    int shownFiles_ = -1;
};

} // namespace zmodem
