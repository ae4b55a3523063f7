#pragma once

#include "platform/comm/DataTriggers.h"

#include <QObject>
#include <QSerialPort>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace comm {

// The serial components' exception; its text names the device and the system's reason.
class EAPDException : public std::runtime_error {
public:
    explicit EAPDException(const QString& message);
    QString Message() const { return QString::fromUtf8(what()); }
};

enum TDeviceLayer { dlComm, dlFossil };
enum TParity { pNone, pOdd, pEven, pMark, pSpace };
// Line settings a driver can refuse.
enum class TLineSetting { Baud, DataBits, Parity, StopBits, DTR, RTS };

// Timer triggers count ticks of the old PC timer.
constexpr std::uint32_t msPerTick = 55;

// What the port tells the components that work on it (modem, terminal, file transfer).
struct TTriggerMessage {
    enum Kind { Avail, Data, Timer, PortLost };
    Kind kind = Avail;
    TTriggerHandle handle = 0; // Data, Timer
    QByteArray data;           // Avail: the bytes received, up to the next data trigger's end
    QString reason;            // PortLost: why the line went away
};
using TTriggerHandler = std::function<void(const TTriggerMessage& message)>;

using TTriggerEvent = std::function<void(QObject* CP, TTriggerHandle TriggerHandle)>;
using TPortLostEvent = std::function<void(QObject* CP, const QString& Reason)>;

// A serial line with triggers. COMn is the device that the devices folder maps it to
// (the fossiln entry for the FOSSIL layer). Every event - of a data trigger, a timer
// trigger, received data, a lost line - is queued and delivered from the event loop in
// the order it happened, one at a time like window messages: a handler that waits in a
// nested event loop sees the next events meanwhile, and nothing is delivered from inside
// a call such as PutString. A removed trigger's events that are still queued are dropped.
class TApdComPort : public QObject {
    Q_OBJECT
public:
    explicit TApdComPort(QObject* owner = nullptr);
    ~TApdComPort() override;

    // Setting the number of an open port reopens it on the new device.
    int ComNumber() const { return comNumber_; }
    void SetComNumber(int number);
    // Takes effect at the next opening; ignored while the port is open.
    TDeviceLayer DeviceLayer() const { return deviceLayer_; }
    void SetDeviceLayer(TDeviceLayer layer);
    // Speed and line format apply at once to an open port, else when it opens.
    std::int32_t Baud() const { return baud_; }
    void SetBaud(std::int32_t baud);
    int DataBits() const { return dataBits_; }
    void SetDataBits(int bits);
    TParity Parity() const { return parity_; }
    void SetParity(TParity parity);
    int StopBits() const { return stopBits_; }
    void SetStopBits(int bits);
    // The states asked for; a closed port sets them when it opens.
    bool DTR() const { return dtr_; }
    void SetDTR(bool on);
    bool RTS() const { return rts_; }
    void SetRTS(bool on);

    // Opening an open port and closing a closed one do nothing. Opening raises
    // EAPDException when the device cannot be opened or refuses a setting.
    bool Open() const { return serial_.isOpen(); }
    void SetOpen(bool open);
    // The host device that the port uses, or would use when opened now.
    QString DeviceName() const;

    // Sends the characters as they are (in the Windows character set). Raises
    // EAPDException when the port is closed or the line turns out to be gone.
    void PutString(const QString& text);
    void PutBlock(const QByteArray& bytes);

    // A data trigger fires each time its text (1 to 21 characters) arrives in data
    // received after it was added, until it is removed.
    TTriggerHandle AddDataTrigger(const QString& text, bool ignoreCase);
    // A timer trigger does nothing until SetTimerTrigger starts it.
    TTriggerHandle AddTimerTrigger();
    // Starts or restarts the timer for `ticks` ticks (activate), or stops it; when it
    // runs out it fires once, and starting it again re-arms it. A run-out that is still
    // queued when the timer is restarted or stopped is not delivered.
    void SetTimerTrigger(TTriggerHandle handle, std::int32_t ticks, bool activate);
    // Returns false when no trigger has the handle.
    bool RemoveTrigger(TTriggerHandle handle);

    // Components on the port hear every message, before the port's own events.
    int AddTriggerHandler(TTriggerHandler handler);
    void RemoveTriggerHandler(int id);
    // While a file transfer runs the line is its alone: only the claiming handler hears the
    // port, and the other components send nothing (they ask LineClaimed).
    void ClaimLine(int handlerId) { lineOwner_ = handlerId; }
    bool LineClaimed() const { return lineOwner_ != 0; }
    // Runs work from the event loop in its turn among the port's events.
    void Post(std::function<void()> work);

    // Settings that a pseudo-terminal's driver refused (it has no modem lines and keeps
    // 8 data bits without parity); the getters still give what was asked.
    bool Refused(TLineSetting setting) const { return refusals_.count(setting) > 0; }
    QString RefusalReason(TLineSetting setting) const;
    bool PseudoTerminal() const { return pseudoTerminal_; }

    TTriggerEvent OnTriggerData;
    TTriggerEvent OnTriggerTimer;
    // The line went away (the other end closed, the device vanished); the port has closed.
    TPortLostEvent OnPortLost;

private:
    struct TimerTrigger {
        TTriggerHandle handle;
        int clockTimer = 0;
    };
    struct Pending {
        TTriggerMessage message;
        std::function<void()> work; // set for posted work instead of a message
    };

    // Sets a field and applies it to an open port; a refusal puts the old value back.
    template <class Value> void change(Value& field, Value value, void (TApdComPort::*apply)());
    void openDevice();
    void closeDevice();
    void applyLineSettings();
    void applyBaud();
    void applyDataBits();
    void applyParity();
    void applyStopBits();
    void applyDTR();
    void showDtrByLineSpeed();
    void applyRTS();
    // Records a refusal on a pseudo-terminal; anywhere else it is an error.
    void checkApplied(TLineSetting setting, bool applied);
    void requireOpen() const;
    QString portLabel() const;

    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    void onTimerRunOut(TTriggerHandle handle);

    TTriggerHandle newHandle();
    bool inUse(TTriggerHandle handle) const;
    std::vector<TimerTrigger>::iterator findTimer(TTriggerHandle handle);

    // Forgets the trigger's events that are queued but not yet delivered.
    void dropQueued(TTriggerHandle handle);
    void enqueue(Pending pending);
    void dispatchNext();
    void deliverFront();
    void deliver(const TTriggerMessage& message);

    QSerialPort serial_;
    int comNumber_ = 0;
    TDeviceLayer deviceLayer_ = dlComm;
    std::int32_t baud_ = 19200;
    int dataBits_ = 8;
    TParity parity_ = pNone;
    int stopBits_ = 1;
    bool dtr_ = true;
    bool rts_ = true;
    QString openedDevice_;
    bool pseudoTerminal_ = false;
    std::map<TLineSetting, QString> refusals_;
    QString lostReason_; // why the line went away last

    DataTriggers dataTriggers_;
    std::vector<TimerTrigger> timers_;
    TTriggerHandle lastHandle_ = 0;

    std::map<int, TTriggerHandler> handlers_;
    int lastHandlerId_ = 0;
    int lineOwner_ = 0;

    std::deque<Pending> queue_;
    bool dispatchPosted_ = false;
    bool sending_ = false;
};

} // namespace comm
