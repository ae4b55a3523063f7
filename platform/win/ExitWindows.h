#pragma once

#include <QString>

#include <functional>

namespace win {

// The Windows directory as a DOS path, or the empty text when there is none.
QString GetWindowsDirectory();

// There is no Windows to restart here: the calling program ends, by the program end that the
// program registered (the old run time's Halt), else at once. Returns false, as a refused
// restart did.
bool ExitWindowsExec(const QString& program, const QString& parameters);
void setProgramEnd(std::function<void()> end);

} // namespace win
