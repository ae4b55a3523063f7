#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>

#include <csignal>
#include <sys/resource.h>

// A devices folder of a test's own in a temporary folder, named by UMBO_DOSDEVICES while the
// object lives. Drives are folders beside it; the process's working directory and the file
// layer's current directories are put back when the object goes.
class TestDevices {
public:
    TestDevices();
    ~TestDevices();
    TestDevices(const TestDevices&) = delete;
    TestDevices& operator=(const TestDevices&) = delete;

    QString devicesFolder() const;
    // A host path below the temporary folder.
    QString host(const QString& relative) const;
    // Makes the folder `relative` and links drive `letter` to it; returns its host path.
    QString addDrive(QChar letter, const QString& relative);
    // Links the devices folder's entry `name` to `target`.
    void link(const QString& name, const QString& target) const;
    QString makeFolder(const QString& relative) const;
    void writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;
    // Opens the temporary folder to every user, so a child without root's rights reaches it.
    void openToEveryone() const;

private:
    QTemporaryDir root_;
    QString savedWorkingDirectory_;
};

// Runs `action` in a child process that lacks root's right to pass over file permissions
// (when the tests run as root) and returns the child's result, 0 to 255; -1 when the child
// could not drop its rights.
int runWithoutOverride(const std::function<int()>& action);

// While it lives, every write of this process that reaches `bytes` into a file fails, and one
// that crosses it is cut short there, as on a disk that is full at that point: the file size
// limit (RLIMIT_FSIZE) with its signal ignored, so that the write reports EFBIG. It needs no
// rights and works for any file system; what it cannot do is tell one file from another.
class WritesFailBeyond {
public:
    explicit WritesFailBeyond(qint64 bytes);
    ~WritesFailBeyond();
    WritesFailBeyond(const WritesFailBeyond&) = delete;
    WritesFailBeyond& operator=(const WritesFailBeyond&) = delete;

private:
    struct rlimit savedLimit_ {};
    struct sigaction savedSignal_ {};
};

// Runs `action` in a child process in which the existing host folder `folder` is an empty file
// system of its own (tmpfs, mounted as root in a mount namespace or, without root, in a user
// namespace of its own) and returns the child's result, 0 to 254 (254 also for a child that
// was killed or hung); -1 when no such file system can be made on this machine. What the
// action leaves in the folder goes with the child.
int runOnSmallDisk(const QString& folder, const std::function<int()>& action);

// Fills the file system of `folder` with a file `name` until only `bytes` (rounded up to its
// blocks) are free; false when it cannot.
bool fillDiskLeaving(const QString& folder, const QString& name, qint64 bytes);
