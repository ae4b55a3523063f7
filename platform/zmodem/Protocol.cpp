/*
 * Connects a Receiver with the port, the clock and the status window. StartReceive routes the
 * receiver's bytes to PutBlock, its progress to show and its end to finished, while port data
 * reaches it through onMessage. One timer watches for silence and either asks again or gives up. A
 * non-null receiver_ marks a transfer as in progress, until the callback that finished posts lets
 * it go and reports the error code.
 */
#include "platform/zmodem/Protocol.h"

#include "platform/files/Dos.h"

namespace zmodem {

namespace {

// A quiet line is asked again this often, until the handshake wait has passed.
constexpr std::uint32_t retryMs = 10000;
// The status window follows the transfer at a rate that a reader can follow; a change of
// state shows at once.
constexpr std::uint32_t displayMs = 250;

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
    stopTimers();
    if (handlerId_ && ComPort)
        ComPort->RemoveTriggerHandler(handlerId_);
}

void TApdProtocol::stopTimers() {
    win::Clock& clock = win::Clock::instance();
    for (win::Clock::TimerId* timer : {&silenceTimer_, &displayTimer_}) {
        if (*timer)
            clock.cancel(std::exchange(*timer, 0));
    }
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
                              .progress = [this](const Progress& progress) { show(progress); },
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
    lastData_ = win::Clock::instance().now();
    armSilence(retryMs);
    // Comes last: start() sends ZRINIT and reports progress at once, so the handler, the window
    // and the silence timer have to be in place.
    receiver_->start();
}

void TApdProtocol::show(const Progress& progress) {
    if (!StatusDisplay)
        return;
    win::Clock& clock = win::Clock::instance();
    const bool newState = progress.status != shownStatus_ || progress.filesDone != shownFiles_;
    // After a drawing at 0 ms, a report at 100 ms sets the timer for 350 ms, which then draws the
    // newest progress, not that of 100 ms. A report at 260 ms is drawn directly and clears
    // displayPending_, so the timer finds nothing to do.
    if (!newState && clock.now() - lastDisplay_ < displayMs) {
        displayPending_ = true;
        if (!displayTimer_)
            displayTimer_ = clock.schedule(displayMs, [this] {
                displayTimer_ = 0;
                if (displayPending_ && receiver_)
                    show(receiver_->progress());
            });
        return;
    }
    displayPending_ = false;
    lastDisplay_ = clock.now();
    shownStatus_ = progress.status;
    shownFiles_ = progress.filesDone;
    StatusDisplay->UpdateDisplay(progress);
}

void TApdProtocol::CancelProtocol() {
    if (receiver_)
        receiver_->cancel();
}

void TApdProtocol::onMessage(const comm::TTriggerMessage& message) {
    if (!receiver_ || !receiver_->running())
        return;
    // A lost port ends the transfer as TimedOut, so the finish event carries ecTimeout.
    if (message.kind == comm::TTriggerMessage::PortLost) {
        receiver_->giveUp();
        return;
    }
    if (message.kind != comm::TTriggerMessage::Avail || message.data.isEmpty())
        return;
    quietMs_ = 0;
    lastData_ = win::Clock::instance().now();
    receiver_->receive(message.data);
}

// One timer watches for silence; data only moves the time it looks at.
void TApdProtocol::armSilence(std::uint32_t delayMs) {
    silenceTimer_ = win::Clock::instance().schedule(delayMs, [this] {
        silenceTimer_ = 0;
        onSilence();
    });
}

void TApdProtocol::onSilence() {
    if (!receiver_ || !receiver_->running())
        return;
    // The 32-bit difference stays right when the clock value wraps. Data at 7000 ms and a timer
    // firing at 10000 ms give 3000 of quiet, so the timer is set again for the missing 7000.
    const std::uint32_t quiet = win::Clock::instance().now() - lastData_;
    if (quiet < retryMs) {
        armSilence(retryMs - quiet);
        return;
    }
    lastData_ = win::Clock::instance().now();
    quietMs_ += retryMs;
    // With the default of 182 ticks at 55 ms the limit is 10010 ms: the first 10000 ms of silence
    // ask again, the second reach 20000 and give up.
    if (quietMs_ >= std::uint32_t(HandshakeWait) * comm::msPerTick) {
        receiver_->giveUp();
        return;
    }
    receiver_->timeout();
    armSilence(retryMs);
}

void TApdProtocol::finished(Outcome outcome) {
    stopTimers();
    // The receiver reports from inside the port's delivery; it is let go from the loop.
    ComPort->Post([this, outcome] {
        ComPort->RemoveTriggerHandler(handlerId_);
        handlerId_ = 0;
        receiver_.reset();
        if (StatusDisplay)
            StatusDisplay->HideTransfer();
        // No real count of files equals -1, so the next transfer's first report is drawn without
        // waiting.
        shownStatus_.clear();
        shownFiles_ = -1;
        // Called last, when InProgress() is false again, so the event may start the next transfer.
        if (OnProtocolFinish)
            OnProtocolFinish(this, errorCode(outcome));
    });
}

} // namespace zmodem
