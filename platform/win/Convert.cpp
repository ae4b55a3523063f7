/*
 * Parses decimal text into a 32-bit integer by accumulating in 64 bits, and throws at the first
 * character or value that does not fit.
 */
#include "platform/win/Convert.h"

#include <limits>

namespace win {

EConvertError::EConvertError(const QString& message) : std::runtime_error(message.toStdString()) {}

std::int32_t StrToInt(const QString& text) {
    const auto invalid = [&text] {
        return EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
    };
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    if (i == text.size())
        throw invalid();
    std::int64_t value = 0;
    // 2147483648 is one above the positive range because "-2147483648" is valid; without a minus,
    // that value is refused after the loop.
    constexpr std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            throw invalid();
        value = value * 10 + (c - u'0');
        // Checking after each digit keeps the 64-bit value from overflowing on long input.
        if (value > limit)
            throw invalid();
    }
    if (!negative && value == limit)
        throw invalid();
    return std::int32_t(negative ? -value : value);
}

} // namespace win
