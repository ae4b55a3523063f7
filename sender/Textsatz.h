#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>

// Records of texts as the old strings were kept in files: one slot of 256 bytes per text, a
// length byte and up to 255 characters of the Windows character set. The bytes behind a text
// are zero when written and ignored when read.
namespace textsatz {

constexpr int Slotgroesse = 256;
constexpr int MaxTextlaenge = Slotgroesse - 1;

// The texts in slots one after another; a text longer than a slot holds is cut to 255
// characters.
QByteArray Satz(std::initializer_list<QString> texte);
// The text of slot `nummer` (counted from 0); the record must hold that slot.
QString Text(const QByteArray& satz, int nummer);

} // namespace textsatz
