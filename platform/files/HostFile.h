#pragma once

#include "platform/files/Dos.h"

#include <QByteArray>
#include <QString>

namespace files {

// An open host file by its descriptor, with every failure as an old I/O error number.
// Writes go straight to the descriptor, so a failing device reports at the write.
class HostFile {
public:
    enum class Mode { Read, Write, ReadWrite };
    // CreateNew fails when a file of that name exists.
    enum class Opening { Existing, Append, CreateEmpty, CreateNew };

    HostFile() = default;
    ~HostFile();
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    IoError open(const HostPath& host, Mode mode, Opening opening);
    bool isOpen() const { return descriptor_ >= 0; }
    bool readable() const { return isOpen() && mode_ != Mode::Write; }
    bool writable() const { return isOpen() && mode_ != Mode::Read; }

    // Up to `size` bytes; fewer only at the end of the file.
    IoError read(qint64 size, QByteArray& bytes);
    IoError write(const QByteArray& bytes);
    IoError seek(qint64 offset);
    qint64 position() const;
    qint64 size() const;
    // The file's date and time stamp (its modification time), in nanoseconds since 1970.
    IoError getTime(qint64& stamp) const;
    IoError setTime(qint64 stamp);
    // Waits until what was written is on the disk; a disk that cannot take it fails here.
    IoError sync();
    IoError close();

private:
    int descriptor_ = -1;
    Mode mode_ = Mode::Read;
};

// True when both paths lead to one existing file (the same device and inode), whatever their
// texts: other spellings, links, or drives mapped onto the same folder.
bool sameFile(const HostPath& first, const HostPath& second);

} // namespace files
