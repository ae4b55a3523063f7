/*
 * Gives the phone book sequential access to files of fixed records and turns failed steps into
 * exceptions. A file is opened or created first, then read or written from its current position,
 * and closed explicitly so that an error on closing is reported too.
 */
#include "sender/Telbuchdatei.h"

#include "sender/Textsatz.h"

QByteArray TTelBuchEintrag::Bytes() const {
    return textsatz::Satz({Vorname, Nachname, Netzvorwahl, Nummer});
}

TTelBuchEintrag TTelBuchEintrag::Aus(const QByteArray& bytes) {
    return {textsatz::Text(bytes, 0), textsatz::Text(bytes, 1), textsatz::Text(bytes, 2),
            textsatz::Text(bytes, 3)};
}

Telbuchdatei::Telbuchdatei(QString name, QString meldung)
    : name_(std::move(name)), meldung_(std::move(meldung)), datei_(TTelBuchEintrag::Groesse) {}

bool Telbuchdatei::Oeffnet() {
    return datei_.reset(name_, files::RecordFile::Access::ReadOnly) == files::ioOk;
}

void Telbuchdatei::Oeffnen() {
    if (!Oeffnet())
        throw Telbuchfehler{meldung_};
}

void Telbuchdatei::Erstellen() {
    pruefe(datei_.rewrite(name_));
}

QByteArray Telbuchdatei::Satz(qint64 nummer) {
    // Numbers start at 1, positions in the file at 0. Reading goes on from there, so after Satz(2)
    // the next record is 3.
    pruefe(datei_.seek(nummer - 1));
    return naechsterSatz();
}

void Telbuchdatei::Ueberspringen() {
    naechsterSatz();
}

void Telbuchdatei::Kopieren(Telbuchdatei& ziel, qint64 anzahl) {
    // A failed read raises the text of this file, a failed write that of `ziel`.
    for (qint64 satz = 0; satz < anzahl; ++satz)
        ziel.Schreiben(naechsterSatz());
}

void Telbuchdatei::Schreiben(const QByteArray& satz) {
    pruefe(datei_.write(satz));
}

void Telbuchdatei::Schliessen() {
    pruefe(datei_.close());
}

QByteArray Telbuchdatei::naechsterSatz() {
    QByteArray satz;
    pruefe(datei_.read(satz));
    return satz;
}

void Telbuchdatei::pruefe(files::IoError ergebnis) const {
    if (ergebnis != files::ioOk)
        throw Telbuchfehler{meldung_};
}

void TelbuchKopieren(const QString& von, const QString& vonMeldung, const QString& nach,
                     const QString& nachMeldung) {
    // The source is opened before the target is created, so a missing source does not cost the
    // target its contents.
    Telbuchdatei quelle(von, vonMeldung);
    quelle.Oeffnen();
    Telbuchdatei ziel(nach, nachMeldung);
    ziel.Erstellen();
    quelle.Kopieren(ziel, quelle.Anzahl());
    quelle.Schliessen();
    ziel.Schliessen();
}
