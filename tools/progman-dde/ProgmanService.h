#pragma once

#include "platform/dde/DdeCommands.h"
#include "platform/dde/DdeServer.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace progman {

// Program Manager's command service: clients execute command strings such as
// "[CreateGroup(Umbo)][AddItem(C:\UMAIL\UMBO.EXE,Umbo-Mail)]" on any topic. A string that
// breaks the syntax is refused whole; otherwise its commands are carried out in order, and the
// answer is negative when one of them could not be.
inline const QString service = "progman";

using dde::Command;

// Program groups and their items as freedesktop menu entries of the user: a group is a submenu
// (a menu file in $XDG_CONFIG_HOME/menus/applications-merged and a directory entry in
// $XDG_DATA_HOME/desktop-directories), an item a desktop entry in $XDG_DATA_HOME/applications
// that runs the program, or opens a document with the desktop's opener, in the folder of the
// program or document, as Program Manager started its items there. Items go into the group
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
// How a desktop entry starts an old command line: the file it names (program or document),
// the entry's Exec and its Path (empty when the command names its program by a bare name);
// nothing when the command names no program that exists.
struct Start {
    QString file;
    QString exec;
    QString path;
};
std::optional<Start> startOf(const QString& commandLine);

// The handlers of the service; "[ExitProgman(...)]" calls `exit`.
dde::TDdeServer::Handlers handlers(Groups& groups, std::function<void()> exit = {});

} // namespace progman
