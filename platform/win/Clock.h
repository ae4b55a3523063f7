#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace win {

// The one clock behind tick counts, timers and waits. The real clock follows the
// system's monotonic time; the manual clock (tests) moves only when the event loop
// has been idle for a moment, straight to the next deadline, so long waits take
// milliseconds and run in the same order every time.
class Clock : public QObject {
    Q_OBJECT
public:
    using TimerId = int;

    ~Clock() override;

    // The clock in use; a real clock until a test installs another.
    static Clock& instance();
    static void install(std::unique_ptr<Clock> clock);

    // Milliseconds since the clock started; wraps like the old tick count.
    virtual std::uint32_t now() const = 0;

    // Calls back once, from the event loop, when delayMs have passed. Ids are never 0.
    TimerId schedule(std::uint32_t delayMs, std::function<void()> callback);
    void cancel(TimerId id);
    bool pending(TimerId id) const;

protected:
    Clock() = default;
    // The set of deadlines changed; the real clock re-arms its wake-up timer.
    virtual void deadlinesChanged() = 0;
    bool hasDeadline() const { return !timers_.empty(); }
    std::uint64_t earliestDeadline() const;
    // Runs every callback whose deadline is at or before `time`.
    void fireDue(std::uint64_t time);
    virtual std::uint64_t elapsed() const = 0;

private:
    struct Timer {
        TimerId id;
        std::function<void()> callback;
    };
    std::multimap<std::uint64_t, Timer> timers_;
    TimerId lastId_ = 0;
};

class RealClock final : public Clock {
    Q_OBJECT
public:
    RealClock();
    std::uint32_t now() const override { return std::uint32_t(elapsed()); }

protected:
    void deadlinesChanged() override;
    std::uint64_t elapsed() const override;

private:
    QTimer wake_;
    std::int64_t startNs_;
};

class ManualClock final : public Clock {
    Q_OBJECT
public:
    // quietMs: real milliseconds without events before the clock jumps ahead.
    explicit ManualClock(int quietMs = 5);
    std::uint32_t now() const override { return std::uint32_t(time_); }
    // Moves the clock by hand and fires what is due.
    void advance(std::uint32_t ms);

protected:
    void deadlinesChanged() override {}
    std::uint64_t elapsed() const override { return time_; }

private:
    void onIdle();
    void jumpToNextDeadline();

    std::uint64_t time_ = 0;
    QTimer quiet_;
};

// Tick count in milliseconds, as GetTickCount gave it.
std::uint32_t GetTickCount();

// Waits ms milliseconds while the program keeps serving its windows and lines.
void Delay(std::uint32_t ms);

} // namespace win
