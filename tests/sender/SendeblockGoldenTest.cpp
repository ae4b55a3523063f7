/*
 * Compares complete transmission blocks byte by byte with stored ones. Each folder under frames is
 * one case: its name becomes the test parameter, its input.txt is parsed into a FrameCase, and the
 * block built from that is encoded to cp1252 and held against expected.bin. The folder list is
 * read when the tests are registered, so a new folder becomes a test without a change here. A
 * separate test names the required cases, since a missing folder would otherwise go unnoticed.
 */
#include "sender/Sendeblock.h"

#include "platform/files/Cp1252.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>

namespace {

// A file that cannot be opened is recorded as a failure but does not stop the test; the caller
// goes on with an empty array.
QByteArray readFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

TMobilnetz netzAus(const QString& kennung) {
    static const std::map<QString, TMobilnetz> netze = {{"D1", TMobilnetz::mnD1},
                                                        {"D2", TMobilnetz::mnD2},
                                                        {"E+", TMobilnetz::mnEPlus},
                                                        {"Scall", TMobilnetz::mnScall}};
    const auto netz = netze.find(kennung);
    EXPECT_NE(netz, netze.end()) << kennung.toStdString();
    // An unknown name has already failed the check above; returning D1 merely avoids dereferencing
    // the end iterator.
    return netz == netze.end() ? TMobilnetz::mnD1 : netz->second;
}

// The input of one case: the sending data plus the part number and text that Sendeblock() takes
// separately.
struct FrameCase {
    TSendedaten daten;
    std::uint8_t teil = 0;
    QString text;
};

FrameCase readInput(const QString& path) {
    std::map<QString, QString> werte;
    // Lines are cut at the line feed alone, so a carriage return in input.txt would become part of
    // the value.
    for (const QString& zeile : cp1252::decode(readFile(path)).split(u'\n', Qt::SkipEmptyParts)) {
        // Only the first equals sign separates, so a text may contain more of them: "Text=a=b"
        // gives "a=b".
        const qsizetype gleich = zeile.indexOf(u'=');
        werte[zeile.left(gleich)] = zeile.mid(gleich + 1);
    }
    FrameCase fall;
    fall.daten.Netz = netzAus(werte["Netz"]);
    fall.daten.Nummer = werte["Nummer"];
    fall.daten.Anhang = werte["Anhang"];
    // A key absent from the file reads as an empty string, which means no date, no time, an empty
    // text and part 0. Only "Ja" in exactly this spelling switches a stamp on.
    fall.daten.Datum = werte["Datum"] == "Ja";
    fall.daten.Uhrzeit = werte["Uhrzeit"] == "Ja";
    fall.daten.Datumstext = werte["Datumstext"];
    fall.daten.Uhrzeittext = werte["Uhrzeittext"];
    fall.teil = std::uint8_t(werte["Teil"].toUInt());
    fall.text = werte["Text"];
    return fall;
}

QString caseFolder(const std::string& name) {
    return QStringLiteral(UMBO_TEST_DATA "/frames/") + QString::fromStdString(name);
}

std::vector<std::string> caseNames() {
    std::vector<std::string> names;
    for (const QString& name : QDir(caseFolder("")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        names.push_back(name.toStdString());
    return names;
}

class GoldenFrame : public testing::TestWithParam<std::string> {};

TEST_P(GoldenFrame, MatchesTheHandWorkedBytes) {
    const QString folder = caseFolder(GetParam());
    const FrameCase fall = readInput(folder + "/input.txt");
    const QByteArray expected = readFile(folder + "/expected.bin");
    const QByteArray built = cp1252::encode(Sendeblock(fall.daten, fall.teil, fall.text));

    // An empty expectation would leave the loop below nothing to compare, so it ends the test
    // here.
    ASSERT_FALSE(expected.isEmpty());
    // The common part is compared before the sizes, so that a wrong block reports where it first
    // differs and not just that its length is off. The casts print bytes as 0 to 255 instead of as
    // signed characters.
    const qsizetype common = std::min(built.size(), expected.size());
    for (qsizetype i = 0; i < common; ++i)
        ASSERT_EQ(int(static_cast<unsigned char>(built[i])),
                  int(static_cast<unsigned char>(expected[i])))
            << "first difference at character " << i;
    EXPECT_EQ(built.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Frames, GoldenFrame, testing::ValuesIn(caseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             // GoogleTest does not accept hyphens in test names, so "ucp-teil-1"
                             // becomes "ucp_teil_1". Two folders differing only in - and _ would
                             // collide.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Further folders are allowed; only the absence of a listed one fails.
TEST(GoldenFrames, EveryCaseIsThere) {
    const std::vector<std::string> names = caseNames();
    for (const char* name :
         {"ucp-kurz", "ucp-sonderzeichen", "ucp-leer", "ucp-nummer-leer", "ucp-159", "ucp-160",
          "ucp-teil-1", "ucp-lang-200", "tap-sonderzeichen", "tap-datum-uhrzeit", "tap-nur-uhrzeit",
          "tap-ohne-stempel", "tap-159", "tap-160", "tap-auf-255-gekuerzt"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

} // namespace
