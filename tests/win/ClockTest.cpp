/*
 * Drives timers and waits first on a clock moved by hand, then on the real one. With the manual
 * clock, time moves through advance() or Delay(), so the tests can name exact tick counts; on the
 * real clock they check lower bounds. The installed clock is shared by the whole process, which is
 * why the fixture removes its own after each test.
 */
#include "platform/win/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

using namespace win;

namespace {

class WithManualClock : public ::testing::Test {
protected:
    void SetUp() override {
        auto manual = std::make_unique<ManualClock>();
        // Taken before the move empties the unique_ptr; the raw pointer keeps advance() within
        // reach without owning the clock.
        clock = manual.get();
        Clock::install(std::move(manual));
    }
    void TearDown() override { Clock::install(nullptr); }
    ManualClock* clock = nullptr;
};

} // namespace

TEST_F(WithManualClock, TimersFireInDeadlineOrderAndCancelledOnesNever) {
    std::vector<int> fired;
    Clock::instance().schedule(300, [&] { fired.push_back(300); });
    const auto cancelled = Clock::instance().schedule(200, [&] { fired.push_back(200); });
    const auto first = Clock::instance().schedule(100, [&] { fired.push_back(100); });
    EXPECT_GT(first, 0);
    Clock::instance().cancel(cancelled);
    EXPECT_FALSE(Clock::instance().pending(cancelled));
    // One short of the first deadline; the next step lands exactly on 100, and the one after it,
    // at 600, is past 300.
    clock->advance(99);
    EXPECT_TRUE(fired.empty());
    clock->advance(1);
    clock->advance(500);
    EXPECT_EQ(fired, (std::vector<int>{100, 300}));
}

TEST_F(WithManualClock, DelayJumpsAheadWhenTheLoopIsIdle) {
    const std::uint32_t before = GetTickCount();
    Delay(44000);
    EXPECT_EQ(GetTickCount() - before, 44000u);
}

TEST_F(WithManualClock, EventsDueEarlierThanAWaitRunDuringIt) {
    std::vector<std::string> order;
    Clock::instance().schedule(100, [&] { order.push_back("timer"); });
    Delay(200);
    order.push_back("after delay");
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "after delay"}));
    EXPECT_EQ(GetTickCount(), 200u);
}

TEST_F(WithManualClock, ACallbackMayScheduleAnother) {
    int count = 0;
    std::function<void()> again = [&] {
        // The third run schedules nothing more, so the count stays at 3 although 1000 has room for
        // 18 runs 55 apart.
        if (++count < 3)
            Clock::instance().schedule(55, again);
    };
    Clock::instance().schedule(55, again);
    Delay(1000);
    EXPECT_EQ(count, 3);
}

TEST(RealClockTest, DelayWaitsAtLeastItsTimeAndServesEvents) {
    Clock::install(nullptr);
    bool served = false;
    QTimer::singleShot(5, [&] { served = true; });
    QElapsedTimer elapsed;
    elapsed.start();
    const std::uint32_t before = GetTickCount();
    Delay(50);
    EXPECT_GE(elapsed.elapsed(), 49);
    EXPECT_GE(GetTickCount() - before, 49u);
    EXPECT_TRUE(served);
}

// A modal window opened by a timer's callback runs a loop of its own, in which the other
// timers go on firing.
TEST(RealClockTest, TimersFireInsideALoopThatACallbackRuns) {
    Clock::install(nullptr);
    QEventLoop nested;
    bool laterFired = false;
    bool firedInside = false;
    Clock::instance().schedule(10, [&] {
        laterFired = true;
        nested.quit();
    });
    // Due at once, so its nested loop is already running when the timer at 10 comes due, sets the
    // flag and quits that loop. Were timers held back during a callback, the loop would end only
    // at 2000, with the flag still unset.
    Clock::instance().schedule(0, [&] {
        // Only ends a wait in vain.
        QTimer::singleShot(2000, &nested, &QEventLoop::quit);
        nested.exec();
        firedInside = laterFired;
    });
    Delay(50);
    EXPECT_TRUE(firedInside);
}
