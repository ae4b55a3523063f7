/*
 * Checks when timer triggers run out, and what stopping, removing or restarting them does, on a
 * manual clock where the times can be compared exactly. The port is not opened. A test sets
 * timers, lets runUntil() move the clock on and then compares the recorded pairs of handle and
 * time. A count of ticks is worth 55 ms apiece, and the expected times are worked out from that.
 */
#include "platform/comm/ComPort.h"
#include "platform/win/Clock.h"
#include "tests/comm/LinePeer.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace comm;

namespace {

// Timer triggers on the manual clock; the port needs no line for them.
class TimerTriggers : public ::testing::Test {
protected:
    TimerTriggers() {
        auto manual = std::make_unique<win::ManualClock>();
        // The plain pointer is taken before ownership passes to win::Clock; it stays usable until
        // the destructor installs another clock.
        clock = manual.get();
        win::Clock::install(std::move(manual));
        port = std::make_unique<TApdComPort>();
        port->OnTriggerTimer = [this](QObject*, TTriggerHandle handle) {
            fired.emplace_back(handle, clock->now());
        };
    }
    ~TimerTriggers() override {
        // The port goes first, while the clock that its timers run on is still installed.
        port.reset();
        win::Clock::install(nullptr);
    }
    // Lets the clock run on to `ms` (it jumps from deadline to deadline).
    void runUntil(std::uint32_t ms) {
        const auto elapsed = std::make_shared<bool>(false);
        clock->schedule(ms - clock->now(), [elapsed] { *elapsed = true; });
        ASSERT_TRUE(waitUntil([&] { return *elapsed; }));
        const auto delivered = std::make_shared<bool>(false);
        // A timer that has run out may still be queued on the port. This later call is served
        // after it, so its firing has been recorded by the time the function returns.
        port->Post([delivered] { *delivered = true; });
        ASSERT_TRUE(waitUntil([&] { return *delivered; }));
    }

    win::ManualClock* clock = nullptr;
    std::unique_ptr<TApdComPort> port;
    std::vector<std::pair<TTriggerHandle, std::uint32_t>> fired; // handle, time
};

using Firings = std::vector<std::pair<TTriggerHandle, std::uint32_t>>;

TEST_F(TimerTriggers, RunOutOnceAfterTheirTicksOf55Milliseconds) {
    // Zero ticks run out without the clock moving; 36 give 1980 ms and 512 give 28160 ms.
    const std::int32_t tickCounts[] = {0, 1, 36, 72, 510, 512};
    std::uint32_t start = 0;
    for (std::int32_t ticks : tickCounts) {
        fired.clear();
        start = clock->now();
        const TTriggerHandle timer = port->AddTimerTrigger();
        port->SetTimerTrigger(timer, ticks, true);
        // Ten more seconds after the deadline would reveal a second firing.
        runUntil(start + std::uint32_t(ticks) * 55 + 10000);
        EXPECT_EQ(fired, (Firings{{timer, start + std::uint32_t(ticks) * 55}})) << ticks;
        // Removed so that the next round starts with a single timer.
        port->RemoveTrigger(timer);
    }
}

TEST_F(TimerTriggers, ATimerNotStartedNeverRunsOut) {
    // Adding a trigger reserves a handle but starts nothing; that takes SetTimerTrigger.
    port->AddTimerTrigger();
    runUntil(100000);
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimerTriggers, RestartingARunningTimerCountsAfresh) {
    const TTriggerHandle timer = port->AddTimerTrigger();
    port->SetTimerTrigger(timer, 36, true);
    runUntil(1000);
    // The first setting would have run out at 1980 ms. Restarted at 1000 it must fire at 2980 and
    // leave no trace of the earlier deadline.
    port->SetTimerTrigger(timer, 36, true);
    runUntil(10000);
    EXPECT_EQ(fired, (Firings{{timer, 1000 + 36 * 55}}));
}

TEST_F(TimerTriggers, RestartingATimerThatRanOutRearmsIt) {
    const TTriggerHandle timer = port->AddTimerTrigger();
    port->OnTriggerTimer = [&](QObject*, TTriggerHandle handle) {
        fired.emplace_back(handle, clock->now());
        // The handler rearms its own timer twice, then stops: 28160, then 3960 ms (72 ticks) later
        // at 32120, and again at 36080. The remaining time up to 60000 shows that there is no
        // fourth firing.
        if (fired.size() < 3)
            port->SetTimerTrigger(handle, 72, true);
    };
    port->SetTimerTrigger(timer, 512, true);
    runUntil(60000);
    EXPECT_EQ(fired, (Firings{{timer, 28160}, {timer, 28160 + 3960}, {timer, 28160 + 7920}}));
}

TEST_F(TimerTriggers, StoppingOrRemovingATimerSilencesIt) {
    const TTriggerHandle stopped = port->AddTimerTrigger();
    const TTriggerHandle removed = port->AddTimerTrigger();
    port->SetTimerTrigger(stopped, 36, true);
    port->SetTimerTrigger(removed, 36, true);
    // With false as the last argument the timer is stopped, whatever the tick count; its handle
    // stays valid, whereas a removed one raises an exception.
    port->SetTimerTrigger(stopped, 36, false);
    EXPECT_TRUE(port->RemoveTrigger(removed));
    runUntil(10000);
    EXPECT_TRUE(fired.empty());
    EXPECT_THROW(port->SetTimerTrigger(removed, 36, true), EAPDException);
}

TEST_F(TimerTriggers, OnlyTimerTriggersCanBeSet) {
    const TTriggerHandle data = port->AddDataTrigger("ID=", true);
    // The handle exists but belongs to a data trigger, so this raises an exception just as an
    // unknown handle does.
    EXPECT_THROW(port->SetTimerTrigger(data, 36, true), EAPDException);
}

// Both run out at the same moment; the first one's handler deals with the second, whose
// run-out is queued by then.
TEST_F(TimerTriggers, AnEarlierEventOfTheSameMomentCanSilenceOrRestartATimer) {
    // Both timers are due at 36 x 55 = 1980 ms. When the first handler removes or stops the
    // second, the queued run-out must be dropped. When it restarts it for 72 ticks, the old
    // run-out must be dropped as well, and the new one comes at 1980 + 3960 = 5940.
    const struct {
        const char* what;
        void (*change)(TApdComPort& port, TTriggerHandle second);
        std::uint32_t secondFiresAt; // 0: never
    } cases[] = {
        {"removed", [](TApdComPort& p, TTriggerHandle h) { p.RemoveTrigger(h); }, 0},
        {"stopped", [](TApdComPort& p, TTriggerHandle h) { p.SetTimerTrigger(h, 36, false); }, 0},
        {"restarted", [](TApdComPort& p, TTriggerHandle h) { p.SetTimerTrigger(h, 72, true); },
         36 * 55 + 72 * 55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fired.clear();
        const std::uint32_t start = clock->now();
        const TTriggerHandle first = port->AddTimerTrigger();
        const TTriggerHandle second = port->AddTimerTrigger();
        port->OnTriggerTimer = [&](QObject*, TTriggerHandle handle) {
            // Times are taken from the start of the case, since the clock runs on from one case to
            // the next.
            fired.emplace_back(handle, clock->now() - start);
            if (handle == first)
                c.change(*port, second);
        };
        port->SetTimerTrigger(first, 36, true);
        port->SetTimerTrigger(second, 36, true);
        runUntil(start + 10000);
        Firings expected = {{first, 36 * 55}};
        if (c.secondFiresAt)
            expected.emplace_back(second, c.secondFiresAt);
        EXPECT_EQ(fired, expected);
        port->RemoveTrigger(first);
        port->RemoveTrigger(second);
    }
}

TEST_F(TimerTriggers, TheLongestCountRunsOutNoEarlierThanTheClockCanWait) {
    const TTriggerHandle timer = port->AddTimerTrigger();
    // The count comes to about 1.18 x 10^11 ms, more than 32 bits hold. It must be held back to
    // the longest possible wait and not wrap round to an early firing.
    port->SetTimerTrigger(timer, INT32_MAX, true);
    runUntil(UINT32_MAX - 1);
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimerTriggers, ComponentsHearTimersBeforeTheOwner) {
    std::vector<std::string> log;
    // The component's handler also hears other kinds of trigger, hence the filter. The order
    // matters because a component can then act on its timer before the owner's code changes
    // anything.
    port->AddTriggerHandler([&](const TTriggerMessage& message) {
        if (message.kind == TTriggerMessage::Timer)
            log.push_back("component");
    });
    port->OnTriggerTimer = [&](QObject*, TTriggerHandle) { log.push_back("owner"); };
    port->SetTimerTrigger(port->AddTimerTrigger(), 1, true);
    runUntil(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"component", "owner"}));
}

} // namespace
