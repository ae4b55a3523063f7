/*
 * Checks what the start window makes of the command line: its three flag captions, the message
 * boxes and the entry in UMBO.LOG. Each test sets the arguments and then shows the window, which
 * evaluates them on showing. The clock is fixed so that log entries can be compared byte for byte
 * with those built by eintrag. The program does not create a missing log, so tests that expect an
 * entry make the file first.
 */
#include "platform/files/Cp1252.h"
#include "platform/win/CommandLine.h"
#include "platform/win/DateTimeTexts.h"
#include "sender/Infopic.h"
#include "tests/sender/SenderFixture.h"
#include "tests/support/TestDevices.h"

using namespace vcl;

namespace {

const QString parameterNummerFehlt = QStringLiteral("Parameter für Telefonnummer fehlt!");
const QString parameterTextFehlt = QStringLiteral("Parameter mit Sendetext fehlt!");
const QString linie(80, u'-');
const QDateTime weihnachten(QDate(1996, 12, 24), QTime(18, 30, 5));

class StartKommandozeile : public SenderFixture {
protected:
    // The clock must be fixed before a test shows the start window, since the entry's "Start:"
    // line takes its date and time from it.
    void SetUp() override {
        SenderFixture::SetUp();
        win::setFixedDateTime(weihnachten);
        harness.answerOtherBoxes(true);
    }

    // The fixed time outlives the fixture object, so it is taken back here for the tests that
    // follow.
    void TearDown() override {
        win::setFixedDateTime(std::nullopt);
        SenderFixture::TearDown();
    }

    // The arguments have to be in place before Show, which reads them and writes the log before it
    // returns.
    void starte(const QStringList& argumente) {
        win::setCommandLineArguments(argumente);
        Startinfo->Show();
    }

    QString logPfad() const { return programDirectory() + "/UMBO.LOG"; }
    void legeLogAn(const QByteArray& inhalt = {}) const {
        QFile datei(logPfad());
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(inhalt);
    }
    // Gives empty bytes for a missing log as well as for an empty one; tests that must tell them
    // apart ask QFile::exists.
    QByteArray log() const {
        QFile datei(logPfad());
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
    }

    // An entry as the log holds it, from the lines after the "Start:" line's separator.
    static QByteArray eintrag(const QDateTime& zeit, const QStringList& zeilen) {
        // The leading empty text puts a blank line before each entry, so entries can simply be
        // joined when the log has several. The lines end in CR LF, the last one too.
        const QStringList alle = QStringList{"", linie,
                                             "Start: " + win::shortDateText(zeit.date()) + " " +
                                                 win::longTimeText(zeit.time()),
                                             linie} +
                                 zeilen + QStringList{linie};
        return cp1252::encode(alle.join("\r\n") + "\r\n");
    }
};

struct Schalterfall {
    const char* name;
    QStringList argumente;
    // The captions read "J" or "N". boxen lists the expected message texts in the order of their
    // appearance.
    QString meldungen, logdatei, parameter;
    std::vector<QString> boxen;
};

void PrintTo(const Schalterfall& fall, std::ostream* os) {
    *os << fall.name;
}

class StartSchalter : public StartKommandozeile,
                      public ::testing::WithParamInterface<Schalterfall> {};

TEST_P(StartSchalter, SetzenDieFlaggenUndMeldenFehlendeParameter) {
    const Schalterfall& fall = GetParam();
    // The log exists but no case switches logging on, so it must still be empty at the end.
    legeLogAn();
    starte(fall.argumente);
    EXPECT_EQ(Startinfo->Meldungen->Caption(), fall.meldungen);
    EXPECT_EQ(Startinfo->Logdatei->Caption(), fall.logdatei);
    EXPECT_EQ(Startinfo->Parameter->Caption(), fall.parameter);
    EXPECT_EQ(harness.boxTexts(), fall.boxen);
    for (const BoxRecord& box : harness.boxes())
        EXPECT_EQ(box.kind, BoxRecord::Kind::Error);
    EXPECT_EQ(log(), QByteArray());
}

// Missing parameters are checked only with -M:J; "/S:Test" alone therefore gives "J" for the
// parameters although the number is missing. "-N:abc" counts as no number. A bare "M" or "/L" sets
// no flag, yet any argument, even an unknown one, takes the parameters from "N" to "J".
INSTANTIATE_TEST_SUITE_P(
    Faelle, StartSchalter,
    ::testing::Values(
        Schalterfall{"KeineArgumente", {}, "N", "N", "N", {}},
        Schalterfall{"MeldungenUndTextOhneNummer",
                     {"-M:J", "/S:Test"},
                     "J",
                     "N",
                     "N",
                     {parameterNummerFehlt}},
        Schalterfall{
            "MeldungenUndNummerOhneText", {"-M:J", "-N:4711"}, "J", "N", "N", {parameterTextFehlt}},
        Schalterfall{"AlleDrei", {"-M:J", "-N:4711", "/S:Test"}, "J", "N", "J", {}},
        Schalterfall{"NummerKeineZahl",
                     {"-M:J", "-N:abc", "/S:Test"},
                     "J",
                     "N",
                     "N",
                     {parameterNummerFehlt}},
        Schalterfall{"OhneMeldungenKeinePruefung", {"/S:Test"}, "N", "N", "J", {}},
        Schalterfall{"KurzesM", {"M"}, "N", "N", "J", {}},
        Schalterfall{"KurzesL", {"/L"}, "N", "N", "J", {}},
        Schalterfall{"UnbekannterSchalter", {"/X:J"}, "N", "N", "J", {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Logfall {
    const char* name;
    QStringList argumente;
    QStringList zeilen; // from the "Nummer:" line to the last text line
};

void PrintTo(const Logfall& fall, std::ostream* os) {
    *os << fall.name;
}

class StartLogeintrag : public StartKommandozeile, public ::testing::WithParamInterface<Logfall> {};

TEST_P(StartLogeintrag, SchreibtNummerUndText) {
    const Logfall& fall = GetParam();
    legeLogAn();
    starte(fall.argumente);
    EXPECT_TRUE(harness.boxes().empty());
    EXPECT_EQ(log(), eintrag(weihnachten, fall.zeilen));
}

// The first text line takes 69 characters, which with the 11 of "Sendetext: " makes 80; the
// following ones take 79. text149 is 69 + 79 + 1 and so ends in a third line with a single "c".
const QString text69 = QString(68, u'a') + u'b';
const QString text149 = QString(69, u'a') + QString(79, u'b') + u'c';

// The character after the switch letter is skipped whatever it is: "/L=J" works, and "-N4711"
// loses its 4 and logs 711. The number is logged as a number, so 01721234567 loses its leading
// zero and a missing one becomes 0. A text of exactly 69 characters is followed by an empty line,
// because the break comes as soon as the line is full.
INSTANTIATE_TEST_SUITE_P(
    Faelle, StartLogeintrag,
    ::testing::Values(Logfall{"NurLogschalter", {"/L:J"}, {"Nummer: 0", "Sendetext: "}},
                      Logfall{"NummerOhneTrenner",
                              {"-l:y", "-N4711", "/s:Hallo"},
                              {"Nummer: 711", "Sendetext: HALLO"}},
                      Logfall{"UmlauteUndLangeNummer",
                              {"/N:01721234567", "/S:grüße", "/L=J"},
                              {"Nummer: 1721234567", QStringLiteral("Sendetext: GRüßE")}},
                      Logfall{"Text69Zeichen",
                              {"/L:J", "/S:" + text69},
                              {"Nummer: 0", "Sendetext: " + text69.toUpper(), ""}},
                      Logfall{"Text149Zeichen",
                              {"/L:J", "/S:" + text149},
                              {"Nummer: 0", "Sendetext: " + QString(69, u'A'), QString(79, u'B'),
                               "C"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Number and text are both missing, but only the number is reported: the check stops at the first
// gap. The entry is written all the same.
TEST_F(StartKommandozeile, FehlenderParameterHaeltDenLogeintragNichtAuf) {
    legeLogAn();
    starte({"-M:J", "-L:J"});
    EXPECT_EQ(harness.boxTexts(), std::vector<QString>{parameterNummerFehlt});
    EXPECT_EQ(log(), eintrag(weihnachten, {"Nummer: 0", "Sendetext: "}));
}

TEST_F(StartKommandozeile, FehlendesLogWirdGemeldetUndNichtAngelegt) {
    starte({"-M:J", "-L:J", "-N:1", "-S:x"});
    EXPECT_EQ(harness.boxTexts(),
              std::vector<QString>{QStringLiteral("Fehler beim Öffnen der LogDatei UMBO.LOG!")});
    EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Error);
    EXPECT_FALSE(QFile::exists(logPfad()));
}

// Without -M:J the same failure brings up no box, and the log is not created either.
TEST_F(StartKommandozeile, FehlendesLogOhneMeldungenBleibtStill) {
    starte({"-L:J"});
    EXPECT_TRUE(harness.boxes().empty());
    EXPECT_FALSE(QFile::exists(logPfad()));
}

TEST_F(StartKommandozeile, ZweiLaeufeGebenZweiEintraegeDenAelterenZuerst) {
    legeLogAn();
    starte({"-L:J", "-N:1"});
    // Ending and initialising again stands for a second program run; TearDown then ends this
    // second one.
    UmboBeenden();
    UmboInitialisieren();
    const QDateTime spaeter = weihnachten.addSecs(3600);
    win::setFixedDateTime(spaeter);
    starte({"-L:J", "-N:2"});
    EXPECT_EQ(log(), eintrag(weihnachten, {"Nummer: 1", "Sendetext: "}) +
                         eintrag(spaeter, {"Nummer: 2", "Sendetext: "}));
}

// The start runs as a user without root's right to pass over file permissions, so that the
// log's mode counts.
TEST_F(StartKommandozeile, SchreibgeschuetztesLogBehaeltSeinenInhalt) {
    const QByteArray alt = eintrag(weihnachten.addDays(-1), {"Nummer: 1", "Sendetext: "});
    legeLogAn(alt);
    // The user without root's right needs read and execute permission for others to get through
    // the directories. The program directory is writable for others too, so that only the log's
    // own mode can refuse the writing.
    const auto jeder = QFile::ReadOwner | QFile::ReadOther | QFile::ExeOwner | QFile::ExeOther;
    QFile::setPermissions(root.path(), jeder | QFile::WriteOwner);
    QFile::setPermissions(programDirectory(), jeder | QFile::WriteOwner | QFile::WriteOther);
    QFile::setPermissions(logPfad(), QFile::ReadOwner | QFile::ReadOther);
    // The outcome is passed out as a number, 0 for the expected message, and checked outside. The
    // text names writing, not opening as for a missing log.
    const int ergebnis = runWithoutOverride([this] {
        starte({"-M:J", "-L:J", "-N:4711", "-S:Test"});
        const bool gemeldet =
            harness.boxTexts() ==
            std::vector<QString>{QStringLiteral("Fehler beim Schreiben der LogDatei UMBO.LOG!")};
        return gemeldet ? 0 : 1;
    });
    EXPECT_EQ(ergebnis, 0);
    // The old entry must survive whole: a failed start may neither empty the log nor add to it.
    EXPECT_EQ(log(), alt);
}

} // namespace
