#include "platform/terminal/InputGuard.h"

namespace terminal {

namespace {

constexpr QChar ESC = QChar(0x1B);
constexpr QChar CAN = QChar(0x18);
constexpr QChar SUB = QChar(0x1A);
constexpr QChar DEL = QChar(0x7F);
// The library keeps sixteen parameters; the seventeenth is written past its array.
constexpr int maxSeparators = 15;
// Four digits reach past every screen; longer counts only make the library loop.
constexpr int maxDigits = 4;
// A control sequence longer than this is no sequence that any mailbox sends.
constexpr qsizetype maxSequence = 64;

bool isControl(QChar c) {
    return c.unicode() < 0x20 || c == DEL;
}

bool isFinal(QChar c) {
    return c.unicode() >= 0x40 && c.unicode() <= 0x7E;
}

} // namespace

QString InputGuard::filter(const QString& text, int columns) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (state_) {
        case State::Text:
            textCharacter(c, out);
            break;
        case State::Escape:
            escapeCharacter(c, out);
            break;
        case State::Sequence:
            sequenceCharacter(c, out, columns);
            break;
        }
    }
    return out;
}

void InputGuard::textCharacter(QChar c, QString& out) {
    if (c == ESC) {
        state_ = State::Escape;
        sequence_.clear();
        return;
    }
    if (!isControl(c))
        previous_ = c;
    out.append(c);
}

// The escape and its intermediates are held back until a final character tells what they
// start, and the library must see the same: a control between them is carried out and the
// escape goes on; after intermediates "[" still starts a control sequence there.
void InputGuard::escapeCharacter(QChar c, QString& out) {
    if (c == '[') {
        state_ = State::Sequence;
        dropped_ = !sequence_.isEmpty();
        sequence_.clear();
        separators_ = 0;
        digits_ = 0;
    } else if (c == ESC) {
        sequence_.clear(); // a second escape replaces the first
    } else if (c == CAN || c == SUB) {
        state_ = State::Text;
        out.append(c);
    } else if (isControl(c)) {
        out.append(c);
    } else if (c.unicode() >= 0x80) {
        // The library would skip it and keep waiting; shown as text, nothing waits.
        state_ = State::Text;
        textCharacter(c, out);
    } else if (c.unicode() < 0x30) {
        if (sequence_.size() < maxSequence)
            sequence_.append(c);
    } else {
        state_ = State::Text;
        out.append(ESC);
        out.append(sequence_);
        out.append(c);
    }
}

void InputGuard::sequenceCharacter(QChar c, QString& out, int columns) {
    if (c == ESC || c == CAN || c == SUB) {
        // Each of them ends the sequence unfinished, as the library would.
        state_ = State::Text;
        textCharacter(c, out);
        return;
    }
    if (isControl(c)) {
        out.append(c); // the library carries out a control inside a sequence
        return;
    }
    if (isFinal(c)) {
        state_ = State::Text;
        finishSequence(c, out, columns);
        return;
    }
    parameterCharacter(c);
}

void InputGuard::parameterCharacter(QChar c) {
    if (c.unicode() >= 0x80) {
        dropped_ = true; // the library would skip it and read the rest as a sequence
    } else if (c == ':' || c == ';') {
        digits_ = 0;
        if (++separators_ > maxSeparators)
            dropped_ = true;
    } else if (c.isDigit() && ++digits_ > maxDigits) {
        return; // the count stays at its first digits
    }
    if (sequence_.size() == maxSequence)
        dropped_ = true;
    else
        sequence_.append(c);
}

void InputGuard::finishSequence(QChar final, QString& out, int columns) {
    if (dropped_)
        return;
    if (final == 'b') {
        // Only a plain repeat, made here; no other kind reaches the library.
        if (repeatSequence())
            repeat(out, columns);
        return;
    }
    out.append(ESC);
    out.append('[');
    out.append(sequence_);
    out.append(final);
}

// REP: plain parameters, no private marker, no intermediate.
bool InputGuard::repeatSequence() const {
    for (QChar c : sequence_) {
        if (!c.isDigit() && c != ';')
            return false;
    }
    return true;
}

// The library repeats forever when nothing was shown before; the guard repeats by itself.
void InputGuard::repeat(QString& out, int columns) const {
    if (previous_.isNull())
        return;
    const int count = sequence_.section(';', 0, 0).toInt();
    out.append(QString(std::clamp(count, 1, std::max(1, columns)), previous_));
}

} // namespace terminal
