/*
 * Reads and changes a file's attributes through the host's permission bits. Both functions first
 * go through statusOf, which resolves the DOS path and leaves the encoded host path for the later
 * chmod.
 */
#include "platform/files/Attributes.h"

#include <QFile>

#include <sys/stat.h>

namespace files {
namespace {

IoError statusOf(const QString& dosPath, QByteArray& hostPath, struct stat& status) {
    const HostPath host = resolveExisting(dosPath);
    if (!host.ok())
        return host.error;
    hostPath = QFile::encodeName(host.path);
    return ::stat(hostPath.constData(), &status) == 0 ? ioOk : ioFileNotFound;
}

} // namespace

IoError getFileAttributes(const QString& dosPath, unsigned& attributes) {
    QByteArray hostPath;
    struct stat status {};
    if (const IoError error = statusOf(dosPath, hostPath, status); error != ioOk)
        return error;
    attributes = faArchive;
    if ((status.st_mode & S_IWUSR) == 0)
        attributes |= faReadOnly;
    if (status.st_mode & S_IXUSR)
        attributes |= faExecutable;
    return ioOk;
}

IoError setFileAttributes(const QString& dosPath, unsigned attributes) {
    QByteArray hostPath;
    struct stat status {};
    if (const IoError error = statusOf(dosPath, hostPath, status); error != ioOk)
        return error;
    // Keeps the permission bits and drops the file type. With faExecutable, 0640 gains 0110, the
    // read bits moved down two places, and becomes 0750.
    mode_t mode = status.st_mode & 07777;
    // Whoever may read a program may run it.
    mode = (attributes & faExecutable) ? (mode | ((mode & 0444) >> 2)) : (mode & ~mode_t(0111));
    // Only the owner's write bit comes back: 0664 made read-only is 0444, and clearing that again
    // gives 0644.
    mode = (attributes & faReadOnly) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
    return ::chmod(hostPath.constData(), mode) == 0 ? ioOk : ioAccessDenied;
}

} // namespace files
