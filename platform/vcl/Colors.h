#pragma once

#include <QColor>

namespace vcl {

// The system colour of the desktop background. The desktops here have no such colour of
// their own (a picture at best), so it is the Windows default scheme's: teal.
inline const QColor clBackground(0, 128, 128);
inline const QColor clYellow(255, 255, 0);

} // namespace vcl
