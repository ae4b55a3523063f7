/*
 * Checks how command line words become a number, a text and two switches, and how a log entry is
 * laid out from such values. Both halves are driven by tables: each row carries its input and the
 * expected outcome, and the parameterised test calls the function once per row. The log half also
 * joins the wrapped text lines again, to show that no character is lost, doubled or moved.
 */
#include "sender/Kommandozeile.h"

#include <gtest/gtest.h>

namespace {

// One command line with the values expected from it. The name also becomes the test's suffix, so
// it must be unique and made of letters, digits or underscores.
struct Auswertung {
    const char* name;
    QStringList worte;
    qint64 nummer;
    QString sendetext;
    bool meldungen;
    bool logdatei;
};

// GoogleTest finds this by argument type and uses it to print a failing row by name instead of as
// raw bytes.
void PrintTo(const Auswertung& fall, std::ostream* os) {
    *os << fall.name;
}

class KommandozeileAuswerten : public ::testing::TestWithParam<Auswertung> {};

TEST_P(KommandozeileAuswerten, NimmtNummerTextUndSchalter) {
    const Auswertung& fall = GetParam();
    const TKommandozeile werte = Kommandozeile_auswerten(fall.worte);
    EXPECT_EQ(werte.Nummer, fall.nummer);
    EXPECT_EQ(werte.Sendetext, fall.sendetext);
    EXPECT_EQ(werte.Meldungen, fall.meldungen);
    EXPECT_EQ(werte.Logdatei, fall.logdatei);
}

// The rows pin the parsing rules. One leading - or / may be dropped, then comes a letter in either
// case, then one character skipped whatever it is: "-N4711" loses its 4 and gives 711. A number
// that does not parse completely, or overflows 64 bits, is 0. The last number or text wins,
// whereas a switch once set stays on despite a later N. Text is put in capitals except umlauts and
// cut to 255 characters.
INSTANTIATE_TEST_SUITE_P(
    Faelle, KommandozeileAuswerten,
    ::testing::Values(
        Auswertung{"Keine", {}, 0, "", false, false},
        Auswertung{"NummerMitStrich", {"-N:4711"}, 4711, "", false, false},
        Auswertung{"NummerOhneTrenner", {"-N4711"}, 711, "", false, false},
        Auswertung{"NummerOhneVorsatz", {"n=0172123"}, 172123, "", false, false},
        Auswertung{"NummerMitVorwahlNull", {"/N:01721234567"}, 1721234567, "", false, false},
        Auswertung{"NummerBreiterAls32Bit", {"/N:4917212345678"}, 4917212345678, "", false, false},
        Auswertung{"NummerNegativ", {"/N:-5"}, -5, "", false, false},
        Auswertung{"NummerKeineZahl", {"-N:abc"}, 0, "", false, false},
        Auswertung{"NummerMitBuchstabenDahinter", {"-N:12ab"}, 0, "", false, false},
        Auswertung{"NummerLeer", {"-N:"}, 0, "", false, false},
        Auswertung{"NummerZuGross", {"-N:99999999999999999999"}, 0, "", false, false},
        Auswertung{"SpaetereNummerGilt", {"-N:12", "-N:34"}, 34, "", false, false},
        Auswertung{"TextInGrossbuchstaben", {"/s:Hallo"}, 0, "HALLO", false, false},
        Auswertung{"UmlauteBleiben", {"/S:grüße"}, 0, "GRüßE", false, false},
        Auswertung{"SpaetererTextGilt", {"-S:eins", "-S:zwei"}, 0, "ZWEI", false, false},
        Auswertung{"TextHoechstens255Zeichen",
                   {"S:" + QString(300, u'x')},
                   0,
                   QString(255, u'X'),
                   false,
                   false},
        Auswertung{"MeldungenJ", {"-M:J"}, 0, "", true, false},
        Auswertung{"MeldungenKlein", {"m:y"}, 0, "", true, false},
        Auswertung{"LogdateiY", {"/L=Y"}, 0, "", false, true},
        Auswertung{"MeldungenN", {"-M:N"}, 0, "", false, false},
        Auswertung{"MKurz", {"M"}, 0, "", false, false},
        Auswertung{"LKurz", {"/L:"}, 0, "", false, false},
        Auswertung{"SchalterBleibtAn", {"-M:J", "-M:N"}, 0, "", true, false},
        Auswertung{"NurEinVorsatz", {"--N:5"}, 0, "", false, false},
        Auswertung{"Unbekannt", {"/X:1", "Hallo"}, 0, "", false, false},
        Auswertung{"Alle", {"-N:4711", "/S:Test", "-M:J", "-L:J"}, 4711, "TEST", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogeintragTest, HatTrennlinienStartUndNummer) {
    const QString linie(80, u'-');
    // With an empty text the entry still has its "Sendetext: " line, so seven lines are the
    // minimum.
    EXPECT_EQ(Logeintrag(0, "", "24.12.96", "18:30:05"),
              (QStringList{"", linie, "Start: 24.12.96 18:30:05", linie, "Nummer: 0",
                           "Sendetext: ", linie}));
    // Index 4 is the number's line: an empty line, a rule, the start line and another rule come
    // before it.
    EXPECT_EQ(Logeintrag(-42, "HALLO", "d", "t")[4], "Nummer: -42");
    EXPECT_EQ(Logeintrag(4917212345678, "HALLO", "d", "t")[4], "Nummer: 4917212345678");
}

// A text length and the line lengths it must be split into; the list needs at least one entry, as
// even an empty text takes one line.
struct Aufteilung {
    int laenge;
    std::vector<int> zeilenlaengen; // of the text's lines, the first without "Sendetext: "
};

void PrintTo(const Aufteilung& fall, std::ostream* os) {
    *os << fall.laenge;
}

class LogeintragAufteilung : public ::testing::TestWithParam<Aufteilung> {};

// A text of changing characters, so that a line taken from the wrong place shows.
QString nummerierterText(int laenge) {
    QString text;
    // The characters run from '!' to 'z' and repeat after 90, so neighbouring lines of a split
    // text differ.
    for (int i = 0; i < laenge; ++i)
        text += QChar(u'!' + i % 90);
    return text;
}

TEST_P(LogeintragAufteilung, SchreibtJedesZeichenEinmalInDerReihe) {
    const Aufteilung& fall = GetParam();
    const QString text = nummerierterText(fall.laenge);
    const auto anzahl = qsizetype(fall.zeilenlaengen.size());
    const QStringList zeilen = Logeintrag(1, text, "d", "t");
    // Five lines stand before the text and one rule after it, which makes six besides the text's
    // own.
    ASSERT_EQ(zeilen.size(), 6 + anzahl);
    ASSERT_TRUE(zeilen[5].startsWith("Sendetext: "));
    QStringList textzeilen = zeilen.mid(5, anzahl);
    // "Sendetext: " is 11 characters long, so a first line with 69 characters of text fills 80
    // columns.
    textzeilen[0].remove(0, 11);
    for (qsizetype i = 0; i < anzahl; ++i)
        EXPECT_EQ(textzeilen[i].size(), fall.zeilenlaengen[size_t(i)]) << "line " << i;
    // The lengths alone would not show a line cut from the wrong place; joining them again does.
    EXPECT_EQ(textzeilen.join(""), text);
    EXPECT_EQ(zeilen.last(), QString(80, u'-'));
}

// The lengths sit around the breaks. A text of 69 already opens a second, empty line, while 148 =
// 69 + 79 fills two lines without opening a third. The third line takes all the rest: 255 - 69 -
// 79 = 107, with no further break.
INSTANTIATE_TEST_SUITE_P(Laengen, LogeintragAufteilung,
                         ::testing::Values(Aufteilung{0, {0}}, Aufteilung{68, {68}},
                                           Aufteilung{69, {69, 0}}, Aufteilung{70, {69, 1}},
                                           Aufteilung{148, {69, 79}}, Aufteilung{149, {69, 79, 1}},
                                           Aufteilung{255, {69, 79, 107}}),
                         [](const auto& info) { return std::to_string(info.param.laenge); });

} // namespace
