#include "platform/dde/DdeCommands.h"

namespace dde {

namespace {

const QString endsUnquoted = QStringLiteral(",()[]\"");

// Reads the command string from left to right; every step leaves `at` after what it took.
class CommandReader {
public:
    explicit CommandReader(const QString& text) : text_(text) {}

    std::optional<std::vector<Command>> commands() {
        std::vector<Command> result;
        skipBlanks();
        while (at_ < text_.size()) {
            std::optional<Command> command = bracketedCommand();
            if (!command)
                return std::nullopt;
            result.push_back(*command);
            skipBlanks();
        }
        return result;
    }

private:
    std::optional<Command> bracketedCommand() {
        if (!take(u'['))
            return std::nullopt;
        skipBlanks();
        Command command{name(), {}};
        skipBlanks();
        if (command.name.isEmpty())
            return std::nullopt;
        if (take(u'(') && !arguments(command.arguments))
            return std::nullopt;
        skipBlanks();
        if (!take(u']'))
            return std::nullopt;
        return command;
    }

    QString name() {
        const qsizetype begin = at_;
        while (at_ < text_.size() && text_[at_].isLetterOrNumber())
            ++at_;
        return text_.mid(begin, at_ - begin);
    }

    // After the opening parenthesis, up to and with the closing one.
    bool arguments(QStringList& into) {
        skipBlanks();
        if (take(u')'))
            return true;
        for (;;) {
            skipBlanks();
            const std::optional<QString> value = peek() == u'"' ? quoted() : unquoted();
            if (!value)
                return false;
            into << *value;
            skipBlanks();
            if (take(u')'))
                return true;
            if (!take(u','))
                return false;
        }
    }

    std::optional<QString> quoted() {
        ++at_;
        const qsizetype end = text_.indexOf(u'"', at_);
        if (end < 0)
            return std::nullopt;
        const QString value = text_.mid(at_, end - at_);
        at_ = end + 1;
        return value;
    }

    std::optional<QString> unquoted() {
        const qsizetype begin = at_;
        while (at_ < text_.size() && !endsUnquoted.contains(text_[at_]))
            ++at_;
        return text_.mid(begin, at_ - begin).trimmed();
    }

    QChar peek() const { return at_ < text_.size() ? text_[at_] : QChar(); }

    bool take(QChar c) {
        if (peek() != c)
            return false;
        ++at_;
        return true;
    }

    void skipBlanks() {
        while (at_ < text_.size() && text_[at_].isSpace())
            ++at_;
    }

    const QString& text_;
    qsizetype at_ = 0;
};

bool needsQuotes(const QString& text) {
    if (text != text.trimmed())
        return true;
    for (const QChar c : text) {
        if (endsUnquoted.contains(c))
            return true;
    }
    return false;
}

} // namespace

std::optional<std::vector<Command>> parseCommands(const QString& text) {
    return CommandReader(text).commands();
}

QString commandArgument(const QString& text) {
    return needsQuotes(text) ? u'"' + text + u'"' : text;
}

} // namespace dde
