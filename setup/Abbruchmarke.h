#pragma once

#include <QString>

// What a cancelled picker leaves in its result field; callers compare the field with it after
// the modal window has closed.
inline const QString Abbruchmarke = QStringLiteral("Abbruch");
