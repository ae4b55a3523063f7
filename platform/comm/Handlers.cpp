/*
 * Calls event handlers through one guard shared by the whole program, which logs a standard
 * exception unless SetHandlerGuard has installed another.
 */
#include "platform/comm/Handlers.h"

#include <QtGlobal>

#include <exception>

namespace comm {
namespace {

void logException(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        qWarning("exception in a serial component's event handler: %s", error.what());
    }
}

HandlerGuard& installedGuard() {
    static HandlerGuard guard = logException;
    return guard;
}

} // namespace

void SetHandlerGuard(HandlerGuard guard) {
    // An empty guard brings the logging one back, since calling an empty std::function would
    // throw.
    installedGuard() = guard ? std::move(guard) : HandlerGuard(logException);
}

void runGuarded(const std::function<void()>& handler) {
    installedGuard()(handler);
}

} // namespace comm
