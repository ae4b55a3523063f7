/*
 * Converts ASCII letters to the requested case; bytes from 0x80 up stay as they are.
 */
#include "tools/modemsim/Centre.h"

namespace modemsim {

QByteArray inLetterCase(QByteArray text, LetterCase letterCase) {
    switch (letterCase) {
    case LetterCase::Lower:
        return text.toLower();
    case LetterCase::Upper:
        return text.toUpper();
    case LetterCase::AsSent:
        break;
    }
    return text;
}

} // namespace modemsim
