#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace win {

// The run time's conversion error; its text is the one the old run time showed.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& message);
};

// A whole number in decimal, as the run time's StrToInt read it: blanks before it, a sign,
// digits, nothing after them, within 32 bits. Anything else raises EConvertError.
std::int32_t StrToInt(const QString& text);

} // namespace win
