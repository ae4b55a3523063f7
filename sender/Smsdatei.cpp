/*
 * Turns a saved message into one fixed-size record and back, and puts typed file names into the
 * form the dialogs use. Saving runs the name through SMSDateiname and then replaces the file with
 * the record; opening uses the same name rule and then fetches the first record.
 */
#include "sender/Smsdatei.h"

#include "platform/files/ReplaceFile.h"
#include "platform/files/TextFile.h"
#include "platform/files/Texts.h"
#include "sender/Textsatz.h"

namespace {

// Index 8 exists only because SMSDateiname has already returned for names of up to nine
// characters.
bool hatPunktFuerSpeichern(const QString& name) {
    return name[8] == u'.';
}

bool hatPunktFuerOeffnen(const QString& name) {
    return name.right(4).contains(u'.');
}

} // namespace

QByteArray TSMSDatei::Bytes() const {
    return textsatz::Satz({Kennung, Netzvorwahl, Nummer, Sendetext});
}

TSMSDatei TSMSDatei::Aus(const QByteArray& bytes) {
    return {textsatz::Text(bytes, 0), textsatz::Text(bytes, 1), textsatz::Text(bytes, 2),
            textsatz::Text(bytes, 3)};
}

TSMSDateiname SMSDateiname(const QString& eingabe, TSMSDialog dialog) {
    TSMSDateiname ergebnis{AlsGrossbuchstaben(eingabe)};
    QString& name = ergebnis.Name;
    if (name.size() <= 9)
        return ergebnis;
    // ABCDEFGH.SMS has its dot at index 8 and within the last four characters, so it passes both
    // checks.
    const bool hatPunkt =
        dialog == TSMSDialog::Speichern ? hatPunktFuerSpeichern(name) : hatPunktFuerOeffnen(name);
    if (!hatPunkt)
        ergebnis.ZuLang = true;
    else if (!name.endsWith("SMS"))
        name += ".SMS";
    return ergebnis;
}

files::IoError SMSDatei_schreiben(const QString& name, const TSMSDatei& datei) {
    return files::replaceFile(name, datei.Bytes());
}

files::IoError SMSDatei_lesen(const QString& name, TSMSDatei& datei) {
    files::RecordFile datensatz(TSMSDatei::Groesse);
    if (const files::IoError fehler = datensatz.reset(name, files::RecordFile::Access::ReadOnly);
        fehler != files::ioOk)
        return fehler;
    QByteArray bytes;
    // The result is kept across close, and datei is assigned only after a full read, so a failure
    // leaves the caller's message untouched.
    const files::IoError gelesen = datensatz.read(bytes);
    datensatz.close();
    if (gelesen == files::ioOk)
        datei = TSMSDatei::Aus(bytes);
    return gelesen;
}
