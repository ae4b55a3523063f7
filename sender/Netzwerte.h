#pragma once

#include <QString>

// How readers of UMBO.CFG take the network value: the name, in either case, optionally after
// one blank; anything else is the Scall service.
bool istNetzD1(const QString& netz);
bool istNetzD2(const QString& netz);
