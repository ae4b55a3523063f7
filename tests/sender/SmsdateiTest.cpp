/*
 * Checks the naming rule for message files and their byte layout, with no window or disk involved.
 * A table feeds typed names to SMSDateiname for the save and the open dialog and compares the
 * resulting name and the too-long flag. The TSMSDatei tests then build the bytes from four texts
 * and read such bytes back through Aus.
 */
#include "sender/Smsdatei.h"

#include <gtest/gtest.h>

namespace {

struct Namensfall {
    // Also becomes part of the test's name, so it must be unique in the table and hold no blanks
    // or punctuation.
    const char* name;
    TSMSDialog dialog;
    QString eingabe;
    QString ergebnis;
    bool zuLang;
};

void PrintTo(const Namensfall& fall, std::ostream* os) {
    *os << fall.name;
}

class SMSDateinameTest : public ::testing::TestWithParam<Namensfall> {};

TEST_P(SMSDateinameTest, FolgtDerNamensregel) {
    const Namensfall& fall = GetParam();
    const TSMSDateiname name = SMSDateiname(fall.eingabe, fall.dialog);
    EXPECT_EQ(name.Name, fall.ergebnis);
    EXPECT_EQ(name.ZuLang, fall.zuLang);
}

constexpr auto speichern = TSMSDialog::Speichern;
constexpr auto oeffnen = TSMSDialog::Oeffnen;

// When saving, "ABCDEFGH.TXT" has its point in ninth place and gets .SMS appended, while
// "nachricht.txt" has a "t" there and counts as too long; opening the latter appends .SMS instead.
// Only ASCII letters turn into capitals: "grüße" gives "GRüßE".
INSTANTIATE_TEST_SUITE_P(
    Faelle, SMSDateinameTest,
    ::testing::Values(
        Namensfall{"SpeichernMuster", speichern, "*.SMS", "*.SMS", false},
        Namensfall{"SpeichernOhneEndung", speichern, "test", "TEST", false},
        Namensfall{"SpeichernNeunZeichen", speichern, "brief.txt", "BRIEF.TXT", false},
        Namensfall{"SpeichernPunktAnNeunterStelle", speichern, "ABCDEFGH.TXT", "ABCDEFGH.TXT.SMS",
                   false},
        Namensfall{"SpeichernSchonSMS", speichern, "abcdefgh.sms", "ABCDEFGH.SMS", false},
        Namensfall{"SpeichernLangOhnePunkt", speichern, "nachricht.txt", "NACHRICHT.TXT", true},
        Namensfall{"SpeichernMitVerzeichnis", speichern, "C:\\SMS\\TEST.SMS", "C:\\SMS\\TEST.SMS",
                   true},
        Namensfall{"SpeichernUmlauteBleiben", speichern, "grüße.sms", "GRüßE.SMS", false},
        Namensfall{"SpeichernLeer", speichern, "", "", false},
        Namensfall{"OeffnenMitVerzeichnis", oeffnen, "C:\\SMS\\TEST.SMS", "C:\\SMS\\TEST.SMS",
                   false},
        Namensfall{"OeffnenAndereEndung", oeffnen, "nachricht.txt", "NACHRICHT.TXT.SMS", false},
        Namensfall{"OeffnenKurzeEndung", oeffnen, "c:\\sms\\brief.tx", "C:\\SMS\\BRIEF.TX.SMS",
                   false},
        Namensfall{"OeffnenLangOhnePunkt", oeffnen, "C:\\SMS\\NACHRICHT", "C:\\SMS\\NACHRICHT",
                   true},
        Namensfall{"OeffnenOhneEndung", oeffnen, "test", "TEST", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TSMSDateiTest, LegtVierTexteInSlotsVon256Bytes) {
    const QByteArray bytes = TSMSDatei{"001", "0172", "01721234567", "Grüße"}.Bytes();
    ASSERT_EQ(bytes.size(), TSMSDatei::Groesse);
    // The literals are split after a hex escape, which would otherwise swallow the digits that
    // follow it.
    EXPECT_EQ(bytes.mid(0, 4), QByteArray("\x03"
                                          "001"));
    EXPECT_EQ(bytes.mid(256, 5), QByteArray("\x04"
                                            "0172"));
    EXPECT_EQ(bytes.mid(512, 12), QByteArray("\x0b"
                                             "01721234567"));
    EXPECT_EQ(bytes.mid(768, 6), QByteArray("\x05Gr\xfc\xdf"
                                            "e"));
    // The last text ends at 768 + 1 + 5 = 774, so the remaining 250 of the 1024 bytes must be
    // zero.
    EXPECT_EQ(bytes.mid(774).count('\0'), 250);
}

TEST(TSMSDateiTest, SchneidetTexteAuf255Zeichen) {
    const QByteArray bytes = TSMSDatei{"001", "", "", QString(300, u'x')}.Bytes();
    ASSERT_EQ(bytes.size(), TSMSDatei::Groesse);
    // One length byte counts no further than 255; the cast is needed because plain char may be
    // signed.
    EXPECT_EQ(static_cast<unsigned char>(bytes[768]), 255);
    EXPECT_EQ(TSMSDatei::Aus(bytes).Sendetext, QString(255, u'x'));
}

TEST(TSMSDateiTest, LiestNurDieZeichenDerLaenge) {
    QByteArray bytes(TSMSDatei::Groesse, 'Z');
    bytes[0] = 0;
    bytes[256] = 4;
    bytes[512] = 2;
    bytes[768] = char(255);
    // The Z bytes beyond each length and the six surplus bytes at the end must not show up in any
    // text.
    const TSMSDatei datei = TSMSDatei::Aus(bytes + "danach");
    EXPECT_EQ(datei.Kennung, "");
    EXPECT_EQ(datei.Netzvorwahl, "ZZZZ");
    EXPECT_EQ(datei.Nummer, "ZZ");
    EXPECT_EQ(datei.Sendetext, QString(255, u'Z'));
}

} // namespace
