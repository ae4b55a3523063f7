/*
 * Keeps phone book records in fixed-size files. TTelBuchEintrag turns an entry into a 1024-byte
 * record and back, and Telbuchdatei opens, reads, writes and replaces files of such records.
 * Reading runs forward from the current position, so Satz, Ueberspringen, Kopieren and Lesen share
 * one place in the file and their order matters. Results of file operations go through pruefe,
 * which turns a failure into Telbuchfehler with the file's own text.
 */
#include "sender/Telbuchdatei.h"

#include "platform/files/ReplaceFile.h"
#include "sender/Textsatz.h"

QByteArray TTelBuchEintrag::Bytes() const {
    // The order of the texts fixes the record's layout and must match the slot numbers in Aus.
    // Four slots of 256 bytes make the 1024 of Groesse.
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

void Telbuchdatei::Ersetzen(const QByteArray& saetze) {
    pruefe(files::replaceFile(name_, saetze));
}

QByteArray Telbuchdatei::Satz(qint64 nummer) {
    // Records count from 1 outside and from 0 in the file: Satz(3) seeks to 2, and the next read
    // then gives record 4.
    pruefe(datei_.seek(nummer - 1));
    return naechsterSatz();
}

void Telbuchdatei::Ueberspringen() {
    naechsterSatz();
}

void Telbuchdatei::Kopieren(Telbuchdatei& ziel, qint64 anzahl) {
    for (qint64 satz = 0; satz < anzahl; ++satz)
        ziel.Schreiben(naechsterSatz());
}

QByteArray Telbuchdatei::Lesen(qint64 anzahl) {
    QByteArray saetze;
    for (qint64 satz = 0; satz < anzahl; ++satz)
        saetze += naechsterSatz();
    return saetze;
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
    Telbuchdatei quelle(von, vonMeldung);
    quelle.Oeffnen();
    const QByteArray saetze = quelle.Lesen(quelle.Anzahl());
    // The source is read whole and closed before the target is touched, so a failed read leaves
    // the target unchanged.
    quelle.Schliessen();
    Telbuchdatei(nach, nachMeldung).Ersetzen(saetze);
}
