/*
 * Drives one serial line through QSerialPort and turns what happens on it into an ordered queue of
 * messages. Received data, trigger matches, run-out timers, a lost line and posted work enter
 * through enqueue() and leave one at a time through deliverFront(), called by dispatchNext() from
 * the event loop or by onReadyRead() for the first message after a read. deliver() passes a
 * message to the registered handlers, then to the event for its kind. Line settings live in
 * fields, so they can be chosen while the port is closed; openDevice() applies them together,
 * later changes go straight to the device.
 */
#include "platform/comm/ComPort.h"

#include "platform/comm/Handlers.h"
#include "platform/files/Cp1252.h"
#include "platform/files/Dos.h"
#include "platform/win/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScopedValueRollback>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>

#include <algorithm>

namespace comm {
namespace {

// Unix98 pseudo-terminal slaves have majors 136 to 143, the old BSD ones major 3.
bool isPseudoTerminal(const QString& device) {
    struct stat status {};
    // stat() follows links, so a link named com1 is judged by the device it leads to. A path that
    // cannot be examined counts as a real port, for which a refused setting is an error.
    if (::stat(QFile::encodeName(device).constData(), &status) != 0 || !S_ISCHR(status.st_mode))
        return false;
    const unsigned int majorNumber = major(status.st_rdev);
    return (majorNumber >= 136 && majorNumber <= 143) || majorNumber == 3;
}

QSerialPort::Parity qtParity(TParity parity) {
    switch (parity) {
    case pOdd:
        return QSerialPort::OddParity;
    case pEven:
        return QSerialPort::EvenParity;
    case pMark:
        return QSerialPort::MarkParity;
    case pSpace:
        return QSerialPort::SpaceParity;
    case pNone:
        break;
    }
    return QSerialPort::NoParity;
}

// Handle 0 stands for no trigger: newHandle() never gives it out.
TTriggerMessage messageOf(TTriggerMessage::Kind kind, TTriggerHandle handle = 0) {
    TTriggerMessage message;
    message.kind = kind;
    message.handle = handle;
    return message;
}

QString settingName(TLineSetting setting) {
    switch (setting) {
    case TLineSetting::Baud:
        return "Geschwindigkeit";
    case TLineSetting::DataBits:
        return "Datenbits";
    case TLineSetting::Parity:
        return "Parität";
    case TLineSetting::StopBits:
        return "Stoppbits";
    case TLineSetting::DTR:
        return "DTR";
    case TLineSetting::RTS:
        return "RTS";
    }
    return {};
}

// Opening by the real device name makes the lock file the same for every name of it.
QString realDevice(const QString& device) {
    // The canonical path is empty when nothing exists under the name. The name itself is then
    // kept, so that the failed open reports the reason.
    const QString canonical = QFileInfo(device).canonicalFilePath();
    return canonical.isEmpty() ? device : canonical;
}

} // namespace

// what() holds UTF-8, so the umlauts in these messages survive only if it is read back as UTF-8.
EAPDException::EAPDException(const QString& message)
    : std::runtime_error(message.toUtf8().toStdString()) {}

TApdComPort::TApdComPort(QObject* owner) : QObject(owner) {
    // Both slots run inside the serial_ call that emits the signal. onError() can thus close the
    // port in the middle of a flush() made by PutBlock() or closeDevice().
    connect(&serial_, &QSerialPort::readyRead, this, &TApdComPort::onReadyRead);
    connect(&serial_, &QSerialPort::errorOccurred, this, &TApdComPort::onError);
}

TApdComPort::~TApdComPort() {
    // The clock's callbacks hold a plain pointer to this port and must not outlive it.
    for (const TimerTrigger& timer : timers_)
        win::Clock::instance().cancel(timer.clockTimer);
    if (Open())
        closeDevice();
}

// On an open port this moves the connection. If the new device cannot be opened, the exception
// leaves the port closed with the new number kept.
void TApdComPort::SetComNumber(int number) {
    if (number == comNumber_)
        return;
    comNumber_ = number;
    if (Open()) {
        closeDevice();
        openDevice();
    }
}

// Ignored while open, since DeviceName() and portLabel() would otherwise describe another device
// than the one in use.
void TApdComPort::SetDeviceLayer(TDeviceLayer layer) {
    if (!Open())
        deviceLayer_ = layer;
}

// The field is set first because the apply methods take their value from it. While closed the
// value is only stored: SetBaud(0) then succeeds, and the next opening throws. On an open port the
// same call throws at once and baud_ goes back to its previous value.
template <class Value>
void TApdComPort::change(Value& field, Value value, void (TApdComPort::*apply)()) {
    const Value previous = field;
    field = value;
    if (!Open())
        return;
    try {
        (this->*apply)();
    } catch (...) {
        field = previous;
        throw;
    }
}

void TApdComPort::SetBaud(std::int32_t baud) {
    change(baud_, baud, &TApdComPort::applyBaud);
}

void TApdComPort::SetDataBits(int bits) {
    // Checked even while closed, so a wrong count never reaches the field; applyDataBits() casts
    // it to the Qt enum, whose values are the numbers 5 to 8.
    if (bits < 5 || bits > 8)
        throw EAPDException(QString("%1 Datenbits gibt es nicht").arg(bits));
    change(dataBits_, bits, &TApdComPort::applyDataBits);
}

void TApdComPort::SetParity(TParity parity) {
    change(parity_, parity, &TApdComPort::applyParity);
}

void TApdComPort::SetStopBits(int bits) {
    if (bits != 1 && bits != 2)
        throw EAPDException(QString("%1 Stoppbits gibt es nicht").arg(bits));
    change(stopBits_, bits, &TApdComPort::applyStopBits);
}

void TApdComPort::SetDTR(bool on) {
    change(dtr_, on, &TApdComPort::applyDTR);
}

void TApdComPort::SetRTS(bool on) {
    change(rts_, on, &TApdComPort::applyRTS);
}

void TApdComPort::SetOpen(bool open) {
    if (open == Open())
        return;
    if (open)
        openDevice();
    else
        closeDevice();
}

QString TApdComPort::DeviceName() const {
    return deviceLayer_ == dlFossil ? files::fossilDevice(comNumber_)
                                    : files::serialDevice(comNumber_);
}

QString TApdComPort::portLabel() const {
    return deviceLayer_ == dlFossil ? QString("FOSSIL-Port %1").arg(comNumber_)
                                    : QString("COM%1").arg(comNumber_);
}

void TApdComPort::openDevice() {
    if (comNumber_ < 1)
        throw EAPDException(QString("Keine Schnittstelle gewählt (Nummer %1)").arg(comNumber_));
    const QString device = DeviceName();
    openedDevice_ = realDevice(device);
    serial_.setPortName(openedDevice_);
    if (!serial_.open(QIODevice::ReadWrite)) {
        // The text has to be fetched before clearError(), which resets it.
        const QString reason = serial_.errorString();
        serial_.clearError();
        throw EAPDException(
            QString("%1 (%2) lässt sich nicht öffnen: %3").arg(portLabel(), device, reason));
    }
    // Must be known before the settings are applied: checkApplied() decides by it whether a
    // refusal is thrown or merely noted. Refusals noted for an earlier device are dropped.
    pseudoTerminal_ = isPseudoTerminal(openedDevice_);
    refusals_.clear();
    try {
        applyLineSettings();
    } catch (...) {
        // A port that refuses a setting does not stay half configured: opening ends either with
        // the settings dealt with or with the port closed.
        serial_.close();
        throw;
    }
    dataTriggers_.restart();
}

void TApdComPort::closeDevice() {
    // Flushing can find the line gone, and then the port has closed already.
    serial_.flush();
    if (serial_.isOpen())
        serial_.close();
    dataTriggers_.restart();
}

// DTR has to come after the speed. On a pseudo-terminal a dropped DTR is shown as output speed 0,
// and setting the speed afterwards would raise the line again.
void TApdComPort::applyLineSettings() {
    applyBaud();
    applyDataBits();
    applyParity();
    applyStopBits();
    applyDTR();
    applyRTS();
}

void TApdComPort::applyBaud() {
    if (baud_ <= 0)
        throw EAPDException(
            QString("%1: Geschwindigkeit %2 ist ungültig").arg(portLabel()).arg(baud_));
    checkApplied(TLineSetting::Baud, serial_.setBaudRate(baud_));
}

void TApdComPort::applyDataBits() {
    checkApplied(TLineSetting::DataBits,
                 serial_.setDataBits(static_cast<QSerialPort::DataBits>(dataBits_)));
}

void TApdComPort::applyParity() {
    checkApplied(TLineSetting::Parity, serial_.setParity(qtParity(parity_)));
}

void TApdComPort::applyStopBits() {
    checkApplied(TLineSetting::StopBits,
                 serial_.setStopBits(stopBits_ == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop));
}

void TApdComPort::applyDTR() {
    const bool applied = serial_.setDataTerminalReady(dtr_);
    // Throws on a real port that refuses, so the substitute below is reached only for a
    // pseudo-terminal.
    checkApplied(TLineSetting::DTR, applied);
    if (!applied)
        showDtrByLineSpeed();
}

// A pseudo-terminal has no modem lines. Its far end still learns of a dropped DTR the way
// POSIX hangs up such a line, by an output speed of 0; the port's speed raises it again.
void TApdComPort::showDtrByLineSpeed() {
    if (dtr_) {
        serial_.setBaudRate(baud_);
        return;
    }
    // Reads the current settings first so that only the output speed changes; TCSANOW makes the
    // change without waiting for unsent output.
    termios settings{};
    if (::tcgetattr(serial_.handle(), &settings) == 0 && ::cfsetospeed(&settings, B0) == 0)
        ::tcsetattr(serial_.handle(), TCSANOW, &settings);
}

void TApdComPort::applyRTS() {
    checkApplied(TLineSetting::RTS, serial_.setRequestToSend(rts_));
}

// Turns the result of a setting into an exception on a real port, or into a stored reason on a
// pseudo-terminal, where work goes on. A later success removes the stored reason.
void TApdComPort::checkApplied(TLineSetting setting, bool applied) {
    if (applied) {
        refusals_.erase(setting);
        return;
    }
    const QString reason = serial_.errorString();
    serial_.clearError();
    if (!pseudoTerminal_)
        throw EAPDException(QString("%1 (%2) nimmt die Einstellung %3 nicht an: %4")
                                .arg(portLabel(), openedDevice_, settingName(setting), reason));
    refusals_[setting] = reason;
}

// Empty when the setting was accepted or has not been tried. Reasons outlast closing and are
// cleared by the next successful open.
QString TApdComPort::RefusalReason(TLineSetting setting) const {
    const auto it = refusals_.find(setting);
    return it == refusals_.end() ? QString() : it->second;
}

void TApdComPort::requireOpen() const {
    if (!Open())
        throw EAPDException(QString("%1 ist nicht geöffnet").arg(portLabel()));
}

void TApdComPort::PutString(const QString& text) {
    PutBlock(cp1252::encode(text));
}

void TApdComPort::PutBlock(const QByteArray& bytes) {
    requireOpen();
    const auto failed = [this](const QString& reason) {
        return EAPDException(QString("%1: Senden fehlgeschlagen: %2").arg(portLabel(), reason));
    };
    // Puts back the previous value on every way out, exceptions included, so a send nested in
    // another does not end the outer one's protection.
    const QScopedValueRollback sending(sending_, true);
    if (serial_.write(bytes) != bytes.size())
        throw failed(serial_.errorString());
    // write() only fills the buffer; this hands the bytes to the device now. If the line is lost
    // here, onError() has already cleared the port's own error text, which is why lostReason_ is
    // used below.
    serial_.flush();
    // Handing the bytes over can find the line gone; OnPortLost follows.
    if (!Open())
        throw failed(lostReason_);
}

void TApdComPort::onReadyRead() {
    const QByteArray bytes = serial_.readAll();
    qsizetype from = 0;
    const auto received = [this, &bytes](qsizetype begin, qsizetype end) {
        TTriggerMessage message = messageOf(TTriggerMessage::Avail);
        message.data = bytes.mid(begin, end - begin);
        enqueue({std::move(message), {}});
    };
    // Splits the read at the matches, so a handler gets the data up to and including a match
    // before the match itself. With "BUSY" armed, "OK\r\nBUSYxy" matches at index 7 and queues 8
    // bytes, the trigger, then "xy". A second trigger ending on the same byte finds from already
    // at 8 and adds no empty data message.
    dataTriggers_.scan(bytes, [&](qsizetype index, TTriggerHandle handle) {
        if (index + 1 > from) {
            received(from, index + 1);
            from = index + 1;
        }
        enqueue({messageOf(TTriggerMessage::Data, handle), {}});
    });
    if (from < bytes.size())
        received(from, bytes.size());
    // Called by the event loop, the first event goes out now (a read costs one turn of the
    // loop, not two), the rest as queued; never from inside a send.
    if (!sending_ && !queue_.empty())
        deliverFront();
}

void TApdComPort::onError(QSerialPort::SerialPortError error) {
    // Other errors do not mean a lost line and are left to the call that caused them. Errors while
    // the port is closed, such as a failed open, are no loss either.
    if ((error != QSerialPort::ReadError && error != QSerialPort::ResourceError) || !Open())
        return;
    TTriggerMessage message = messageOf(TTriggerMessage::PortLost);
    message.reason = lostReason_ = serial_.errorString();
    serial_.clearError();
    // Without flushing: what is unsent cannot go out, and trying would report the loss again.
    serial_.close();
    dataTriggers_.restart();
    // Queued rather than called, because this may run inside a send; data received before the loss
    // is still delivered first.
    enqueue({std::move(message), {}});
}

TTriggerHandle TApdComPort::AddDataTrigger(const QString& text, bool ignoreCase) {
    if (text.isEmpty() || text.size() > DataTriggers::maxLength)
        throw EAPDException(
            QString("Ein Datentrigger braucht 1 bis 21 Zeichen, nicht %1").arg(text.size()));
    const TTriggerHandle handle = newHandle();
    dataTriggers_.add(handle, cp1252::encode(text), ignoreCase);
    return handle;
}

TTriggerHandle TApdComPort::AddTimerTrigger() {
    // The new trigger is idle until SetTimerTrigger() starts it.
    const TTriggerHandle handle = newHandle();
    timers_.push_back(TimerTrigger{handle});
    return handle;
}

void TApdComPort::SetTimerTrigger(TTriggerHandle handle, std::int32_t ticks, bool activate) {
    const auto timer = findTimer(handle);
    if (timer == timers_.end())
        throw EAPDException(QString("Kein Zeittrigger mit der Nummer %1").arg(handle));
    win::Clock& clock = win::Clock::instance();
    clock.cancel(timer->clockTimer);
    timer->clockTimer = 0;
    // A run-out not yet delivered belongs to the count that has just been stopped.
    dropQueued(handle);
    if (!activate)
        return;
    // Negative ticks count as 0. The product is formed in 64 bits because 2147483647 ticks exceed
    // 32 bits from 3 ms a tick on; it is then capped at UINT32_MAX ms, about 49.7 days.
    const std::uint64_t ms = std::uint64_t(std::max<std::int32_t>(ticks, 0)) * msPerTick;
    // The callback keeps the handle, not the iterator, since adding or removing triggers can move
    // the entries.
    timer->clockTimer = clock.schedule(std::uint32_t(std::min<std::uint64_t>(ms, UINT32_MAX)),
                                       [this, handle] { onTimerRunOut(handle); });
}

void TApdComPort::onTimerRunOut(TTriggerHandle handle) {
    const auto timer = findTimer(handle);
    if (timer == timers_.end())
        return;
    // A timer runs out once. The trigger stays, idle, until it is set again.
    timer->clockTimer = 0;
    enqueue({messageOf(TTriggerMessage::Timer, handle), {}});
}

// Data and timer triggers share one range of numbers, so both places are searched. Messages still
// queued for the number go too, lest they be taken for a later trigger that gets it.
bool TApdComPort::RemoveTrigger(TTriggerHandle handle) {
    bool removed = dataTriggers_.remove(handle);
    if (const auto timer = findTimer(handle); timer != timers_.end()) {
        win::Clock::instance().cancel(timer->clockTimer);
        timers_.erase(timer);
        removed = true;
    }
    dropQueued(handle);
    return removed;
}

void TApdComPort::dropQueued(TTriggerHandle handle) {
    std::erase_if(queue_, [handle](const Pending& pending) {
        const TTriggerMessage& message = pending.message;
        // Received data, a lost port and posted work stay in the queue; only announcements of this
        // trigger go.
        return !pending.work && message.handle == handle &&
               (message.kind == TTriggerMessage::Data || message.kind == TTriggerMessage::Timer);
    });
}

TTriggerHandle TApdComPort::newHandle() {
    for (int tries = 0; tries < 0xFFFF; ++tries) {
        // Counts 1 to 65535 and then starts again at 1. Going on from the last number delays
        // reuse: with 5 given last and 3 removed, the next is 6. The loop tries each number once
        // before giving up.
        lastHandle_ = lastHandle_ == 0xFFFF ? 1 : TTriggerHandle(lastHandle_ + 1);
        if (!inUse(lastHandle_))
            return lastHandle_;
    }
    throw EAPDException("Alle Triggernummern sind vergeben");
}

bool TApdComPort::inUse(TTriggerHandle handle) const {
    return dataTriggers_.contains(handle) ||
           std::any_of(timers_.begin(), timers_.end(),
                       [handle](const TimerTrigger& timer) { return timer.handle == handle; });
}

std::vector<TApdComPort::TimerTrigger>::iterator TApdComPort::findTimer(TTriggerHandle handle) {
    return std::find_if(timers_.begin(), timers_.end(),
                        [handle](const TimerTrigger& timer) { return timer.handle == handle; });
}

int TApdComPort::AddTriggerHandler(TTriggerHandler handler) {
    handlers_.emplace(++lastHandlerId_, std::move(handler));
    return lastHandlerId_;
}

void TApdComPort::RemoveTriggerHandler(int id) {
    handlers_.erase(id);
    // Otherwise deliver() would go on looking for an owner that is gone, and no handler would hear
    // anything.
    if (lineOwner_ == id)
        lineOwner_ = 0;
}

// Work shares the queue with the messages and so runs after those already waiting. The message is
// mere filling; deliverFront() looks at the work first.
void TApdComPort::Post(std::function<void()> work) {
    enqueue({messageOf(TTriggerMessage::Avail), std::move(work)});
}

void TApdComPort::enqueue(Pending pending) {
    queue_.push_back(std::move(pending));
    // One posted call is enough for several entries, as dispatchNext() posts the next itself.
    if (dispatchPosted_)
        return;
    dispatchPosted_ = true;
    QMetaObject::invokeMethod(this, &TApdComPort::dispatchNext, Qt::QueuedConnection);
}

void TApdComPort::dispatchNext() {
    dispatchPosted_ = false;
    // The entry this call was posted for may have gone out from onReadyRead() or been dropped with
    // its trigger.
    if (queue_.empty())
        return;
    // Posted before delivering, so that a handler waiting in a nested loop sees the rest.
    if (queue_.size() > 1) {
        dispatchPosted_ = true;
        QMetaObject::invokeMethod(this, &TApdComPort::dispatchNext, Qt::QueuedConnection);
    }
    deliverFront();
}

// While the queue holds anything a dispatch is posted, and it goes on with the rest.
void TApdComPort::deliverFront() {
    // Taken out before it runs: a handler may queue more, remove triggers or wait in a nested
    // loop, which would deliver the same entry again.
    Pending pending = std::move(queue_.front());
    queue_.pop_front();
    if (pending.work)
        runGuarded(pending.work);
    else
        deliver(pending.message);
}

void TApdComPort::deliver(const TTriggerMessage& message) {
    const QPointer<TApdComPort> alive(this);
    // The receivers are fixed before the first one runs. A handler added meanwhile starts with the
    // next message, one removed meanwhile is skipped, and a change of line owner takes effect with
    // the next message.
    std::vector<int> ids;
    for (const auto& entry : handlers_) {
        if (lineOwner_ == 0 || entry.first == lineOwner_)
            ids.push_back(entry.first);
    }
    for (int id : ids) {
        const auto it = handlers_.find(id);
        if (it == handlers_.end())
            continue;
        // A copy, so that a handler may remove itself without destroying the function being run.
        const TTriggerHandler handler = it->second;
        runGuarded([&] { handler(message); });
        // A handler may delete the port; no member may be touched after that.
        if (!alive)
            return;
    }
    // The events come after the handlers and are raised whoever owns the line.
    switch (message.kind) {
    case TTriggerMessage::Data:
        if (const TTriggerEvent event = OnTriggerData)
            runGuarded([&] { event(this, message.handle); });
        break;
    case TTriggerMessage::Timer:
        if (const TTriggerEvent event = OnTriggerTimer)
            runGuarded([&] { event(this, message.handle); });
        break;
    case TTriggerMessage::PortLost:
        if (const TPortLostEvent event = OnPortLost)
            runGuarded([&] { event(this, message.reason); });
        break;
    // Data has no event of its own; it reaches handlers only.
    case TTriggerMessage::Avail:
        break;
    }
}

} // namespace comm
