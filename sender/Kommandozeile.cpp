#include "sender/Kommandozeile.h"

#include "platform/files/ReplaceFile.h"
#include "platform/files/TextFile.h"
#include "platform/files/Texts.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/DateTimeTexts.h"
#include "sender/Infopic.h"
#include "settings/Konfiguration.h"

#include <QRegularExpression>

namespace {

constexpr int maxTextLaenge = 255;
const QString trennlinie(80, u'-');
const QString logName = QStringLiteral("UMBO.LOG");
const QString scratchName = QStringLiteral("UMBO.TMP");

const QString logOeffnenFehler = QStringLiteral("Fehler beim Öffnen der LogDatei UMBO.LOG!");
const QString scratchSchreibenFehler = QStringLiteral("Fehler beim Schreiben der Datei UMBO.TMP!");
const QString logSchreibenFehler = QStringLiteral("Fehler beim Schreiben der LogDatei UMBO.LOG!");
const QString scratchLesenFehler = QStringLiteral("Fehler beim Lesen der Datei UMBO.TMP!");

// The value is the third character, behind the letter and the separator: "M:J" switches on, "MJ"
// is too short. Expects an upper-cased word.
bool schaltetEin(const QString& wort) {
    return wort.size() >= 3 && (wort[2] == u'J' || wort[2] == u'Y');
}

// Every line of an open file; false when a read fails.
bool alleZeilen(files::TextFile& datei, QStringList& zeilen) {
    while (!datei.eof()) {
        QString zeile;
        if (datei.readLine(zeile) != files::ioOk)
            return false;
        zeilen.append(zeile);
    }
    // The end is also reported when a read fails; only the end itself reads as an empty line.
    QString rest;
    return datei.readLine(rest) == files::ioOk;
}

bool zeilenSchreiben(files::TextFile& datei, const QStringList& zeilen) {
    for (const QString& zeile : zeilen) {
        if (datei.writeLine(zeile) != files::ioOk)
            return false;
    }
    return true;
}

// Copies the log into the scratch file; false (and reported) when the log is not safe there,
// so it must not be touched.
bool logSichern(const QString& logPfad, const QString& scratchPfad, const Meldung& melden) {
    files::TextFile log;
    if (log.reset(logPfad) != files::ioOk) {
        melden(logOeffnenFehler);
        return false;
    }
    files::TextFile scratch;
    if (scratch.rewrite(scratchPfad) != files::ioOk) {
        melden(scratchSchreibenFehler);
        return false;
    }
    QStringList zeilen;
    const bool gelesen = alleZeilen(log, zeilen);
    log.close();
    if (!gelesen) {
        melden(logOeffnenFehler);
        return false;
    }
    const bool geschrieben = zeilenSchreiben(scratch, zeilen);
    if (scratch.close() != files::ioOk || !geschrieben) {
        melden(scratchSchreibenFehler);
        return false;
    }
    return true;
}

// The log's lines as the scratch file saved them; false (and reported) when they cannot be
// read back, so the log keeps what it holds.
bool gesicherteZeilen(const QString& scratchPfad, QStringList& zeilen, const Meldung& melden) {
    files::TextFile scratch;
    if (scratch.reset(scratchPfad) != files::ioOk || !alleZeilen(scratch, zeilen)) {
        melden(scratchLesenFehler);
        return false;
    }
    scratch.close();
    return true;
}

void meldeFehler(const QString& text) {
    vcl::MessageDlg(text, vcl::TMsgDlgType::mtError, {vcl::TMsgDlgBtn::mbOK});
}

bool istJ(const vcl::TLabel* label) {
    return label->Caption() == "J";
}

} // namespace

qint64 Zahl_aus(const QString& text) {
    static const QRegularExpression dezimal(QStringLiteral("^[+-]?[0-9]+$"));
    // The pattern also keeps out blanks, which toLongLong would accept around the digits. Leading
    // zeros are lost in the number: "0171" gives 171.
    if (!dezimal.match(text).hasMatch())
        return 0;
    bool passt = false;
    const qint64 zahl = text.toLongLong(&passt, 10);
    return passt ? zahl : 0;
}

TKommandozeile Kommandozeile_auswerten(const QStringList& worte) {
    TKommandozeile werte;
    // Taken by value because the word is changed in place: "-n:0171" becomes "N:0171", and the
    // part from index 2 gives 171. A repeated N or S overwrites the earlier value.
    for (QString wort : worte) {
        InGrossbuchstaben(wort);
        if (wort.startsWith(u'-') || wort.startsWith(u'/'))
            wort.remove(0, 1);
        // A bare letter leaves nothing from index 2 on, so the number is 0 or the text empty. M
        // and L can only switch on; another value than J or Y changes nothing.
        if (wort.startsWith(u'N'))
            werte.Nummer = Zahl_aus(wort.mid(2));
        else if (wort.startsWith(u'S'))
            werte.Sendetext = wort.mid(2, maxTextLaenge);
        else if (wort.startsWith(u'M') && schaltetEin(wort))
            werte.Meldungen = true;
        else if (wort.startsWith(u'L') && schaltetEin(wort))
            werte.Logdatei = true;
    }
    return werte;
}

QStringList Logeintrag(qint64 nummer, const QString& sendetext, const QString& datum,
                       const QString& uhrzeit) {
    // "Sendetext: " has 11 characters, so 69 more fill the 80 columns of trennlinie. A text of 200
    // characters is split into 69, 79 and 52.
    QStringList zeilen{QString(),
                       trennlinie,
                       "Start: " + datum + " " + uhrzeit,
                       trennlinie,
                       "Nummer: " + QString::number(nummer),
                       "Sendetext: " + sendetext.left(69)};
    if (sendetext.size() >= 69)
        zeilen.append(sendetext.mid(69, 79));
    // Indices 0 to 147 are already out, so a rest exists only from 149 characters on. It goes into
    // one line, whatever its length.
    if (sendetext.size() >= 149)
        zeilen.append(sendetext.mid(148));
    zeilen.append(trennlinie);
    return zeilen;
}

// The log is replaced by its saved lines and the entry, so that a failure leaves every entry
// it held.
void Startlog_schreiben(const QString& verzeichnis, const QStringList& eintrag,
                        const Meldung& melden) {
    const QString logPfad = DateiIn(verzeichnis, logName);
    const QString scratchPfad = DateiIn(verzeichnis, scratchName);
    QStringList zeilen;
    if (!logSichern(logPfad, scratchPfad, melden) || !gesicherteZeilen(scratchPfad, zeilen, melden))
        return;
    if (files::replaceTextFile(logPfad, zeilen + eintrag) != files::ioOk)
        melden(logSchreibenFehler);
}

void Kommandozeile_bearbeiten(TStartinfo& startinfo, const QStringList& worte) {
    const TKommandozeile werte = Kommandozeile_auswerten(worte);
    if (werte.Meldungen)
        startinfo.Meldungen->SetCaption("J");
    if (werte.Logdatei)
        startinfo.Logdatei->SetCaption("J");
    // Read back from the label, so a "J" that was already there counts even without the switch.
    const bool melden = istJ(startinfo.Meldungen);
    if (!worte.isEmpty()) {
        // With messages on, a missing number or text leaves Parameter as it was; the number is
        // tested first, so at most one box appears. With messages off, any non-empty command line
        // sets Parameter.
        if (melden && werte.Nummer == 0)
            meldeFehler(QStringLiteral("Parameter für Telefonnummer fehlt!"));
        else if (melden && werte.Sendetext.isEmpty())
            meldeFehler(QStringLiteral("Parameter mit Sendetext fehlt!"));
        else
            startinfo.Parameter->SetCaption("J");
    }
    if (!istJ(startinfo.Logdatei))
        return;
    const QDateTime jetzt = win::currentDateTime();
    const QStringList eintrag =
        Logeintrag(werte.Nummer, werte.Sendetext, win::shortDateText(jetzt.date()),
                   win::longTimeText(jetzt.time()));
    Startlog_schreiben(startinfo.PrgVerzeichnis->Caption(), eintrag, [melden](const QString& text) {
        if (melden)
            meldeFehler(text);
    });
}
