#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>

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
