#pragma once

#include <QChar>
#include <QString>

namespace terminal {

// Stands between the line and the ANSI library: control sequences that the library cannot
// take (too many parameters, numbers beyond any screen, a repeat with nothing to repeat) are
// made harmless before they reach it, so no line input can crash or hang the terminal.
// Sequences may arrive split over several reads; the guard keeps the unfinished part.
class InputGuard {
public:
    // The text to hand to the library for the text that arrived.
    QString filter(const QString& text, int columns);

private:
    enum class State { Text, Escape, Sequence };

    void textCharacter(QChar c, QString& out);
    void escapeCharacter(QChar c, QString& out);
    void sequenceCharacter(QChar c, QString& out, int columns);
    void finishSequence(QChar final, QString& out, int columns);
    void parameterCharacter(QChar c);
    bool repeatSequence() const;
    void repeat(QString& out, int columns) const;

    State state_ = State::Text;
    QString sequence_; // intermediates of the escape, or the control sequence's characters
    int separators_ = 0;
    int digits_ = 0; // of the parameter being read
    bool dropped_ = false;
    QChar previous_; // the last character shown, which a repeat repeats; null before any
};

} // namespace terminal
