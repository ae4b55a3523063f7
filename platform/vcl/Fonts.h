#pragma once

#include <QFont>
#include <QString>

namespace vcl {

// A font of the old programs by its name, drawn with the installed face whose widths come
// closest to the old one's: "System" and "MS Sans Serif" with Liberation Sans ("System" had
// only a bold face), "Arial" and "Times New Roman" with their metric twins Liberation Sans
// and Liberation Serif. Other names are left to fontconfig. The name stays the old one, so a
// control's font still says what the design asked for.
QFont ScreenFont(const QString& family, int pixelSize, bool bold = false, bool italic = false);

} // namespace vcl
