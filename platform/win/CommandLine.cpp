/*
 * Splits the arguments into words afresh on each call, from the list stored by
 * setCommandLineArguments or, with none stored, from Qt's list without its first entry.
 */
#include "platform/win/CommandLine.h"

#include <QCoreApplication>

namespace win {
namespace {

std::optional<QStringList>& givenArguments() {
    static std::optional<QStringList> given;
    return given;
}

bool separatesWords(QChar c) {
    // Code 0 is left out, so a null character stays inside its word.
    return c.unicode() >= 1 && c.unicode() <= 32;
}

QStringList processArguments() {
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    return arguments;
}

void appendWords(const QString& argument, QStringList& words) {
    QString word;
    for (QChar c : argument) {
        if (!separatesWords(c)) {
            word += c;
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    // An argument's end also ends its word: "a b" and "c" give a, b, c, never bc.
    if (!word.isEmpty())
        words.append(word);
}

} // namespace

QStringList commandLineWords() {
    QStringList words;
    for (const QString& argument : givenArguments().value_or(processArguments()))
        appendWords(argument, words);
    return words;
}

void setCommandLineArguments(std::optional<QStringList> arguments) {
    givenArguments() = std::move(arguments);
}

} // namespace win
