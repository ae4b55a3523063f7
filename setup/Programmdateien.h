#pragma once

#include <QString>
#include <QStringList>

// The files an installation holds, in the order they are copied. The message sender is the
// Linux program built here; the documentation and the notes on this release are plain texts,
// which the desktop opens with its text viewer. The VBX support library that the old
// executable needed has no counterpart: the program needs only the system's Qt libraries.
inline const QString Programmdatei = QStringLiteral("UMBO.EXE");
inline const QString Betainfo = QStringLiteral("BETAINFO.TXT");
inline const QString Dokumentation = QStringLiteral("UMBO.TXT");
inline const QStringList Dateiliste = {Programmdatei, Betainfo, Dokumentation};

// What the installed sender starts of the platform's own: the stand-in for the browser's URL
// service that its support window asks, in the stand-ins folder beside the program, where the
// build has it too. The install log lists the program files of the table only.
inline const QString Hilfsprogrammordner = QStringLiteral("standins");
inline const QStringList Hilfsprogramme = {QStringLiteral("netscape")};
