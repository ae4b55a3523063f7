#pragma once

#include <QByteArray>
#include <QString>

// The Windows character set at the edges of the programs: files and the serial line.
// All 256 byte values round-trip; the five codes cp1252 leaves undefined map to the
// C1 control characters of the same value, as Windows itself does.
namespace cp1252 {

QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);

// The cp1252 code of one character, or -1 when the character set has none.
int codeOf(QChar c);
QChar charOf(unsigned char code);
bool representable(const QString& text);

} // namespace cp1252
