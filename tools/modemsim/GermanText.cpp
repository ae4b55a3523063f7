/*
 * Decodes received bytes into readable text, and separately makes text printable on a single line.
 */
#include "tools/modemsim/GermanText.h"

#include "platform/files/Cp1252.h"

namespace modemsim {
namespace {

// The eight national positions win over ASCII: 0x7B gives ä, never a brace, while 0x41 falls
// through to the Windows table.
QChar germanCharOf(unsigned char code) {
    switch (code) {
    case 0x40:
        return QChar(u'§');
    case 0x5B:
        return QChar(u'Ä');
    case 0x5C:
        return QChar(u'Ö');
    case 0x5D:
        return QChar(u'Ü');
    case 0x7B:
        return QChar(u'ä');
    case 0x7C:
        return QChar(u'ö');
    case 0x7D:
        return QChar(u'ü');
    case 0x7E:
        return QChar(u'ß');
    default:
        return cp1252::charOf(code);
    }
}

} // namespace

QString restoreGerman(QByteArrayView codes) {
    QString text;
    text.reserve(codes.size());
    for (const char code : codes)
        text.append(germanCharOf(static_cast<unsigned char>(code)));
    return text;
}

QString printable(const QString& text) {
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            line.append(u'^');
            // Flipping bit 0x40 gives the caret letter: 0x0D becomes 0x4D, M, and 0x7F becomes
            // 0x3F, a question mark.
            line.append(QChar(char16_t(c.unicode() ^ 0x40)));
        } else {
            line.append(c);
        }
    }
    return line;
}

} // namespace modemsim
