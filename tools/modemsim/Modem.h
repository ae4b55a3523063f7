#pragma once

#include "tools/modemsim/ClockTimers.h"
#include "tools/modemsim/NumberPlan.h"

#include <array>
#include <memory>

namespace modemsim {

struct ModemOptions {
    std::uint32_t dialDelayMs = 500; // from the dial command to the modem's answer
    // A call without a byte either way for this long ends quietly, as a DTE's dropped DTR
    // would end it: a pseudo-terminal has no DTR. Longer than any wait of the message sender.
    std::uint32_t silenceMs = 30000;
    int connectSpeed = 2400; // the line speed that CONNECT shows from ATX1 on
};

struct AcceptedMessage {
    QString centre; // the number dialled
    QString recipient;
    QString text; // readable, German characters restored
    // "<centre> <recipient>: <text>", control characters in caret notation.
    QString line() const;
};

// A Hayes-compatible modem between a DTE and the simulated telephone network. In command
// state it answers AT command lines (ended by CR); a dial connects to the station the number
// plan names. Online, the bytes go to the message centre and its answers come back, until
// the escape "+++" (one second of quiet before and after) returns to command state, the
// centre clears the line (NO CARRIER after the carrier-loss time, register S10) or the line
// has been silent for too long. All its waits run on the one clock.
class Modem {
public:
    using Writer = std::function<void(const QByteArray&)>;
    using Listener = std::function<void(const AcceptedMessage&)>;
    enum class State { Command, Dialling, Online, OnlineCommand, CarrierLost };

    // The plan is read at every dial, so changes apply to the next call.
    Modem(const NumberPlan& plan, Writer write, Listener accepted);

    void setOptions(const ModemOptions& options) { options_ = options; }
    const ModemOptions& options() const { return options_; }

    // Bytes from the DTE.
    void receive(QByteArrayView data);
    // The station at the other end clears the line.
    void stationHangsUp();
    // What the DTE's DTR drop does, as &D says: nothing (&D0), command state (&D1),
    // hang up (&D2, the default), hang up and reset (&D3).
    void dtrDropped();

    State state() const { return state_; }
    QString callNumber() const { return number_; }

private:
    enum class Result { Ok, Connect, Ring, NoCarrier, Error, NoDialTone, Busy, Voice };
    class Cursor;

    struct Settings {
        Settings();
        bool echo = true;
        bool verbose = true;
        bool quiet = false;
        int resultLevel = 4; // X
        int dtrAction = 2;   // &D
        std::array<int, 256> registers{};
    };

    void commandByte(char c);
    void bufferCommandByte(char c);
    // True for a line that is, or may become, a command ("A" alone may).
    static bool startsCommand(QByteArrayView line);
    void executeLine(QByteArrayView line);
    void execute(Cursor& commands);
    bool basicCommand(char name, int value);
    bool extendedCommand(char name, int value);
    bool registerCommand(Cursor& commands);
    void information(const QByteArray& text);

    void dial(QByteArrayView dialString);
    void dialAnswered();
    void connect();
    void online(QByteArrayView data);
    void watchEscape(char c, std::uint32_t now);
    void deliver(Reaction reaction);
    void endCall();
    void restartSilence();

    void report(Result result);
    void send(const QByteArray& bytes);
    QByteArray lineEnd() const;

    const NumberPlan& plan_;
    Writer write_;
    Listener accepted_;
    ModemOptions options_;
    Settings settings_;
    State state_ = State::Command;
    QByteArray commandLine_;

    QString number_;
    Station station_;
    std::unique_ptr<Centre> centre_;
    int answersGiven_ = 0; // answers of the call, lost ones included
    int escapeCount_ = 0;
    std::uint32_t lastReceivedMs_ = 0;
    win::Clock::TimerId silenceTimer_ = 0;
    win::Clock::TimerId escapeTimer_ = 0;
    ClockTimers callTimers_; // every wait of the current call
};

} // namespace modemsim
