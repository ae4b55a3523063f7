#pragma once

#include "platform/files/TextFile.h"

#include <QByteArray>
#include <QString>

// One entry of the phone book: a record of four text slots (sender/Textsatz.h), the network
// prefix without dash and the number without prefix.
struct TTelBuchEintrag {
    static constexpr int Groesse = 1024;

    QString Vorname;
    QString Nachname;
    QString Netzvorwahl;
    QString Nummer;

    // Texts longer than a slot holds are cut to 255 characters.
    QByteArray Bytes() const;
    static TTelBuchEintrag Aus(const QByteArray& bytes);
    bool operator==(const TTelBuchEintrag&) const = default;
};

// A step on one of the phone book's files failed; the text is what the window reports.
struct Telbuchfehler {
    QString Meldung;
};

// One of the phone book's files (the book or a copy of it), under its DOS name, opened for
// reading or created for writing. Every failure of a step raises Telbuchfehler with the text
// the file was given. Records pass as they lie on disk, so a copy keeps every byte; a short
// last record counts as none and is not copied.
class Telbuchdatei {
public:
    Telbuchdatei(QString name, QString meldung);

    // Opens the existing file; false when it cannot be opened.
    bool Oeffnet();
    void Oeffnen();
    // Creates the file empty, replacing a file of that name.
    void Erstellen();
    // Replaces the whole file by these records; a failure leaves it as it was.
    void Ersetzen(const QByteArray& saetze);
    qint64 Anzahl() const { return datei_.recordCount(); }
    // Record `nummer`, counted from 1.
    QByteArray Satz(qint64 nummer);
    // Passes over the next record.
    void Ueberspringen();
    // Copies the next `anzahl` records to `ziel`.
    void Kopieren(Telbuchdatei& ziel, qint64 anzahl);
    // The next `anzahl` records, one after another.
    QByteArray Lesen(qint64 anzahl);
    void Schreiben(const QByteArray& satz);
    void Schliessen();

private:
    QByteArray naechsterSatz();
    void pruefe(files::IoError ergebnis) const;

    QString name_;
    QString meldung_;
    files::RecordFile datei_;
};

// Copies every record of one file over another: the first is opened, the second replaced, so
// that a failure leaves it as it was.
void TelbuchKopieren(const QString& von, const QString& vonMeldung, const QString& nach,
                     const QString& nachMeldung);
