/*
 * Schedules callbacks on the shared clock and remembers each pending id, so that an owner cancels
 * only its own timers.
 */
#include "tools/modemsim/ClockTimers.h"

#include <memory>
#include <utility>

namespace modemsim {

win::Clock::TimerId ClockTimers::start(std::uint32_t delayMs, std::function<void()> callback) {
    // The id is known only once schedule() has returned, so the callback reads it later through
    // this shared cell.
    auto id = std::make_shared<win::Clock::TimerId>(0);
    *id = win::Clock::instance().schedule(delayMs, [this, id, callback = std::move(callback)] {
        // Erased first, so cancelling this id from within the callback does nothing.
        pending_.erase(*id);
        callback();
    });
    pending_.insert(*id);
    return *id;
}

void ClockTimers::cancel(win::Clock::TimerId id) {
    if (pending_.erase(id) > 0)
        win::Clock::instance().cancel(id);
}

void ClockTimers::cancelAll() {
    for (const win::Clock::TimerId id : std::exchange(pending_, {}))
        win::Clock::instance().cancel(id);
}

} // namespace modemsim
