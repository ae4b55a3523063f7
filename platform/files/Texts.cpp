/*
 * Shifts the letters a to z by a fixed code distance, in place or on a copy.
 */
#include "platform/files/Texts.h"

void InGrossbuchstaben(QString& text) {
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(char16_t(c.unicode() - u'a' + u'A'));
    }
}

QString AlsGrossbuchstaben(QString text) {
    InGrossbuchstaben(text);
    return text;
}
