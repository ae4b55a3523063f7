/*
 * Checks how the configuration file is read into a record and written back, on drives that the
 * test devices map to host folders. The fixture makes C:\UMAIL the current directory, so bare
 * names such as umbo.cfg resolve there, and lesen() gathers the reported lines in meldungen.
 * Expected records are built by laying field values over a base record and are compared whole, so
 * a field changed by mistake shows up too. The writing tests cover exact output, replacement of an
 * older file and the error code for each kind of failure.
 */
#include "settings/Konfiguration.h"
#include "platform/files/Cp1252.h"
#include "tests/support/TestDevices.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stand
// in the record's own namespace and not in the unnamed one below. The brackets make empty values
// and blanks at the ends visible.
void PrintTo(const TKonfiguration& k, std::ostream* out) {
    for (const QString& wert : {k.Programm, k.Version, k.Sprache, k.Netz, k.Vorwahl, k.Anhang,
                                k.Datum, k.Uhrzeit, k.Browser, k.ComPort, k.Ansteuerung, k.Leitung,
                                k.Initstring, k.Waehlstring, k.Waehlversuche, k.Pause, k.DTE})
        *out << '[' << wert.toStdString() << ']';
}

// Static keeps this printer local to the test, so it cannot clash at link time with another one
// for the same type.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using Felder = std::vector<std::pair<QString TKonfiguration::*, QString>>;

// The record is taken by value, so the caller's copy stays as it was and calls can be nested; a
// later pair for the same field wins.
TKonfiguration mit(TKonfiguration k, const Felder& felder) {
    for (const auto& [feld, wert] : felder)
        k.*feld = wert;
    return k;
}

// A report is this text followed by the start of the offending line, and by nothing when the line
// is empty.
const QString fehlerhaft = "Die Datei UMBO.CFG ist fehlerhaft:";

class Konfiguration : public ::testing::Test {
protected:
    void SetUp() override {
        programmverzeichnis = devices.addDrive('C', "c") + "/UMAIL";
        devices.makeFolder("c/UMAIL");
        // Without this change of directory the bare file names in the tests would be looked up
        // somewhere else, so a failure ends the test here.
        ASSERT_EQ(files::changeDirectory("C:\\UMAIL"), files::ioOk);
    }

    void dateiAnlegen(const QByteArray& inhalt) const {
        devices.writeFile("c/UMAIL/UMBO.CFG", inhalt);
    }

    // The file is created as UMBO.CFG but asked for in small letters, so each default reading also
    // relies on names being found regardless of case.
    bool lesen(TKonfiguration& k, const QString& dateiname = "umbo.cfg") {
        return Konfiguration_lesen(dateiname, k,
                                   [this](const QString& text) { meldungen.append(text); });
    }

    TestDevices devices;
    QString programmverzeichnis;
    QStringList meldungen;
};

TEST_F(Konfiguration, ReadingRule) {
    // The key and its equals sign take 7 of the 255 characters that count, so 248 of the 300 x
    // remain as the value.
    const QByteArray lang = "Anhang=" + QByteArray(300, 'x');
    // Each case starts from vorher, reads datei and expects nachher laid over vorher. The rule
    // behind them: a line begins with a key in any letter case, one character after the key is
    // dropped whatever it is, and the rest is the value untrimmed. "DTEX=9600" therefore loses the
    // X and gives "=9600", and "ComPort = 3" loses the blank and gives "= 3". Reports put plain
    // letters in capitals but leave the umlaut small, as in "äBC".
    struct Fall {
        const char* name;
        QByteArray datei;
        Felder vorher;
        Felder nachher;
        QStringList meldungen;
    } faelle[] = {
        {"keys in any order and case",
         "dte=9600\r\ncomport=3\r\nNETZ=D1\r\nAnSteuerung=Fossil\r\n",
         {},
         {{&TKonfiguration::DTE, "9600"},
          {&TKonfiguration::ComPort, "3"},
          {&TKonfiguration::Netz, "D1"},
          {&TKonfiguration::Ansteuerung, "Fossil"}},
         {}},
        {"values are kept as they stand",
         "Anhang= U-Mail 0.1 \r\nBrowser=c:\\x y\r\n",
         {},
         {{&TKonfiguration::Anhang, " U-Mail 0.1 "}, {&TKonfiguration::Browser, "c:\\x y"}},
         {}},
        {"a blank before the equals sign",
         "ComPort = 3\r\n",
         {},
         {{&TKonfiguration::ComPort, "= 3"}},
         {}},
        {"the character after the key is skipped",
         "DTEX=9600\r\n",
         {},
         {{&TKonfiguration::DTE, "=9600"}},
         {}},
        {"a key alone sets an empty value",
         "Pause\r\n",
         {{&TKonfiguration::Pause, "30"}},
         {{&TKonfiguration::Pause, ""}},
         {}},
        {"an empty line is reported",
         "\r\nNetz=D2\r\n",
         {},
         {{&TKonfiguration::Netz, "D2"}},
         {fehlerhaft}},
        {"an unknown line is reported with its first three characters",
         "xyz=1\r\nab\r\n\xE4"
         "bcd\r\n",
         {},
         {},
         {fehlerhaft + "XYZ", fehlerhaft + "AB", fehlerhaft + "äBC"}},
        {"only the first 255 characters of a line count",
         lang,
         {},
         {{&TKonfiguration::Anhang, QString(248, 'x')}},
         {}},
        {"the later line for a key counts",
         "ComPort=1\r\nComPort=2\r\n",
         {},
         {{&TKonfiguration::ComPort, "2"}},
         {}},
        {"LF line ends and a last line without one",
         "Netz=D1\nDatum=Ja",
         {},
         {{&TKonfiguration::Netz, "D1"}, {&TKonfiguration::Datum, "Ja"}},
         {}},
        {"cp1252 characters",
         "Anhang=Gr\xFC\xDF"
         "e \x80\r\n",
         {},
         {{&TKonfiguration::Anhang, "Grüße €"}},
         {}},
        {"an empty file changes nothing", "", {{&TKonfiguration::Initstring, "ATZ"}}, {}, {}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        dateiAnlegen(fall.datei);
        // The list belongs to the fixture and would otherwise carry reports from one case into the
        // next.
        meldungen.clear();
        TKonfiguration k = mit({}, fall.vorher);
        // Unknown lines are reported but do not make the reading fail; it returns true for every
        // case here.
        EXPECT_TRUE(lesen(k));
        EXPECT_EQ(k, mit(mit({}, fall.vorher), fall.nachher));
        EXPECT_EQ(meldungen, fall.meldungen);
    }
}

TEST_F(Konfiguration, KeyMissingFromASecondReadingKeepsTheEarlierValue) {
    TKonfiguration k;
    dateiAnlegen("Initstring=ATZ\r\nComPort=1\r\n");
    ASSERT_TRUE(lesen(k));
    // The second file has no Initstring. Reading sets only the fields whose keys it meets, so ATZ
    // from the first file has to survive.
    dateiAnlegen("ComPort=2\r\n");
    ASSERT_TRUE(lesen(k));
    EXPECT_EQ(k, mit({}, {{&TKonfiguration::Initstring, "ATZ"}, {&TKonfiguration::ComPort, "2"}}));
}

TEST_F(Konfiguration, FailedOpeningLeavesTheRecordUntouched) {
    const TKonfiguration vorher = mit({}, {{&TKonfiguration::Netz, "D1"}});
    // On Linux this file can be opened, but reading from its start fails, which stands for a
    // damaged file rather than a missing one.
    QFile::link("/proc/self/mem", devices.host("c/UMAIL/DEFEKT.CFG"));
    // A readable file lies in the current directory as well. Falling back to it would change Netz
    // to D2 or add a report, and both are checked.
    dateiAnlegen("Netz=D2\r\nxyz\r\n");
    // In order: a missing file, a missing folder, a folder in place of a file, and the file that
    // cannot be read.
    for (const char* name :
         {"C:\\UMAIL\\FEHLT.CFG", "C:\\FEHLT\\UMBO.CFG", "C:\\UMAIL", "C:\\UMAIL\\DEFEKT.CFG"}) {
        TKonfiguration k = vorher;
        EXPECT_FALSE(lesen(k, name)) << name;
        EXPECT_EQ(k, vorher);
    }
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(Konfiguration, UnknownLinesAreSkippedSilentlyWithoutReporter) {
    dateiAnlegen("xyz\r\nNetz=D2\r\n");
    TKonfiguration k;
    // An empty function is passed as the reporter, so the unknown line must be passed over without
    // calling it.
    EXPECT_TRUE(Konfiguration_lesen("UMBO.CFG", k, {}));
    EXPECT_EQ(k.Netz, "D2");
}

TEST_F(Konfiguration, EachSettingLineIsToldAsItIsRead) {
    dateiAnlegen("comport=1\r\nxyz\r\nDTE=2400\r\nComPort=2\r\n");
    TKonfiguration k;
    QStringList gelesen;
    ASSERT_TRUE(
        Konfiguration_lesen("umbo.cfg", k, {}, [&](const QString& schluessel, const QString& wert) {
            gelesen.append(schluessel + ":" + wert);
        }));
    // The key is told in its standard spelling and not as the file has it. A repeated key is told
    // each time, in file order, and the unknown line not at all.
    EXPECT_EQ(gelesen, (QStringList{"ComPort:1", "DTE:2400", "ComPort:2"}));
}

TEST_F(Konfiguration, WritingBackGivesTheGoldenFile) {
    const QDir daten(UMBO_TEST_DATA);
    const QStringList faelle = daten.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // An empty folder would let the loop pass without testing anything.
    ASSERT_FALSE(faelle.isEmpty());
    for (const QString& fall : faelle) {
        SCOPED_TRACE(fall.toStdString());
        QFile eingabe(daten.filePath(fall + "/eingabe.cfg"));
        QFile erwartet(daten.filePath(fall + "/erwartet.cfg"));
        ASSERT_TRUE(eingabe.open(QIODevice::ReadOnly) && erwartet.open(QIODevice::ReadOnly));
        dateiAnlegen(eingabe.readAll());
        TKonfiguration k;
        ASSERT_TRUE(lesen(k));
        // Starting from an error value proves that a successful writing sets the code to ioOk
        // itself.
        files::IoError fehler = files::ioDiskWrite;
        ASSERT_TRUE(Konfiguration_schreiben("neu.cfg", k, &fehler));
        EXPECT_EQ(fehler, files::ioOk);
        EXPECT_EQ(devices.readFile("c/UMAIL/NEU.CFG"), erwartet.readAll());
    }
}

TEST_F(Konfiguration, WritingReplacesAnExistingFile) {
    // The old content is long, so remains of it behind the new text would spoil the exact
    // comparison.
    dateiAnlegen(QByteArray(2000, 'x'));
    ASSERT_TRUE(Konfiguration_schreiben(KonfigurationsdateiIn("C:\\UMAIL"), {}));
    QFile leer(QDir(UMBO_TEST_DATA).filePath("leer/erwartet.cfg"));
    ASSERT_TRUE(leer.open(QIODevice::ReadOnly));
    EXPECT_EQ(devices.readFile("c/UMAIL/UMBO.CFG"), leer.readAll());
}

TEST_F(Konfiguration, WritingFailsOnAReadOnlyFolderAndFile) {
    devices.makeFolder("c/FEST");
    devices.writeFile("c/UMAIL/UMBO.CFG", "Netz=D1\r\n");
    // Neither the owner nor others may write, so the refusal does not depend on who owns the
    // files.
    const auto nurLesen = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(devices.host("c/FEST"), nurLesen);
    QFile::setPermissions(devices.host("c/UMAIL/UMBO.CFG"), QFile::ReadOwner | QFile::ReadOther);
    devices.openToEveryone();
    // Gives 0 only when both attempts fail with ioAccessDenied. The second one runs only after the
    // first has failed; a first success already makes the result 1.
    const auto versuche = [] {
        files::IoError ordner = files::ioOk;
        files::IoError datei = files::ioOk;
        const bool geschrieben = Konfiguration_schreiben("C:\\FEST\\UMBO.CFG", {}, &ordner) ||
                                 Konfiguration_schreiben("C:\\UMAIL\\UMBO.CFG", {}, &datei);
        return !geschrieben && ordner == files::ioAccessDenied && datei == files::ioAccessDenied
                   ? 0
                   : 1;
    };
    // A privileged process ignores permission bits on Linux, so the attempts have to run without
    // that power to be refused.
    EXPECT_EQ(runWithoutOverride(versuche), 0);
    EXPECT_FALSE(QFile::exists(devices.host("c/FEST/UMBO.CFG")));
    EXPECT_EQ(devices.readFile("c/UMAIL/UMBO.CFG"), "Netz=D1\r\n");
}

TEST_F(Konfiguration, WritingFailsOnADeviceThatFailsWrites) {
    devices.addDrive('F', "f");
    // This device can be opened, but each write to it reports a full disk, so the error comes from
    // writing and not from creating.
    QFile::link("/dev/full", devices.host("f/UMBO.CFG"));
    files::IoError fehler = files::ioOk;
    EXPECT_FALSE(Konfiguration_schreiben("F:\\umbo.cfg", {}, &fehler));
    EXPECT_EQ(fehler, files::ioDiskWrite);
}

// Writes that fail after n bytes of the new file: a write error, not a failed creation, and the
// earlier file keeps every byte.
TEST_F(Konfiguration, AWriteThatFailsLeavesTheEarlierFile) {
    dateiAnlegen("Netz=D1\r\n");
    // The limits fall before the first byte, after it and further into the text.
    for (const qint64 n : {0, 1, 100}) {
        SCOPED_TRACE(n);
        files::IoError fehler = files::ioOk;
        bool geschrieben = true;
        {
            // The limit ends with this block, before the checks read the old file back.
            const WritesFailBeyond grenze(n);
            geschrieben = Konfiguration_schreiben(KonfigurationsdateiIn("C:\\UMAIL"), {}, &fehler);
        }
        EXPECT_FALSE(geschrieben);
        EXPECT_EQ(fehler, files::ioDiskWrite);
        EXPECT_FALSE(KonfigurationNichtErstellt(fehler));
        EXPECT_EQ(devices.readFile("c/UMAIL/UMBO.CFG"), "Netz=D1\r\n");
    }
}

TEST(Konfigurationsdatei, JoinsTheNameToTheProgramDirectory) {
    EXPECT_EQ(KonfigurationsdateiIn("C:\\UMAIL"), "C:\\UMAIL\\umbo.cfg");
    // A root directory already ends in a backslash, and no second one may be added.
    EXPECT_EQ(KonfigurationsdateiIn("C:\\"), "C:\\umbo.cfg");
    EXPECT_EQ(KonfigurationsdateiIn("D:\\PROG\\UMBO"), "D:\\PROG\\UMBO\\umbo.cfg");
}

TEST(DTE, OnlyTheTenSpeedsOfTheSpeedBox) {
    EXPECT_EQ(DTEGeschwindigkeiten(), (QStringList{"150", "300", "1200", "2400", "4800", "9600",
                                                   "19200", "38400", "57600", "115200"}));
    for (const QString& speed : DTEGeschwindigkeiten())
        EXPECT_TRUE(istDTEGeschwindigkeit(speed));
    // The text has to match exactly, without trimming or conversion to a number. "=2400" is what
    // the reading rule leaves of a line "DTE =2400".
    for (const char* falsch : {"14400", "", " 2400", "2400 ", "=2400", "0", "110"})
        EXPECT_FALSE(istDTEGeschwindigkeit(falsch)) << falsch;
}

} // namespace
