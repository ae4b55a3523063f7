#pragma once

#include "platform/files/Dos.h"

#include <QString>
#include <QStringList>

#include <functional>

// The settings of UMBO.CFG, seventeen texts named after their keys, in key order.
struct TKonfiguration {
    QString Programm;
    QString Version;
    QString Sprache;
    QString Netz;
    QString Vorwahl;
    QString Anhang;
    QString Datum;
    QString Uhrzeit;
    QString Browser;
    QString ComPort;
    QString Ansteuerung;
    QString Leitung;
    QString Initstring;
    QString Waehlstring;
    QString Waehlversuche;
    QString Pause;
    QString DTE;

    bool operator==(const TKonfiguration&) const = default;
};

// A settings value holds at most this many characters, as the old strings did.
constexpr int Wertkapazitaet = 255;

// Shows the box text for a line that no key matches.
using KonfigurationsMelder = std::function<void(const QString& text)>;
// Told of every line that set a field, in file order: the key as the file writes it
// ("ComPort") and the value; for readers that act on each line as it comes.
using GeleseneZeile = std::function<void(const QString& schluessel, const QString& wert)>;

// Reads the file (a DOS path; a bare name lies in the current directory) into `k`: each line
// whose first characters are a key, in any letter case, sets that key's field to the line from
// the second character after the key on; the later of two lines for a key counts; a key that
// the file lacks keeps its field. Only a line's first 255 characters count. A line that no key
// matches is reported, when a reporter is given, with "Die Datei UMBO.CFG ist fehlerhaft:" and
// its first three characters in upper case. Returns false, leaving `k` as it was and reporting
// nothing, when the file cannot be opened or read.
bool Konfiguration_lesen(const QString& dateiname, TKonfiguration& k,
                         const KonfigurationsMelder& meldeUnbekannteZeile,
                         const GeleseneZeile& nachZeile = {});

// Replaces the file by one of the seventeen lines "Key=value" in key order, CR LF after each.
// Returns false when the file cannot be created, a line cannot be written or the file cannot
// be closed; `fehler` then receives the old I/O error number, and the file is left as it was.
bool Konfiguration_schreiben(const QString& dateiname, const TKonfiguration& k,
                             files::IoError* fehler = nullptr);

// Whether the failure `fehler` of Konfiguration_schreiben was the file's creation, so that
// nothing was written; a failed line or closing is a write error.
bool KonfigurationNichtErstellt(files::IoError fehler);

// A file in a program directory: the directory text ends in a backslash only at a drive root
// ("C:\"), where the name follows without a second backslash.
QString DateiIn(const QString& verzeichnis, const QString& name);
// The settings file in a program directory.
QString KonfigurationsdateiIn(const QString& verzeichnis);

// The port speeds that the modem window's speed box offers, slowest first.
const QStringList& DTEGeschwindigkeiten();
// Exactly one of those speeds.
bool istDTEGeschwindigkeit(const QString& wert);
