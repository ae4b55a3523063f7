#pragma once

#include "platform/win/Clock.h"

#include <cstdint>
#include <functional>
#include <set>

namespace modemsim {

// Callbacks on the one clock that end with their owner: whatever is still pending when the
// owner cancels them, or is destroyed, never runs.
class ClockTimers {
public:
    ClockTimers() = default;
    ClockTimers(const ClockTimers&) = delete;
    ClockTimers& operator=(const ClockTimers&) = delete;
    ~ClockTimers() { cancelAll(); }

    win::Clock::TimerId start(std::uint32_t delayMs, std::function<void()> callback);
    // Cancelling 0 or a timer that has run does nothing.
    void cancel(win::Clock::TimerId id);
    void cancelAll();

private:
    std::set<win::Clock::TimerId> pending_;
};

} // namespace modemsim
