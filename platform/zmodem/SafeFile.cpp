/*
 * Turns a name sent by the peer into a harmless one and opens a file for it in the download
 * folder. SafeFile::open first tries to continue a shorter file of that name, then creates a new
 * one, numbering the name while it is taken. All lookups go through one folder descriptor, so they
 * hit the same directory even if its path changes meanwhile.
 */
#include "platform/zmodem/SafeFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zmodem {

namespace {

constexpr qsizetype maxNameLength = 64;
constexpr int maxVariants = 999;
constexpr mode_t fileMode = 0644;

// Tests single bytes, so a character of two bytes in UTF-8, such as "ü", becomes two underscores.
bool keptCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

// The number goes before the last extension: "bild.tar.gz" with 2 gives "bild.tar_2.gz". Without a
// dot it goes at the end.
QString variant(const QString& name, int number) {
    const qsizetype dot = name.lastIndexOf('.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    return QStringLiteral("%1_%2%3").arg(stem).arg(number).arg(extension);
}

class Folder {
public:
    explicit Folder(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~Folder() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// O_EXCL makes the check for a free name and the creation one step: an existing entry, even a
// dangling link, fails with EEXIST and is never overwritten.
int createNew(int folder, const QString& name) {
    return ::openat(folder, QFile::encodeName(name).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, fileMode);
}

// The size of a plain file that a download of `offeredSize` bytes may continue, or -1.
std::int64_t continuableSize(int folder, const QString& name, std::int64_t offeredSize) {
    struct stat status {};
    // A symbolic link is examined itself, not its target, and so fails the plain file test below.
    if (::fstatat(folder, QFile::encodeName(name).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    // With 10000 bytes offered, a file of 4000 is continued; one of 10000 or more is not, nor is
    // any file when the size is unknown.
    if (!S_ISREG(status.st_mode) || offeredSize < 0 || status.st_size >= offeredSize)
        return -1;
    return status.st_size;
}

} // namespace

QString safeFileName(QByteArrayView sentName) {
    const qsizetype nul = sentName.indexOf('\0');
    QByteArrayView name = nul >= 0 ? sentName.first(nul) : sentName;
    // Cuts at the last separator of either style or a drive colon: "C:\TMP\a.txt" leaves "a.txt".
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        if (name[i] == '/' || name[i] == '\\' || name[i] == ':') {
            name = name.sliced(i + 1);
            break;
        }
    }
    QString safe;
    for (char c : name)
        safe.append(keptCharacter(c) ? QChar(c) : QChar('_'));
    // Keeps the file from being hidden and rules out "." and "..", which end up empty and become
    // "DOWNLOAD".
    while (safe.startsWith('.'))
        safe.remove(0, 1);
    safe.truncate(maxNameLength);
    return safe.isEmpty() ? QStringLiteral("DOWNLOAD") : safe;
}

// Takes over fd, which the destructor closes.
SafeFile::SafeFile(int fd, QString name, std::int64_t size)
    : fd_(fd), name_(std::move(name)), size_(size) {}

SafeFile::~SafeFile() {
    ::close(fd_);
}

std::unique_ptr<SafeFile> SafeFile::open(const QString& folderPath, QByteArrayView sentName,
                                         std::int64_t offeredSize, QString* error) {
    const Folder folder(folderPath);
    if (folder.fd() < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    const QString name = safeFileName(sentName);
    const std::int64_t partial = continuableSize(folder.fd(), name, offeredSize);
    if (partial >= 0) {
        // Opened for appending without O_CREAT. If this fails, for instance for lack of write
        // permission, the loop below finds the name taken and moves on to "_1".
        const int fd = ::openat(folder.fd(), QFile::encodeName(name).constData(),
                                O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
            return std::unique_ptr<SafeFile>(new SafeFile(fd, name, partial));
    }
    for (int number = 0; number <= maxVariants; ++number) {
        const QString candidate = number == 0 ? name : variant(name, number);
        const int fd = createNew(folder.fd(), candidate);
        if (fd >= 0)
            return std::unique_ptr<SafeFile>(new SafeFile(fd, candidate, 0));
        // Only a taken name is worth another try; other errors, such as a full disk, would meet
        // the next name too.
        if (errno != EEXIST) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return nullptr;
        }
    }
    *error = QStringLiteral("no free name for %1").arg(name);
    return nullptr;
}

bool SafeFile::write(QByteArrayView data) {
    qsizetype written = 0;
    while (written < data.size()) {
        // write() may take only part of the data, so the loop goes on from where it stopped, and
        // repeats a call that a signal interrupted.
        const ssize_t n = ::write(fd_, data.data() + written, size_t(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    size_ += data.size();
    return true;
}

} // namespace zmodem
