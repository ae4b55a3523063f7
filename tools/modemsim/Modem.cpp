/*
 * Plays a dial-up modem as a state machine: receive() passes the DTE's bytes, by state_, to the
 * command line, to the centre of the call or to nobody. A finished line runs through execute(),
 * which reads it with a Cursor; a dial looks up its station, and after a delay dialAnswered()
 * reports a failure or has connect() build the centre. Online, each Reaction of the centre goes
 * through deliver(), which loses, delays or sends its answer and may hang up. The waits of a call
 * live in callTimers_, and only endCall() leads back to Command. All output leaves through send(),
 * which restarts the silence timer.
 */
#include "tools/modemsim/Modem.h"

#include "tools/modemsim/GermanText.h"
#include "tools/modemsim/Mailbox.h"
#include "tools/modemsim/TapCentre.h"
#include "tools/modemsim/UcpCentre.h"

#include <algorithm>

namespace modemsim {
namespace {

// The registers this modem acts on, with their factory values.
enum Register {
    EscapeCharacter = 2,   // "+"
    LineEndCharacter = 3,  // CR
    LineFeedCharacter = 4, // LF
    BackspaceCharacter = 5,
    CarrierLossTenths = 10, // from the remote's hang-up to NO CARRIER
    GuardTimeFiftieths = 12,
};

// Counts the "AT" as well, since commandLine_ holds it.
constexpr qsizetype maxCommandLine = 255;
// Differs from 0 so that P and T can refuse a number, and Sn a missing index; most other commands
// read a missing number as 0.
constexpr int noValue = -1;
// Above every limit that a command checks (the highest is 255), so a number capped here is still
// refused.
constexpr int tooLarge = 1000;

char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Takes 0 or 1; a higher setting is refused and leaves the flag as it was.
bool setFlag(bool& flag, int setting) {
    if (setting > 1)
        return false;
    flag = setting == 1;
    return true;
}

// Checks the upper end only: callers have already raised a missing number from -1 to 0.
bool setWithin(int& target, int setting, int max) {
    if (setting > max)
        return false;
    target = setting;
    return true;
}

// The code for CONNECT with a speed when results are numeric; a speed without a code of its own
// falls back to 1, the plain CONNECT.
int numericConnectCode(int speed) {
    switch (speed) {
    case 1200:
        return 5;
    case 2400:
        return 10;
    default:
        return 1;
    }
}

} // namespace

// Reads a command line after its "AT".
class Modem::Cursor {
public:
    explicit Cursor(QByteArrayView text) : text_(text) {}
    bool atEnd() const { return pos_ >= text_.size(); }
    // Upper case makes commands case-insensitive. At the end it returns NUL without moving, which
    // no command matches, so "AT&" ends in ERROR.
    char take() { return atEnd() ? '\0' : upper(text_[pos_++]); }
    QByteArrayView rest() {
        const QByteArrayView rest = text_.sliced(pos_);
        pos_ = text_.size();
        return rest;
    }
    // The decimal digits that follow, noValue when there are none.
    int number() {
        // The cap is applied at each digit, so a long run cannot overflow: "2400" goes 2, 24, 240,
        // 1000. The digits after that are still consumed and are not taken for commands.
        int value = noValue;
        while (!atEnd() && text_[pos_] >= '0' && text_[pos_] <= '9')
            value = std::min(tooLarge, std::max(value, 0) * 10 + (text_[pos_++] - '0'));
        return value;
    }

private:
    QByteArrayView text_;
    qsizetype pos_ = 0;
};

// Registers not set here stay 0. Registers 6 to 8 can be read and set but time nothing: a dial
// waits options_.dialDelayMs.
Modem::Settings::Settings() {
    registers[EscapeCharacter] = '+';
    registers[LineEndCharacter] = '\r';
    registers[LineFeedCharacter] = '\n';
    registers[BackspaceCharacter] = '\b';
    registers[6] = 2;  // wait for dial tone, seconds
    registers[7] = 50; // wait for carrier, seconds
    registers[8] = 2;  // pause of a comma, seconds
    // In tenths of a second: 14 makes 1400 ms in stationHangsUp().
    registers[CarrierLossTenths] = 14;
    // In fiftieths of a second: 50 makes 50 * 20 = 1000 ms in watchEscape().
    registers[GuardTimeFiftieths] = 50;
}

QString AcceptedMessage::line() const {
    return centre + u' ' + recipient + QStringLiteral(": ") + printable(text);
}

// The plan is held by reference and must outlive the modem; Simulator declares plan_ ahead of
// modem_, so it is destroyed after it.
Modem::Modem(const NumberPlan& plan, Writer write, Listener accepted)
    : plan_(plan), write_(std::move(write)), accepted_(std::move(accepted)) {}

void Modem::receive(QByteArrayView data) {
    qsizetype i = 0;
    while (i < data.size()) {
        // The state is read anew for each byte in command state, because a CR can change it in
        // mid-chunk: after "ATO" and CR the rest of the same chunk already goes to the station.
        switch (state_) {
        case State::Online:
            online(data.sliced(i));
            i = data.size();
            break;
        case State::CarrierLost:
            i = data.size();
            break;
        case State::Dialling:
            // Any character but a line feed abandons the dial.
            if (data[i++] != char(settings_.registers[LineFeedCharacter])) {
                endCall();
                report(Result::NoCarrier);
            }
            break;
        case State::Command:
        case State::OnlineCommand:
            commandByte(data[i++]);
            break;
        }
    }
    // Set after the loop, because watchEscape() measures the quiet since the previous arrival; set
    // before it, the quiet would come out as 0 and no escape could begin. Bytes of other states
    // count too, so after ATO the guard time starts afresh.
    lastReceivedMs_ = win::Clock::instance().now();
    restartSilence();
}

void Modem::commandByte(char c) {
    // The echo comes before the line is run, so the echoed CR precedes the result code.
    if (settings_.echo)
        send(QByteArray(1, c));
    // The buffer is emptied before the line runs; the temporary that holds the line lives until
    // executeLine() returns. A line feed is echoed but not kept, so CR LF works as a line end too.
    if (c == char(settings_.registers[LineEndCharacter]))
        executeLine(std::exchange(commandLine_, {}));
    else if (c == char(settings_.registers[BackspaceCharacter]))
        commandLine_.chop(1);
    else if (c != char(settings_.registers[LineFeedCharacter]))
        bufferCommandByte(c);
}

// A command line begins at "AT": what comes before it is noise and is not kept, and a line
// that outgrows the buffer keeps only enough to be refused.
void Modem::bufferCommandByte(char c) {
    if (commandLine_.size() > maxCommandLine)
        return;
    commandLine_.append(c);
    // Keeping the last character lets a command start right after noise: "xAT" is held as "x",
    // then "A", then "AT", and "AAT" also ends as "AT".
    if (!startsCommand(commandLine_))
        commandLine_ = commandLine_.right(1);
}

bool Modem::startsCommand(QByteArrayView line) {
    return line.size() < 2 || (upper(line[0]) == 'A' && upper(line[1]) == 'T');
}

void Modem::executeLine(QByteArrayView line) {
    // startsCommand() accepts a lone "A", hence the check of the length. Such a line, or an empty
    // one, gets no answer at all.
    if (line.size() < 2 || !startsCommand(line))
        return;
    if (line.size() > maxCommandLine) {
        report(Result::Error);
        return;
    }
    Cursor commands(line.sliced(2));
    execute(commands);
}

// Runs the commands from left to right and sends one result for the whole line. The first failure
// stops it with ERROR, but what ran before stays in force: "ATE0B5" fails and still turns the echo
// off. D, Z, O and A end the line themselves, and whatever follows them is not run.
void Modem::execute(Cursor& commands) {
    while (!commands.atEnd()) {
        const char name = commands.take();
        bool ok = true;
        switch (name) {
        case ' ':
            break;
        case 'D':
            // Takes the rest of the line as dial string. No OK follows; the result comes from
            // dialAnswered() or from a character that abandons the dial.
            dial(commands.rest());
            return;
        case 'Z':
            if (commands.number() > 1) {
                ok = false;
                break;
            }
            // Hangs up and resets before reporting, so the OK appears in the factory format even
            // if results were switched off with Q1.
            endCall();
            settings_ = Settings();
            report(Result::Ok);
            return;
        case 'O':
            if (commands.number() > 1 || state_ != State::OnlineCommand) {
                report(Result::NoCarrier);
                return;
            }
            state_ = State::Online;
            report(Result::Connect);
            return;
        case 'A':
            report(Result::NoCarrier);
            return;
        case '&': {
            // Read in a statement of its own: as two arguments of one call, the letter and the
            // number could be read in either order.
            const char extended = commands.take();
            ok = extendedCommand(extended, commands.number());
            break;
        }
        case 'S':
            ok = registerCommand(commands);
            break;
        default:
            ok = basicCommand(name, commands.number());
            break;
        }
        if (!ok) {
            report(Result::Error);
            return;
        }
    }
    report(Result::Ok);
}

bool Modem::basicCommand(char name, int value) {
    // A missing number means 0, so "ATE" is "ATE0".
    const int setting = std::max(value, 0);
    switch (name) {
    case 'E':
        return setFlag(settings_.echo, setting);
    case 'V':
        return setFlag(settings_.verbose, setting);
    case 'Q':
        return setFlag(settings_.quiet, setting);
    case 'X':
        return setWithin(settings_.resultLevel, setting, 4);
    // M, L and B are checked for range and otherwise have no effect.
    case 'M':
    case 'L':
        return setting <= 3;
    case 'B':
        return setting <= 1;
    case 'P':
    case 'T':
        return value == noValue;
    case 'H':
        // H0 drops the call from OnlineCommand; H1 is accepted without doing anything.
        if (setting == 0)
            endCall();
        return setting <= 1;
    case 'I':
        if (setting > 9)
            return false;
        information("modemsim");
        return true;
    default:
        return false;
    }
}

bool Modem::extendedCommand(char name, int value) {
    const int setting = std::max(value, 0);
    switch (name) {
    case 'C':
    case 'S':
    case 'W':
        return setting <= 1;
    case 'D':
        return setWithin(settings_.dtrAction, setting, 3);
    case 'K':
        return setting <= 6;
    case 'F':
        if (setting != 0)
            return false;
        // Unlike Z this keeps the call and lets the line go on: "AT&FE0" restores the factory
        // values and then turns the echo off.
        settings_ = Settings();
        return true;
    default:
        return false;
    }
}

// Sn=v sets a register, Sn? shows it.
bool Modem::registerCommand(Cursor& commands) {
    const int index = commands.number();
    if (index < 0 || index >= int(settings_.registers.size()))
        return false;
    const char action = commands.take();
    if (action == '?') {
        // Three digits with leading zeros: S7? shows 050 at the factory value.
        information(QByteArray::number(settings_.registers[index]).rightJustified(3, '0'));
        return true;
    }
    const int value = commands.number();
    if (action != '=' || value > 255)
        return false;
    // "S7=" without a value stores 0. A new value counts at once, so changing S3 or S4 already
    // alters the line end of this line's own OK.
    settings_.registers[index] = std::max(value, 0);
    return true;
}

void Modem::information(const QByteArray& text) {
    // Sent even under Q1, which silences report() only.
    send(settings_.verbose ? lineEnd() + text + lineEnd() : text + lineEnd());
}

void Modem::dial(QByteArrayView dialString) {
    // In OnlineCommand a call is still up, so it has to be ended with H or Z before the next dial.
    if (state_ != State::Command) {
        report(Result::Error);
        return;
    }
    number_ = dialledNumber(dialString);
    // A copy, so changes to the plan during the call do not touch it.
    station_ = plan_.lookup(number_);
    state_ = State::Dialling;
    callTimers_.start(options_.dialDelayMs, [this] { dialAnswered(); });
}

void Modem::dialAnswered() {
    const int level = settings_.resultLevel;
    switch (station_.answer) {
    case Answer::UcpCentre:
    case Answer::TapCentre:
    case Answer::Mailbox:
        connect();
        return;
    case Answer::Ring:
        // Ring and Silent leave the modem in Dialling, until the DTE sends a character other than
        // a line feed or the silence timer ends the call.
        report(Result::Ring);
        return;
    case Answer::Silent:
        return;
    case Answer::Busy:
        endCall();
        // BUSY is told apart from X3 on; below that it shows as NO CARRIER.
        report(level >= 3 ? Result::Busy : Result::NoCarrier);
        return;
    case Answer::NoDialTone:
        // Below X2 and at X3 the modem dials blind and never hears the dial tone missing.
        endCall();
        report(level == 2 || level == 4 ? Result::NoDialTone : Result::NoCarrier);
        return;
    case Answer::NoCarrier:
        endCall();
        report(Result::NoCarrier);
        return;
    case Answer::Voice:
        endCall();
        report(Result::Voice);
        return;
    case Answer::Error:
        endCall();
        report(Result::Error);
        return;
    }
}

void Modem::connect() {
    if (station_.answer == Answer::UcpCentre)
        centre_ = std::make_unique<UcpCentre>(station_.options);
    else if (station_.answer == Answer::Mailbox)
        centre_ = std::make_unique<Mailbox>(station_.options);
    else
        centre_ = std::make_unique<TapCentre>(station_.options);
    answersGiven_ = 0;
    escapeCount_ = 0;
    // Set before the centre starts, since its callback sends only while Online. Reporting CONNECT
    // first keeps it ahead of any greeting.
    state_ = State::Online;
    // The quiet before an escape counts from CONNECT, not from the dial command.
    lastReceivedMs_ = win::Clock::instance().now();
    report(Result::Connect);
    centre_->connected([this](const QByteArray& bytes) {
        if (state_ == State::Online)
            send(bytes);
    });
}

void Modem::online(QByteArrayView data) {
    const std::uint32_t now = win::Clock::instance().now();
    for (const char c : data)
        watchEscape(c, now);
    // A reaction may hang up and destroy centre_ within this loop; the bytes of the chunk have all
    // been handed over by then.
    for (Reaction& reaction : centre_->receive(data))
        deliver(std::move(reaction));
}

// "+++" with the guard time of quiet before and after it returns to command state; the
// three characters still go to the station, as on a real line.
void Modem::watchEscape(char c, std::uint32_t now) {
    // At least 20 ms. With a guard of 0 every "+" would pass as the first after a quiet, and the
    // count would never get beyond 1.
    const std::uint32_t guardMs =
        std::uint32_t(std::max(1, settings_.registers[GuardTimeFiftieths])) * 20;
    // Unsigned subtraction stays right when the clock wraps. The bytes of one chunk share one
    // time, so "+++" in one piece counts 1, 2, 3 if the quiet came before it.
    const bool quietBefore = now - lastReceivedMs_ >= guardMs;
    lastReceivedMs_ = now;
    // A byte that arrives within the guard time after "+++" calls the escape off; a fourth "+"
    // also resets the count to 0.
    callTimers_.cancel(std::exchange(escapeTimer_, 0));
    // An escape register above 127 switches the escape off.
    if (c != char(settings_.registers[EscapeCharacter]) ||
        settings_.registers[EscapeCharacter] > 127)
        escapeCount_ = 0;
    else if (quietBefore)
        escapeCount_ = 1;
    else if (escapeCount_ == 1 || escapeCount_ == 2)
        ++escapeCount_;
    else
        escapeCount_ = 0;
    if (escapeCount_ == 3) {
        // The centre is kept, so ATO can take the call up again.
        escapeTimer_ = callTimers_.start(guardMs, [this] {
            state_ = State::OnlineCommand;
            escapeCount_ = 0;
            report(Result::Ok);
        });
    }
}

void Modem::deliver(Reaction reaction) {
    // Told before the answer can be lost or delayed: a message counts as accepted even if the DTE
    // never learns of it.
    if (reaction.accepted)
        accepted_(AcceptedMessage{number_, reaction.accepted->recipient, reaction.accepted->text});
    QByteArray answer = std::move(reaction.answer);
    if (!answer.isEmpty()) {
        // Lost answers count too. With drop=1 and mute-after=2 the first answer is lost, the
        // second is sent, and the third and later ones are lost.
        ++answersGiven_;
        const CentreOptions& options = station_.options;
        if (reaction.lost || answersGiven_ <= options.dropAnswers ||
            (options.muteAfter >= 0 && answersGiven_ > options.muteAfter))
            answer.clear();
    }
    const bool hangUp = reaction.hangUp;
    // The reaction's own delay wins over the station's, even when it is 0.
    const std::uint32_t lateMs = reaction.lateMs.value_or(station_.options.lateMs);
    const auto leave = [this, answer, hangUp] {
        // Checked when the answer leaves: one that falls due in OnlineCommand is dropped, not kept
        // for ATO.
        if (state_ == State::Online && !answer.isEmpty())
            send(answer);
        if (hangUp)
            stationHangsUp();
    };
    if (lateMs == 0)
        leave();
    else if (!answer.isEmpty() || hangUp)
        callTimers_.start(lateMs, leave);
}

void Modem::stationHangsUp() {
    if (state_ != State::Online && state_ != State::OnlineCommand)
        return;
    // Also stops late answers still under way.
    callTimers_.cancelAll();
    silenceTimer_ = escapeTimer_ = 0;
    centre_.reset();
    state_ = State::CarrierLost;
    callTimers_.start(std::uint32_t(settings_.registers[CarrierLossTenths]) * 100, [this] {
        endCall();
        report(Result::NoCarrier);
    });
}

void Modem::dtrDropped() {
    if (settings_.dtrAction == 0)
        return;
    if (settings_.dtrAction == 1) {
        if (state_ == State::Online) {
            state_ = State::OnlineCommand;
            report(Result::Ok);
        }
        return;
    }
    // Hangs up without a result code and throws away a half-typed command.
    endCall();
    commandLine_.clear();
    if (settings_.dtrAction == 3)
        settings_ = Settings();
}

void Modem::endCall() {
    callTimers_.cancelAll();
    // cancelAll() has ended these timers, so their ids must not be used again.
    silenceTimer_ = escapeTimer_ = 0;
    centre_.reset();
    number_.clear();
    escapeCount_ = 0;
    state_ = State::Command;
}

void Modem::restartSilence() {
    callTimers_.cancel(std::exchange(silenceTimer_, 0));
    // Without a call there is nothing to end, and an idle modem needs no timer.
    if (state_ == State::Command)
        return;
    silenceTimer_ = callTimers_.start(options_.silenceMs, [this] {
        endCall();
        commandLine_.clear();
    });
}

void Modem::report(Result result) {
    struct Code {
        const char* text;
        int number;
    };
    // Indexed by Result, so the rows must keep the order of that enum. The numbers sent differ
    // from the index: Busy is row 6 but code 7.
    static constexpr std::array<Code, 8> codes = {{{"OK", 0},
                                                   {"CONNECT", 1},
                                                   {"RING", 2},
                                                   {"NO CARRIER", 3},
                                                   {"ERROR", 4},
                                                   {"NO DIALTONE", 6},
                                                   {"BUSY", 7},
                                                   {"VOICE", 12}}};
    if (settings_.quiet)
        return;
    const Code& code = codes[std::size_t(result)];
    QByteArray text = code.text;
    int number = code.number;
    // At 2400 this gives "CONNECT 2400" or 10, and under X0 plain "CONNECT" or 1.
    if (result == Result::Connect && settings_.resultLevel > 0) {
        text += ' ' + QByteArray::number(options_.connectSpeed);
        number = numericConnectCode(options_.connectSpeed);
    }
    send(settings_.verbose
             ? lineEnd() + text + lineEnd()
             : QByteArray::number(number) + char(settings_.registers[LineEndCharacter]));
}

void Modem::send(const QByteArray& bytes) {
    write_(bytes);
    restartSilence();
}

QByteArray Modem::lineEnd() const {
    return QByteArray(1, char(settings_.registers[LineEndCharacter])) +
           char(settings_.registers[LineFeedCharacter]);
}

} // namespace modemsim
