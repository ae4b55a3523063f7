#pragma once

#include <QString>
#include <QStringList>

// Drives, DOS paths and the current directory, mapped onto the host the way Windows
// compatibility layers do: a devices folder of symbolic links ("c:" -> a host folder,
// "com2" -> a serial device). Without the folder or an entry, C: is the home folder,
// Z: is "/", and COMn is /dev/ttyS(n-1).
namespace files {

// The old run time's I/O error numbers, so the programs' messages stay the old ones.
enum IoError : int {
    ioOk = 0,
    ioFileNotFound = 2,
    ioPathNotFound = 3,
    ioTooManyFiles = 4,
    ioAccessDenied = 5,
    ioInvalidDrive = 15,
    ioDiskRead = 100,
    ioDiskWrite = 101,
    ioFileNotOpen = 103,
    ioNotOpenForInput = 104,
    ioNotOpenForOutput = 105,
};

// $UMBO_DOSDEVICES, else ~/.local/share/umbo/dosdevices.
QString devicesFolder();
// Host folder of a drive letter (either case), empty when the drive does not exist.
QString driveRoot(QChar drive);
// Upper-case letters of the drives that exist, in order.
QStringList drives();
// Host device behind COMn and behind the FOSSIL driver's port n.
QString serialDevice(int comNumber);
QString fossilDevice(int portNumber);
// The devices folder's "windows" entry, else the folder holding the devices folder, as a DOS
// path; empty when that folder does not exist.
QString windowsDirectory();

// A name the old file system accepts (8.3 not enforced; no wildcards, no reserved
// characters, no control characters, no device names such as CON or COM1).
bool validDosName(const QString& name);

struct HostPath {
    QString path;
    IoError error = ioOk;
    bool ok() const { return error == ioOk; }
};

// Resolves an absolute ("C:\X\Y"), drive-relative ("C:X"), rooted ("\X") or relative ("X\Y")
// DOS path against the current drive and directory. Each component matches ignoring case,
// an exact match first. resolveExisting needs the whole path to exist; resolveForCreate
// needs the folder, and names a missing last component in upper case.
HostPath resolveExisting(const QString& dosPath);
HostPath resolveForCreate(const QString& dosPath);

// The DOS path of a host path: on the drive whose folder holds it most closely.
QString toDosPath(const QString& hostPath);

// The program's current drive and directory, kept by this layer, shown as DOS paths
// ("C:\UMAIL", "C:\" for a root) with the host's letter case. Starts as the process's
// working directory.
QString currentDirectory();
QChar currentDrive();
QString currentDirectoryOfDrive(QChar drive);
IoError changeDirectory(const QString& dosPath);
IoError changeDrive(QChar drive);
// Forgets the current directories, so the next call starts again from the working directory.
void resetCurrentDirectories();

} // namespace files
