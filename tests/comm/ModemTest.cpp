/*
 * Drives a modem and its dialler through whole dial sequences over a pseudo-terminal and checks
 * the order of their events, the bytes they send and the dialling state. A typical test opens the
 * port and dials, lets the far end answer through arrive(), then compares the shared event list.
 * Because arrive() and drain() return after the port's queue has been served, these comparisons
 * need no sleeps. Tests of time-outs and pauses install a manual clock, which jumps from deadline
 * to deadline.
 */
#include "platform/comm/Modem.h"
#include "platform/comm/Handlers.h"
#include "platform/comm/ModemDialer.h"
#include "platform/win/Clock.h"
#include "tests/comm/ModemEvents.h"
#include "tests/comm/PortFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace comm;

namespace {

// Dial command, number and a carriage return, the terminator as long as SetDialTerm has not
// changed it.
const QByteArray dialled = "ATDP01722278020\r";

// The transmission's set-up: modem and dialler on an open port with DTR up; every event
// of both is logged by name.
class Dialling : public PortOnLine {
protected:
    // The port stays closed here, so a test can still change commands, time-outs or handlers
    // before it dials, or see what dialling on a closed port does.
    Dialling() {
        modem.SetComPort(&port);
        modem.SetDialCmd("ATDP");
        modem.SetDialTimeout(90);
        dialer.SetModem(&modem);
        dialer.SetPhoneNumber("01722278020");
        logEvents(modem, dialer, events);
    }
    // A failed ASSERT leaves this helper but not the calling test. The final drain() gets
    // DialStart logged before the test lets an answer arrive.
    void openAndDial() {
        openPort();
        port.SetDTR(true);
        dialer.Dial();
        ASSERT_TRUE(peer.waitFor(dialled));
        drain();
    }

    // Members are destroyed in reverse order and before the base class's port, so the dialler goes
    // before the modem and the modem before the port it was given.
    TApdModem modem;
    TApdModemDialer dialer;
    Events events;
};

struct AnswerCase {
    const char* name;
    QByteArray answer;
    Events expected;
    // What Dialing() must return once the answer has been handled.
    bool stillDialling;
};

// Where both components report a result, the modem comes first. CONNECT and RING bring no dialler
// event, BUSY none from the modem. RING leaves the sequence running; the other answers end it. In
// the last case NO CARRIER ends the sequence, so the ERROR from the same read reports nothing.
const AnswerCase answerCases[] = {
    {"Connect", "\r\nCONNECT 9600\r\n", {"DialStart", "ModemConnect"}, false},
    {"Busy", "\r\nBUSY\r\n", {"DialStart", "Busy"}, false},
    {"Voice", "\r\nVOICE\r\n", {"DialStart", "ModemVoice", "Voice"}, false},
    {"NoCarrier", "\r\nNO CARRIER\r\n", {"DialStart", "ModemNoCarrier", "NoCarrier"}, false},
    {"NoDialTone", "\r\nNO DIALTONE\r\n", {"DialStart", "ModemNoDialTone", "NoDialTone"}, false},
    {"Error", "\r\nERROR\r\n", {"DialStart", "ModemError", "Error"}, false},
    {"Ring", "\r\nRING\r\n", {"DialStart", "ModemRing"}, true},
    {"LowerCaseBusy", "\r\nbusy\r\n", {"DialStart", "Busy"}, false},
    {"TwoFailuresInOneRead",
     "\r\nNO CARRIER\r\nERROR\r\n",
     {"DialStart", "ModemNoCarrier", "NoCarrier"},
     false},
};

// GoogleTest finds this overload by argument type and prints the case's name instead of the bytes
// of the struct.
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class ModemAnswer : public Dialling, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ModemAnswer, GivesItsEventsInOrder) {
    const AnswerCase& c = GetParam();
    openAndDial();
    arrive(c.answer);
    EXPECT_EQ(events, c.expected);
    EXPECT_EQ(dialer.Dialing(), c.stillDialling);
    // Nothing follows the dial command: an answer triggers neither the cancel string nor a redial.
    EXPECT_EQ(peer.received(), dialled);
    // The owner heard the modem's own triggers as well.
    EXPECT_FALSE(fired.empty());
}

// The names become part of the test names, so they must be unique and consist of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Answers, ModemAnswer, ::testing::ValuesIn(answerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// After BUSY even the modem stays silent: neither the NO CARRIER nor the CONNECT that follows is
// logged.
TEST_F(Dialling, AFailedDialStopsWatchingTheLine) {
    openAndDial();
    arrive("\r\nBUSY\r\n");
    arrive("\r\nNO CARRIER\r\nCONNECT\r\n");
    EXPECT_EQ(events, (Events{"DialStart", "Busy"}));
}

TEST_F(Dialling, OnceConnectedOnlyTheModemReportsTheLostCarrier) {
    openAndDial();
    arrive("\r\nCONNECT 9600\r\n");
    // Result words inside received data must not count as results. This frame contains ERROR, RING
    // and BUSY, yet the log stays as it was.
    arrive("01/00042/R/51/ERROR/RING/BUSY\x03");
    EXPECT_EQ(events, (Events{"DialStart", "ModemConnect"}));
    arrive("\r\nNO CARRIER\r\n");
    EXPECT_EQ(events, (Events{"DialStart", "ModemConnect", "ModemNoCarrier"}));
}

TEST_F(Dialling, ACarrierLostWhileTheConnectHandlerWaitsIsReportedByTheModemAlone) {
    // This replaces the logging handler, so it adds the name itself. The third event it waits for
    // is ModemNoCarrier, which must therefore be delivered while this handler is still running.
    modem.OnModemConnect = [&](QObject*) {
        events.push_back("ModemConnect");
        peer.send("\r\nNO CARRIER\r\n");
        // A nested loop, as the handler's Delay runs one.
        EXPECT_TRUE(waitUntil([&] { return events.size() >= 3; }));
    };
    openAndDial();
    arrive("\r\nCONNECT 9600\r\n");
    // arrive() counted the CONNECT bytes alone; this drain covers what the NO CARRIER sent from
    // inside the handler may still have queued.
    drain();
    EXPECT_EQ(events, (Events{"DialStart", "ModemConnect", "ModemNoCarrier"}));
}

TEST_F(Dialling, TheCarrierLostAfterTheOwnerDroppedDtrIsNoFailure) {
    openAndDial();
    arrive("\r\nCONNECT 9600\r\n");
    // With DTR down the owner has hung up on purpose, so the NO CARRIER that follows is expected
    // and raises no event.
    port.SetDTR(false);
    arrive("\r\nNO CARRIER\r\n");
    EXPECT_EQ(events, (Events{"DialStart", "ModemConnect"}));
}

TEST_F(Dialling, AbandoningADialSendsTheCancelStringAndEndsTheSequence) {
    openAndDial();
    dialer.Cancel();
    EXPECT_FALSE(dialer.Dialing());
    // The unchanged cancel string is a single carriage return. Cancelling adds no event of its
    // own, and the modem's NO CARRIER in reply to it is ignored.
    EXPECT_TRUE(peer.waitFor(dialled + "\r"));
    arrive("\r\nNO CARRIER\r\n");
    EXPECT_EQ(events, Events{"DialStart"});
    EXPECT_EQ(peer.received(), dialled + "\r");
}

TEST_F(Dialling, EndingASequenceThatFailedSendsNothing) {
    openAndDial();
    arrive("\r\nBUSY\r\n");
    // BUSY has already ended the sequence, so there is nothing to cancel and no carriage return
    // goes out.
    dialer.Cancel();
    drain();
    EXPECT_EQ(peer.received(), dialled);
}

TEST_F(Dialling, EachDialIsOneSequenceWithoutRedial) {
    openAndDial();
    arrive("\r\nBUSY\r\n");
    arrive("\r\nOK\r\n");
    EXPECT_EQ(peer.received(), dialled);
    dialer.Dial();
    // The peer's record is cumulative, so the second command shows as the same text twice in a
    // row. Until Dial() is called again, neither BUSY nor OK makes the dialler send anything.
    ASSERT_TRUE(peer.waitFor(dialled + dialled));
    arrive("\r\nCONNECT 2400\r\n");
    EXPECT_EQ(events, (Events{"DialStart", "Busy", "DialStart", "ModemConnect"}));
}

TEST_F(Dialling, TheLineLostWhileDiallingFailsTheConnection) {
    openAndDial();
    peer.vanish();
    // The port notices the lost line and closes itself. The modem then reports ConnectFailed, with
    // no event from the dialler.
    ASSERT_TRUE(waitUntil([&] { return !port.Open(); }));
    drain();
    EXPECT_EQ(events, (Events{"DialStart", "ConnectFailed"}));
}

TEST_F(Dialling, DiallingOnAClosedPortRaisesAndStartsNothing) {
    EXPECT_THROW(dialer.Dial(), EAPDException);
    EXPECT_FALSE(dialer.Dialing());
    // Opening the port and draining it afterwards shows that the refused Dial() left neither a
    // DialStart nor a pending command behind.
    openPort();
    drain();
    EXPECT_TRUE(events.empty());
}

TEST_F(Dialling, WithTheDteLockedThePortKeepsItsSpeed) {
    openAndDial();
    arrive("\r\nCONNECT 19200/ARQ\r\n");
    // The DTE is locked unless SetLockDTE(false) is called, so the port stays at the fixture's
    // 9600 although the modem names 19200.
    EXPECT_EQ(port.Baud(), 9600);
}

TEST_F(Dialling, UnlockedThePortTakesTheConnectSpeedBeforeTheConnectEvent) {
    modem.SetLockDTE(false);
    std::int32_t speedAtConnect = 0;
    modem.OnModemConnect = [&](QObject*) { speedAtConnect = port.Baud(); };
    openAndDial();
    // The line is cut in the middle of the speed. The modem must wait for its end, or it would
    // connect at 19 instead of 19200.
    arrive("\r\nCONNECT 19");
    EXPECT_EQ(speedAtConnect, 0);
    arrive("200/ARQ\r\n");
    EXPECT_EQ(speedAtConnect, 19200);
}

TEST_F(Dialling, DialCommandKeeps41CharactersAndTerminatorsUseCaretNotation) {
    // Fifty characters go in and 41 are kept; the rest is cut off without an error.
    modem.SetDialCmd(QString(50, 'A'));
    EXPECT_EQ(modem.DialCmd(), QString(41, 'A'));
    modem.SetDialCmd("ATX3DT");
    modem.SetDialTerm("^m;^[");
    modem.SetDialCancel("^X^M");
    openPort();
    dialer.Dial();
    ASSERT_TRUE(peer.waitFor("ATX3DT01722278020\r;\x1b"));
    dialer.Cancel();
    // The awaited text starts with the terminator's last byte, ESC, which shows that the cancel
    // string (0x18 and a carriage return) follows the command directly.
    EXPECT_TRUE(peer.waitFor("\x1b\x18\r"));
}

TEST(CaretNotation, Decodes) {
    // A caret and a character from @ to _ give that character's code less 64: M is 77, so 13, and
    // [ is 91, so 27. Lower-case letters count as upper case. A caret before anything else, such
    // as 1 or the backquote just past _, stays as it is, and so does one at the end.
    const struct {
        const char* caret;
        const char* text;
    } cases[] = {{"^M", "\r"}, {"^m", "\r"}, {"^[", "\x1b"}, {"^@x", "\0x"}, {"^1", "^1"},
                 {"x^", "x^"}, {"AT", "AT"}, {"^_", "\x1f"}, {"^`", "^`"},   {"^M^J", "\r\n"}};
    for (const auto& c : cases) {
        // A plain C string would end at the leading NUL, so this expected value is built with an
        // explicit length.
        const QByteArray expected = c.caret[1] == '@' ? QByteArray("\0x", 2) : QByteArray(c.text);
        EXPECT_EQ(caretDecoded(c.caret).toLatin1(), expected) << c.caret;
    }
}

TEST_F(Dialling, TheModemsEventRunsToItsEndBeforeTheDiallersEvenWhenItWaits) {
    modem.OnModemNoCarrier = [&](QObject*) {
        events.push_back("ModemNoCarrier begins");
        // Delay serves events while it waits, so the dialler's NoCarrier could slip in between the
        // two entries if it were not held back until this handler returns.
        win::Delay(50);
        events.push_back("ModemNoCarrier ends");
    };
    openAndDial();
    arrive("\r\nNO CARRIER\r\n");
    ASSERT_TRUE(waitUntil([&] { return events.size() == 4; }));
    EXPECT_EQ(events,
              (Events{"DialStart", "ModemNoCarrier begins", "ModemNoCarrier ends", "NoCarrier"}));
}

TEST_F(Dialling, AnExceptionInTheModemsHandlerStillLetsTheDiallerReport) {
    std::vector<std::string> caught;
    SetHandlerGuard([&](const std::function<void()>& handler) {
        try {
            handler();
        } catch (const std::exception& error) {
            caught.push_back(error.what());
        }
    });
    modem.OnModemError = [&](QObject*) { throw EAPDException("handler failed"); };
    openAndDial();
    arrive("\r\nERROR\r\n");
    // The guard refers to the local list, so it is taken off again before the test ends.
    SetHandlerGuard({});
    EXPECT_EQ(caught, std::vector<std::string>{"handler failed"});
    EXPECT_EQ(events, (Events{"DialStart", "Error"}));
}

TEST_F(Dialling, ADialStartedFromAModemEventGetsNoStaleResult) {
    modem.OnModemNoCarrier = [&](QObject*) {
        events.push_back("ModemNoCarrier");
        // The modem's event comes before the dialler's, so the first sequence still owes its
        // NoCarrier here. The new Dial() must discard that, or the fresh sequence would seem to
        // have failed at once.
        dialer.Dial();
    };
    openAndDial();
    arrive("\r\nNO CARRIER\r\n");
    EXPECT_EQ(events, (Events{"DialStart", "ModemNoCarrier", "DialStart"}));
    EXPECT_TRUE(dialer.Dialing());
}

// --- on the manual clock ---

class DiallingOnTheManualClock : public Dialling {
protected:
    DiallingOnTheManualClock() {
        // A long quiet spell before the clock jumps, so the pseudo-terminal's bytes
        // always arrive first.
        auto manual = std::make_unique<win::ManualClock>(100);
        // The installed clock is owned by win::Clock; this plain pointer is valid until the
        // destructor installs another.
        clock = manual.get();
        win::Clock::install(std::move(manual));
    }
    ~DiallingOnTheManualClock() override { win::Clock::install(nullptr); }
    win::ManualClock* clock;
};

TEST_F(DiallingOnTheManualClock, NoAnswerTimesTheDialOutAndCancelsIt) {
    std::uint32_t timedOutAt = 0;
    modem.OnDialTimedOut = [&](QObject*) {
        events.push_back("DialTimedOut");
        timedOutAt = clock->now();
    };
    openAndDial();
    ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events, (Events{"DialStart", "DialTimedOut"}));
    // 90 seconds are 90000 ms; the upper bound allows less than one further tick of 55 ms.
    EXPECT_GE(timedOutAt, 90000u);
    EXPECT_LT(timedOutAt, 90055u);
    EXPECT_TRUE(peer.waitFor(dialled + "\r"));
    EXPECT_FALSE(dialer.Dialing());
}

TEST_F(DiallingOnTheManualClock, ATimeOutOfYearsWaitsAsLongAsTheClockCan) {
    // 200,000,000 seconds are 2 x 10^11 ms, far beyond the 4.3 x 10^9 that 32 bits can count. The
    // dial must still be waiting after a day, 86,400,000 ms, instead of timing out early on an
    // overflowed value.
    modem.SetDialTimeout(200'000'000);
    openAndDial();
    const auto dayOver = std::make_shared<bool>(false);
    clock->schedule(24 * 3600 * 1000, [dayOver] { *dayOver = true; });
    ASSERT_TRUE(waitUntil([&] { return *dayOver; }));
    drain();
    EXPECT_EQ(events, Events{"DialStart"});
    EXPECT_TRUE(dialer.Dialing());
}

TEST_F(DiallingOnTheManualClock, EachTildePausesTildeDelayTicks) {
    modem.SetDialCmd("ATX3~DP");
    modem.SetTildeDelay(8);
    std::vector<std::pair<QByteArray, std::uint32_t>> chunks;
    peer.onReceived = [&](const QByteArray& chunk) { chunks.emplace_back(chunk, clock->now()); };
    openPort();
    const std::uint32_t start = clock->now();
    dialer.Dial();
    ASSERT_TRUE(peer.waitFor(dialled.mid(2)));
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0], std::make_pair(QByteArray("ATX3"), start));
    // The tilde itself is not sent. It splits the command into ATX3 and the rest from DP on, which
    // follows 8 x 55 = 440 ms later.
    EXPECT_EQ(chunks[1], std::make_pair(dialled.mid(2), start + 8 * 55));
}

TEST_F(DiallingOnTheManualClock, ADialThatFailsDuringAPauseSendsNoMoreOfItsCommand) {
    modem.SetDialCmd("ATX9~DP");
    // The error comes back as soon as the first part has arrived, while the dialler is still in
    // its 440 ms pause.
    peer.answer("ATX9", "\r\nERROR\r\n");
    openPort();
    dialer.Dial();
    ASSERT_TRUE(waitUntil([&] { return events.size() == 3; }));
    const auto paused = std::make_shared<bool>(false);
    // The clock runs a second past the end of the pause, so the rest of the command would have
    // gone out by now if the failure had not stopped it.
    clock->schedule(8 * 55 + 1000, [paused] { *paused = true; });
    ASSERT_TRUE(waitUntil([&] { return *paused; }));
    EXPECT_EQ(events, (Events{"DialStart", "ModemError", "Error"}));
    EXPECT_EQ(peer.received(), "ATX9");
}

} // namespace
