#include "platform/zmodem/Protocol.h"

#include "platform/files/Dos.h"

namespace zmodem {

namespace {

// A quiet line is asked again this often, until the handshake wait has passed.
constexpr std::uint32_t retryMs = 10000;

int errorCode(Outcome outcome) {
    switch (outcome) {
    case Outcome::Received:
        return ecOK;
    case Outcome::CancelledHere:
        return ecCancelRequested;
    case Outcome::CancelledByPeer:
        return ecRemoteCancel;
    case Outcome::TimedOut:
        return ecTimeout;
    case Outcome::FileError:
        return ecFileError;
    }
    return ecFileError;
}

} // namespace

TApdProtocol::TApdProtocol(QObject* owner) : QObject(owner) {}

TApdProtocol::~TApdProtocol() {
    if (silenceTimer_)
        win::Clock::instance().cancel(silenceTimer_);
    if (handlerId_ && ComPort)
        ComPort->RemoveTriggerHandler(handlerId_);
}

QString TApdProtocol::downloadFolder() const {
    const QString dosPath =
        DestinationDirectory.isEmpty() ? files::currentDirectory() : DestinationDirectory;
    return files::resolveExisting(dosPath).path;
}

void TApdProtocol::StartReceive() {
    if (InProgress() || !ComPort)
        return;
    receiver_ = std::make_unique<Receiver>(
        downloadFolder(), Receiver::Events{
                              .send = [this](const QByteArray& bytes) { ComPort->PutBlock(bytes); },
                              .progress =
                                  [this](const Progress& progress) {
                                      if (StatusDisplay)
                                          StatusDisplay->UpdateDisplay(progress);
                                  },
                              .finished = [this](Outcome outcome) { finished(outcome); },
                          });
    handlerId_ = ComPort->AddTriggerHandler(
        [this](const comm::TTriggerMessage& message) { onMessage(message); });
    ComPort->ClaimLine(handlerId_);
    if (StatusDisplay) {
        StatusDisplay->OnCancel = [this] { CancelProtocol(); };
        StatusDisplay->ShowTransfer(QStringLiteral("Zmodem"));
    }
    quietMs_ = 0;
    armSilence();
    receiver_->start();
}

void TApdProtocol::CancelProtocol() {
    if (receiver_)
        receiver_->cancel();
}

void TApdProtocol::onMessage(const comm::TTriggerMessage& message) {
    if (!receiver_ || !receiver_->running())
        return;
    if (message.kind == comm::TTriggerMessage::PortLost) {
        receiver_->giveUp();
        return;
    }
    if (message.kind != comm::TTriggerMessage::Avail || message.data.isEmpty())
        return;
    quietMs_ = 0;
    armSilence();
    receiver_->receive(message.data);
}

void TApdProtocol::armSilence() {
    win::Clock& clock = win::Clock::instance();
    if (silenceTimer_)
        clock.cancel(silenceTimer_);
    silenceTimer_ = clock.schedule(retryMs, [this] {
        silenceTimer_ = 0;
        onSilence();
    });
}

void TApdProtocol::onSilence() {
    if (!receiver_ || !receiver_->running())
        return;
    quietMs_ += retryMs;
    if (quietMs_ >= std::uint32_t(HandshakeWait) * comm::msPerTick) {
        receiver_->giveUp();
        return;
    }
    receiver_->timeout();
    armSilence();
}

void TApdProtocol::finished(Outcome outcome) {
    if (silenceTimer_) {
        win::Clock::instance().cancel(silenceTimer_);
        silenceTimer_ = 0;
    }
    // The receiver reports from inside the port's delivery; it is let go from the loop.
    ComPort->Post([this, outcome] {
        ComPort->RemoveTriggerHandler(handlerId_);
        handlerId_ = 0;
        receiver_.reset();
        if (StatusDisplay)
            StatusDisplay->HideTransfer();
        if (OnProtocolFinish)
            OnProtocolFinish(this, errorCode(outcome));
    });
}

} // namespace zmodem
