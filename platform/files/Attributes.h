#pragma once

#include "platform/files/Dos.h"

#include <QString>

namespace files {

// A file's attributes as the old file system numbered them. Linux knows only the read-only
// one (the file's write permissions); every file counts as archived, and hidden and system
// can be neither read nor kept.
enum FileAttribute : unsigned {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faArchive = 0x20,
    // Not an old attribute: the host's permission to run the file, which a program needs here.
    faExecutable = 0x100,
};

IoError getFileAttributes(const QString& dosPath, unsigned& attributes);
// Read-only takes every write permission away; otherwise the owner may write again.
IoError setFileAttributes(const QString& dosPath, unsigned attributes);

} // namespace files
