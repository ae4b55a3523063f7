// Whatever the line sends reaches the terminal's emulator, in pieces of any size: it must
// neither crash nor hang, and the screen stays readable.
#include "platform/terminal/Emulator.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    terminal::TApdEmulator emulator;
    emulator.SetSize(24, 77);
    emulator.OnAnswer = [](const QByteArray&) {};
    const std::size_t piece = data[0] % 16 + 1;
    for (std::size_t at = 1; at < size; at += piece) {
        const std::size_t length = std::min(piece, size - at);
        emulator.Feed(QByteArrayView(reinterpret_cast<const char*>(data + at), qsizetype(length)));
    }
    for (int row = 0; row < emulator.Rows(); ++row)
        emulator.RowText(row);
    return 0;
}
