/*
 * Stores a download under a cleaned name, first as a part with a suffix and under its final name
 * only once complete() succeeds. open() takes a descriptor of the folder, and choose() walks
 * through numbered variants of the name until it has a part to write. write() collects bytes in
 * pending_ and flush() hands them to the file, while size_ counts both. Names are looked up
 * relative to the folder's descriptor. The destructor flushes and closes, so an unfinished part
 * stays for a later continuation.
 */
#include "platform/zmodem/SafeFile.h"

#include "platform/files/Dos.h"
#include "platform/zmodem/Frames.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zmodem {

const QString SafeFile::partSuffix = QStringLiteral(".TEIL");

namespace {

constexpr qsizetype maxNameLength = 64;
constexpr int maxVariants = 999;
constexpr mode_t fileMode = 0644;
constexpr qsizetype checkChunk = 1 << 16;
constexpr qsizetype writeChunk = 1 << 16;

bool keptCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

// A.TAR.GZ with number 2 becomes A.TAR_2.GZ and README becomes README_2; number 0 keeps the name.
QString variant(const QString& name, int number) {
    if (number == 0)
        return name;
    const qsizetype dot = name.lastIndexOf('.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    return QStringLiteral("%1_%2%3").arg(stem).arg(number).arg(extension);
}

// Cuts at the NUL, then after the last slash, backslash or colon, and puts an underscore for each
// byte outside the kept set: C:\DIR\A B.TXT gives A_B.TXT, and a name ending in a slash gives an
// empty string.
QString lastComponent(QByteArrayView sentName) {
    const qsizetype nul = sentName.indexOf('\0');
    QByteArrayView name = nul >= 0 ? sentName.first(nul) : sentName;
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        if (name[i] == '/' || name[i] == '\\' || name[i] == ':') {
            name = name.sliced(i + 1);
            break;
        }
    }
    QString kept;
    for (char c : name)
        kept.append(keptCharacter(c) ? QChar(c) : QChar('_'));
    return kept;
}

QByteArray encoded(const QString& name) {
    return QFile::encodeName(name);
}

int createNew(int folder, const QString& name) {
    // O_EXCL makes test and creation one step: a name that exists, even as a link, fails with
    // EEXIST, which choose() takes as a sign to go on.
    return ::openat(folder, encoded(name).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, fileMode);
}

// The entry of the folder that equals the name in any letter case.
std::optional<QString> entryOf(int folder, const QString& name) {
    // closedir() closes the descriptor it works on, so it gets a duplicate and folder_ stays open.
    // Duplicates share one read position, hence the rewind before each listing.
    const int listing = ::dup(folder);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return name; // a folder that cannot be listed has every name taken
    }
    ::rewinddir(dir);
    std::optional<QString> found;
    while (const dirent* entry = ::readdir(dir)) {
        const QString entryName = QFile::decodeName(entry->d_name);
        if (entryName.compare(name, Qt::CaseInsensitive) == 0) {
            found = entryName;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// The size of a plain part that a download of `offeredSize` bytes may continue, or -1.
std::int64_t continuableSize(int folder, const QString& name, std::int64_t offeredSize) {
    struct stat status {};
    if (::fstatat(folder, encoded(name).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    // Of an offered 10000 bytes a part of 4000 can be continued, one of 10000 cannot; links and
    // folders fail the S_ISREG test.
    if (!S_ISREG(status.st_mode) || offeredSize < 0 || status.st_size >= offeredSize)
        return -1;
    return status.st_size;
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Gives the part its name unless a file has that name already (EEXIST).
bool renameWithoutReplacing(int folder, const QString& from, const QString& to) {
    if (::renameat2(folder, encoded(from).constData(), folder, encoded(to).constData(),
                    RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    // File systems without that kind of rename: a second link, which fails on a taken name.
    if (::linkat(folder, encoded(from).constData(), folder, encoded(to).constData(), 0) != 0)
        return false;
    ::unlinkat(folder, encoded(from).constData(), 0);
    // A failed unlink is passed over, as the file has its final name by then.
    return true;
}

} // namespace

QString safeFileName(QByteArrayView sentName) {
    QString safe = lastComponent(sentName);
    while (safe.startsWith('.'))
        safe.remove(0, 1);
    safe.truncate(maxNameLength);
    while (safe.endsWith('.'))
        safe.chop(1);
    if (safe.isEmpty())
        return QStringLiteral("DOWNLOAD");
    safe = files::storedName(safe);
    // Parts of downloads have names of their own that no download can take.
    if (safe.endsWith(SafeFile::partSuffix))
        safe[safe.size() - SafeFile::partSuffix.size()] = '_';
    return files::validDosName(safe) ? safe : "_" + safe;
}

SafeFile::SafeFile(int folder, QString baseName, int number)
    : folder_(folder), baseName_(std::move(baseName)), number_(number) {}

SafeFile::~SafeFile() {
    if (fd_ >= 0) {
        flush(); // what has come stays in the part for a later recovery
        ::close(fd_);
    }
    ::close(folder_);
}

std::unique_ptr<SafeFile> SafeFile::open(const QString& folderPath, QByteArrayView sentName,
                                         std::int64_t offeredSize, QString* error) {
    const int folder = ::open(encoded(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        *error = systemError();
        return nullptr;
    }
    std::unique_ptr<SafeFile> file(new SafeFile(folder, safeFileName(sentName), 0));
    if (!file->choose(offeredSize, true, error))
        return nullptr;
    return file;
}

bool SafeFile::taken(const QString& name) const {
    return entryOf(folder_, name).has_value();
}

// Looks for a number whose final name is free and whose part can be continued or created. With
// A.TXT present and 4000 of 10000 bytes in A_1.TXT.TEIL, number 0 is passed over and that part is
// opened.
bool SafeFile::choose(std::int64_t offeredSize, bool mayContinue, QString* error) {
    for (; number_ <= maxVariants; ++number_) {
        const QString candidate = variant(baseName_, number_);
        if (taken(candidate))
            continue;
        const QString part = candidate + partSuffix;
        if (const std::optional<QString> existing = entryOf(folder_, part)) {
            const std::int64_t size =
                mayContinue ? continuableSize(folder_, *existing, offeredSize) : -1;
            // O_RDWR lets contentsCheck() read the old bytes, O_APPEND puts new ones behind them.
            const int fd = size < 0 ? -1
                                    : ::openat(folder_, encoded(*existing).constData(),
                                               O_RDWR | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0)
                continue;
            fd_ = fd;
            name_ = candidate;
            part_ = *existing;
            size_ = size;
            return true;
        }
        const int fd = createNew(folder_, part);
        if (fd >= 0) {
            fd_ = fd;
            name_ = candidate;
            part_ = part;
            size_ = 0;
            return true;
        }
        if (errno != EEXIST) {
            *error = systemError();
            return false;
        }
    }
    *error = QStringLiteral("no free name for %1").arg(baseName_);
    return false;
}

bool SafeFile::contentsCheck(std::uint32_t* crc) const {
    QByteArray chunk(checkChunk, Qt::Uninitialized);
    std::uint32_t check = 0;
    // Counts on size_ matching the file, so it belongs before the first write(), whose bytes may
    // still be in pending_. A file that ends early gives false.
    for (std::int64_t done = 0; done < size_;) {
        const ssize_t n =
            ::pread(fd_, chunk.data(), size_t(std::min<std::int64_t>(checkChunk, size_ - done)),
                    off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        check = crc32(QByteArrayView(chunk).first(n), check);
        done += n;
    }
    *crc = check;
    return true;
}

bool SafeFile::startAfresh(QString* error) {
    ::close(std::exchange(fd_, -1));
    // The refused part stays on disk; the new one takes a later number, such as A_1.TXT.TEIL after
    // A.TXT.TEIL, and continues no other part.
    ++number_;
    return choose(-1, false, error);
}

bool SafeFile::write(QByteArrayView data) {
    pending_.append(data);
    size_ += data.size();
    // True can mean only that the bytes are buffered: of pieces of 1024 bytes the 64th makes 65536
    // and goes to the file, so a write error may show later, even in complete().
    return pending_.size() < writeChunk || flush();
}

// The data goes to the file in large pieces, as a buffered stream would write it.
bool SafeFile::flush() {
    qsizetype written = 0;
    while (written < pending_.size()) {
        const ssize_t n =
            ::write(fd_, pending_.constData() + written, size_t(pending_.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    pending_.clear();
    return true;
}

bool SafeFile::complete(QString* error) {
    // Comes before the rename, so no file gets its final name while bytes are still in the buffer.
    if (!flush()) {
        *error = systemError();
        return false;
    }
    while (number_ <= maxVariants) {
        if (!taken(name_)) {
            if (renameWithoutReplacing(folder_, part_, name_))
                return true;
            if (errno != EEXIST) {
                *error = systemError();
                return false;
            }
        }
        // Another file took the name during the transfer: the part is tried under the next number,
        // say A_1.TXT in place of A.TXT, and name() tells the caller.
        name_ = variant(baseName_, ++number_);
    }
    *error = QStringLiteral("no free name for %1").arg(baseName_);
    return false;
}

} // namespace zmodem
