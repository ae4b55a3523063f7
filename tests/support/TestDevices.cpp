/*
 * Gives file tests a temporary folder tree with its own devices folder, and disks that refuse
 * writes or run out of space. Paths are resolved against one temporary root, which lives as long
 * as its object. Work that needs other rights or its own mounts runs in a forked child, so the
 * test process keeps its own. The child's result returns through its exit status, where 255 is
 * kept for a failed preparation and reaches the caller as -1.
 */
#include "tests/support/TestDevices.h"

#include "platform/files/Dos.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

TestDevices::TestDevices() : savedWorkingDirectory_(QDir::currentPath()) {
    QDir(root_.path()).mkpath("dosdevices");
    qputenv("UMBO_DOSDEVICES", QFile::encodeName(devicesFolder()));
    files::resetCurrentDirectories();
}

// The working directory leaves the temporary tree here, because root_ deletes that tree right
// after this body.
TestDevices::~TestDevices() {
    QDir::setCurrent(savedWorkingDirectory_);
    qunsetenv("UMBO_DOSDEVICES");
    files::resetCurrentDirectories();
    // A test may have taken rights away from the root; without write and search rights its entries
    // could not be deleted.
    QFile::setPermissions(root_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString TestDevices::devicesFolder() const {
    return root_.filePath("dosdevices");
}

QString TestDevices::host(const QString& relative) const {
    return root_.filePath(relative);
}

// Letter 'C' with folder "c" gives the entry "c:" in the devices folder, pointing to the folder
// beside it.
QString TestDevices::addDrive(QChar letter, const QString& relative) {
    const QString folder = makeFolder(relative);
    link(QString(letter.toLower()) + ':', folder);
    return folder;
}

// An entry that already exists under this name is not replaced.
void TestDevices::link(const QString& name, const QString& target) const {
    QFile::link(target, devicesFolder() + '/' + name);
}

QString TestDevices::makeFolder(const QString& relative) const {
    QDir(root_.path()).mkpath(relative);
    return host(relative);
}

// The parent folder must exist; an earlier file of that name is overwritten whole.
void TestDevices::writeFile(const QString& relative, const QByteArray& bytes) const {
    QFile file(host(relative));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// An empty result stands for an empty file as well as for one that cannot be opened.
QByteArray TestDevices::readFile(const QString& relative) const {
    QFile file(host(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestDevices::openToEveryone() const {
    QFile::setPermissions(root_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                            QFile::ExeGroup);
}

int runWithoutOverride(const std::function<int()>& action) {
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t nobody = 65534;
        // The groups go first and the user last, since after setuid the process may no longer
        // change its groups.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(255);
        // _exit skips the destructors and exit handlers inherited from the parent, which would
        // otherwise delete the parent's temporary folder. Only the low byte survives, so 256
        // arrives as 0.
        _exit(action() & 0xFF);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    const int result = WEXITSTATUS(status);
    return result == 255 ? -1 : result;
}

WritesFailBeyond::WritesFailBeyond(qint64 bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    // The signal is ignored before the limit drops, as its default action would end the process at
    // the first write too far.
    sigaction(SIGXFSZ, &ignore, &savedSignal_);
    getrlimit(RLIMIT_FSIZE, &savedLimit_);
    struct rlimit limit = savedLimit_;
    // Only the soft limit changes, so the destructor can raise it again without root's rights.
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

WritesFailBeyond::~WritesFailBeyond() {
    setrlimit(RLIMIT_FSIZE, &savedLimit_);
    sigaction(SIGXFSZ, &savedSignal_, nullptr);
}

namespace {

bool writeProcFile(const char* path, const QByteArray& text) {
    const int file = open(path, O_WRONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    // The kernel takes an id map in one write, so a short write counts as failure.
    const bool written = write(file, text.constData(), std::size_t(text.size())) == text.size();
    close(file);
    return written;
}

// A mount namespace of the process's own; without root, inside a user namespace in which the
// user keeps its own user and group ids.
bool ownMountNamespace() {
    if (geteuid() == 0)
        return unshare(CLONE_NEWNS) == 0;
    // Both ids are read before unshare, because inside the new user namespace they are unmapped
    // until the maps are written. User 1000 writes "1000 1000 1". An ordinary user may write
    // gid_map only after setgroups is denied.
    const QByteArray user = QByteArray::number(geteuid());
    const QByteArray group = QByteArray::number(getegid());
    return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
           writeProcFile("/proc/self/setgroups", "deny") &&
           writeProcFile("/proc/self/uid_map", user + ' ' + user + " 1") &&
           writeProcFile("/proc/self/gid_map", group + ' ' + group + " 1");
}

bool mountSmallDisk(const QString& folder) {
    // Making all mounts private first keeps the new one from spreading to the parent's namespace.
    return ownMountNamespace() && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=1m,mode=0777") ==
               0;
}

} // namespace

// A child that hangs is ended after this long and counts as failed.
constexpr unsigned smallDiskSeconds = 120;

int runOnSmallDisk(const QString& folder, const std::function<int()>& action) {
    const pid_t child = fork();
    if (child == 0) {
        if (!mountSmallDisk(folder))
            _exit(255);
        alarm(smallDiskSeconds);
        // A result of 300 is cut to 254, so that it does not pass for a failed mount.
        _exit(std::min(action(), 254) & 0xFF);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    // A child ended by the alarm has not exited by itself and lands here.
    if (!WIFEXITED(status))
        return 254;
    const int result = WEXITSTATUS(status);
    return result == 255 ? -1 : result;
}

bool fillDiskLeaving(const QString& folder, const QString& name, qint64 bytes) {
    struct statvfs disk {};
    if (statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
        return false;
    const qint64 block = qint64(disk.f_frsize);
    // Rounds up to whole blocks: with blocks of 4096, 5000 bytes keep 2 blocks, and of 256 free
    // blocks 254 are filled.
    const qint64 keep = (bytes + block - 1) / block;
    const qint64 fill = (qint64(disk.f_bavail) - keep) * block;
    if (fill < 0)
        return false;
    QFile filler(folder + '/' + name);
    // The flush brings out a write error that the file's buffer would still hide.
    return filler.open(QIODevice::WriteOnly) && filler.write(QByteArray(fill, 'F')) == fill &&
           filler.flush();
}
