/*
 * Resolves the first word of a command line to a host executable, maps the remaining words and
 * starts the result detached. Resolution yields a Resolved: either a program path with weStarted,
 * or an error that WinExec returns unchanged before any argument is mapped. StartProgram then
 * checks the file itself, so missing, unusable and unstartable programs get different codes.
 */
#include "platform/win/WinExec.h"

#include "platform/files/Dos.h"
#include "platform/files/Texts.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace win {

namespace {

struct Resolved {
    QString program;
    unsigned error = weStarted;
};

bool isDosPath(const QString& word) {
    return word.contains('\\') || word.contains(':');
}

bool hasExtension(const QString& dosPath) {
    // Looks only at the last name, cut after a backslash and then a colon: "C:\A.B\EDIT" gives
    // "EDIT" and no extension, "C:EDIT.COM" gives "EDIT.COM".
    const QString lastName = dosPath.section('\\', -1).section(':', -1);
    return lastName.contains('.');
}

unsigned errorOf(files::IoError error) {
    return error == files::ioFileNotFound ? weFileNotFound : wePathNotFound;
}

Resolved resolveDosProgram(const QString& dosPath) {
    files::HostPath found = files::resolveExisting(dosPath);
    // A missing directory would fail the same way with .EXE added, so only a missing file is
    // retried.
    if (!found.ok() && found.error == files::ioFileNotFound && !hasExtension(dosPath))
        found = files::resolveExisting(dosPath + ".EXE");
    if (!found.ok())
        return {QString(), errorOf(found.error)};
    return {found.path, weStarted};
}

// Windows programs the old system always had, and what stands in for them here.
Resolved wellKnownProgram(const QString& upperName) {
    if (upperName == "WRITE" || upperName == "WRITE.EXE")
        return {QStandardPaths::findExecutable("xdg-open"), weStarted};
    return {QString(), weFileNotFound};
}

Resolved resolveBareProgram(const QString& name) {
    const Resolved known = wellKnownProgram(AlsGrossbuchstaben(name));
    if (known.error == weStarted && !known.program.isEmpty())
        return known;
    QString onPath = QStandardPaths::findExecutable(name);
    // "PROG.EXE" is also tried as "PROG", since host executables usually carry no such ending.
    if (onPath.isEmpty() && AlsGrossbuchstaben(name).endsWith(".EXE"))
        onPath = QStandardPaths::findExecutable(name.chopped(4));
    if (onPath.isEmpty())
        return {QString(), weFileNotFound};
    return {onPath, weStarted};
}

QString hostArgument(const QString& word) {
    if (!isDosPath(word))
        return word;
    files::HostPath path = files::resolveExisting(word);
    if (!path.ok())
        path = files::resolveForCreate(word);
    return path.ok() ? path.path : word;
}

} // namespace

unsigned StartProgram(const QString& hostProgram, const QStringList& arguments) {
    const QFileInfo info(hostProgram);
    if (!info.exists())
        return weFileNotFound;
    // A directory exists too, so it passes the first test and ends here with 11.
    if (!info.isFile() || !info.isExecutable())
        return weInvalidProgram;
    if (!QProcess::startDetached(hostProgram, arguments))
        return weOutOfResources;
    return weStarted;
}

unsigned WinExec(const QString& commandLine, int) {
    QStringList words = commandLine.split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return weFileNotFound;
    const QString programWord = words.takeFirst();
    const Resolved program =
        isDosPath(programWord) ? resolveDosProgram(programWord) : resolveBareProgram(programWord);
    if (program.error != weStarted)
        return program.error;
    QStringList arguments;
    for (const QString& word : words)
        arguments << hostArgument(word);
    return StartProgram(program.program, arguments);
}

} // namespace win
