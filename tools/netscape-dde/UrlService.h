#pragma once

#include "platform/dde/DdeServer.h"

#include <QString>

#include <functional>

namespace urlservice {

// The browser's URL service: topic "WWW_OpenURL", whose request item is the URL followed by
// comma-separated further arguments (file, window, flags, form data, MIME type, progress
// application); a quoted argument may hold commas and \" escapes.
inline const QString service = "Netscape";
inline const QString openUrlTopic = "WWW_OpenURL";
// A request on this topic ends the service.
inline const QString exitTopic = "WWW_Exit";

// The URL of a request item: its first argument.
QString urlOfItem(const QString& item);

// Only web addresses are opened: anything else (a local file, a program, an option) could
// make the desktop's opener run something.
bool isWebAddress(const QString& url);

// Opens a URL; true when it was handed on.
using Opener = std::function<bool(const QString& url)>;
// The desktop's opener, xdg-open, started without a shell.
bool openWithDesktop(const QString& url);

// The handlers of the service: a request opens the item's web address with the opener and
// replies the window number (4 bytes, little-endian), 0 when nothing was opened.
dde::TDdeServer::Handlers handlers(Opener opener, std::function<void()> exit = {});

} // namespace urlservice
