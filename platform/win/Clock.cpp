/*
 * Runs callbacks at deadlines counted in milliseconds on a replaceable clock. Timers are ordered
 * by deadline, and each change to them calls deadlinesChanged, with which the real clock sets its
 * single wake-up timer anew. The manual clock moves its time only by advance or, once the event
 * loop has gone quiet, by a jump to the next deadline.
 */
#include "platform/win/Clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <chrono>

namespace win {
namespace {

std::unique_ptr<Clock>& installedClock() {
    static std::unique_ptr<Clock> clock;
    return clock;
}

std::int64_t monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

Clock::~Clock() = default;

Clock& Clock::instance() {
    auto& clock = installedClock();
    if (!clock)
        clock = std::make_unique<RealClock>();
    return *clock;
}

void Clock::install(std::unique_ptr<Clock> clock) {
    installedClock() = std::move(clock);
}

Clock::TimerId Clock::schedule(std::uint32_t delayMs, std::function<void()> callback) {
    // After the largest id the count resumes at 1, so wrapping round does not give out 0.
    lastId_ = lastId_ == std::numeric_limits<TimerId>::max() ? 1 : lastId_ + 1;
    timers_.emplace(elapsed() + delayMs, Timer{lastId_, std::move(callback)});
    deadlinesChanged();
    return lastId_;
}

void Clock::cancel(TimerId id) {
    const auto it = std::find_if(timers_.begin(), timers_.end(),
                                 [id](const auto& entry) { return entry.second.id == id; });
    if (it == timers_.end())
        return;
    timers_.erase(it);
    deadlinesChanged();
}

bool Clock::pending(TimerId id) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [id](const auto& entry) { return entry.second.id == id; });
}

// Needs at least one timer; callers check hasDeadline first.
std::uint64_t Clock::earliestDeadline() const {
    return timers_.begin()->first;
}

void Clock::fireDue(std::uint64_t time) {
    // One at a time: a callback may cancel or schedule others, or run a nested loop (a
    // modal window), in which the other deadlines must come due as well.
    while (!timers_.empty() && timers_.begin()->first <= time) {
        // The timer is taken out before its callback runs, so the callback can change the timers
        // freely and its own id is no longer pending.
        auto callback = std::move(timers_.begin()->second.callback);
        timers_.erase(timers_.begin());
        deadlinesChanged();
        callback();
    }
    // A wake-up that came too early fires nothing and is set again here for the time left.
    deadlinesChanged();
}

RealClock::RealClock() : startNs_(monotonicNs()) {
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, [this] { fireDue(elapsed()); });
}

std::uint64_t RealClock::elapsed() const {
    return std::uint64_t(monotonicNs() - startNs_) / 1000000;
}

void RealClock::deadlinesChanged() {
    if (!hasDeadline()) {
        wake_.stop();
        return;
    }
    const std::uint64_t now = elapsed();
    const std::uint64_t due = earliestDeadline();
    // The wait is capped at 1073741824 ms, about 12 days, to fit an int; a later deadline takes
    // several wake-ups. One already past gives 0.
    wake_.start(int(due > now ? std::min<std::uint64_t>(due - now, 1u << 30) : 0));
}

ManualClock::ManualClock(int quietMs) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(quietMs);
    connect(&quiet_, &QTimer::timeout, this, &ManualClock::jumpToNextDeadline);
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &ManualClock::onIdle);
}

void ManualClock::advance(std::uint32_t ms) {
    time_ += ms;
    fireDue(time_);
}

void ManualClock::onIdle() {
    // Each start begins the wait afresh, so the jump comes only after a full quiet interval.
    if (hasDeadline())
        quiet_.start();
}

void ManualClock::jumpToNextDeadline() {
    if (!hasDeadline())
        return;
    // The time may already be past the deadline, and it must not run backwards.
    time_ = std::max(time_, earliestDeadline());
    fireDue(time_);
}

std::uint32_t GetTickCount() {
    return Clock::instance().now();
}

void Delay(std::uint32_t ms) {
    QEventLoop loop;
    const Clock::TimerId id = Clock::instance().schedule(ms, [&loop] { loop.quit(); });
    loop.exec();
    // If something else ended the loop, the timer still refers to this local loop and must go;
    // after a normal end this does nothing.
    Clock::instance().cancel(id);
}

} // namespace win
