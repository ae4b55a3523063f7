/*
 * Builds a throwaway tree of drives in a temporary folder and points the process at it through
 * UMBO_DOSDEVICES. The constructor and destructor change state that the whole process shares
 * (environment, working directory, the file layer's current directories), so two objects alive at
 * once would disturb each other. The forking helper at the end stands apart from the class.
 */
#include "tests/support/TestDevices.h"

#include "platform/files/Dos.h"

#include <QDir>
#include <QFile>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

TestDevices::TestDevices() : savedWorkingDirectory_(QDir::currentPath()) {
    QDir(root_.path()).mkpath("dosdevices");
    qputenv("UMBO_DOSDEVICES", QFile::encodeName(devicesFolder()));
    files::resetCurrentDirectories();
}

TestDevices::~TestDevices() {
    QDir::setCurrent(savedWorkingDirectory_);
    qunsetenv("UMBO_DOSDEVICES");
    files::resetCurrentDirectories();
    // root_ deletes the folder only after this body has run, and needs the owner's write and
    // search rights for that, whatever a test has set meanwhile.
    QFile::setPermissions(root_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString TestDevices::devicesFolder() const {
    return root_.filePath("dosdevices");
}

QString TestDevices::host(const QString& relative) const {
    return root_.filePath(relative);
}

QString TestDevices::addDrive(QChar letter, const QString& relative) {
    const QString folder = makeFolder(relative);
    link(QString(letter.toLower()) + ':', folder);
    return folder;
}

void TestDevices::link(const QString& name, const QString& target) const {
    QFile::link(target, devicesFolder() + '/' + name);
}

QString TestDevices::makeFolder(const QString& relative) const {
    QDir(root_.path()).mkpath(relative);
    return host(relative);
}

void TestDevices::writeFile(const QString& relative, const QByteArray& bytes) const {
    QFile file(host(relative));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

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
        // Groups and group id go first, because after setuid the process no longer has the right
        // to change them.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(255);
        // _exit skips the exit handlers inherited from the parent. Only the low eight bits get
        // through, so -1 arrives as 255.
        _exit(action() & 0xFF);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    const int result = WEXITSTATUS(status);
    return result == 255 ? -1 : result;
}
