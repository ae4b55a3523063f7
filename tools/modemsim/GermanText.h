#pragma once

#include <QByteArrayView>
#include <QString>

namespace modemsim {

// The text a caller meant, from the codes a message centre received: the German national
// variant of ISO 646 (DIN 66003) puts ä ö ü Ä Ö Ü ß § where ASCII has { | } [ \ ] ~ @.
// Codes from 0x80 up are read as the Windows character set.
QString restoreGerman(QByteArrayView codes);

// A text fit for one log line: control characters in caret notation (CR as ^M).
QString printable(const QString& text);

} // namespace modemsim
