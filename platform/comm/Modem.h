#pragma once

#include "platform/comm/ComPort.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

namespace comm {

using TModemEvent = std::function<void(QObject* Sender)>;

// Control characters written as "^M" (CR), "^[" (ESC) and so on, the letter in either
// case; a caret before any other character stands for itself.
QString caretDecoded(const QString& text);

// What a dial came to. The modem tells its dialler after its own event, and a connection
// before it.
enum class TDialResult {
    Connect,
    Busy,
    Voice,
    NoCarrier,
    NoDialTone,
    Error,
    Ring,
    TimedOut,
    ConnectFailed
};

// A Hayes modem on a port. Dial sends the dial command, the number and the dial
// terminator and watches the modem's answers through data triggers of its own on the
// port (the port raises its events for those as for any other). While dialling, every
// answer is watched and a time-out runs; once connected, only the loss of the carrier is
// (the data that flows then is the other side's). A "~" in a command pauses TildeDelay
// ticks. The modem never sends initialisation or hang-up commands of its own.
class TApdModem : public QObject {
    Q_OBJECT
public:
    explicit TApdModem(QObject* owner = nullptr);
    ~TApdModem() override;

    TApdComPort* ComPort() const { return port_; }
    void SetComPort(TApdComPort* port);

    // Keeps its first 41 characters.
    QString DialCmd() const { return dialCmd_; }
    void SetDialCmd(const QString& command) { dialCmd_ = command.left(maxDialCmd); }
    // In caret notation ("^M").
    QString DialTerm() const { return dialTerm_; }
    void SetDialTerm(const QString& terminator) { dialTerm_ = terminator; }
    QString DialCancel() const { return dialCancel_; }
    void SetDialCancel(const QString& cancel) { dialCancel_ = cancel; }

    // The modem's answers; an empty one is not watched.
    QString OkMsg() const { return okMsg_; }
    void SetOkMsg(const QString& text) { okMsg_ = text; }
    QString ConnectMsg() const { return answers_.at(TDialResult::Connect); }
    void SetConnectMsg(const QString& text) { answers_[TDialResult::Connect] = text; }
    QString BusyMsg() const { return answers_.at(TDialResult::Busy); }
    void SetBusyMsg(const QString& text) { answers_[TDialResult::Busy] = text; }
    QString VoiceMsg() const { return answers_.at(TDialResult::Voice); }
    void SetVoiceMsg(const QString& text) { answers_[TDialResult::Voice] = text; }
    QString NoCarrierMsg() const { return answers_.at(TDialResult::NoCarrier); }
    void SetNoCarrierMsg(const QString& text) { answers_[TDialResult::NoCarrier] = text; }
    QString NoDialToneMsg() const { return answers_.at(TDialResult::NoDialTone); }
    void SetNoDialToneMsg(const QString& text) { answers_[TDialResult::NoDialTone] = text; }
    QString ErrorMsg() const { return answers_.at(TDialResult::Error); }
    void SetErrorMsg(const QString& text) { answers_[TDialResult::Error] = text; }
    QString RingMsg() const { return answers_.at(TDialResult::Ring); }
    void SetRingMsg(const QString& text) { answers_[TDialResult::Ring] = text; }

    // Seconds from the dial command to giving up; 0 waits without limit.
    int DialTimeout() const { return dialTimeout_; }
    void SetDialTimeout(int seconds) { dialTimeout_ = seconds; }
    // On: the port keeps its speed whatever the modem connects at. Off: the port takes the
    // speed of the CONNECT answer, and a speed it refuses fails the connection.
    bool LockDTE() const { return lockDTE_; }
    void SetLockDTE(bool locked) { lockDTE_ = locked; }
    // Ticks of 55 ms for each "~".
    int TildeDelay() const { return tildeDelay_; }
    void SetTildeDelay(int ticks) { tildeDelay_ = ticks; }

    // Dials `number` on the open port (EAPDException when it is closed); returns at once.
    void Dial(const QString& number);
    // Abandons a dial in progress with DialCancel and stops watching the line.
    void Cancel();
    bool Dialing() const { return state_ == State::Dialing; }
    bool Connected() const { return state_ == State::Connected; }

    TModemEvent OnModemConnect;
    TModemEvent OnModemError;
    TModemEvent OnModemNoCarrier;
    TModemEvent OnModemNoDialTone;
    TModemEvent OnModemRing;
    TModemEvent OnModemVoice;
    TModemEvent OnDialTimedOut;
    // The connection could not be made: the line went away, or the port refused the
    // speed of the connection.
    TModemEvent OnConnectFailed;

    // The dialler hears each result after the modem's own event, a connection before it.
    void SetResultListener(std::function<void(TDialResult)> listener) {
        resultListener_ = std::move(listener);
    }

    static constexpr int maxDialCmd = 41;

private:
    enum class State { Idle, Dialing, Connected };

    void onPortMessage(const TTriggerMessage& message);
    void onAnswer(TDialResult answer);
    void onDialAnswer(TDialResult answer);
    void onConnectedAnswer(TDialResult answer);
    void onDialTimedOut();
    void onLineLost();
    void readConnectSpeed(const QByteArray& data);
    void connected();

    void goIdle();
    void watch(TDialResult answer);
    void stopWatching();
    void stopWatchingAllBut(TDialResult answer);
    // Sends a command, pausing at each "~".
    void send(const QString& command);
    void sendNextPart();
    void removeTrigger(TTriggerHandle& handle);
    // Raises the modem's event (if any), then tells the dialler the result (if any).
    void report(const TModemEvent& event, std::optional<TDialResult> result);
    void tellDialler(TDialResult result);
    void detachPort();

    QPointer<TApdComPort> port_;
    int portHandler_ = 0;

    QString dialCmd_ = "ATDT";
    QString dialTerm_ = "^M";
    QString dialCancel_ = "^M";
    QString okMsg_ = "OK";
    std::map<TDialResult, QString> answers_;
    int dialTimeout_ = 60;
    bool lockDTE_ = true;
    int tildeDelay_ = 8;

    State state_ = State::Idle;
    unsigned dials_ = 0;
    std::map<TTriggerHandle, TDialResult> watched_;
    TTriggerHandle dialTimer_ = 0;
    bool readingConnectLine_ = false;
    QByteArray connectLine_;

    QStringList unsent_;
    TTriggerHandle pauseTimer_ = 0;

    std::function<void(TDialResult)> resultListener_;
};

} // namespace comm
