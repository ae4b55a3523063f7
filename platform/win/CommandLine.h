#pragma once

#include <QStringList>

#include <optional>

namespace win {

// The program's arguments as the old run time split its command line: words separated by any
// character of code 1 to 32, with no quoting, so every word is free of blanks. The program's
// own name is not among them.
QStringList commandLineWords();

// The arguments as typed, given by the program's start (before Qt takes its own options out)
// or by a test; std::nullopt returns to the process's.
void setCommandLineArguments(std::optional<QStringList> arguments);

} // namespace win
