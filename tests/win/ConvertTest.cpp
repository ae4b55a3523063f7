/*
 * Pins down which texts convert to a 32-bit integer, leading blanks and zeros included, and the
 * exact German message thrown for the others.
 */
#include "platform/win/Convert.h"

#include <gtest/gtest.h>

using win::EConvertError;
using win::StrToInt;

TEST(StrToInt, ReadsDecimalNumbersWithBlanksBeforeAndASign) {
    // The lowest value is written as a subtraction because 2147483648 does not fit an int before
    // the minus applies.
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"2", 2},
        {"115200", 115200},
        {"  57600", 57600},
        {"+8", 8},
        {"-3", -3},
        {"007", 7},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RefusesWhatIsNoWholeNumberWithTheOldText) {
    // The two ten-digit numbers lie one beyond either end of the range.
    for (const char* text :
         {"x", "", " ", "-", "3 ", "1.5", "9600bps", "2147483648", "-2147483649", "= 3", "$10"}) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const EConvertError& error) {
            EXPECT_EQ(QString::fromStdString(error.what()),
                      QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
        }
    }
}
