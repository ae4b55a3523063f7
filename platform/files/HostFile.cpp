/*
 * Wraps one POSIX descriptor and turns its failures into the old I/O error numbers. open sets the
 * descriptor and its mode together, read and write test both before they touch the file, and close
 * puts the descriptor back to -1, which is what isOpen tests. The other operations need only an
 * open file; position and size answer 0 without one.
 */
#include "platform/files/HostFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

// The default takes in EACCES and also EEXIST, so CreateNew on a name already taken reports
// ioAccessDenied.
IoError openError(int error) {
    switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
        return ioFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return ioPathNotFound;
    case EMFILE:
    case ENFILE:
        return ioTooManyFiles;
    default:
        return ioAccessDenied;
    }
}

int openFlags(HostFile::Mode mode, HostFile::Opening opening) {
    // O_NOCTTY keeps an opened serial line from becoming the process's controlling terminal;
    // O_CLOEXEC keeps the descriptor out of programs the process starts.
    int flags = O_CLOEXEC | O_NOCTTY;
    switch (mode) {
    case HostFile::Mode::Read:
        flags |= O_RDONLY;
        break;
    case HostFile::Mode::Write:
        flags |= O_WRONLY;
        break;
    case HostFile::Mode::ReadWrite:
        flags |= O_RDWR;
        break;
    }
    if (opening == HostFile::Opening::Append)
        flags |= O_APPEND;
    if (opening == HostFile::Opening::CreateEmpty)
        flags |= O_CREAT | O_TRUNC;
    if (opening == HostFile::Opening::CreateNew)
        flags |= O_CREAT | O_EXCL;
    return flags;
}

} // namespace

HostFile::~HostFile() {
    if (isOpen())
        ::close(descriptor_);
}

IoError HostFile::open(const HostPath& host, Mode mode, Opening opening) {
    if (isOpen())
        close();
    if (!host.ok())
        return host.error;
    const QByteArray path = QFile::encodeName(host.path);
    int descriptor;
    do {
        descriptor = ::open(path.constData(), openFlags(mode, opening), 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return openError(errno);
    struct stat status {};
    // Linux opens a directory for reading without complaint, so it is turned away here, before the
    // members change.
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        return ioAccessDenied;
    }
    descriptor_ = descriptor;
    mode_ = mode;
    return ioOk;
}

IoError HostFile::read(qint64 size, QByteArray& bytes) {
    if (!isOpen())
        return ioFileNotOpen;
    if (!readable())
        return ioNotOpenForInput;
    bytes.resize(size);
    qint64 done = 0;
    // One read call may return less than asked for; only 0 means the end. With 100 bytes wanted
    // from a file of 30, the first pass gets 30, the second 0, and bytes shrinks to 30.
    while (done < size) {
        const ssize_t got = ::read(descriptor_, bytes.data() + done, std::size_t(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            bytes.resize(done);
            return ioDiskRead;
        }
        if (got == 0)
            break;
        done += got;
    }
    bytes.resize(done);
    return ioOk;
}

IoError HostFile::write(const QByteArray& bytes) {
    if (!isOpen())
        return ioFileNotOpen;
    if (!writable())
        return ioNotOpenForOutput;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t put =
            ::write(descriptor_, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as a failure too, or the loop might never end. What earlier passes
        // wrote stays written.
        if (put <= 0)
            return ioDiskWrite;
        done += put;
    }
    return ioOk;
}

IoError HostFile::seek(qint64 offset) {
    if (!isOpen())
        return ioFileNotOpen;
    if (offset < 0 || ::lseek(descriptor_, off_t(offset), SEEK_SET) < 0)
        return ioDiskRead;
    return ioOk;
}

qint64 HostFile::position() const {
    return isOpen() ? qint64(::lseek(descriptor_, 0, SEEK_CUR)) : 0;
}

qint64 HostFile::size() const {
    struct stat status {};
    if (!isOpen() || ::fstat(descriptor_, &status) != 0)
        return 0;
    return qint64(status.st_size);
}

IoError HostFile::getTime(qint64& stamp) const {
    struct stat status {};
    if (!isOpen())
        return ioFileNotOpen;
    if (::fstat(descriptor_, &status) != 0)
        return ioDiskRead;
    stamp = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    return ioOk;
}

IoError HostFile::setTime(qint64 stamp) {
    if (!isOpen())
        return ioFileNotOpen;
    // A stamp of 1'500'000'000 splits into 1 second and 500'000'000 nanoseconds. UTIME_OMIT leaves
    // the access time as it is.
    const struct timespec modified = {time_t(stamp / 1'000'000'000), long(stamp % 1'000'000'000)};
    const struct timespec times[2] = {{0, UTIME_OMIT}, modified};
    return ::futimens(descriptor_, times) == 0 ? ioOk : ioAccessDenied;
}

IoError HostFile::sync() {
    if (!isOpen())
        return ioFileNotOpen;
    return ::fsync(descriptor_) == 0 ? ioOk : ioDiskWrite;
}

IoError HostFile::close() {
    if (!isOpen())
        return ioFileNotOpen;
    const int result = ::close(descriptor_);
    // Linux frees the descriptor even when close reports an error, so it is forgotten either way;
    // a second close could hit a file opened since under the same number.
    descriptor_ = -1;
    if (result == 0 || errno == EINTR)
        return ioOk;
    return mode_ == Mode::Read ? ioDiskRead : ioDiskWrite;
}

// stat follows links. A path that failed to resolve or names nothing yet gives false, even against
// itself.
bool sameFile(const HostPath& first, const HostPath& second) {
    struct stat a {};
    struct stat b {};
    return first.ok() && second.ok() &&
           ::stat(QFile::encodeName(first.path).constData(), &a) == 0 &&
           ::stat(QFile::encodeName(second.path).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

} // namespace files
