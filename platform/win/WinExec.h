#pragma once

#include <QString>
#include <QStringList>

namespace win {

// Show commands of the old call. A started program here decides its own window state, so
// they are accepted and passed on to nothing.
enum ShowCommand : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMINNOACTIVE = 7,
};

// Result codes of the old call: below 32 is a failure.
enum WinExecResult : unsigned {
    weOutOfResources = 0,
    weFileNotFound = 2,
    wePathNotFound = 3,
    weInvalidProgram = 11,
    weStarted = 33,
};

// A command line taken apart as WinExec starts it: the host program and its arguments.
struct HostCommand {
    QString program;
    QStringList arguments;
    unsigned error = weStarted;
};

// The first blank-separated word is the program: a DOS path (holding "\" or ":") is mapped to
// its host path, and ".EXE" is tried after a name without extension; a bare name is looked up
// among the well-known Windows programs (WRITE opens its document with the desktop's opener),
// then on PATH. The other words are its arguments, DOS paths among them mapped to host paths.
// The old system handed a program the rest of its command line whole, so a path with blanks
// reached it as one name: here too, words that together name an existing file, beginning with
// a DOS path, stay one path (the longest such run wins), for the program as for an argument.
HostCommand hostCommand(const QString& commandLine);

// Starts the program of a command line without a shell; nothing in the command is ever
// interpreted by one.
unsigned WinExec(const QString& commandLine, int showCommand);

// Starts the host program with these arguments, detached; the same result codes.
unsigned StartProgram(const QString& hostProgram, const QStringList& arguments);

} // namespace win
