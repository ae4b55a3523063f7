#pragma once

#include <QString>
#include <QStringList>

// Drives, DOS paths and the current directory, mapped onto the host the way Windows
// compatibility layers do: a devices folder of symbolic links ("c:" -> a host folder,
// "com2" -> a serial device). Without the folder or an entry, C: is the home folder,
// Z: is "/", and COMn is /dev/ttyS(n-1). The folder is read on every call, so a change
// to it counts at once.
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
// Host folder of a drive letter (either case), empty when the drive does not exist
// (no entry and no default, or an entry whose folder is missing).
QString driveRoot(QChar drive);
// Upper-case letters of the drives that exist, in order.
QStringList drives();
// Host device behind COMn ("comN" entry, else /dev/ttyS(n-1)) and behind the FOSSIL
// driver's port for COMn ("fossilN" entry, else the same device as COMn). Empty for n < 1.
QString serialDevice(int comNumber);
QString fossilDevice(int comNumber);
// The devices folder's "windows" entry, else the folder holding the devices folder, as a DOS
// path; empty when that folder does not exist.
QString windowsDirectory();

// A name the old file system accepts (8.3 not enforced): not empty without its trailing dots
// and blanks, only
// characters of the Windows character set, no control characters, none of * ? " / \ [ ] : | < >
// + = ; , and no device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9), with or
// without an extension.
bool validDosName(const QString& name);

// The name as the old file system stores a new file: letters in upper case, where the
// Windows character set has the capital, and no trailing dots or blanks.
QString storedName(const QString& name);

struct HostPath {
    QString path;
    IoError error = ioOk;
    bool ok() const { return error == ioOk; }
};

// How a DOS path shows a host name: the name itself when the Windows character set can write
// it (blanks, "+", "[" and the like included), else an alias with "_" for each character it
// cannot write and "~" and four hexadecimal digits of a checksum of the name before the
// extension ("Ω" shows as "_~6736"). Resolving the alias finds the entry again.
QString shownName(const QString& hostName);

// Resolves an absolute ("C:\X\Y"), drive-relative ("C:X"), rooted ("\X") or relative ("X\Y")
// DOS path against the current drive and directory. Each component matches ignoring case,
// an exact match first, then by its shown name; a name with trailing dots or blanks also
// matches the entry without them. "." and ".." move as in DOS, and doubled backslashes count
// as one. resolveExisting needs the whole path to exist (ioFileNotFound for a missing last
// name, ioPathNotFound for a missing folder or drive); resolveForCreate needs the folder, and
// names a missing last component in upper case without trailing dots and blanks. A folder
// that exists resolves whatever its name (the platform may have handed it out); a file name
// or a new name that the old file system refused fails with ioPathNotFound (malformed) or,
// for a device name, ioAccessDenied. Wildcards and device names are refused everywhere.
HostPath resolveExisting(const QString& dosPath);
HostPath resolveForCreate(const QString& dosPath);

// The DOS path of a host path: on the drive whose folder holds it most closely. Empty when
// no drive holds it.
QString toDosPath(const QString& hostPath);

// The program's current drive and directory, kept by this layer (the process's working
// directory is left alone), shown as DOS paths ("C:\UMAIL", "C:\" for a root) with the host's
// letter case. Each drive has its own current directory, as in DOS; they start as the
// process's working directory on its drive and the root elsewhere.
QString currentDirectory();
QChar currentDrive();
// Empty when the drive does not exist.
QString currentDirectoryOfDrive(QChar drive);
// Like the old ChDir: a path with a drive letter also makes that drive the current one.
IoError changeDirectory(const QString& dosPath);
IoError changeDrive(QChar drive);
// Forgets the current directories, so the next call starts again from the working directory.
void resetCurrentDirectories();

// Creates one folder; its parent must exist (like the old MkDir).
IoError makeDirectory(const QString& dosPath);

} // namespace files
