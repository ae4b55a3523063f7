/*
 * Translates between the lines of UMBO.CFG and the fields of TKonfiguration through one table that
 * pairs each key with a member pointer. Reading collects the whole file before it touches a field,
 * which is what keeps the caller's record intact on failure; writing walks the same table from top
 * to bottom. A new setting therefore needs a field and a table row, and both directions follow.
 */
#include "settings/Konfiguration.h"

#include "platform/files/ReplaceFile.h"
#include "platform/files/TextFile.h"
#include "platform/files/Texts.h"

#include <array>

namespace {

// The member pointer names a field without a record; k.*(s.feld) applies it to the one at hand.
struct Schluessel {
    const char* name;
    QString TKonfiguration::*feld;
};

// The seventeen keys in the order the file holds them.
constexpr std::array<Schluessel, 17> schluessel = {{
    {"Programm", &TKonfiguration::Programm},
    {"Version", &TKonfiguration::Version},
    {"Sprache", &TKonfiguration::Sprache},
    {"Netz", &TKonfiguration::Netz},
    {"Vorwahl", &TKonfiguration::Vorwahl},
    {"Anhang", &TKonfiguration::Anhang},
    {"Datum", &TKonfiguration::Datum},
    {"Uhrzeit", &TKonfiguration::Uhrzeit},
    {"Browser", &TKonfiguration::Browser},
    {"ComPort", &TKonfiguration::ComPort},
    {"Ansteuerung", &TKonfiguration::Ansteuerung},
    {"Leitung", &TKonfiguration::Leitung},
    {"Initstring", &TKonfiguration::Initstring},
    {"Waehlstring", &TKonfiguration::Waehlstring},
    {"Waehlversuche", &TKonfiguration::Waehlversuche},
    {"Pause", &TKonfiguration::Pause},
    {"DTE", &TKonfiguration::DTE},
}};

// The limit covers key and separator too: after "Browser=" (8 characters) at most 247 remain for
// the value.
constexpr qsizetype laengsteZeile = 255;

// The first row that fits wins. At present no key begins with another one; a key that did would
// have to stand before the shorter one, or its lines would land in the wrong field. An empty line
// fits no key.
const Schluessel* passenderSchluessel(const QString& zeile) {
    for (const Schluessel& s : schluessel) {
        const QString name = QString::fromLatin1(s.name);
        if (AlsGrossbuchstaben(zeile.left(name.size())) == AlsGrossbuchstaben(name))
            return &s;
    }
    return nullptr;
}

// Every line of the file, or nothing when it cannot be opened or read through.
bool zeilenLesen(const QString& dateiname, QStringList& zeilen) {
    files::TextFile datei;
    if (datei.reset(dateiname) != files::ioOk)
        return false;
    while (!datei.eof()) {
        QString zeile;
        if (datei.readLine(zeile) != files::ioOk)
            return false;
        zeilen.append(zeile.left(laengsteZeile));
    }
    // The end of the file counts only if one more read and the closing succeed as well.
    QString rest;
    return datei.readLine(rest) == files::ioOk && datei.close() == files::ioOk;
}

} // namespace

bool Konfiguration_lesen(const QString& dateiname, TKonfiguration& k,
                         const KonfigurationsMelder& meldeUnbekannteZeile,
                         const GeleseneZeile& nachZeile) {
    QStringList zeilen;
    if (!zeilenLesen(dateiname, zeilen))
        return false;
    for (const QString& zeile : zeilen) {
        const Schluessel* s = passenderSchluessel(zeile);
        if (!s) {
            if (meldeUnbekannteZeile)
                meldeUnbekannteZeile(QStringLiteral("Die Datei UMBO.CFG ist fehlerhaft:") +
                                     AlsGrossbuchstaben(zeile.left(3)));
            continue;
        }
        const QString name = QString::fromLatin1(s->name);
        // The character after the key is skipped whatever it is: "ComPort=2" is cut at 7 + 1 = 8
        // and gives "2". A line that ends with the key gives an empty value.
        k.*(s->feld) = zeile.mid(name.size() + 1);
        if (nachZeile)
            nachZeile(name, k.*(s->feld));
    }
    return true;
}

bool Konfiguration_schreiben(const QString& dateiname, const TKonfiguration& k,
                             files::IoError* fehler) {
    QStringList zeilen;
    for (const Schluessel& s : schluessel)
        zeilen.append(QString::fromLatin1(s.name) + u'=' + k.*(s.feld));
    const files::IoError ergebnis = files::replaceTextFile(dateiname, zeilen);
    // Filled on success too, then with ioOk.
    if (fehler)
        *fehler = ergebnis;
    return ergebnis == files::ioOk;
}

// Every error except ioDiskWrite counts as a failed creation.
bool KonfigurationNichtErstellt(files::IoError fehler) {
    return fehler != files::ioOk && fehler != files::ioDiskWrite;
}

QString DateiIn(const QString& verzeichnis, const QString& name) {
    return verzeichnis.endsWith(u'\\') ? verzeichnis + name : verzeichnis + u'\\' + name;
}

QString KonfigurationsdateiIn(const QString& verzeichnis) {
    return DateiIn(verzeichnis, QStringLiteral("umbo.cfg"));
}

const QStringList& DTEGeschwindigkeiten() {
    static const QStringList geschwindigkeiten = {
        QStringLiteral("150"),   QStringLiteral("300"),   QStringLiteral("1200"),
        QStringLiteral("2400"),  QStringLiteral("4800"),  QStringLiteral("9600"),
        QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600"),
        QStringLiteral("115200")};
    return geschwindigkeiten;
}

// Compares texts, not numbers: "9600" is found, "09600" is not.
bool istDTEGeschwindigkeit(const QString& wert) {
    return DTEGeschwindigkeiten().contains(wert);
}
