/*
 * Launches detached programs from an old-style command line and ends the calling program on
 * request. WinExec splits the line at blanks, turns the first word into a host program and the
 * rest into host arguments, and reports just 33 or 2. The program end is a stored callback that
 * ExitWindowsExec runs, with std::exit when none is set.
 */
#include "platform/win/Programs.h"

#include "platform/files/Dos.h"
#include "platform/files/Texts.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdlib>

namespace win {
namespace {

std::function<void()>& programEnd() {
    static std::function<void()> end;
    return end;
}

bool looksLikeDosPath(const QString& word) {
    static const QRegularExpression drivePath(QStringLiteral("^[A-Za-z]:"));
    return drivePath.match(word).hasMatch() || word.startsWith(u'\\');
}

// A DOS path becomes the host path it names; other words stay as they are.
QString hostArgument(const QString& word) {
    if (!looksLikeDosPath(word))
        return word;
    files::HostPath host = files::resolveExisting(word);
    // An argument may name a file the program is yet to write, so a path that does not exist is
    // resolved for creation next.
    if (!host.ok())
        host = files::resolveForCreate(word);
    return host.ok() ? host.path : word;
}

// The desktop's stand-ins for the old Windows programs, by their upper-case names.
QString standInFor(const QString& name) {
    const QString upper = AlsGrossbuchstaben(name);
    if (upper == "WRITE" || upper == "WRITE.EXE")
        return QStringLiteral("xdg-open");
    return name;
}

QString hostProgram(const QString& word) {
    if (looksLikeDosPath(word))
        return hostArgument(word);
    return QStandardPaths::findExecutable(standInFor(word));
}

} // namespace

int WinExec(const QString& commandLine, int) {
    QStringList words = commandLine.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return 2;
    const QString program = hostProgram(words.takeFirst());
    // A bare name not on PATH comes out empty; an unresolvable DOS path keeps its text and is left
    // to startDetached.
    if (program.isEmpty())
        return 2;
    for (QString& word : words)
        word = hostArgument(word);
    return QProcess::startDetached(program, words) ? 33 : 2;
}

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
