/*
 * Checks the blocks built for sending by taking them apart again, independently of how they were
 * put together. For D2 the block is a UCP frame of fields separated by slashes, for the other
 * networks a TAP block with a three character checksum; each format has its own checker. One large
 * test runs both checkers over combinations of number, appendix, text length and part number, with
 * expectedMessage() supplying the text to be found. Smaller tests fix single values worked out by
 * hand, such as lengths, checksums and prefixes.
 */
#include "sender/Sendeblock.h"

#include "platform/files/Cp1252.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char CR = 0x0D;

// The fields of operation 51 after the header TRN/LEN/O/R/OT, in their published order.
constexpr std::array<const char*, 33> operation51Fields = {
    "AdC", "OAdC", "AC",   "NRq",  "NAdC", "NT",   "NPID",  "LRq",   "LRAd", "LPID", "DD",
    "DDT", "VP",   "RPID", "SCTS", "Dst",  "Rsn",  "DSCTS", "MT",    "NB",   "AMsg", "MMS",
    "PR",  "DCs",  "MCLs", "RPI",  "CPg",  "RPLy", "OTOA",  "HPLMN", "XSer", "RES4", "RES5"};

// Gives the position in the field table. Callers add 4 for the header pieces, so a name missing
// from the table (-1) would read the operation number instead.
int fieldIndex(const char* name) {
    for (std::size_t i = 0; i < operation51Fields.size(); ++i) {
        if (std::string_view(operation51Fields[i]) == name)
            return int(i);
    }
    return -1;
}

// Small letters fail, and an empty text passes.
bool isUpperHex(const QByteArray& text) {
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// Pads but does not shorten, so the caller has to reduce the value below 100 first.
QByteArray twoDigits(int value) {
    return QByteArray::number(value).rightJustified(2, '0');
}

// What the message centre should read, for texts without characters that the German
// variant of ISO 646 moves: the text, and for a short one the stamps and the appendix.
QString expectedMessage(const TSendedaten& daten, const QString& text) {
    QString message = text;
    // The length is tested once, before anything is added: a text of 159 gets stamps and appendix
    // and may grow well past 160, while one of 160 stays bare.
    if (message.size() < 160) {
        // D2 messages carry no stamps, even when date or time is switched on.
        if (daten.Netz != TMobilnetz::mnD2 && daten.Datum)
            message += " " + daten.Datumstext;
        if (daten.Netz != TMobilnetz::mnD2 && daten.Uhrzeit)
            message += " " + daten.Uhrzeittext;
        // The blank is added even when the appendix is empty, so "x" becomes "x ".
        message += " " + daten.Anhang;
    }
    // The limit covers text and additions together: 159 characters, a time stamp of 9 and an
    // appendix of 121 with its blank make 289, of which 255 remain.
    return message.left(255);
}

// The mask chooses the bits that count per byte: all eight for UCP, seven for TAP.
unsigned byteSum(const QByteArray& bytes, unsigned mask = 0xFF) {
    unsigned sum = 0;
    for (char c : bytes)
        sum += static_cast<unsigned char>(c) & mask;
    return sum;
}

// Takes a UCP frame apart field by field, as a message centre reads it.
void checkUcpFrame(const QByteArray& frame, const TSendedaten& daten, std::uint8_t teil,
                   const QString& message) {
    // Fatal, because taking the first and last byte and the part between them needs at least two
    // bytes.
    ASSERT_GE(frame.size(), 2);
    ASSERT_EQ(frame.front(), STX);
    ASSERT_EQ(frame.back(), ETX);
    const QByteArray body = frame.mid(1, frame.size() - 2);
    ASSERT_FALSE(body.contains(STX) || body.contains(ETX));

    const QList<QByteArray> pieces = body.split('/');
    // Four header pieces, 33 fields and the checksum make 38. Slashes in the message do not
    // disturb the count, because the message travels as hex digits.
    ASSERT_EQ(pieces.size(), 4 + qsizetype(operation51Fields.size()) + 1);
    EXPECT_EQ(pieces[0], twoDigits(teil % 100)) << "TRN";
    EXPECT_EQ(pieces[1].size(), 5) << "LEN";
    // The length covers everything between STX and ETX, including the length field itself and the
    // checksum.
    EXPECT_EQ(pieces[1].toInt(), body.size()) << "LEN";
    EXPECT_EQ(pieces[2], "O");
    EXPECT_EQ(pieces[3], "51");

    const auto field = [&](const char* name) { return pieces[4 + fieldIndex(name)]; };
    for (const char* name : operation51Fields) {
        // Just these four fields carry data and are checked below; the rest must be present but
        // empty.
        if (QByteArray("AdC OAdC MT AMsg").split(' ').contains(name))
            continue;
        EXPECT_TRUE(field(name).isEmpty()) << name;
    }
    // The recipient gets the network prefix in front, while the sender field repeats the same
    // number without it.
    EXPECT_EQ(field("AdC"), "0172" + cp1252::encode(daten.Nummer));
    EXPECT_EQ(field("OAdC"), cp1252::encode(daten.Nummer));
    EXPECT_EQ(field("MT"), "3");
    const QByteArray hex = field("AMsg");
    // The digits are checked before decoding, because fromHex() skips invalid characters and could
    // hide them.
    EXPECT_TRUE(isUpperHex(hex)) << hex.constData();
    EXPECT_EQ(QByteArray::fromHex(hex), cp1252::encode(message));

    const QByteArray checksum = pieces.back();
    ASSERT_EQ(checksum.size(), 2);
    EXPECT_TRUE(isUpperHex(checksum));
    // The sum leaves out the two checksum digits but includes the slash in front of them, and its
    // lowest eight bits are what is sent.
    EXPECT_EQ(checksum.toInt(nullptr, 16), int(byteSum(body.chopped(2)) % 256));
}

void checkTapBlock(const QByteArray& block, const TSendedaten& daten, const QString& message) {
    // The same leading digits are expected for all the TAP networks, whichever prefix
    // Netzvorwahl() gives them.
    const QByteArray pagerId = "49171" + cp1252::encode(daten.Nummer);
    const QByteArray head = STX + pagerId + CR + cp1252::encode(message) + CR + ETX;
    // After the ETX come three checksum characters and a carriage return.
    ASSERT_EQ(block.size(), head.size() + 4);
    EXPECT_EQ(block.first(head.size()), head);
    EXPECT_EQ(block.back(), CR);
    // Twelve bits give three groups of four, each sent as 0x30 plus its value. Values above 9
    // therefore run on past the digits: 10 is ':' and 15 is '?', not a letter.
    const unsigned sum = byteSum(head, 0x7F) & 0xFFF;
    const QByteArray expectedChecksum = QByteArray() + char(0x30 + (sum >> 8)) +
                                        char(0x30 + ((sum >> 4) & 0xF)) + char(0x30 + (sum & 0xF));
    EXPECT_EQ(block.mid(head.size(), 3), expectedChecksum);
}

// Every cp1252 character that the German variant of ISO 646 leaves as it is, the slash
// among them, so that a text of any length can be cut from it.
QString unmappedAlphabet() {
    const QString moved = QString::fromUtf8("öüäÖÜÄß§`\\{[]}_|~");
    QString alphabet;
    // Starting at 0x20 keeps STX, ETX and CR out of the texts, so these bytes appear in a block
    // only as framing.
    for (int code = 0x20; code <= 0xFF; ++code) {
        const QChar c = cp1252::charOf(std::uint8_t(code));
        if (code != 0x7F && !moved.contains(c))
            alphabet += c;
    }
    return alphabet;
}

QString textOfLength(qsizetype length, qsizetype start) {
    static const QString alphabet = unmappedAlphabet();
    QString text;
    // Steps of 7 mix the alphabet instead of running through it in order, and the start value
    // gives texts of the same length different content.
    for (qsizetype i = 0; i < length; ++i)
        text += alphabet[(start + 7 * i) % alphabet.size()];
    return text;
}

struct Network {
    TMobilnetz netz;
    bool ucp;
};

TEST(Sendeblock, EveryFrameDecodesFieldByField) {
    const QStringList numbers = {
        "", "1", "1234567", "01721234567", "12345678901234567890", QString(60, u'9')};
    const QStringList appendices = {"", "U-Mail 0.1", textOfLength(120, 3)};
    // Besides very short texts, the lengths surround the two limits: 160, where stamps and
    // appendix are dropped, and 255, where the message is cut.
    const std::array<qsizetype, 13> lengths = {0,   1,   2,   15,  99,  100, 158,
                                               159, 160, 161, 200, 254, 255};
    const std::array<Network, 4> networks = {{{TMobilnetz::mnD2, true},
                                              {TMobilnetz::mnD1, false},
                                              {TMobilnetz::mnEPlus, false},
                                              {TMobilnetz::mnScall, false}}};
    const std::array<std::uint8_t, 5> parts = {0, 1, 9, 10, 255};

    for (const Network& network : networks) {
        for (const QString& number : numbers) {
            for (const QString& appendix : appendices) {
                for (qsizetype length : lengths) {
                    // The part number follows from the length to keep the number of combinations
                    // down; the chosen lengths still reach all five values, for example 158 % 5 =
                    // 3 gives part 10.
                    const std::uint8_t teil = parts[std::size_t(length) % parts.size()];
                    // Date and time depend on divisibility by 2 and 3, so every combination
                    // occurs: length 0 has both, 1 has none, 2 only the date and 15 only the time.
                    const TSendedaten daten{.Netz = network.netz,
                                            .Nummer = number,
                                            .Anhang = appendix,
                                            .Datum = length % 2 == 0,
                                            .Uhrzeit = length % 3 == 0,
                                            .Datumstext = "15.03.96",
                                            .Uhrzeittext = "14:05:09"};
                    const QString text = textOfLength(length, number.size() + length);
                    // Names the combination in a failure message, as the checkers themselves know
                    // nothing of the loops.
                    SCOPED_TRACE(testing::Message()
                                 << "network " << int(network.netz) << ", number " << number.size()
                                 << ", appendix " << appendix.size() << ", text " << length);
                    const QByteArray frame = cp1252::encode(Sendeblock(daten, teil, text));
                    const QString message = expectedMessage(daten, text);
                    if (network.ucp)
                        checkUcpFrame(frame, daten, teil, message);
                    else
                        checkTapBlock(frame, daten, message);
                }
            }
        }
    }
}

TEST(Sendeblock, FirstPartOfALongMessageGoesOutWhole) {
    const TSendedaten daten{.Netz = TMobilnetz::mnD2, .Nummer = "1234567", .Anhang = "U-Mail 0.1"};
    const QString frame = Sendeblock(daten, 0, QString(160, u'x'));
    // The 56 fixed characters include the prefix, separators, checksum, STX and ETX. The number of
    // 7 appears twice, and each of the 160 text characters takes two hex digits, giving 390; the
    // length field says 388, without STX and ETX.
    EXPECT_EQ(frame.size(), 56 + 2 * 7 + 2 * 160);
    EXPECT_EQ(frame.mid(4, 5), "00388");
    EXPECT_EQ(frame.back(), QChar(ETX));
}

// Only the last two decimal digits of the part number are sent, so 100 starts over at 00 and 255
// becomes 55.
TEST(Sendeblock, PartNumbersMakeTwoDigitTransactionNumbers) {
    struct Case {
        std::uint8_t teil;
        const char* trn;
    };
    const TSendedaten daten{.Netz = TMobilnetz::mnD2, .Nummer = "1234567"};
    for (const Case& c : {Case{0, "00"}, Case{1, "01"}, Case{9, "09"}, Case{10, "10"},
                          Case{99, "99"}, Case{100, "00"}, Case{255, "55"}}) {
        const QString frame = Sendeblock(daten, c.teil, "x");
        EXPECT_EQ(frame.mid(1, 2), c.trn) << int(c.teil);
        // By the same count as above, 56 + 14 + 4 - 2 = 72. The 4 stands for "x" and the blank
        // before the empty appendix.
        EXPECT_EQ(frame.mid(4, 5), "00072") << int(c.teil);
    }
}

// A character the Windows character set lacks goes on the line as the codec sends it.
TEST(Sendeblock, CharacterOutsideTheCharacterSetIsSentAsQuestionMark) {
    const TSendedaten daten{.Netz = TMobilnetz::mnD2, .Nummer = "1"};
    const QString frame = Sendeblock(daten, 0, QString::fromUtf8("☺"));
    // 3F is the question mark and 20 the blank before the empty appendix. The 3 in front is the
    // message type, followed by one empty field.
    EXPECT_TRUE(frame.contains("/3//3F20/")) << frame.toStdString();
}

TEST(TapChecksum, BlockOfKnownSum) {
    struct Case {
        const char* what;
        QString text;
        const char* ending;
    };
    // STX 2 + "49171" 262 + CR 13 + text + CR 13 + ETX 3 = 293 + the text's 7-bit codes.
    const std::array<Case, 3> cases = {{
        // 293 + 'A' 65 + ' ' 32 = 390 = 0x186.
        {"short", "A", "186\r"},
        // é is 0xE9, counted as 0x69: 293 + 105 + 32 = 430 = 0x1AE.
        {"high bit dropped", QString::fromUtf8("é"), "1:>\r"},
        // 293 + 160 * 'z' 122 = 19813 = 0x4D65, of which the lowest twelve bits count.
        {"past twelve bits", QString(160, u'z'), "=65\r"},
    }};
    const TSendedaten daten{.Netz = TMobilnetz::mnD1};
    // The endings follow from the sums: 0x1AE gives '1', ':' and '>', and 0x4D65 loses its 4 and
    // gives '=', '6' and '5'. The text of 160 gets no blank added, unlike the two short ones.
    for (const Case& c : cases)
        EXPECT_TRUE(Sendeblock(daten, 0, c.text).endsWith(QChar(ETX) + QString(c.ending)))
            << c.what;
}

TEST(Zeichensumme, SumsWindowsCharacterCodesAndWraps) {
    struct Case {
        QString text;
        std::uint16_t sum;
    };
    // The sum has 16 bits: 257 * 255 = 65535 is the largest that fits, and 300 * 255 = 76500 wraps
    // to 10964. The euro sign counts as its Windows code 0x80, not its Unicode value.
    const std::array<Case, 5> cases = {{
        {"", 0},
        {"A", 65},
        {QString::fromUtf8("€ä"), 0x80 + 0xE4},
        {QString(257, QChar(0xFF)), std::uint16_t(257 * 255)},
        {QString(300, QChar(0xFF)), std::uint16_t(300 * 255 - 65536)},
    }};
    for (const Case& c : cases)
        EXPECT_EQ(Zeichensumme(c.text), c.sum) << c.text.size();
}

// Scall's prefix has five digits where the others have four, so code that uses these must not
// assume a fixed length.
TEST(Mobilnetz, PrefixOfEachNetwork) {
    EXPECT_EQ(Netzvorwahl(TMobilnetz::mnD1), "0171");
    EXPECT_EQ(Netzvorwahl(TMobilnetz::mnD2), "0172");
    EXPECT_EQ(Netzvorwahl(TMobilnetz::mnEPlus), "0177");
    EXPECT_EQ(Netzvorwahl(TMobilnetz::mnScall), "01681");
}

} // namespace
