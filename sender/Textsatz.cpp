/*
 * Packs texts into fixed slots and reads them back.
 */
#include "sender/Textsatz.h"

#include "platform/files/Cp1252.h"

namespace textsatz {

QByteArray Satz(std::initializer_list<QString> texte) {
    QByteArray satz;
    for (const QString& text : texte) {
        QByteArray slot = cp1252::encode(text.left(MaxTextlaenge));
        // "0171" becomes the byte 4, its four characters and 251 zeros.
        slot.prepend(char(slot.size()));
        slot.resize(Slotgroesse, '\0');
        satz += slot;
    }
    return satz;
}

QString Text(const QByteArray& satz, int nummer) {
    const qsizetype anfang = qsizetype(nummer) * Slotgroesse;
    // Without the unsigned cast, lengths above 127 could turn negative.
    const auto laenge = static_cast<unsigned char>(satz[anfang]);
    return cp1252::decode(satz.mid(anfang + 1, laenge));
}

} // namespace textsatz
