#pragma once

#include "platform/dde/DdeServer.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace progman {

// Program Manager's command service: clients execute command strings such as
// "[CreateGroup(Umbo)][AddItem(C:\UMAIL\UMBO.EXE,Umbo-Mail)]" on any topic.
inline const QString service = "progman";

// One bracketed command: its name and its comma-separated arguments.
struct Command {
    QString name;
    QStringList arguments;
    bool operator==(const Command&) const = default;
};

// The commands of an execute string in their order; nothing when it is not a row of
// bracketed commands (blanks and line ends between them are allowed).
std::optional<std::vector<Command>> parseCommands(const QString& text);

// Program groups and their items as freedesktop menu entries of the user: a group is a submenu
// (a menu file in $XDG_CONFIG_HOME/menus/applications-merged and a directory entry in
// $XDG_DATA_HOME/desktop-directories), an item a desktop entry in $XDG_DATA_HOME/applications
// that runs the program, or opens a document with the desktop's opener. Items go into the group
// created or shown last.
class Groups {
public:
    bool CreateGroup(const QString& name);
    bool ShowGroup(const QString& name);
    bool AddItem(const QString& commandLine, const QString& title);
    // Runs one command; false for one that Program Manager would refuse.
    bool run(const Command& command);

    QString currentGroup() const { return group_; }

private:
    QString group_;
};

// The file name part shared by a group's menu files and its items' entries.
QString groupFileName(const QString& group);
// The value of a desktop entry's Exec key for an old command line.
QString execLine(const QString& commandLine);

// The handlers of the service; "[ExitProgman(...)]" calls `exit`.
dde::TDdeServer::Handlers handlers(Groups& groups, std::function<void()> exit = {});

} // namespace progman
