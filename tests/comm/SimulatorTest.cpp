/*
 * Runs the port, modem and dialler against the modem simulator instead of scripted answers,
 * checking both the logged events and the simulator's own state. The number dialled decides what
 * the simulator does: connect to a message centre, report a failure or stay silent. Tests dial,
 * call settle() with the number of events expected so far, and then compare. On a connected line
 * they talk to the centre by adding a data trigger, sending, and waiting for that trigger.
 */
#include "tools/modemsim/Simulator.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/Modem.h"
#include "platform/comm/ModemDialer.h"
#include "platform/win/Clock.h"
#include "tests/comm/LinePeer.h"
#include "tests/comm/ModemEvents.h"
#include "tests/tools/HandMadeFrames.h"

#include <gtest/gtest.h>

#include <memory>

using namespace comm;

namespace {

// The components as the transmission sets them up, on COM2, which leads to the modem
// simulator's pseudo-terminal.
class OnTheSimulator : public ::testing::Test {
protected:
    explicit OnTheSimulator(std::unique_ptr<win::Clock> clock = nullptr) {
        // The clock is installed before the simulator and the port are built, so that their timers
        // start on the clock the test is going to use.
        win::Clock::install(std::move(clock));
        sim = std::make_unique<modemsim::Simulator>();
        // The silence of 200,000 ms outlasts the dial time-out of 90 seconds set below, so on a
        // number that does not answer the dialler gives up before the simulator does.
        sim->setModemOptions({.dialDelayMs = 50, .silenceMs = 200000, .connectSpeed = 9600});
        EXPECT_TRUE(sim->startPty()) << sim->errorString().toStdString();
        devices.link("com2", sim->devicePath());
        port = std::make_unique<TApdComPort>();
        port->SetComNumber(2);
        port->SetBaud(2400);
        port->AddTriggerHandler([this](const TTriggerMessage& message) {
            if (message.kind == TTriggerMessage::Avail)
                seen += message.data;
        });
        port->OnTriggerData = [this](QObject*, TTriggerHandle handle) { fired.push_back(handle); };
        modem = std::make_unique<TApdModem>();
        modem->SetComPort(port.get());
        modem->SetDialCmd("ATDP");
        modem->SetDialTimeout(90);
        dialer = std::make_unique<TApdModemDialer>();
        dialer->SetModem(modem.get());
        logEvents(*modem, *dialer, events);
        port->SetOpen(true);
        port->SetDTR(true);
    }
    ~OnTheSimulator() override {
        // Taken down from user to used: the dialler needs the modem, the modem the port, and the
        // port the simulator's line. The clock goes last.
        dialer.reset();
        modem.reset();
        port.reset();
        sim.reset();
        win::Clock::install(nullptr);
    }

    void dial(const QString& number) {
        dialer->SetPhoneNumber(number);
        dialer->Dial();
    }
    // Waits for `count` events, then until the port has delivered all that the simulator
    // has sent so far.
    void settle(std::size_t count) {
        ASSERT_TRUE(waitUntil([&] { return events.size() >= count; })) << events.size();
        // An event may be logged while later bytes are still under way. Comparing the two totals
        // makes sure the port has read them before its queue is drained.
        ASSERT_TRUE(waitUntil([&] { return seen.size() >= sim->sent().size(); }));
        const auto delivered = std::make_shared<bool>(false);
        port->Post([delivered] { *delivered = true; });
        ASSERT_TRUE(waitUntil([&] { return *delivered; }));
    }
    // Looks at the latest trigger alone, so one that was followed by another before the check does
    // not count.
    void waitForTrigger(TTriggerHandle handle) {
        ASSERT_TRUE(waitUntil([&] { return !fired.empty() && fired.back() == handle; }));
    }

    DevicesFolder devices;
    std::unique_ptr<modemsim::Simulator> sim;
    std::unique_ptr<TApdComPort> port;
    std::unique_ptr<TApdModem> modem;
    std::unique_ptr<TApdModemDialer> dialer;
    Events events;
    QByteArray seen;
    std::vector<TTriggerHandle> fired;
};

struct NumberCase {
    const char* name;
    const char* number;
    Events expected;
};

void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << c.name;
}

// The first three numbers reach a message centre and connect; those from 0100 to 0105 make the
// simulator give one result each. As with the scripted answers, the modem's event precedes the
// dialler's where both report.
const NumberCase numberCases[] = {
    {"UcpCentre", "01722278020", {"DialStart", "ModemConnect"}},
    {"UcpCentreIsdn", "01722278010", {"DialStart", "ModemConnect"}},
    {"TapCentre", "01712092522", {"DialStart", "ModemConnect"}},
    {"Busy", "0100", {"DialStart", "Busy"}},
    {"NoCarrier", "0101", {"DialStart", "ModemNoCarrier", "NoCarrier"}},
    {"NoDialTone", "0102", {"DialStart", "ModemNoDialTone", "NoDialTone"}},
    {"Voice", "0103", {"DialStart", "ModemVoice", "Voice"}},
    {"Error", "0104", {"DialStart", "ModemError", "Error"}},
    {"Ring", "0105", {"DialStart", "ModemRing"}},
};

class SimulatedNumber : public OnTheSimulator, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(SimulatedNumber, AnswersWithItsEventsInOrder) {
    const NumberCase& c = GetParam();
    dial(c.number);
    settle(c.expected.size());
    EXPECT_EQ(events, c.expected);
    // An exact comparison: one dial command has arrived and nothing after it.
    EXPECT_EQ(sim->received(), "ATDP" + QByteArray(c.number) + "\r");
}

INSTANTIATE_TEST_SUITE_P(Numbers, SimulatedNumber, ::testing::ValuesIn(numberCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnTheSimulator, UcpCentreAcknowledgesAFrameThroughADataTrigger) {
    dial("01722278020");
    settle(2);
    // The trigger is added before the frame is sent, so the acknowledgement cannot pass unheard.
    const TTriggerHandle acknowledged = port->AddDataTrigger("/R/51/A//", true);
    port->PutBlock(handmade::ucpFrame + "\r");
    waitForTrigger(acknowledged);
    // The acknowledgement alone would not show that the frame was understood; the simulator must
    // also have stored one message with the right recipient.
    ASSERT_EQ(sim->messages().size(), 1u);
    EXPECT_EQ(sim->messages()[0].recipient, "01721234567");
}

TEST_F(OnTheSimulator, TapCentreClearingTheLineIsReportedByTheModemAlone) {
    dial("01712092522");
    settle(2);
    const TTriggerHandle id = port->AddDataTrigger("ID=", true);
    // The login goes step by step: a carriage return brings the ID= prompt, ESC PG1 the go-ahead
    // ESC [p, and ESC EOT ends the session. Each trigger is set before the text that provokes it.
    port->PutString("\r");
    waitForTrigger(id);
    const TTriggerHandle ready = port->AddDataTrigger("\x1b[p\r", true);
    port->PutString("\x1bPG1\r");
    waitForTrigger(ready);
    port->PutString("\x1b\x04\r");
    // The third event is the centre's hang-up. The dialler adds none, as its sequence ended with
    // the connection.
    settle(3);
    EXPECT_EQ(events, (Events{"DialStart", "ModemConnect", "ModemNoCarrier"}));
}

TEST_F(OnTheSimulator, AbandonedDialLeavesTheModemInCommandStateWithoutEvents) {
    dial("0106");
    // Cancelling before the simulator has read the dial command would test something else, so the
    // test waits until it is really dialling.
    ASSERT_TRUE(waitUntil([&] { return sim->state() == modemsim::Modem::State::Dialling; }));
    dialer->Cancel();
    ASSERT_TRUE(waitUntil([&] { return sim->state() == modemsim::Modem::State::Command; }));
    settle(1);
    EXPECT_EQ(events, Events{"DialStart"});
    // The simulator did send NO CARRIER, and settle() made sure the port had read it, so the
    // missing event means it was ignored and not merely late.
    EXPECT_TRUE(sim->sent().contains("NO CARRIER"));
}

TEST_F(OnTheSimulator, DroppingDtrHangsUpTheSimulatedModem) {
    dial("01722278020");
    settle(2);
    port->SetDTR(false);
    // The simulator must have noticed the hang-up before DTR rises again, or the second dial would
    // reach a modem that is still connected.
    ASSERT_TRUE(waitUntil([&] { return sim->state() == modemsim::Modem::State::Command; }));
    port->SetDTR(true);
    dial("01722278020");
    settle(4);
    EXPECT_EQ(events, (Events{"DialStart", "ModemConnect", "DialStart", "ModemConnect"}));
}

class OnTheSimulatorsManualClock : public OnTheSimulator {
protected:
    OnTheSimulatorsManualClock() : OnTheSimulator(std::make_unique<win::ManualClock>(100)) {}
};

TEST_F(OnTheSimulatorsManualClock, SilentNumberTimesTheDialOut) {
    dial("0106");
    settle(2);
    EXPECT_EQ(events, (Events{"DialStart", "DialTimedOut"}));
    // The clock jumps to the deadline, so the 90 seconds pass in a moment of real time.
    EXPECT_GE(win::GetTickCount(), 90000u);
    ASSERT_TRUE(waitUntil([&] { return sim->state() == modemsim::Modem::State::Command; }));
}

} // namespace
