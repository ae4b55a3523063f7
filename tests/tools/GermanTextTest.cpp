/*
 * Checks two text helpers of the modem simulator: one turns received codes into German text, the
 * other makes control characters visible.
 */
#include "tools/modemsim/GermanText.h"

#include <gtest/gtest.h>

using modemsim::printable;
using modemsim::restoreGerman;

TEST(GermanText, RestoresTheGermanVariantOfIso646) {
    struct Case {
        QByteArray codes;
        QString text;
    };
    const std::vector<Case> cases = {
        {"{|}[\\]~@", QStringLiteral("äöüÄÖÜß§")},
        {"Hallo, 12:30 Uhr!", QStringLiteral("Hallo, 12:30 Uhr!")},
        {".^$#", QStringLiteral(".^$#")},
        {"\xE9\x80\xA7", QStringLiteral("é€§")},
        {"", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(restoreGerman(c.codes), c.text) << c.codes.constData();
}

TEST(GermanText, ShowsControlCharactersInCaretNotation) {
    EXPECT_EQ(printable(QStringLiteral("a\rb\nc")), u"a^Mb^Jc");
    // Caret notation flips bit 6 of the code: 0x1B becomes '[' (0x5B), 0x7F becomes '?' (0x3F) and
    // 0 becomes '@' (0x40).
    EXPECT_EQ(printable(QString(QChar(0x1B)) + QChar(0x7F) + QChar(0)), u"^[^?^@");
    EXPECT_EQ(printable(QStringLiteral("Grüße")), u"Grüße");
}
