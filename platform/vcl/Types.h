#pragma once

#include <QObject>

#include <functional>

namespace vcl {

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// Handlers take the control that raised the event, as the old ones did.
using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

// Runs an event handler; an exception that ends it is shown in the application's
// exception box and the program goes on.
void runHandler(const TNotifyEvent& handler, TObject* sender);
void guarded(const std::function<void()>& work);

} // namespace vcl
