/*
 * Tests the serial port component against a pseudo terminal, with a LinePeer playing the device at
 * the other end. The fixture supplies the port, the peer, the folder of device links and the list
 * of fired triggers. Most cases open the port, let bytes arrive and compare the events or the
 * bytes the peer received. The first group covers opening, line settings and loss of the line, the
 * second the triggers on arriving data, and the last handles and text lengths, which need no open
 * port.
 */
#include "platform/comm/ComPort.h"
#include "platform/win/Clock.h"
#include "tests/comm/PortFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <termios.h>

using namespace comm;

namespace {

// Asked through the peer's slave end, this shows what the port really set on the terminal, not
// just what its own properties remember.
speed_t lineSpeed(int descriptor) {
    termios settings{};
    tcgetattr(descriptor, &settings);
    return cfgetospeed(&settings);
}

// --- opening and line settings ---

TEST_F(PortOnLine, OpenFailureNamesTheDeviceAndTheSystemsReason) {
    // The link exists but its target does not, so the system's reason is the missing file; the
    // test expects the English wording of that error.
    devices.link("com5", "/nonexistent/ttyUSB7");
    port.SetComNumber(5);
    try {
        port.SetOpen(true);
        FAIL() << "no exception";
    } catch (const EAPDException& error) {
        EXPECT_TRUE(error.Message().contains("COM5")) << error.what();
        EXPECT_TRUE(error.Message().contains(port.DeviceName())) << error.what();
        EXPECT_TRUE(error.Message().contains("No such file or directory")) << error.what();
    }
    EXPECT_FALSE(port.Open());
}

TEST_F(PortOnLine, PortNumberZeroAndSpeedZeroCannotOpen) {
    port.SetComNumber(0);
    EXPECT_THROW(port.SetOpen(true), EAPDException);
    port.SetComNumber(3);
    // A closed port takes speed zero without complaint and fails only at opening, whereas an open
    // port refuses it at once, as the speed test shows.
    port.SetBaud(0);
    EXPECT_THROW(port.SetOpen(true), EAPDException);
    EXPECT_FALSE(port.Open());
}

TEST_F(PortOnLine, ASecondPortOnTheSameDeviceIsRefused) {
    openPort();
    TApdComPort second;
    // Number 3 is the device the first port already holds, so opening has to fail although the
    // device itself is there.
    second.SetComNumber(3);
    EXPECT_THROW(second.SetOpen(true), EAPDException);
}

TEST_F(PortOnLine, OpeningAnOpenPortDoesNothing) {
    openPort();
    const TTriggerHandle trigger = port.AddDataTrigger("AB", false);
    // Half of the text arrives before the second SetOpen and half after it. The trigger fires only
    // if the partial match survives, so a hidden reopening would show up as a missing event.
    arrive("A");
    port.SetOpen(true);
    arrive("B");
    EXPECT_EQ(fired, std::vector<TTriggerHandle>{trigger});
}

TEST_F(PortOnLine, SpeedAppliesAtOpeningAndAtOnceWhileOpen) {
    port.SetBaud(38400);
    openPort();
    // The speed was set while the port was closed and has to reach the terminal at opening; the
    // loop below then changes it on the open line.
    EXPECT_EQ(lineSpeed(peer.slaveDescriptor()), speed_t(B38400));
    const struct {
        std::int32_t baud;
        speed_t speed;
    } speeds[] = {{150, B150}, {2400, B2400}, {57600, B57600}, {115200, B115200}};
    for (const auto& s : speeds) {
        port.SetBaud(s.baud);
        EXPECT_EQ(port.Baud(), s.baud);
        EXPECT_EQ(lineSpeed(peer.slaveDescriptor()), s.speed) << s.baud;
    }
    EXPECT_THROW(port.SetBaud(0), EAPDException);
    // The refused zero leaves the last speed of the loop in force.
    EXPECT_EQ(port.Baud(), 115200);
}

TEST_F(PortOnLine, PseudoTerminalRefusalsAreRecordedAndTheLineGoesOn) {
    // A pseudo terminal works with 8 data bits and no parity whatever is asked of it. The port has
    // to keep the requested values, note the refusal for each setting and still carry data.
    port.SetDataBits(7);
    port.SetParity(pEven);
    port.SetDTR(false);
    openPort();
    EXPECT_TRUE(port.PseudoTerminal());
    EXPECT_EQ(port.DataBits(), 7);
    EXPECT_EQ(port.Parity(), pEven);
    EXPECT_TRUE(port.Refused(TLineSetting::DataBits));
    EXPECT_TRUE(port.Refused(TLineSetting::Parity));
    EXPECT_FALSE(port.RefusalReason(TLineSetting::Parity).isEmpty());
    EXPECT_FALSE(port.Refused(TLineSetting::Baud));
    EXPECT_FALSE(port.Refused(TLineSetting::StopBits));

    // A pseudo terminal has no modem lines, so the property takes the new value while the setting
    // is recorded as refused.
    port.SetDTR(true);
    EXPECT_TRUE(port.DTR());
    EXPECT_TRUE(port.Refused(TLineSetting::DTR));
    // 8 bits without parity is what the terminal has anyway, so asking for it clears both
    // refusals.
    port.SetDataBits(8);
    port.SetParity(pNone);
    EXPECT_FALSE(port.Refused(TLineSetting::DataBits));
    EXPECT_FALSE(port.Refused(TLineSetting::Parity));

    port.PutString("ATZ\r");
    EXPECT_TRUE(peer.waitFor("ATZ\r"));
}

TEST_F(PortOnLine, OnAPseudoTerminalDtrShowsAsTheLineSpeed) {
    port.SetBaud(9600);
    port.SetDTR(false);
    openPort();
    // In termios, speed B0 means hang up, which stands in for a dropped DTR where there is no such
    // line. Baud() must go on reporting 9600, since raising DTR has to bring that speed back.
    EXPECT_EQ(lineSpeed(peer.slaveDescriptor()), speed_t(B0));
    port.SetDTR(true);
    EXPECT_EQ(lineSpeed(peer.slaveDescriptor()), speed_t(B9600));
    port.SetDTR(false);
    EXPECT_EQ(lineSpeed(peer.slaveDescriptor()), speed_t(B0));
    EXPECT_EQ(port.Baud(), 9600);
}

TEST_F(PortOnLine, LineFormatOutsideTheRangeIsRefusedAtOnce) {
    // Unlike speed zero, these values are refused even while the port is closed, and the old
    // format of 8 data bits and 1 stop bit stays.
    EXPECT_THROW(port.SetDataBits(9), EAPDException);
    EXPECT_THROW(port.SetStopBits(3), EAPDException);
    EXPECT_EQ(port.DataBits(), 8);
    EXPECT_EQ(port.StopBits(), 1);
}

TEST_F(PortOnLine, ANewPortNumberReopensOnItsDevice) {
    LinePeer other;
    devices.link("com4", other.slavePath());
    openPort();
    port.SetComNumber(4);
    EXPECT_TRUE(port.Open());
    port.PutString("ATH\r");
    EXPECT_TRUE(other.waitFor("ATH\r"));
    // Arrival at the new device alone would not prove the switch; the old one must also have
    // received nothing.
    EXPECT_FALSE(peer.received().contains("ATH"));
}

TEST_F(PortOnLine, FossilLayerOpensTheFossilEntryAndChangesOnlyWhileClosed) {
    LinePeer fossil;
    devices.link("fossil3", fossil.slavePath());
    port.SetDeviceLayer(dlFossil);
    openPort();
    // On an open port the change is ignored without an exception, so the text below still goes to
    // the fossil device. After closing, the same call takes effect.
    port.SetDeviceLayer(dlComm);
    EXPECT_EQ(port.DeviceLayer(), dlFossil);
    port.PutString("AT\r");
    EXPECT_TRUE(fossil.waitFor("AT\r"));

    port.SetOpen(false);
    port.SetDeviceLayer(dlComm);
    openPort();
    port.PutString("AT\r");
    EXPECT_TRUE(peer.waitFor("AT\r"));
}

TEST_F(PortOnLine, PutStringSendsTheCharactersAsTheyAre) {
    openPort();
    port.PutString(QString::fromUtf8("\x1bPG1\rÄß€\x06"));
    // The last byte sent is awaited first, so that the comparison sees the whole string and not a
    // part of it.
    EXPECT_TRUE(peer.waitFor("\x06"));
    // Each character leaves as one byte of Windows-1252: Ä as C4, ß as DF and the euro sign as 80;
    // control characters pass unchanged.
    EXPECT_EQ(peer.received(), QByteArray("\x1bPG1\r\xc4\xdf\x80\x06"));
}

TEST_F(PortOnLine, PutStringOnAClosedPortRaises) {
    EXPECT_THROW(port.PutString("AT\r"), EAPDException);
}

TEST_F(PortOnLine, ALostLineClosesThePortOnceAndTellsTheOwner) {
    int lost = 0;
    QString reason;
    port.OnPortLost = [&](QObject*, const QString& why) {
        ++lost;
        reason = why;
    };
    openPort();
    peer.vanish();
    ASSERT_TRUE(waitUntil([&] { return lost > 0; }));
    // Gives a second notification the chance to arrive, so that the count of one means something.
    drain();
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(reason.isEmpty());
}

TEST_F(PortOnLine, SendingOnALineJustGoneRaisesAndClosesThePortOnce) {
    int lost = 0;
    port.OnPortLost = [&](QObject*, const QString&) { ++lost; };
    openPort();
    peer.vanish();
    // No event loop has run since the peer went away, so it is the write that meets the loss. The
    // second PutString then fails because the port is closed, and both together may report the
    // loss only once.
    EXPECT_THROW(port.PutString("ATZ\r"), EAPDException);
    EXPECT_FALSE(port.Open());
    EXPECT_THROW(port.PutString("ATZ\r"), EAPDException);
    drain();
    EXPECT_EQ(lost, 1);
}

// --- data triggers on the line ---

TEST_F(PortOnLine, DataBeforeTheTriggerWasAddedDoesNotCount) {
    openPort();
    // The "I" comes before the trigger exists, so "D=" must not complete "ID="; only the full text
    // sent afterwards counts.
    arrive("I");
    const TTriggerHandle trigger = port.AddDataTrigger("ID=", true);
    arrive("D=");
    EXPECT_TRUE(fired.empty());
    arrive("ID=");
    EXPECT_EQ(fired, std::vector<TTriggerHandle>{trigger});
}

TEST_F(PortOnLine, TextSplitOverTwoReadsFiresOnce) {
    openPort();
    const TTriggerHandle trigger = port.AddDataTrigger("/R/51/A//", true);
    // The read ends inside the text, after "/R/5"; the match has to be carried over and completed
    // by "1/A//" in the next one.
    arrive("01/00045/R/5");
    EXPECT_TRUE(fired.empty());
    arrive("1/A//01712345678:010295123000/D9\x03");
    EXPECT_EQ(fired, std::vector<TTriggerHandle>{trigger});
}

TEST_F(PortOnLine, IgnoreCaseFlagDecidesAboutLetterCase) {
    openPort();
    const TTriggerHandle ignoring = port.AddDataTrigger("/R/51/A//", true);
    // The same text may be watched twice with different flags; the lower-case data reaches only
    // the trigger that ignores case.
    port.AddDataTrigger("/R/51/A//", false);
    arrive("/r/51/a//");
    EXPECT_EQ(fired, std::vector<TTriggerHandle>{ignoring});
}

TEST_F(PortOnLine, TriggerStaysUntilRemoved) {
    openPort();
    const TTriggerHandle trigger = port.AddDataTrigger("OK", false);
    arrive("OK\r\n");
    arrive("OK\r\nOK\r\n");
    // One occurrence in the first arrival and two in the second make three events, since firing
    // does not use a trigger up.
    EXPECT_EQ(fired, std::vector<TTriggerHandle>(3, trigger));
    EXPECT_TRUE(port.RemoveTrigger(trigger));
    EXPECT_FALSE(port.RemoveTrigger(trigger));
    arrive("OK\r\n");
    EXPECT_EQ(fired.size(), 3u);
}

TEST_F(PortOnLine, DataAndTriggerEventsComeInTheOrderOfTheBytes) {
    openPort();
    std::vector<std::string> log;
    port.AddTriggerHandler([&](const TTriggerMessage& message) {
        if (message.kind == TTriggerMessage::Avail)
            log.push_back("data " + message.data.toStdString());
        else if (message.kind == TTriggerMessage::Data)
            log.push_back("trigger " + std::to_string(message.handle));
    });
    const TTriggerHandle id = port.AddDataTrigger("ID=", true);
    const TTriggerHandle ready = port.AddDataTrigger("\x1b[p\r", true);
    arrive("ID=\x1b[P\rrest");
    // One arrival is cut at the end of each match: the data message goes up to the last byte of
    // the text, its trigger follows, and the remainder comes last. A handler can therefore rely on
    // having seen all data up to its trigger and none after it.
    const std::vector<std::string> expected = {"data ID=", "trigger " + std::to_string(id),
                                               "data \x1b[P\r", "trigger " + std::to_string(ready),
                                               "data rest"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(fired, (std::vector<TTriggerHandle>{id, ready}));
}

TEST_F(PortOnLine, RemovingATriggerDropsItsEventsStillQueued) {
    openPort();
    const TTriggerHandle first = port.AddDataTrigger("ONE", false);
    const TTriggerHandle second = port.AddDataTrigger("TWO", false);
    port.OnTriggerData = [&](QObject*, TTriggerHandle handle) {
        fired.push_back(handle);
        // Both texts come in one arrival, so the event for "TWO" is already due when the handler
        // for "ONE" removes its trigger; it must not be delivered afterwards.
        if (handle == first)
            port.RemoveTrigger(second);
    };
    arrive("ONE TWO");
    EXPECT_EQ(fired, std::vector<TTriggerHandle>{first});
}

TEST_F(PortOnLine, ComponentsAndTheOwnerHearEveryTriggerComponentsFirst) {
    openPort();
    std::vector<std::string> log;
    TTriggerHandle componentsOwn = 0;
    port.AddTriggerHandler([&](const TTriggerMessage& message) {
        if (message.kind == TTriggerMessage::Data)
            log.push_back("component " + std::to_string(message.handle));
    });
    componentsOwn = port.AddDataTrigger("RING", true);
    port.OnTriggerData = [&](QObject* sender, TTriggerHandle handle) {
        // The owner is told which port fired, so one handler can serve several ports.
        EXPECT_EQ(sender, &port);
        log.push_back("owner " + std::to_string(handle));
    };
    arrive("\r\nRING\r\n");
    const std::vector<std::string> expected = {"component " + std::to_string(componentsOwn),
                                               "owner " + std::to_string(componentsOwn)};
    EXPECT_EQ(log, expected);
}

TEST_F(PortOnLine, EventsComeFromTheEventLoopNeverFromInsidePutString) {
    openPort();
    std::vector<std::string> log;
    const TTriggerHandle first = port.AddDataTrigger("A", false);
    port.AddDataTrigger("B", false);
    port.OnTriggerData = [&](QObject*, TTriggerHandle handle) {
        log.push_back(handle == first ? "A" : "B");
        if (handle == first) {
            // If sending delivered waiting events itself, "B" would land in the log between "A"
            // and "sent".
            port.PutString("reply\r");
            log.push_back("sent");
        }
    };
    arrive("AB");
    EXPECT_EQ(log, (std::vector<std::string>{"A", "sent", "B"}));
}

TEST_F(PortOnLine, AHandlerWaitingInANestedLoopSeesTheNextEvents) {
    openPort();
    std::vector<std::string> log;
    const TTriggerHandle first = port.AddDataTrigger("A", false);
    port.AddDataTrigger("B", false);
    port.OnTriggerData = [&](QObject*, TTriggerHandle handle) {
        log.push_back(handle == first ? "A begins" : "B");
        if (handle == first) {
            // Delay keeps the event loop running while it waits, so "B" is handled inside the
            // handler for "A" and is logged before "A ends". Handlers that wait must expect such
            // re-entry.
            win::Delay(50);
            log.push_back("A ends");
        }
    };
    arrive("AB");
    ASSERT_TRUE(waitUntil([&] { return log.size() == 3; }));
    EXPECT_EQ(log, (std::vector<std::string>{"A begins", "B", "A ends"}));
}

// --- trigger handles and texts, no line needed ---

TEST(TriggerHandles, AreNeverZeroAndNeverThoseOfLiveTriggers) {
    TApdComPort port;
    std::set<TTriggerHandle> live;
    std::vector<TTriggerHandle> order;
    // 70000 rounds exceed the 65536 values of a 16-bit number, so handles of that width must wrap
    // around, skipping zero and those still in use.
    for (int i = 0; i < 70000; ++i) {
        const TTriggerHandle handle =
            i % 2 ? port.AddTimerTrigger() : port.AddDataTrigger("x", true);
        ASSERT_NE(handle, 0);
        ASSERT_TRUE(live.insert(handle).second) << handle;
        order.push_back(handle);
        // From the 51st trigger on, the oldest is removed in each round, which leaves 50 live and
        // frees old handles for reuse.
        if (order.size() > 50) {
            port.RemoveTrigger(order.front());
            live.erase(order.front());
            order.erase(order.begin());
        }
    }
}

TEST(TriggerTexts, TakeOneToTwentyOneCharacters) {
    TApdComPort port;
    // 21 characters is the longest text accepted; 22 and the empty text raise, even on a port that
    // was never opened.
    EXPECT_NE(port.AddDataTrigger(QString(21, 'x'), false), 0);
    EXPECT_THROW(port.AddDataTrigger(QString(22, 'x'), false), EAPDException);
    EXPECT_THROW(port.AddDataTrigger("", false), EAPDException);
}

} // namespace
