/*
 * Drives the modem simulator through a real pseudo-terminal and checks its command answers,
 * dialling, message centres and hang-ups. Typed bytes go through PtyLine to the simulator, whose
 * own records of received and sent bytes tell the fixture when input has arrived and how much
 * output to read. Time stands still until a test advances the manual clock, so delays are checked
 * to the millisecond without waiting. Tests that check a table of cases call start() for each one,
 * so that no modem setting carries over.
 */
#include "tools/modemsim/Simulator.h"

#include "platform/win/Clock.h"
#include "tests/tools/HandMadeFrames.h"
#include "tests/tools/PtyLine.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pty.h>
#include <termios.h>

using modemsim::Modem;
using modemsim::Simulator;

namespace {

const QByteArray ok = "\r\nOK\r\n";
const QByteArray connect2400 = "\r\nCONNECT 2400\r\n";
const QByteArray noCarrier = "\r\nNO CARRIER\r\n";
// These must equal the simulator's default delays: tests step to one millisecond before the end,
// expect silence, then step the last one.
constexpr std::uint32_t dialDelay = 500;
constexpr std::uint32_t carrierLoss = 1400;
constexpr std::uint32_t guardTime = 1000;
// Time stamp and checksum change from run to run, so just their form is checked. The length is
// fixed: 29 characters up to the colon, 12 digits, a slash and 2 checksum digits make 44.
const QRegularExpression
    positiveResult(QStringLiteral("^\\x02"
                                  "00/00044/R/51/A//01721234567:\\d{12}/[0-9A-F]{2}\\x03$"));

} // namespace

// The simulator on a pseudo-terminal of its own, the test at the slave's end as the DTE,
// and a manual clock that moves only when the test moves it.
class SimulatorOnPty : public ::testing::Test {
public:
    void SetUp() override {
        // The clock comes before the simulator, so that the simulator never runs on real time.
        win::Clock::install(std::make_unique<win::ManualClock>());
        start();
    }

    // The reverse of the set-up: the line and the simulator are gone before the clock they ran on
    // is taken away.
    void TearDown() override {
        line_.reset();
        simulator_.reset();
        win::Clock::install(nullptr);
    }

    // Replaces simulator and line with new ones in their power-on state. read_ goes back to 0
    // because it counts into sent(), which starts empty in a new simulator. An ASSERT that fails
    // here leaves this function but not the test that called it.
    void start() {
        line_.reset();
        simulator_ = std::make_unique<Simulator>();
        read_ = 0;
        ASSERT_TRUE(simulator_->startPty()) << simulator_->errorString().toStdString();
        line_ = std::make_unique<PtyLine>(simulator_->devicePath());
        ASSERT_TRUE(line_->isOpen());
    }

    void advance(std::uint32_t ms) {
        // The cast holds because SetUp installed a ManualClock.
        static_cast<win::ManualClock&>(win::Clock::instance()).advance(ms);
    }

    // Sends as the DTE and waits until the simulator has it all.
    void type(const QByteArray& bytes) {
        // received() grows over the simulator's whole life, so the target is worked out from its
        // size before the write. If the bytes do not all arrive, pumpUntil gives up after its time
        // limit and the last check reports it.
        const qsizetype expected = simulator_->received().size() + bytes.size();
        ASSERT_TRUE(line_->write(bytes));
        line_->pumpUntil([&] { return simulator_->received().size() >= expected; });
        ASSERT_EQ(simulator_->received().size(), expected);
    }

    // What the simulator has sent and the test has not read yet.
    QByteArray unread() const { return simulator_->sent().mid(read_); }

    // Reads all the simulator has sent, through the pseudo-terminal.
    QByteArray output() {
        // Asks for exactly the number of bytes the simulator reports as sent, so it returns at
        // once with nothing when there is nothing to read. Tests that expect silence can therefore
        // compare unread() or output() with an empty string without a timeout.
        const QByteArray bytes = line_->read(unread().size());
        read_ += bytes.size();
        return bytes;
    }

    // Needs a modem in command state with echo still on, since the expected output contains the
    // echo of ATE0. Leaves the call online, echo off and all output read, so later checks see
    // answers alone.
    void connectTo(const QByteArray& number) {
        type("ATE0\r");
        type("ATDP" + number + "\r");
        advance(dialDelay);
        ASSERT_EQ(output(), "ATE0\r" + ok + connect2400);
        ASSERT_EQ(simulator_->state(), Modem::State::Online);
    }

    // The escape counts only with a guard time of quiet on both sides, hence the two steps of the
    // clock.
    void escapeToCommandState() {
        advance(guardTime);
        type("+++");
        advance(guardTime);
        ASSERT_EQ(output(), ok);
    }

    std::unique_ptr<Simulator> simulator_;
    std::unique_ptr<PtyLine> line_;
    qsizetype read_ = 0;
};

TEST_F(SimulatorOnPty, AnswersCommandLines) {
    struct Case {
        QByteArray typed;
        QByteArray answered;
    };
    // Each answer starts with the echo of what was typed, until E0 switches it off. V0 turns
    // results into digits ended by CR, and Q1 suppresses them, even the error. A backspace removes
    // the wrong Y before the line is carried out. Z ends its line: in ATZE0 the E0 has no effect,
    // so the next AT is still echoed. The longest line accepted is 255 characters, "AT" and 253
    // spaces; one more gives ERROR. Characters before the AT are ignored, however many.
    const std::vector<Case> cases = {
        {"AT\r", "AT\r" + ok},
        {"at\r", "at\r" + ok},
        {"ATZ\r", "ATZ\r" + ok},
        {"AT&FX3&D2M1L3\r", "AT&FX3&D2M1L3\r" + ok},
        {"AT E1 V1 Q0 &C1 &K3\r", "AT E1 V1 Q0 &C1 &K3\r" + ok},
        {"AT\r\n", "AT\r" + ok + "\n"},
        {"ATY\r", "ATY\r\r\nERROR\r\n"},
        {"ATX5\r", "ATX5\r\r\nERROR\r\n"},
        {"AT&D4\r", "AT&D4\r\r\nERROR\r\n"},
        {"ATE2\r", "ATE2\r\r\nERROR\r\n"},
        {"AT&V\r", "AT&V\r\r\nERROR\r\n"},
        {"ATS256=1\r", "ATS256=1\r\r\nERROR\r\n"},
        {"ATS7=256\r", "ATS7=256\r\r\nERROR\r\n"},
        {"ATS7\r", "ATS7\r\r\nERROR\r\n"},
        {"ATE0\rAT\r", "ATE0\r" + ok + ok},
        {"ATE0V0\rAT\rATY\r", "ATE0V0\r0\r0\r4\r"},
        {"ATE0Q1\rATY\rAT\r", "ATE0Q1\r"},
        {"ATE0\rATS12=25\rATS12?\r", "ATE0\r" + ok + ok + "\r\n025\r\n" + ok},
        {"ATE0\rATI\r", "ATE0\r" + ok + "\r\nmodemsim\r\n" + ok},
        {"ATY\bE0\rAT\r", "ATY\bE0\r" + ok + ok},
        {"hello\r", "hello\r"},
        {"ATZE0\rAT\r", "ATZE0\r" + ok + "AT\r" + ok},
        {"ATE0\rATX3\rATZ\rAT\r", "ATE0\r" + ok + ok + ok + "AT\r" + ok},
        {"ATO\r", "ATO\r" + noCarrier},
        {"ATH\r", "ATH\r" + ok},
        {"AT" + QByteArray(253, ' ') + "\r", "AT" + QByteArray(253, ' ') + "\r" + ok},
        {"AT" + QByteArray(254, ' ') + "\r", "AT" + QByteArray(254, ' ') + "\r\r\nERROR\r\n"},
        {"AT" + QByteArray(5000, 'x') + "\r", "AT" + QByteArray(5000, 'x') + "\r\r\nERROR\r\n"},
        {QByteArray(5000, 'x') + "AT\r", QByteArray(5000, 'x') + "AT\r" + ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        start();
        type(c.typed);
        EXPECT_EQ(output(), c.answered);
        EXPECT_EQ(simulator_->state(), Modem::State::Command);
    }
}

TEST_F(SimulatorOnPty, AnswersADialAfterTheDialDelay) {
    struct Case {
        QByteArray dial;
        QByteArray answer;
        Modem::State state;
    };
    // The X level decides which results are told apart: BUSY becomes NO CARRIER at X2, NO DIALTONE
    // does so at X1 and X3 but not at X2, and X0 leaves the speed out of CONNECT. A number that
    // rings or stays silent keeps the modem dialling.
    const std::vector<Case> cases = {
        {"ATDP0100", "\r\nBUSY\r\n", Modem::State::Command},
        {"ATX2DP0100", noCarrier, Modem::State::Command},
        {"ATDT0101", noCarrier, Modem::State::Command},
        {"ATDP0102", "\r\nNO DIALTONE\r\n", Modem::State::Command},
        {"ATX2DP0102", "\r\nNO DIALTONE\r\n", Modem::State::Command},
        {"ATX3DP0102", noCarrier, Modem::State::Command},
        {"ATX1DP0102", noCarrier, Modem::State::Command},
        {"ATDP0103", "\r\nVOICE\r\n", Modem::State::Command},
        {"ATDP0104", "\r\nERROR\r\n", Modem::State::Command},
        {"ATDP0105", "\r\nRING\r\n", Modem::State::Dialling},
        {"ATDP0106", "", Modem::State::Dialling},
        {"ATDP0999", noCarrier, Modem::State::Command},
        {"ATDP01722278020", connect2400, Modem::State::Online},
        {"ATX3DP01722278010", connect2400, Modem::State::Online},
        {"ATX0DT01712092522", "\r\nCONNECT\r\n", Modem::State::Online},
        {"ATV0DP0100", "7\r", Modem::State::Command},
        {"ATV0DP0103", "12\r", Modem::State::Command},
        {"ATV0DP01722278020", "10\r", Modem::State::Online},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dial.toStdString());
        start();
        type("ATE0\r");
        type(c.dial + "\r");
        EXPECT_EQ(output(), "ATE0\r" + ok);
        // One millisecond short of the delay nothing may have been said; the next one brings the
        // answer.
        advance(dialDelay - 1);
        EXPECT_EQ(unread(), "");
        advance(1);
        EXPECT_EQ(output(), c.answer);
        EXPECT_EQ(simulator_->state(), c.state);
    }
}

TEST_F(SimulatorOnPty, AbandonsADialOnAnyCharacterButLineFeed) {
    for (const QByteArray number : {"01722278020", "0106"}) {
        SCOPED_TRACE(number.toStdString());
        start();
        type("ATE0\rATDP" + number + "\r");
        // This lone CR arrives while the modem is dialling and breaks the dial off.
        type("\r");
        EXPECT_EQ(output(), "ATE0\r" + ok + noCarrier);
        // The time at which the call would have been answered passes without a sound, so the
        // abandoned dial leaves no pending answer.
        advance(dialDelay);
        EXPECT_EQ(unread(), "");
        type("AT\r");
        EXPECT_EQ(output(), ok);
    }
    start();
    // A program that ends its commands with CR LF must still get its connection, so the line feed
    // after the CR does not count.
    type("ATE0\rATDP01722278020\r\n");
    advance(dialDelay);
    EXPECT_EQ(output(), "ATE0\r" + ok + connect2400);
}

TEST_F(SimulatorOnPty, SubmitsToTheUcpCentreAndLogsTheMessage) {
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("messages.log"));
    ASSERT_TRUE(simulator_->setLogFile(logPath));
    connectTo("01722278020");
    type(handmade::ucpFrame + "\r");
    EXPECT_TRUE(positiveResult.match(QString::fromLatin1(output())).hasMatch());

    const QString line = QStringLiteral("01722278020 01721234567: Grüße aus Köln U-Mail 0.1");
    ASSERT_EQ(simulator_->messages().size(), 1u);
    EXPECT_EQ(simulator_->messages()[0].line(), line);
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log is read while the simulator is still running, so each message has to reach the file
    // when it is accepted and not at the end.
    EXPECT_EQ(QString::fromUtf8(log.readAll()), line + u'\n');
}

TEST_F(SimulatorOnPty, CarriesATapSessionAndHangsUpAfterTheLogOff) {
    connectTo("01712092522");
    // The session runs in a fixed order: a CR gets the ID prompt, the log-on gets an
    // acknowledgement and the go-ahead, the block gets its acknowledgement, and ESC EOT is sent
    // back before the station hangs up.
    type("\r");
    EXPECT_EQ(output(), "ID=");
    type("\x1bPG1\r");
    EXPECT_EQ(output(), "\r\x06\r\x1b[p\r");
    type(handmade::tapBlock);
    EXPECT_EQ(output(), "\r\x06\r");
    type("\x1b\x04\r");
    EXPECT_EQ(output(), "\x1b\x04\r");
    EXPECT_EQ(simulator_->state(), Modem::State::CarrierLost);
    // The modem notices the lost carrier 1400 ms after the station hangs up; until then it stays
    // in CarrierLost and says nothing.
    advance(carrierLoss - 1);
    EXPECT_EQ(unread(), "");
    advance(1);
    EXPECT_EQ(output(), noCarrier);
    EXPECT_EQ(simulator_->state(), Modem::State::Command);
    ASSERT_EQ(simulator_->messages().size(), 1u);
    EXPECT_EQ(simulator_->messages()[0].line(),
              u"01712092522 491711234567: Grüße aus Köln U-Mail 0.1");
    type("AT\r");
    EXPECT_EQ(output(), ok);
}

TEST_F(SimulatorOnPty, EscapesToCommandStateAfterTheGuardTime) {
    connectTo("01722278020");
    advance(guardTime);
    type("+++");
    advance(guardTime - 1);
    EXPECT_EQ(unread(), "");
    advance(1);
    EXPECT_EQ(output(), ok);
    EXPECT_EQ(simulator_->state(), Modem::State::OnlineCommand);

    // A second dial is refused while the first call is held, and the call survives it: ATO goes
    // back online and reports the connection again.
    type("ATDP0100\r");
    EXPECT_EQ(output(), "\r\nERROR\r\n");
    type("ATO\r");
    EXPECT_EQ(output(), connect2400);
    EXPECT_EQ(simulator_->state(), Modem::State::Online);

    escapeToCommandState();
    type("ATH\r");
    EXPECT_EQ(output(), ok);
    EXPECT_EQ(simulator_->state(), Modem::State::Command);
}

TEST_F(SimulatorOnPty, TakesPlusSignsWithoutQuietAroundThemAsData) {
    struct Case {
        const char* what;
        // Takes the fixture as an argument so that the table can hold the steps of each case,
        // clock included.
        std::function<void(SimulatorOnPty&)> typing;
    };
    const std::vector<Case> cases = {
        {"data just before",
         [](SimulatorOnPty& t) {
             t.advance(guardTime);
             t.type("x+++");
         }},
        {"data just after",
         [](SimulatorOnPty& t) {
             t.advance(guardTime);
             t.type("+++");
             // Half the guard time, 500 of 1000 ms, so the "x" comes too early for the plus signs
             // to count.
             t.advance(guardTime / 2);
             t.type("x");
         }},
        {"four plus signs",
         [](SimulatorOnPty& t) {
             t.advance(guardTime);
             t.type("++++");
         }},
        {"plus signs far apart",
         [](SimulatorOnPty& t) {
             t.advance(guardTime);
             t.type("++");
             t.advance(guardTime);
             // This makes three plus signs in all, but a pause and a letter separate them.
             t.type("a+");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        connectTo("01722278020");
        c.typing(*this);
        // Long enough to complete an escape if one had begun; silence and the Online state show
        // that none had.
        advance(guardTime);
        EXPECT_EQ(unread(), "");
        EXPECT_EQ(simulator_->state(), Modem::State::Online);
    }
}

TEST_F(SimulatorOnPty, HangsUpQuietlyAfterASpellOfSilence) {
    const std::uint32_t silence = simulator_->modemOptions().silenceMs;
    connectTo("01722278020");
    advance(silence - 1);
    // One character in the last millisecond starts the spell anew, so the call outlives nearly
    // twice the silence time.
    type("x");
    advance(silence - 1);
    EXPECT_EQ(simulator_->state(), Modem::State::Online);
    advance(1);
    EXPECT_EQ(simulator_->state(), Modem::State::Command);
    // No NO CARRIER is sent for this hang-up, unlike when the station drops the line.
    EXPECT_EQ(unread(), "");
    type("AT\r");
    EXPECT_EQ(output(), ok);

    simulator_->setModemOptions({.silenceMs = 5000});
    type("ATDP0106\r");
    // The silence limit also ends a dial that gets no answer, so the modem does not stay in
    // Dialling for good.
    advance(dialDelay + 5000);
    EXPECT_EQ(simulator_->state(), Modem::State::Command);
}

TEST_F(SimulatorOnPty, LosesTheFirstAnswersOfACentreThatDropsThem) {
    simulator_->numberPlan().setOptions(QStringLiteral("01722278020"), {.dropAnswers = 1});
    connectTo("01722278020");
    type(handmade::ucpFrame + "\r");
    EXPECT_EQ(unread(), "");
    // Just the answer is lost, not the message. Sending the frame again is therefore taken as a
    // second message, which makes two below.
    EXPECT_EQ(simulator_->messages().size(), 1u);
    type(handmade::ucpFrame + "\r");
    EXPECT_TRUE(positiveResult.match(QString::fromLatin1(output())).hasMatch());
    EXPECT_EQ(simulator_->messages().size(), 2u);
}

TEST_F(SimulatorOnPty, FallsSilentAfterItsFirstAnswersWhenToldTo) {
    // Dropped answers count towards muteAfter: the first is lost, the second is "ID=", and from
    // the third on the station is silent.
    simulator_->numberPlan().setOptions(QStringLiteral("01712092522"),
                                        {.dropAnswers = 1, .muteAfter = 2});
    connectTo("01712092522");
    type("\r");
    EXPECT_EQ(unread(), "");
    type("\r");
    EXPECT_EQ(output(), "ID=");
    type("\x1bPG1\r");
    EXPECT_EQ(unread(), "");
    type("\x1bPG1\r");
    EXPECT_EQ(unread(), "");
}

TEST_F(SimulatorOnPty, AnswersLateWhenToldTo) {
    simulator_->numberPlan().setOptions(QStringLiteral("01712092522"), {.lateMs = 2000});
    connectTo("01712092522");
    type("\r");
    advance(1999);
    EXPECT_EQ(unread(), "");
    advance(1);
    EXPECT_EQ(output(), "ID=");

    type("\x1b\x04\r");
    advance(2000);
    EXPECT_EQ(output(), "\x1b\x04\r");
    // The 1400 ms to the lost carrier start with the late answer. Had they started at the log-off,
    // NO CARRIER would already have come within the 2000 ms before.
    advance(carrierLoss);
    EXPECT_EQ(output(), noCarrier);
}

TEST_F(SimulatorOnPty, AnswersTheLogonLateWhenToldTo) {
    simulator_->numberPlan().setOptions(QStringLiteral("01712092522"), {.logonLateMs = 2500});
    connectTo("01712092522");
    type("\r");
    // The delay concerns the log-on alone: the ID prompt before it and the acknowledgement after
    // it come without moving the clock.
    EXPECT_EQ(output(), "ID=");
    type("\x1bPG1\r");
    advance(2499);
    EXPECT_EQ(unread(), "");
    advance(1);
    EXPECT_EQ(output(), "\r\x06\r\x1b[p\r");
    type(handmade::tapBlock);
    EXPECT_EQ(output(), "\r\x06\r");
}

TEST_F(SimulatorOnPty, LosesTheAnswersToOneTransactionNumberWhenToldTo) {
    // The hand-made frame starts with transaction number 00, so its answer is the one lost; the
    // message is still taken.
    simulator_->numberPlan().setOptions(QStringLiteral("01722278020"), {.lostTrn = 0});
    connectTo("01722278020");
    type(handmade::ucpFrame + "\r");
    EXPECT_EQ(unread(), "");
    EXPECT_EQ(simulator_->messages().size(), 1u);
}

TEST_F(SimulatorOnPty, AnswersInLowerCaseWhenToldTo) {
    simulator_->numberPlan().setOptions(QStringLiteral("01722278020"),
                                        {.letterCase = modemsim::LetterCase::Lower});
    connectTo("01722278020");
    type(handmade::ucpFrame + "\r");
    EXPECT_TRUE(output().startsWith("\x02"
                                    "00/00044/r/51/a//01721234567:"));
}

TEST_F(SimulatorOnPty, HangsUpWhenTheStationOrTheDtrSaysSo) {
    connectTo("01722278020");
    simulator_->dropLine();
    // When the station hangs up, the modem reports it after the carrier delay. A dropped DTR,
    // further down, ends the call at once and without a result.
    advance(carrierLoss);
    EXPECT_EQ(output(), noCarrier);

    type("ATDP01722278020\r");
    advance(dialDelay);
    EXPECT_EQ(output(), connect2400);
    simulator_->dropDtr();
    EXPECT_EQ(simulator_->state(), Modem::State::Command);
    EXPECT_EQ(unread(), "");
}

TEST_F(SimulatorOnPty, HearsTheDteDropDtrByAnOutputSpeedOfZero) {
    connectTo("01722278020");
    // Other changes of the settings leave the call; the data after them shows they were read.
    ASSERT_TRUE(line_->setOutputSpeed(B9600));
    type("x");
    EXPECT_EQ(simulator_->state(), Modem::State::Online);
    ASSERT_TRUE(line_->setOutputSpeed(B0));
    // A change of speed adds nothing to received(), so type() cannot tell when the simulator has
    // noticed it; the state itself is waited for.
    line_->pumpUntil([&] { return simulator_->state() == Modem::State::Command; });
    EXPECT_EQ(simulator_->state(), Modem::State::Command);

    // Speed 0 still stands on the line and has to be raised before the next call. The second
    // hang-up shows that the drop is noticed again after that.
    ASSERT_TRUE(line_->setOutputSpeed(B2400));
    type("ATDP01722278020\r");
    advance(dialDelay);
    EXPECT_EQ(output(), connect2400);
    ASSERT_TRUE(line_->setOutputSpeed(B0));
    line_->pumpUntil([&] { return simulator_->state() == Modem::State::Command; });
    EXPECT_EQ(simulator_->state(), Modem::State::Command);
}

TEST_F(SimulatorOnPty, FollowsTheDtrSettingWhenDtrDrops) {
    struct Case {
        QByteArray setting;
        Modem::State state;
        QByteArray answer;
    };
    // &D0 ignores the drop, &D1 keeps the call but goes to command state with an OK, and &D2 and
    // &D3 hang up without a word.
    const std::vector<Case> cases = {{"AT&D0\r", Modem::State::Online, ""},
                                     {"AT&D1\r", Modem::State::OnlineCommand, ok},
                                     {"AT&D2\r", Modem::State::Command, ""},
                                     {"AT&D3\r", Modem::State::Command, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        start();
        type(c.setting);
        // Discards the echo and the OK of the setting, because connectTo compares the whole unread
        // output.
        output();
        connectTo("01722278020");
        simulator_->dropDtr();
        EXPECT_EQ(simulator_->state(), c.state);
        EXPECT_EQ(output(), c.answer);
    }
}

TEST_F(SimulatorOnPty, KeepsTheLineWhileNoOneHasItOpen) {
    // Closes the slave's end while the simulator runs on. read_ stays as it is, since sent()
    // belongs to the same simulator.
    line_.reset();
    line_ = std::make_unique<PtyLine>(simulator_->devicePath());
    type("AT\r");
    EXPECT_EQ(output(), "AT\r" + ok);
}

TEST_F(SimulatorOnPty, LinksToTheLineForAsLongAsItLives) {
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("com2"));
    ASSERT_TRUE(simulator_->createLink(link)) << simulator_->errorString().toStdString();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), simulator_->devicePath());
    ASSERT_TRUE(simulator_->createLink(link)) << "an old link is replaced";
    // The link goes with the simulator that made it, which leaves the name free for the ordinary
    // file below.
    simulator_.reset();
    EXPECT_FALSE(QFileInfo(link).isSymLink());

    QFile file(link);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    start();
    // An old symbolic link may be replaced, but an ordinary file of that name is refused and left
    // in place.
    EXPECT_FALSE(simulator_->createLink(link));
    EXPECT_TRUE(simulator_->errorString().contains(link));
    EXPECT_TRUE(QFileInfo(link).isFile());
}

TEST_F(SimulatorOnPty, ServesADeviceItIsGiven) {
    // Raw mode keeps the terminal driver from echoing or translating line ends, so the bytes seen
    // are the simulator's own.
    termios raw{};
    cfmakeraw(&raw);
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, &raw, nullptr), 0);
    const QString slavePath = QString::fromLocal8Bit(ttyname(slave));
    Simulator served;
    ASSERT_TRUE(served.openDevice(slavePath)) << served.errorString().toStdString();
    EXPECT_EQ(served.devicePath(), slavePath);
    ASSERT_EQ(::write(master, "AT\r", 3), 3);
    // Nine bytes are the 3 of the echoed command and the 6 of the OK. The fixture's line merely
    // keeps the event loop turning for the second simulator.
    line_->pumpUntil([&] { return served.sent().size() >= 9; });
    EXPECT_EQ(served.sent(), "AT\r" + ok);
    ::close(slave);
    ::close(master);

    Simulator missing;
    EXPECT_FALSE(missing.openDevice(QStringLiteral("/nonexistent/ttyS9")));
    EXPECT_TRUE(missing.errorString().contains(u"/nonexistent/ttyS9"));
}
