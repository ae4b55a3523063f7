/*
 * Runs handlers so that a std::exception ends in a message box, even without an Application; other
 * exception types pass through, and an empty handler is skipped.
 */
#include "platform/vcl/Types.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"

namespace vcl {

void guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        if (Application)
            Application->ShowException(error);
        else
            ShowExceptionBox(QString::fromUtf8(error.what()));
    }
}

void runHandler(const TNotifyEvent& handler, TObject* sender) {
    if (handler)
        guarded([&] { handler(sender); });
}

} // namespace vcl
