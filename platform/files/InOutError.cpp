/*
 * Turns a result other than ioOk into an exception with the number in its text.
 */
#include "platform/files/InOutError.h"

#include <string>

namespace files {

EInOutError::EInOutError(IoError code)
    : std::runtime_error("E/A-Fehler " + std::to_string(code)), ErrorCode(code) {}

void InOutCheck(IoError result) {
    if (result != ioOk)
        throw EInOutError(result);
}

} // namespace files
