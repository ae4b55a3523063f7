#pragma once

#include "platform/files/Dos.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace files {

// Rewrites a whole file by DOS path so that a failure never costs what it held: the contents
// go into a new file in the same folder, are flushed to the disk and take the old file's place
// by one rename only when every write and the closing succeeded; otherwise the new file is
// removed and the old one is left byte for byte. The file keeps its stored name, its owner and
// permissions; a symbolic link stays a link and its target is replaced. A file that cannot be
// written fails as opening it for writing does (ioAccessDenied for a read-only one), a name
// that cannot be created as creating it does; failures after that are ioDiskWrite.
// Where the folder takes no new file beside a writable one, the file is rewritten in place and
// put back as it was when that fails; a device is written in place, as it holds nothing to lose.
IoError replaceFile(const QString& dosPath, const QByteArray& contents);

// The same for a text file: the lines in the Windows character set, CR LF after each.
IoError replaceTextFile(const QString& dosPath, const QStringList& lines);

} // namespace files
