#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TStartinfo;

// What the command line names and switches on. Number and text go only into the start log.
struct TKommandozeile {
    // 0 when no number was given (or it was no number). 64 bits hold any telephone number.
    qint64 Nummer = 0;
    QString Sendetext;
    bool Meldungen = false;
    bool Logdatei = false;
};

// Evaluates the words one by one: upper-cased, an optional leading "-" or "/", then the letter,
// one separator character of any kind and the value.
TKommandozeile Kommandozeile_auswerten(const QStringList& worte);

// A decimal integer with an optional sign; 0 for anything else, also for a number that does
// not fit.
qint64 Zahl_aus(const QString& text);

// The lines of one start-log entry, the date and time already written out.
QStringList Logeintrag(qint64 nummer, const QString& sendetext, const QString& datum,
                       const QString& uhrzeit);

// Appends the entry to UMBO.LOG in the directory, keeping the log's earlier lines in UMBO.TMP
// on the way. Only an existing log gains an entry. Each failure is passed to melden and ends
// the writing; the log then holds what it held before.
using Meldung = std::function<void(const QString&)>;
void Startlog_schreiben(const QString& verzeichnis, const QStringList& eintrag,
                        const Meldung& melden);

// The start window's part when first shown: sets Meldungen, Logdatei and Parameter from the
// command line's words, shows the checks' messages and writes the start log, stamped with the
// current date and time, when asked to.
void Kommandozeile_bearbeiten(TStartinfo& startinfo, const QStringList& worte);
