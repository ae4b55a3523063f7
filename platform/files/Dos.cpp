/*
 * Translates DOS paths into host paths and back. On the way in, parse splits the text, resolve
 * finds the drive's root and the starting folder, and step walks the components one by one,
 * turning each into the host's own spelling; on the way out, locate picks the drive and dosText
 * writes the names. Both ways meet in Location, which keeps host names rather than DOS ones, and
 * the current directories are kept as such lists of names in one static state behind current().
 * Failures travel as IoError values.
 */
#include "platform/files/Dos.h"

#include "platform/files/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <optional>

#include <cerrno>
#include <sys/stat.h>

namespace files {
namespace {

// Consulted by validDosName only; writable() does not look here, so an existing host name with "+"
// or "[" is still shown as it stands.
constexpr QStringView refusedCharacters = u"*?\"/\\[]:|<>+=;,";

bool isAsciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

QChar asciiUpper(QChar c) {
    return (c >= u'a' && c <= u'z') ? QChar(char16_t(c.unicode() - u'a' + u'A')) : c;
}

QString asciiUpper(QString text) {
    for (QChar& c : text)
        c = asciiUpper(c);
    return text;
}

QString withoutTrailingDotsAndBlanks(QString name) {
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1);
    return name;
}

// A backslash counts as unwritable although cp1252 has it: a shown name that held one would be
// split in two by parse on its way back.
bool writable(QChar c) {
    return c.unicode() >= 0x20 && c != u'\\' && cp1252::codeOf(c) >= 0;
}

// A host name as a DOS path shows it: itself when the Windows character set can write it,
// else with each character it cannot write as "_" and a checksum of the whole name before
// the extension, so that the shown name finds the entry again.
QString alias(const QString& name) {
    // The checksum covers the name before any character is replaced, because "Ω.TXT" and "Ж.TXT"
    // both become "_.TXT" and only the mark can tell them apart.
    const QByteArray bytes = name.toUtf8();
    const QString mark = QStringLiteral("~%1").arg(qChecksum(bytes), 4, 16, QChar(u'0')).toUpper();
    QString shown = name;
    for (QChar& c : shown) {
        if (!writable(c))
            c = u'_';
    }
    // A dot in first place starts a hidden name, not an extension, so the mark then goes to the
    // end: ".Ω" becomes "._~" and four digits, while "Ω.TXT" gets the mark before ".TXT".
    const qsizetype dot = shown.lastIndexOf(u'.');
    return dot > 0 ? shown.left(dot) + mark + shown.mid(dot) : shown + mark;
}

// One reading of the devices folder; entry names match ignoring case, an exact match first.
class DevicesTable {
public:
    DevicesTable() : folder_(devicesFolder()) {
        // QDir leaves device files and broken links out unless System is set, and entries such as
        // "com2" point to devices.
        entries_ = folder_.entryList(
            QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    std::optional<QFileInfo> entry(const QString& name) const {
        if (entries_.contains(name))
            return QFileInfo(folder_.filePath(name));
        for (const QString& entry : entries_) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return QFileInfo(folder_.filePath(entry));
        }
        return std::nullopt;
    }

    // Where an entry points: its link's target, else the entry itself.
    std::optional<QString> target(const QString& name) const {
        const auto found = entry(name);
        if (!found)
            return std::nullopt;
        if (found->isSymLink())
            return QDir::cleanPath(found->symLinkTarget());
        return found->absoluteFilePath();
    }

    QString driveRoot(QChar drive) const {
        const QChar letter = asciiUpper(drive);
        if (!isAsciiLetter(letter))
            return {};
        // An entry wins over the defaults even when it leads nowhere: a "c:" link to a missing
        // folder leaves C: without a root instead of falling back to the home folder.
        QString root;
        if (const auto linked = target(QString(letter.toLower()) + u':'))
            root = *linked;
        else if (letter == u'C')
            root = QDir::homePath();
        else if (letter == u'Z')
            root = QStringLiteral("/");
        if (root.isEmpty() || !QFileInfo(root).isDir())
            return {};
        return QDir::cleanPath(root);
    }

private:
    QDir folder_;
    QStringList entries_;
};

// A folder or file below a drive's root, by the host's names of its components.
struct Location {
    QChar drive;
    QStringList names;
};

QString joinHost(QString root, const QStringList& names) {
    for (const QString& name : names) {
        if (!root.endsWith(u'/'))
            root += u'/';
        root += name;
    }
    return root;
}

QString dosText(const Location& place) {
    QStringList shown;
    for (const QString& name : place.names)
        shown.append(shownName(name));
    return QString(place.drive) + QStringLiteral(":\\") + shown.join(u'\\');
}

// The slash after the root keeps "/srv/mail" from holding "/srv/mail2"; "/" needs its own case,
// since the added slash would make it "//".
bool holds(const QString& root, const QString& path) {
    if (root == u"/")
        return path.startsWith(u'/');
    return path == root || path.startsWith(root + u'/');
}

// Roots and paths are compared both as written and with links followed, so a folder reached
// through a link is still found on its drive. The longest root wins: with C: at /home/u and Z: at
// /, "/home/u/mail" lands on C: as "mail" (7 characters against 1). On a tie the earlier letter
// stays. canonicalFilePath is empty for a path that does not exist, hence the test for empty
// forms.
std::optional<Location> locate(const DevicesTable& devices, const QString& hostPath) {
    const QFileInfo info(hostPath);
    const QStringList pathForms = {QDir::cleanPath(info.absoluteFilePath()),
                                   info.canonicalFilePath()};
    std::optional<Location> best;
    qsizetype bestLength = -1;
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
        const QString root = devices.driveRoot(letter);
        if (root.isEmpty())
            continue;
        for (const QString& rootForm : {root, QFileInfo(root).canonicalFilePath()}) {
            for (const QString& path : pathForms) {
                if (rootForm.isEmpty() || path.isEmpty() || !holds(rootForm, path) ||
                    rootForm.size() <= bestLength)
                    continue;
                bestLength = rootForm.size();
                best = Location{letter, path.mid(rootForm.size()).split(u'/', Qt::SkipEmptyParts)};
            }
        }
    }
    return best;
}

// The layer's current drive and the current directory of each drive.
struct CurrentDirectories {
    bool known = false;
    QChar drive = u'C';
    std::map<char16_t, QStringList> names;
};

// Fills the state on the first call and after resetCurrentDirectories, then hands out the same
// object, so callers change the state through the reference. When no drive holds the working
// directory, the first existing drive becomes current, at its root.
CurrentDirectories& current() {
    static CurrentDirectories state;
    if (!state.known) {
        state.known = true;
        state.names.clear();
        const DevicesTable devices;
        if (const auto start = locate(devices, QDir::currentPath())) {
            state.drive = start->drive;
            state.names[start->drive.unicode()] = start->names;
        } else {
            const QStringList existing = drives();
            state.drive = existing.isEmpty() ? QChar(u'C') : existing.first().front();
        }
    }
    return state;
}

// Only the part before the first dot counts, without blanks at its end, so "con.txt" and "COM1
// .A.B" are device names while "COM0" and "COM10" are ordinary ones.
bool isDeviceName(const QString& name) {
    QString base = asciiUpper(name.section(u'.', 0, 0));
    while (base.endsWith(u' '))
        base.chop(1);
    static const QStringList plain = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                      QStringLiteral("AUX"), QStringLiteral("NUL")};
    if (plain.contains(base))
        return true;
    return base.size() == 4 && (base.startsWith(u"COM") || base.startsWith(u"LPT")) &&
           base[3] >= u'1' && base[3] <= u'9';
}

} // namespace

// The name as the old file system stored a new one: letters in upper case, where the
// Windows character set has the capital, and no trailing dots or blanks.
QString storedName(const QString& name) {
    QString stored = withoutTrailingDotsAndBlanks(name);
    for (QChar& c : stored) {
        // The capital of "µ" is a Greek letter outside cp1252, so that character stays as it is,
        // whereas "é" becomes "É".
        const QChar upper = c.toUpper();
        if (cp1252::codeOf(upper) >= 0)
            c = upper;
    }
    return stored;
}

namespace {

IoError refusal(const QString& name) {
    return isDeviceName(name) ? ioAccessDenied : ioPathNotFound;
}

// The entry of a host folder that a DOS name means: the exact name, else the first that
// equals it ignoring case, else the one shown by that name; a name with trailing dots or
// blanks also means the entry without them, as the old file system dropped them.
std::optional<QString> findEntry(const QString& folder, const QString& name) {
    // exists() follows links and is false for a broken one; isSymLink keeps such an entry
    // findable, so that it is not taken for a free name.
    const QFileInfo exact(joinHost(folder, {name}));
    if (exact.exists() || exact.isSymLink())
        return name;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 ||
            shownName(entry).compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    const QString trimmed = withoutTrailingDotsAndBlanks(name);
    if (trimmed != name && !trimmed.isEmpty())
        return findEntry(folder, trimmed);
    return std::nullopt;
}

bool isFolder(const QString& folder, const std::optional<QString>& entry) {
    return entry && QFileInfo(joinHost(folder, {*entry})).isDir();
}

// Wildcards and device names mean something else to DOS in any place of a path.
bool neverAName(const QString& name) {
    return name.contains(u'*') || name.contains(u'?') || isDeviceName(name);
}

enum class Want { Existing, Folder, ForCreate };

struct Resolved {
    IoError error = ioOk;
    QString root;
    Location place;
    QString hostPath() const { return joinHost(root, place.names); }
};

struct DosPath {
    QChar drive;
    bool explicitDrive = false;
    bool rooted = false;
    bool endsInName = false;
    QStringList parts;
};

// "C:X" gives drive C, not rooted, with the part X. "\X\" gives the current drive, rooted, with
// the part X and endsInName false, which makes resolve treat X as a folder.
DosPath parse(const QString& text) {
    DosPath path;
    QString rest = text;
    if (rest.size() >= 2 && rest[1] == u':' && isAsciiLetter(rest[0])) {
        path.drive = asciiUpper(rest[0]);
        path.explicitDrive = true;
        rest = rest.mid(2);
    } else {
        path.drive = current().drive;
    }
    path.rooted = rest.startsWith(u'\\');
    path.endsInName = !rest.isEmpty() && !rest.endsWith(u'\\');
    path.parts = rest.split(u'\\', Qt::SkipEmptyParts);
    return path;
}

// Moves `at` by one component; `last` marks the part that may be a file or a new name. "C:\CON"
// fails with ioAccessDenied but "C:\CON\X" with ioPathNotFound, because only the last part gets
// the device answer.
IoError step(Resolved& at, const QString& part, bool last, Want want) {
    if (part == u".")
        return ioOk;
    if (part == u"..") {
        if (at.place.names.isEmpty())
            return ioPathNotFound;
        at.place.names.removeLast();
        return ioOk;
    }
    // Wildcards and device names are not looked up: without an entry they fail below even where
    // the host has a folder called "con".
    const auto entry = neverAName(part) ? std::nullopt : findEntry(at.hostPath(), part);
    // A folder that exists was handed out by the platform (the current one, one picked from
    // a list), whatever its name; the old rules decide only about files and new names.
    if (!validDosName(part) && !isFolder(at.hostPath(), entry))
        return last ? refusal(part) : ioPathNotFound;
    if (!last || want == Want::Folder) {
        if (!isFolder(at.hostPath(), entry))
            return ioPathNotFound;
        at.place.names.append(*entry);
        return ioOk;
    }
    if (!entry && want == Want::Existing)
        return ioFileNotFound;
    // An existing entry keeps the host's spelling, so creating "readme.txt" over "ReadMe.txt"
    // names the old file; a missing one becomes "README.TXT".
    at.place.names.append(entry ? *entry : storedName(part));
    return ioOk;
}

Resolved resolve(const QString& dosPath, Want want) {
    Resolved at;
    if (dosPath.isEmpty()) {
        at.error = want == Want::Existing ? ioFileNotFound : ioPathNotFound;
        return at;
    }
    const DosPath path = parse(dosPath);
    at.root = DevicesTable().driveRoot(path.drive);
    at.place.drive = path.drive;
    if (at.root.isEmpty()) {
        at.error = ioPathNotFound;
        return at;
    }
    if (!path.rooted)
        at.place.names = current().names[path.drive.unicode()];
    // The current directory may have been removed since it was set, so the start of the walk is
    // tested before any component.
    if (!QFileInfo(at.hostPath()).isDir()) {
        at.error = ioPathNotFound;
        return at;
    }
    // With no parts, as in "C:\" or "D:", the loop does not run and the start folder itself is the
    // result, whatever was wanted.
    for (qsizetype i = 0; i < path.parts.size() && at.error == ioOk; ++i) {
        const bool last = i == path.parts.size() - 1 && path.endsInName;
        at.error = step(at, path.parts[i], last, want);
    }
    return at;
}

HostPath hostPathOf(const Resolved& resolved) {
    if (resolved.error != ioOk)
        return {QString(), resolved.error};
    return {resolved.hostPath(), ioOk};
}

} // namespace

QString shownName(const QString& hostName) {
    return std::all_of(hostName.begin(), hostName.end(), writable) ? hostName : alias(hostName);
}

QString devicesFolder() {
    const QString configured = qEnvironmentVariable("UMBO_DOSDEVICES");
    // A relative setting counts from the process's working directory. cleanPath also drops a slash
    // at the end, which windowsDirectory needs to get the folder above.
    if (!configured.isEmpty())
        return QDir::cleanPath(QFileInfo(configured).absoluteFilePath());
    return QDir::homePath() + QStringLiteral("/.local/share/umbo/dosdevices");
}

QString driveRoot(QChar drive) {
    return DevicesTable().driveRoot(drive);
}

QStringList drives() {
    const DevicesTable devices;
    QStringList letters;
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
        if (!devices.driveRoot(letter).isEmpty())
            letters.append(QString(QChar(letter)));
    }
    return letters;
}

QString serialDevice(int comNumber) {
    if (comNumber < 1)
        return {};
    return DevicesTable()
        .target(QStringLiteral("com") + QString::number(comNumber))
        .value_or(QStringLiteral("/dev/ttyS") + QString::number(comNumber - 1));
}

QString fossilDevice(int comNumber) {
    if (comNumber < 1)
        return {};
    return DevicesTable()
        .target(QStringLiteral("fossil") + QString::number(comNumber))
        .value_or(serialDevice(comNumber));
}

QString windowsDirectory() {
    const auto linked = DevicesTable().target(QStringLiteral("windows"));
    const QString folder = linked ? *linked : QFileInfo(devicesFolder()).absolutePath();
    if (!QFileInfo(folder).isDir())
        return {};
    return toDosPath(folder);
}

bool validDosName(const QString& name) {
    if (withoutTrailingDotsAndBlanks(name).isEmpty())
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || refusedCharacters.contains(c) || cp1252::codeOf(c) < 0)
            return false;
    }
    return !isDeviceName(name);
}

HostPath resolveExisting(const QString& dosPath) {
    return hostPathOf(resolve(dosPath, Want::Existing));
}

HostPath resolveForCreate(const QString& dosPath) {
    return hostPathOf(resolve(dosPath, Want::ForCreate));
}

QString toDosPath(const QString& hostPath) {
    const auto place = locate(DevicesTable(), hostPath);
    return place ? dosText(*place) : QString();
}

QString currentDirectory() {
    return currentDirectoryOfDrive(currentDrive());
}

QChar currentDrive() {
    return current().drive;
}

QString currentDirectoryOfDrive(QChar drive) {
    const QChar letter = asciiUpper(drive);
    if (driveRoot(letter).isEmpty())
        return {};
    return dosText({letter, current().names[letter.unicode()]});
}

IoError changeDirectory(const QString& dosPath) {
    const DosPath path = parse(dosPath);
    // The drive is tested ahead of resolve, which would report a missing one as ioPathNotFound.
    if (path.explicitDrive && driveRoot(path.drive).isEmpty())
        return ioInvalidDrive;
    const Resolved target = resolve(dosPath, Want::Folder);
    if (target.error != ioOk)
        return target.error;
    // Reached only when the walk succeeded, so a failed change leaves both drive and directory as
    // they were. "D:" alone resolves to that drive's own current directory and so only switches
    // the drive.
    CurrentDirectories& state = current();
    state.names[target.place.drive.unicode()] = target.place.names;
    if (path.explicitDrive)
        state.drive = target.place.drive;
    return ioOk;
}

IoError changeDrive(QChar drive) {
    const QChar letter = asciiUpper(drive);
    if (driveRoot(letter).isEmpty())
        return ioInvalidDrive;
    current().drive = letter;
    return ioOk;
}

void resetCurrentDirectories() {
    // Only the flag is cleared; current() empties the lists itself when it next runs.
    current().known = false;
}

IoError makeDirectory(const QString& dosPath) {
    const Resolved target = resolve(dosPath, Want::ForCreate);
    if (target.error != ioOk)
        return target.error;
    // mkdir takes the umask off 0777. An entry that already exists gives EEXIST and so
    // ioAccessDenied.
    if (::mkdir(QFile::encodeName(target.hostPath()).constData(), 0777) == 0)
        return ioOk;
    return errno == ENOENT || errno == ENOTDIR ? ioPathNotFound : ioAccessDenied;
}

} // namespace files
