#pragma once

#include <QString>

#include <functional>

namespace win {

// The old show commands; programs started here always appear as their desktop shows them.
enum : int { SW_SHOWNORMAL = 1, SW_SHOWMINNOACTIVE = 7 };

// Starts a program without a shell. The first blank-separated word is the program: a DOS path
// names its host file, a bare name is one of the old Windows programs that the desktop stands
// in for (WRITE, the Write editor, becomes the desktop's document opener) or a program on PATH.
// The other words are its arguments, DOS paths mapped to host paths. Returns 33 when the
// program was started, else the old failure codes (2: program not found).
int WinExec(const QString& commandLine, int showCommand);

// The Windows directory as a DOS path, or the empty text when there is none.
QString GetWindowsDirectory();

// There is no Windows to restart: the calling program ends, by the program end a program
// registers (the old run time's Halt), else at once. Returns false, as a refused restart did.
bool ExitWindowsExec(const QString& program, const QString& parameters);
void setProgramEnd(std::function<void()> end);

} // namespace win
