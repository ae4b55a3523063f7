#pragma once

#include <string>

// Starts a desktop entry the way a desktop's launcher does, through GLib's own reading of the
// entry; the text of what went wrong, empty when it started.
std::string launchDesktopEntry(const std::string& path);
