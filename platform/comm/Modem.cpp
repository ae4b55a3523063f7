/*
 * Runs one dial at a time as a state machine, from Idle to Dialing to Connected and back, driven
 * by the port's trigger messages. Dial arms the data triggers and the timer before the command
 * goes out, and onPortMessage then sorts what arrives by trigger handle into answers, time-outs,
 * pauses and the speed line. A dial that fails, is cancelled or loses its line passes through
 * goIdle, which drops the triggers and any unsent text, before a handler hears of it. Handlers may
 * dial again or delete the modem, so state is settled before they run.
 */
#include "platform/comm/Modem.h"

#include "platform/comm/Handlers.h"

namespace comm {
namespace {

// A speed line with no end in sight is evaluated once it reaches this length, so a missing line
// end cannot hold up the connection.
constexpr int connectLineLimit = 80;

// Rounds up so that a time-out never ends early: with ticks of 55 ms, 60 seconds give 1091 ticks
// (60005 ms), not 1090. The 64-bit product and the cap keep large settings from overflowing.
std::int32_t ticksOfSeconds(int seconds) {
    const std::int64_t ticks = (std::int64_t(seconds) * 1000 + msPerTick - 1) / msPerTick;
    return std::int32_t(std::min<std::int64_t>(ticks, INT32_MAX));
}

// The first number in a CONNECT answer's rest ("CONNECT 9600/ARQ"), 0 when there is none.
std::int32_t speedIn(const QByteArray& line) {
    std::int64_t speed = 0;
    bool inNumber = false;
    for (char c : line) {
        if (c >= '0' && c <= '9') {
            inNumber = true;
            // Capping after every digit keeps the next multiplication by ten within 64 bits,
            // however long the run of digits.
            speed = std::min<std::int64_t>(speed * 10 + (c - '0'), INT32_MAX);
        } else if (inNumber) {
            break;
        }
    }
    return std::int32_t(speed);
}

} // namespace

QString caretDecoded(const QString& text) {
    QString decoded;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
        // Upper-cases a letter, then subtracts 0x40: "^M" and "^m" both give 0x0D, "^[" gives
        // 0x1B. A caret at the end sees 0 as its next character and is kept as it is.
        const char16_t control = (next >= 'a' && next <= 'z' ? next - ('a' - 'A') : next) - '@';
        if (text[i] == '^' && next >= '@' && control < 0x20) {
            decoded.append(QChar(control));
            ++i;
        } else {
            decoded.append(text[i]);
        }
    }
    return decoded;
}

TApdModem::TApdModem(QObject* owner) : QObject(owner) {
    // The getters and watch read this map with at(), which throws on a missing key, so each answer
    // that can be watched needs its entry here.
    answers_ = {{TDialResult::Connect, "CONNECT"},
                {TDialResult::Busy, "BUSY"},
                {TDialResult::Voice, "VOICE"},
                {TDialResult::NoCarrier, "NO CARRIER"},
                {TDialResult::NoDialTone, "NO DIALTONE"},
                {TDialResult::Error, "ERROR"},
                {TDialResult::Ring, "RING"}};
}

TApdModem::~TApdModem() {
    detachPort();
}

void TApdModem::SetComPort(TApdComPort* port) {
    if (port == port_)
        return;
    // The trigger handles belong to the old port, so they must be removed while port_ still points
    // to it.
    detachPort();
    port_ = port;
    if (port_)
        portHandler_ = port_->AddTriggerHandler(
            [this](const TTriggerMessage& message) { onPortMessage(message); });
}

void TApdModem::detachPort() {
    goIdle();
    // The handler captures this modem, so it must not stay registered once the modem is destroyed
    // or moved to another port.
    if (port_)
        port_->RemoveTriggerHandler(portHandler_);
    portHandler_ = 0;
}

void TApdModem::Dial(const QString& number) {
    if (!port_ || !port_->Open())
        throw EAPDException("Die Schnittstelle des Modems ist nicht geöffnet");
    // Ends an earlier dial first, so its triggers, timer and unsent parts cannot mix with the new
    // ones.
    Cancel();
    ++dials_;
    // Answers are watched and the state is set before the command is sent, so that even an
    // immediate answer finds the dial under way. If a step throws, goIdle takes back the triggers
    // already added.
    try {
        for (const auto& [answer, text] : answers_)
            watch(answer);
        if (dialTimeout_ > 0) {
            dialTimer_ = port_->AddTimerTrigger();
            port_->SetTimerTrigger(dialTimer_, ticksOfSeconds(dialTimeout_), true);
        }
        state_ = State::Dialing;
        send(dialCmd_ + number + caretDecoded(dialTerm_));
    } catch (...) {
        goIdle();
        throw;
    }
}

void TApdModem::Cancel() {
    // Read before goIdle resets it: only a dial in progress gets the cancel string, while an
    // established connection is merely no longer watched.
    const bool dialing = state_ == State::Dialing;
    goIdle();
    if (dialing && port_ && port_->Open())
        send(caretDecoded(dialCancel_));
}

void TApdModem::onPortMessage(const TTriggerMessage& message) {
    switch (message.kind) {
    case TTriggerMessage::Data:
        // The port also reports triggers that others have set; a handle not found in watched_ is
        // not the modem's.
        if (const auto it = watched_.find(message.handle); it != watched_.end())
            onAnswer(it->second);
        break;
    case TTriggerMessage::Timer:
        if (message.handle == dialTimer_)
            onDialTimedOut();
        else if (message.handle == pauseTimer_)
            sendNextPart();
        break;
    case TTriggerMessage::Avail:
        if (readingConnectLine_)
            readConnectSpeed(message.data);
        break;
    case TTriggerMessage::PortLost:
        onLineLost();
        break;
    }
}

void TApdModem::onAnswer(TDialResult answer) {
    if (state_ == State::Dialing)
        onDialAnswer(answer);
    else if (state_ == State::Connected)
        onConnectedAnswer(answer);
}

void TApdModem::onDialAnswer(TDialResult answer) {
    if (answer == TDialResult::Connect) {
        // With the speed locked the rest of the CONNECT line does not matter. Otherwise the state
        // stays Dialing until the line has been read, so the time-out still applies.
        if (lockDTE_) {
            connected();
        } else {
            readingConnectLine_ = true;
            connectLine_.clear();
        }
        return;
    }
    // RING does not end the dial: the triggers and the timer stay in place for the answer that
    // decides it.
    if (answer == TDialResult::Ring) {
        report(OnModemRing, answer);
        return;
    }
    // Going idle before reporting lets the handler dial again without this dial's cleanup undoing
    // the new one.
    goIdle();
    switch (answer) {
    case TDialResult::Voice:
        report(OnModemVoice, answer);
        break;
    case TDialResult::NoCarrier:
        report(OnModemNoCarrier, answer);
        break;
    case TDialResult::NoDialTone:
        report(OnModemNoDialTone, answer);
        break;
    case TDialResult::Error:
        report(OnModemError, answer);
        break;
    // Of the watched answers only BUSY gets here; it has no modem event, so just the dialler is
    // told.
    default:
        report({}, answer);
        break;
    }
}

void TApdModem::onConnectedAnswer(TDialResult answer) {
    goIdle();
    // With DTR dropped the owner hung up, and the lost carrier is only the confirmation.
    if (port_ && !port_->DTR())
        return;
    report(OnModemNoCarrier, answer);
}

void TApdModem::readConnectSpeed(const QByteArray& data) {
    // The line may come in pieces: " 96" followed by "00\r" is read as 9600.
    connectLine_ += data;
    const qsizetype end = connectLine_.indexOf('\r');
    const qsizetype lineFeed = connectLine_.indexOf('\n');
    if (end < 0 && lineFeed < 0 && connectLine_.size() < connectLineLimit)
        return;
    readingConnectLine_ = false;
    const std::int32_t speed = speedIn(connectLine_);
    // A line without a number gives 0 and leaves the port's speed alone.
    if (speed > 0 && speed != port_->Baud()) {
        try {
            port_->SetBaud(speed);
        } catch (const EAPDException&) {
            goIdle();
            report(OnConnectFailed, TDialResult::ConnectFailed);
            return;
        }
    }
    connected();
}

void TApdModem::connected() {
    readingConnectLine_ = false;
    // NO CARRIER keeps its trigger, as it is what later ends the connected state.
    stopWatchingAllBut(TDialResult::NoCarrier);
    removeTrigger(dialTimer_);
    state_ = State::Connected;
    // The dialler's sequence ends with the connection before the owner's handler runs, so
    // a carrier lost while that handler waits is the modem's alone to report.
    const QPointer<TApdModem> alive(this);
    tellDialler(TDialResult::Connect);
    if (alive)
        report(OnModemConnect, std::nullopt);
}

void TApdModem::onDialTimedOut() {
    goIdle();
    // The cancel string follows goIdle, which would otherwise clear its unsent parts, and precedes
    // the report, so it cannot land in a dial the handler starts.
    if (port_ && port_->Open())
        send(caretDecoded(dialCancel_));
    report(OnDialTimedOut, TDialResult::TimedOut);
}

void TApdModem::onLineLost() {
    // Taken before goIdle, so that losing the port while idle raises no event.
    const bool active = state_ != State::Idle;
    goIdle();
    if (active)
        report(OnConnectFailed, TDialResult::ConnectFailed);
}

// A dial that has ended, however, sends no more of its command.
void TApdModem::goIdle() {
    stopWatching();
    removeTrigger(pauseTimer_);
    unsent_.clear();
    state_ = State::Idle;
}

void TApdModem::watch(TDialResult answer) {
    const QString& text = answers_.at(answer);
    // An empty text gets no trigger, which is how an owner switches an answer off.
    if (!text.isEmpty())
        watched_[port_->AddDataTrigger(text, true)] = answer;
}

void TApdModem::stopWatchingAllBut(TDialResult kept) {
    for (auto it = watched_.begin(); it != watched_.end();) {
        if (it->second == kept) {
            ++it;
            continue;
        }
        if (port_)
            port_->RemoveTrigger(it->first);
        // Erasing invalidates the iterator, so the loop continues from the one erase returns.
        it = watched_.erase(it);
    }
}

void TApdModem::stopWatching() {
    for (const auto& entry : watched_) {
        if (port_)
            port_->RemoveTrigger(entry.first);
    }
    watched_.clear();
    removeTrigger(dialTimer_);
    readingConnectLine_ = false;
}

void TApdModem::send(const QString& command) {
    // Each "~" becomes a boundary between parts: "0~~5" splits into "0", "" and "5", so the empty
    // part adds a second pause.
    unsent_ = command.split('~');
    sendNextPart();
}

void TApdModem::sendNextPart() {
    if (unsent_.isEmpty() || !port_)
        return;
    const QString part = unsent_.takeFirst();
    if (unsent_.isEmpty()) {
        removeTrigger(pauseTimer_);
    } else {
        // One timer serves all the pauses of a command and is set anew for each; it is removed
        // when the last part is taken.
        if (!pauseTimer_)
            pauseTimer_ = port_->AddTimerTrigger();
        port_->SetTimerTrigger(pauseTimer_, tildeDelay_, true);
    }
    if (!part.isEmpty())
        port_->PutString(part);
}

void TApdModem::removeTrigger(TTriggerHandle& handle) {
    // When the port is already gone there is nothing to remove, but the handle is still forgotten.
    if (handle && port_)
        port_->RemoveTrigger(handle);
    handle = 0;
}

void TApdModem::report(const TModemEvent& event, std::optional<TDialResult> result) {
    const QPointer<TApdModem> alive(this);
    const unsigned dial = dials_;
    // Calls a copy, because the handler may replace the event it was called through or delete the
    // modem that holds it.
    if (const TModemEvent handler = event)
        runGuarded([&] { handler(this); });
    // A handler that started a new dial has made this result stale for the dialler.
    if (alive && dial == dials_ && result)
        tellDialler(*result);
}

void TApdModem::tellDialler(TDialResult result) {
    if (const auto listener = resultListener_)
        runGuarded([&] { listener(result); });
}

} // namespace comm
