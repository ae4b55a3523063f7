/*
 * Turns command strings into freedesktop menu files. The execute handler parses a string and gives
 * its commands to Groups::run, which picks the method by name. CreateGroup and ShowGroup set
 * group_, and AddItem fails while it is empty, so one of them has to succeed first. An item
 * appears in its group because its entry carries the category that the group's menu file includes;
 * both derive it from the group's name through slug. startOf translates the old command line into
 * the entry's Exec and Path.
 */
#include "tools/progman-dde/ProgmanService.h"

#include "platform/win/WinExec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace progman {
namespace {

// Leaves only a-z, 0-9 and hyphens, so the result can go into file names, categories and XML
// unescaped. A run of other characters becomes one hyphen: "Umbo Büro" gives "umbo-b-ro". Names
// with the same result share their files.
QString slug(const QString& text) {
    QString result;
    for (const QChar c : text.toLower()) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            result += c;
        else if (!result.endsWith(u'-'))
            result += u'-';
    }
    while (result.endsWith(u'-'))
        result.chop(1);
    return result.isEmpty() ? QStringLiteral("gruppe") : result;
}

// Desktop entry values escape the backslash and line ends.
QString escapedValue(QString value) {
    // The backslash goes first; done later, it would double the backslashes added for the line
    // ends.
    return value.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\r', QStringLiteral("\\r"));
}

// An argument of an Exec key, quoted when it holds a character the key reserves.
QString execArgument(const QString& argument) {
    static const QRegularExpression reserved(QStringLiteral("[\\s\"'\\\\><~|&;$*?#()`%]"));
    if (!argument.isEmpty() && !reserved.match(argument).hasMatch())
        return argument;
    // This is the quoting of the Exec key alone. AddItem applies escapedValue on top, so a$b
    // becomes "a\$b" here and "a\\$b" in the file.
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        // A percent sign starts a field code in an Exec key, so a literal one is doubled.
        quoted += c == u'%' ? QStringLiteral("%%") : QString(c);
    }
    return u'"' + quoted + u'"';
}

bool writeFile(const QString& path, const QString& text) {
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text.toUtf8()) == text.toUtf8().size();
}

QString dataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString configHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString category(const QString& group) {
    return "X-Progman-" + slug(group);
}

// freedesktop.org's address of the menu format's document type definition; launchers know a
// menu file's version by it and the public identifier. One letter is percent-encoded, which
// RFC 3986 makes the same address.
const QString MenuDocumentType =
    QStringLiteral("http://www.freedesktop.org/standards/menu-%73pec/menu-1.0.dtd");

} // namespace

QString groupFileName(const QString& group) {
    return "progman-" + slug(group);
}

std::optional<Start> startOf(const QString& commandLine) {
    const win::HostCommand command = win::hostCommand(commandLine);
    if (command.error != win::weStarted)
        return std::nullopt;
    QStringList words = QStringList(command.program) + command.arguments;
    const QFileInfo program(command.program);
    // A document opens with the desktop's opener, as Program Manager opened it with its program.
    if (!(program.isFile() && program.isExecutable()))
        words.prepend(QStringLiteral("xdg-open"));
    // Launchers look for an entry's program before they turn "%%" back into "%", and drop an
    // entry whose program they do not find; a program path with a percent sign is handed on.
    else if (command.program.contains(u'%'))
        words.prepend(QStringLiteral("env"));
    QStringList arguments;
    for (const QString& word : words)
        arguments << execArgument(word);
    // A backslash or colon in the first word marks a path: C:\UMAIL\UMBO.EXE has both, UMBO.EXE
    // neither. A quoted path cut at a space still shows its drive colon.
    const QString firstWord = commandLine.trimmed().section(u' ', 0, 0);
    const bool namedByPath = firstWord.contains(u'\\') || firstWord.contains(u':');
    // The file is the program or document itself, not the xdg-open or env put before it, as
    // AddItem may take the title from it.
    return Start{command.program, arguments.join(u' '),
                 namedByPath ? program.absolutePath() : QString()};
}

bool Groups::CreateGroup(const QString& name) {
    if (name.trimmed().isEmpty())
        return false;
    const QString file = groupFileName(name);
    const QString directoryEntry =
        "[Desktop Entry]\nType=Directory\nName=" + escapedValue(name) + "\nIcon=folder\n";
    // The outer menu bears the name of the launcher's root menu, so that the inner one is merged
    // into it. Only the group's name needs escaping here, since slug leaves no markup characters.
    const QString menu = "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                         " \"" +
                         MenuDocumentType +
                         "\">\n"
                         "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>" +
                         name.toHtmlEscaped() + "</Name>\n    <Directory>" + file +
                         ".directory</Directory>\n    <Include>\n      <Category>" +
                         category(name) + "</Category>\n    </Include>\n  </Menu>\n</Menu>\n";
    if (!writeFile(dataHome() + "/desktop-directories/" + file + ".directory", directoryEntry) ||
        !writeFile(configHome() + "/menus/applications-merged/" + file + ".menu", menu))
        return false;
    // Set only once both files are written; after a failure, items still go into the earlier
    // group.
    group_ = name;
    return true;
}

bool Groups::ShowGroup(const QString& name) {
    const QString file = groupFileName(name);
    // The directory entry from CreateGroup serves as the record of a group, so groups of earlier
    // runs are found too, and "UMBO" finds "Umbo" because their slugs agree.
    if (!QFileInfo::exists(dataHome() + "/desktop-directories/" + file + ".directory"))
        return false;
    group_ = name;
    return true;
}

bool Groups::AddItem(const QString& commandLine, const QString& title) {
    const std::optional<Start> start = startOf(commandLine);
    if (group_.isEmpty() || !start)
        return false;
    const QString name = title.isEmpty() ? QFileInfo(start->file).baseName() : title;
    QString entry = "[Desktop Entry]\nType=Application\nName=" + escapedValue(name) +
                    "\nExec=" + escapedValue(start->exec) + "\n";
    if (!start->path.isEmpty())
        entry += "Path=" + escapedValue(start->path) + "\n";
    entry += "Categories=" + category(group_) + ";\nTerminal=false\n";
    // Group "Umbo" and title "Umbo-Mail" give progman-umbo-umbo-mail.desktop. Adding the same
    // title to the group again overwrites the entry.
    return writeFile(dataHome() + "/applications/" + groupFileName(group_) + "-" + slug(name) +
                         ".desktop",
                     entry);
}

bool Groups::run(const Command& command) {
    const QString name = command.name.toLower();
    const QStringList& a = command.arguments;
    if (name == "creategroup" && !a.isEmpty())
        return CreateGroup(a[0]);
    if (name == "showgroup" && !a.isEmpty())
        return ShowGroup(a[0]);
    if (name == "additem" && !a.isEmpty())
        return AddItem(a[0], a.value(1));
    // The desktop reads its menus again by itself.
    return name == "reload";
}

// The handlers keep a reference to groups, which must outlive them; exit is copied.
dde::TDdeServer::Handlers handlers(Groups& groups, std::function<void()> exit) {
    return {.acceptTopic = [](const QString&) { return true; },
            .request = {},
            .poke = {},
            .execute =
                [&groups, exit](const QString&, const QString& text) {
                    const auto commands = dde::parseCommands(text);
                    if (!commands)
                        return false;
                    // In the loop run stands to the left of &&, so a failed command does not keep
                    // the later ones from being carried out.
                    bool allDone = true;
                    for (const Command& command : *commands) {
                        // Without an exit callback the command goes to Groups::run, which refuses
                        // it. Calling exit does not end the loop: the commands after it still run.
                        if (exit && command.name.compare("ExitProgman", Qt::CaseInsensitive) == 0)
                            exit();
                        else
                            allDone = groups.run(command) && allDone;
                    }
                    return allDone;
                }};
}

} // namespace progman
