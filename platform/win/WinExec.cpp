#include "platform/win/WinExec.h"

#include "platform/files/Dos.h"
#include "platform/files/Texts.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <functional>
#include <vector>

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

// The blank-separated words of a command line, kept as places in it, so that a run of words
// can be taken with the blanks that stood between them.
class CommandWords {
public:
    explicit CommandWords(const QString& line) : line_(line) {
        qsizetype at = 0;
        while (at < line.size()) {
            while (at < line.size() && line[at] == u' ')
                ++at;
            const qsizetype begin = at;
            while (at < line.size() && line[at] != u' ')
                ++at;
            if (at > begin)
                words_.push_back({begin, at});
        }
    }

    qsizetype size() const { return qsizetype(words_.size()); }
    QString word(qsizetype i) const { return run(i, i + 1); }
    // Words first to last (excluded) with the blanks between them.
    QString run(qsizetype first, qsizetype last) const {
        return line_.mid(words_[first].begin, words_[last - 1].end - words_[first].begin);
    }

    // The end of the longest run from `first` that `names` accepts; first + 1 when there is none.
    qsizetype longestRun(qsizetype first, const std::function<bool(const QString&)>& names) const {
        if (!isDosPath(word(first)))
            return first + 1;
        for (qsizetype last = size(); last > first + 1; --last) {
            if (names(run(first, last)))
                return last;
        }
        return first + 1;
    }

private:
    struct Place {
        qsizetype begin;
        qsizetype end;
    };
    const QString& line_;
    std::vector<Place> words_;
};

bool namesProgramFile(const QString& dosPath) {
    const Resolved program = resolveDosProgram(dosPath);
    return program.error == weStarted && QFileInfo(program.program).isFile();
}

bool namesExisting(const QString& dosPath) {
    return files::resolveExisting(dosPath).ok();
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

HostCommand hostCommand(const QString& commandLine) {
    const CommandWords words(commandLine);
    if (words.size() == 0)
        return {QString(), {}, weFileNotFound};
    const qsizetype programEnd = words.longestRun(0, namesProgramFile);
    const QString programWord = words.run(0, programEnd);
    const Resolved program =
        isDosPath(programWord) ? resolveDosProgram(programWord) : resolveBareProgram(programWord);
    if (program.error != weStarted)
        return {QString(), {}, program.error};
    HostCommand command{program.program, {}, weStarted};
    for (qsizetype at = programEnd; at < words.size();) {
        const qsizetype end = words.longestRun(at, namesExisting);
        command.arguments << hostArgument(words.run(at, end));
        at = end;
    }
    return command;
}

unsigned WinExec(const QString& commandLine, int) {
    const HostCommand command = hostCommand(commandLine);
    if (command.error != weStarted)
        return command.error;
    return StartProgram(command.program, command.arguments);
}

} // namespace win
