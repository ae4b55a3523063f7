#include "platform/files/ReplaceFile.h"

#include "platform/files/Cp1252.h"
#include "platform/files/HostFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

// As many links as the kernel follows before it gives up.
constexpr int mostLinks = 40;

QByteArray hostName(const QString& path) {
    return QFile::encodeName(path);
}

// Where a symbolic link points, relative targets taken from the link's folder; empty when
// `path` is no link.
QString linkTarget(const QString& path) {
    QByteArray target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(hostName(path).constData(), target.data(), target.size());
    if (length <= 0)
        return {};
    const QString name = QFile::decodeName(target.left(length));
    return name.startsWith(u'/') ? name : QFileInfo(path).path() + u'/' + name;
}

// The file that a path names in the end, so that replacing it leaves links where they are.
HostPath finalTarget(const QString& path) {
    QString target = path;
    for (int links = 0; links < mostLinks; ++links) {
        const QString next = linkTarget(target);
        if (next.isEmpty())
            return {target};
        target = next;
    }
    return {target, ioPathNotFound};
}

IoError firstFailure(IoError first, IoError second) {
    return first != ioOk ? first : second;
}

IoError writeInPlace(const HostPath& target, const QByteArray& contents) {
    HostFile file;
    if (const IoError opened =
            file.open(target, HostFile::Mode::Write, HostFile::Opening::CreateEmpty);
        opened != ioOk)
        return opened;
    const IoError written = file.write(contents);
    return firstFailure(written, file.close());
}

bool readWhole(const HostPath& target, QByteArray& contents) {
    HostFile file;
    return file.open(target, HostFile::Mode::Read, HostFile::Opening::Existing) == ioOk &&
           file.read(file.size(), contents) == ioOk;
}

IoError writeInPlaceRestoringOnFailure(const HostPath& target, const QByteArray& contents) {
    QByteArray old;
    const bool known = readWhole(target, old);
    const IoError result = writeInPlace(target, contents);
    if (result != ioOk && known)
        writeInPlace(target, old);
    return result;
}

// A write permission check that the old file system made when the file was opened.
IoError checkWritable(const HostPath& target) {
    HostFile file;
    return file.open(target, HostFile::Mode::Write, HostFile::Opening::Existing);
}

// Hidden, and short enough beside the longest name a folder takes.
QString nameBeside(const QString& target) {
    constexpr qsizetype keptCharacters = 64;
    const QFileInfo info(target);
    return info.path() + QStringLiteral("/.") + info.fileName().left(keptCharacters) + u'.' +
           QString::number(QRandomGenerator::global()->generate64(), 36);
}

// The owner may stay only where the rights allow it (root's); the permissions always do.
IoError keepOwnerAndMode(const QString& path, const struct stat& old) {
    const QByteArray name = hostName(path);
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
        static_cast<void>(::chown(name.constData(), old.st_uid, old.st_gid));
    return ::chmod(name.constData(), old.st_mode & 07777) == 0 ? ioOk : ioDiskWrite;
}

// The rename is on the disk once its folder is.
void syncFolder(const QString& target) {
    const int folder =
        ::open(hostName(QFileInfo(target).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

IoError fillAndPutInPlace(HostFile& file, const QString& scratch, const QString& target,
                          const struct stat* old, const QByteArray& contents) {
    IoError result = file.write(contents);
    result = firstFailure(result, file.sync());
    result = firstFailure(result, file.close());
    if (result == ioOk && old)
        result = keepOwnerAndMode(scratch, *old);
    if (result == ioOk &&
        ::rename(hostName(scratch).constData(), hostName(target).constData()) != 0)
        result = ioDiskWrite;
    return result;
}

// The contents go beside the target and take its place only once all of them are on the disk;
// `old` is the file there, if any.
IoError replaceByNewFile(const HostPath& target, const struct stat* old,
                         const QByteArray& contents) {
    const QString scratch = nameBeside(target.path);
    HostFile file;
    if (const IoError created =
            file.open({scratch}, HostFile::Mode::Write, HostFile::Opening::CreateNew);
        created != ioOk)
        return old && created == ioAccessDenied ? writeInPlaceRestoringOnFailure(target, contents)
                                                : created;
    const IoError result = fillAndPutInPlace(file, scratch, target.path, old, contents);
    if (result == ioOk)
        syncFolder(target.path);
    else
        QFile::remove(scratch);
    return result;
}

} // namespace

IoError replaceFile(const QString& dosPath, const QByteArray& contents) {
    const HostPath named = resolveForCreate(dosPath);
    if (!named.ok())
        return named.error;
    const HostPath target = finalTarget(named.path);
    if (!target.ok())
        return target.error;
    struct stat old {};
    if (::stat(hostName(target.path).constData(), &old) != 0)
        return replaceByNewFile(target, nullptr, contents);
    if (!S_ISREG(old.st_mode))
        return writeInPlace(target, contents);
    if (const IoError writable = checkWritable(target); writable != ioOk)
        return writable;
    return replaceByNewFile(target, &old, contents);
}

IoError replaceTextFile(const QString& dosPath, const QStringList& lines) {
    QByteArray contents;
    for (const QString& line : lines)
        contents += cp1252::encode(line + QStringLiteral("\r\n"));
    return replaceFile(dosPath, contents);
}

} // namespace files
