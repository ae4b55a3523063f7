#include "tests/setup/DesktopLauncher.h"

// GLib's headers use names that Qt's keywords take, so this file holds GLib alone.
#include <gio/gdesktopappinfo.h>

std::string launchDesktopEntry(const std::string& path) {
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(path.c_str());
    if (!info)
        return "GLib does not take the entry " + path;
    GError* error = nullptr;
    const bool started = g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error);
    std::string failure;
    if (!started)
        failure = error ? error->message : "not started";
    g_clear_error(&error);
    g_object_unref(info);
    return failure;
}
