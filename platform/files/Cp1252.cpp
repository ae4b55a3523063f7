/*
 * Converts between UTF-16 text and single bytes, one code unit to one byte. charOf and codeOf hold
 * the mapping, and the string functions apply them unit by unit.
 */
#include "platform/files/Cp1252.h"

#include <array>

namespace cp1252 {
namespace {

// Unicode code points of the bytes 0x80 to 0x9F; the rest equal their byte value.
constexpr std::array<char16_t, 32> upperControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QChar charOf(unsigned char code) {
    if (code >= 0x80 && code <= 0x9F)
        return QChar(upperControls[code - 0x80]);
    return QChar(char16_t(code));
}

// Searches the table backwards for what is neither ASCII nor 0xA0 to 0xFF: U+20AC sits at index 0
// and gives 0x80. U+0080 itself is not in the table, so it gives -1.
int codeOf(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (std::size_t i = 0; i < upperControls.size(); ++i) {
        if (upperControls[i] == u)
            return int(0x80 + i);
    }
    return -1;
}

bool representable(const QString& text) {
    for (QChar c : text) {
        if (codeOf(c) < 0)
            return false;
    }
    return true;
}

QByteArray encode(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const int code = codeOf(c);
        // The replacement loses the character, so callers that must not lose text ask
        // representable first. A surrogate pair becomes two question marks.
        bytes.append(char(code < 0 ? '?' : code));
    }
    return bytes;
}

QString decode(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes)
        text.append(charOf(static_cast<unsigned char>(b)));
    return text;
}

} // namespace cp1252
