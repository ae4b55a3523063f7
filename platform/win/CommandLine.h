#pragma once

#include <QStringList>

#include <optional>

namespace win {

// The program's arguments as the old run time split its command line: words separated by any
// character of code 1 to 32, with no quoting, so every word is free of blanks. The program's
// own name is not among them.
QStringList commandLineWords();

// A test may give the arguments in place of the process's; std::nullopt returns to the real ones.
void setCommandLineArguments(std::optional<QStringList> arguments);

} // namespace win
