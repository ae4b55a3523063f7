#pragma once

#include "platform/files/Dos.h"

#include <stdexcept>

namespace files {

// The run time's I/O exception, for handlers that check every read and write: it ends the
// handler and is shown in the application's exception box with the old text, "E/A-Fehler"
// and the error number.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(IoError code);
    IoError ErrorCode;
};

// Raises EInOutError for a failed file operation.
void InOutCheck(IoError result);

} // namespace files
