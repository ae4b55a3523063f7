#pragma once

#include <functional>

namespace comm {

// The components' events run from the event loop, where an exception must not escape.
// Each handler runs under the guard; the program installs one that shows the exception
// (the window layer's exception box), and the default writes it to the log.
using HandlerGuard = std::function<void(const std::function<void()>& handler)>;
void SetHandlerGuard(HandlerGuard guard);
void runGuarded(const std::function<void()>& handler);

} // namespace comm
