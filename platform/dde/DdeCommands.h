#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace dde {

// Execute strings in the command syntax of Program Manager and the shells that followed it:
// a row of bracketed commands, "[CreateGroup(Umbo)][AddItem("C:\UMAIL\UMBO.EXE",Umbo)]".
// Blanks may stand between the parts; an argument in double quotes may hold commas,
// parentheses and brackets, one without quotes ends at the first of them.
struct Command {
    QString name;
    QStringList arguments;
    bool operator==(const Command&) const = default;
};

// The commands of an execute string in their order; nothing when the string breaks the syntax.
std::optional<std::vector<Command>> parseCommands(const QString& text);

// An argument as a command carries it: as it stands when the syntax lets it, else in quotes.
// The syntax has no way to carry a double quote inside a quoted argument; DOS names hold none.
QString commandArgument(const QString& text);

} // namespace dde
