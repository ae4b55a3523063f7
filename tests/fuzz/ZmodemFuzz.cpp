// Whatever the line sends reaches the Zmodem receiver: it must neither crash nor hang, and
// it writes nowhere but its download folder.
#include "platform/zmodem/Receiver.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    zmodem::Receiver receiver(folder.path(), {.send = [](const QByteArray&) {},
                                              .progress = [](const zmodem::Progress&) {},
                                              .finished = [](zmodem::Outcome) {}});
    receiver.start();
    const auto bytes = QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size));
    // A quiet line in the middle: the receiver asks again and goes on.
    receiver.receive(bytes.first(size / 2));
    receiver.timeout();
    receiver.receive(bytes.sliced(size / 2));
    receiver.timeout();
    for (const QFileInfo& entry : QDir(folder.path()).entryInfoList(QDir::Files | QDir::Hidden))
        QFile::remove(entry.filePath());
    return 0;
}
