/*
 * Ends the program through a registered callback or, with none set, std::exit; false reaches the
 * caller only when the callback returns. Both text arguments are ignored.
 */
#include "platform/win/ExitWindows.h"

#include "platform/files/Dos.h"

#include <cstdlib>

namespace win {
namespace {

std::function<void()>& programEnd() {
    static std::function<void()> end;
    return end;
}

} // namespace

QString GetWindowsDirectory() {
    return files::windowsDirectory();
}

bool ExitWindowsExec(const QString&, const QString&) {
    if (programEnd())
        programEnd()();
    else
        std::exit(0);
    return false;
}

void setProgramEnd(std::function<void()> end) {
    programEnd() = std::move(end);
}

} // namespace win
