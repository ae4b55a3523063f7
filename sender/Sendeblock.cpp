#include "sender/Sendeblock.h"

#include "platform/files/Cp1252.h"

namespace {

constexpr QChar STX(0x02);
constexpr QChar ETX(0x03);
constexpr QChar CR(0x0D);

// A text this long is a whole short message and takes nothing more.
constexpr qsizetype Kurznachrichtlaenge = 160;
constexpr qsizetype Textlaenge = 255;

// The code a character has on the line; the codec sends "?" for one cp1252 lacks.
int Zeichencode(QChar c) {
    const int code = cp1252::codeOf(c);
    return code < 0 ? '?' : code;
}

QString Zusammensetzen(const TSendedaten& daten, const QString& text) {
    QString zusammen = text;
    if (zusammen.size() < Kurznachrichtlaenge) {
        if (daten.Netz != TMobilnetz::mnD2) {
            if (daten.Datum)
                zusammen += u' ' + daten.Datumstext;
            if (daten.Uhrzeit)
                zusammen += u' ' + daten.Uhrzeittext;
        }
        zusammen += u' ' + daten.Anhang;
    }
    return zusammen.left(Textlaenge);
}

// German national variant of ISO 646 (DIN 66003): the umlauts, sharp s and section sign take
// the places of the ASCII characters there, and those characters become full stops.
QChar Din66003(QChar c) {
    switch (c.unicode()) {
    case u'ö':
        return u'|';
    case u'ü':
        return u'}';
    case u'ä':
        return u'{';
    case u'Ö':
        return u'\\';
    case u'Ü':
        return u']';
    case u'Ä':
        return u'[';
    case u'ß':
        return u'~';
    case u'§':
        return u'@';
    case u'`':
    case u'\\':
    case u'{':
    case u'[':
    case u']':
    case u'}':
    case u'_':
    case u'|':
    case u'~':
        return u'.';
    default:
        return c;
    }
}

QString Umsetzen(const QString& text) {
    QString umgesetzt;
    umgesetzt.reserve(text.size());
    for (QChar c : text)
        umgesetzt += Din66003(c);
    return umgesetzt;
}

QString Hexpaar(int wert) {
    return QStringLiteral("%1").arg(wert, 2, 16, QChar(u'0')).toUpper();
}

QString Hexadezimal(const QString& text) {
    QString hex;
    hex.reserve(2 * text.size());
    for (QChar c : text)
        hex += Hexpaar(Zeichencode(c));
    return hex;
}

// The TRN counts the parts of a message; it always has two digits.
QString Transaktionsnummer(std::uint8_t teil) {
    return QString::number(teil % 100).rightJustified(2, u'0');
}

QString UcpRahmen(const QString& nummer, std::uint8_t teil, const QString& text) {
    const qsizetype laenge = 54 + 2 * nummer.size() + 2 * text.size();
    const QString rumpf = Transaktionsnummer(teil) + u'/' +
                          QString::number(laenge).rightJustified(5, u'0') +
                          QStringLiteral("/O/51/0172") + nummer + u'/' + nummer +
                          QStringLiteral("/////////////////3//") + Hexadezimal(Umsetzen(text)) +
                          QStringLiteral("/////////////");
    return STX + rumpf + Hexpaar(Zeichensumme(rumpf) % 256) + ETX;
}

// Three characters 0x30 to 0x3F, one per nibble of the twelve lowest bits of the sum of the
// block's 7-bit codes.
QString TapPruefzeichen(const QString& block) {
    unsigned summe = 0;
    for (QChar c : block)
        summe += unsigned(Zeichencode(c)) & 0x7F;
    QString zeichen;
    for (int verschiebung : {8, 4, 0})
        zeichen += QChar(char16_t(0x30 + ((summe >> verschiebung) & 0x0F)));
    return zeichen;
}

QString TapBlock(const QString& nummer, const QString& text) {
    const QString block =
        QString(STX) + QStringLiteral("49171") + nummer + CR + Umsetzen(text) + CR + ETX;
    return block + TapPruefzeichen(block) + CR;
}

} // namespace

std::uint16_t Zeichensumme(const QString& text) {
    std::uint16_t summe = 0;
    for (QChar c : text)
        summe = std::uint16_t(summe + Zeichencode(c));
    return summe;
}

QString Sendeblock(const TSendedaten& daten, std::uint8_t teil, const QString& text) {
    const QString zusammen = Zusammensetzen(daten, text);
    if (daten.Netz == TMobilnetz::mnD2)
        return UcpRahmen(daten.Nummer, teil, zusammen);
    return TapBlock(daten.Nummer, zusammen);
}
