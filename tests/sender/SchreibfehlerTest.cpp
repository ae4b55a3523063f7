/*
 * Makes the program's file writers fail and checks that the old file survives byte for byte, that
 * the expected message is the only one, and that no extra file is left behind. Each parameter
 * names a writer and a fault. The test body prepares read-only files itself, while write limits
 * are set up around the button press in schreibe. From versuche, control goes through schreiber to
 * the window concerned, and the messages collected on the way are compared at the end. A separate
 * test covers a settings file that is a symbolic link.
 */
#include "sender/Allopt.h"
#include "sender/Error.h"
#include "sender/Modem.h"
#include "sender/Smsdatei.h"
#include "sender/Smspeich.h"
#include "sender/Telbuch.h"
#include "tests/sender/EinstellungenFixture.h"
#include "tests/support/TestDevices.h"

#include <QDir>
#include <QFileInfo>

#include <iostream>

using namespace vcl;

namespace {

const QString cfgFehler = QStringLiteral("Fehler beim Schreiben der Datei UMBO.CFG!");

// The tests choose other values than these, COM7 against ComPort=2 and D1 against Netz=D2, so a
// write that went through would change the bytes.
const QStringList alteEinstellungen{"Programm=Umbo-Mail",
                                    "Version=U-Mail 0.1 Beta 3",
                                    "Sprache=Deutsch",
                                    "Netz=D2",
                                    "Vorwahl=Keine",
                                    "Anhang=U-Mail 0.1 Beta 3",
                                    "Datum=Nein",
                                    "Uhrzeit=Nein",
                                    "Browser=C:\\NETSCAPE\\NETSCAPE.EXE",
                                    "ComPort=2",
                                    "Ansteuerung=Direkt",
                                    "Leitung=Analog",
                                    "Initstring=ATZ&D2M1L3",
                                    "Waehlstring=ATX3DP",
                                    "Waehlversuche=5",
                                    "Pause=30",
                                    "DTE=2400"};

const QByteArray alteNachricht = TSMSDatei{"001", "0171", "7654321", "die alte Nachricht"}.Bytes();

// One writer of a whole file, driven through its window; the fault comes from the file system:
// writes fail beyond `grenze` bytes of a file, or (grenze < 0) the file is read-only for a user
// without root's right to pass over that.
struct Schreiberfall {
    const char* name;
    QString datei; // in the program directory; empty when the writer makes it anew
    // With 0 the very first byte fails; with 100 the writer gets part of the way before the fault.
    qint64 grenze;
    QString meldung;
};

// GoogleTest finds this by the parameter's type and prints the case name in its reports.
void PrintTo(const Schreiberfall& fall, std::ostream* os) {
    *os << fall.name;
}

class Schreibfehler : public EinstellungenFixture,
                      public ::testing::WithParamInterface<Schreiberfall> {
protected:
    void SetUp() override {
        EinstellungenFixture::SetUp();
        writeConfig(alteEinstellungen);
        QFile nachricht(programDirectory() + "/ALT.SMS");
        ASSERT_TRUE(nachricht.open(QIODevice::WriteOnly));
        nachricht.write(alteNachricht);
    }

    // The fault is there only while the window writes.
    void schreibe(const std::function<void()>& druecken) const {
        // The test body has already taken the write permission away, so no limit is needed here.
        if (GetParam().grenze < 0) {
            druecken();
            return;
        }
        // The limit ends with this object's scope, so whatever the harness does after the press
        // can write again.
        const WritesFailBeyond grenze(GetParam().grenze);
        druecken();
    }

    void uebernehmen(const QString& fenster, QAbstractButton* auswahl) {
        harness.expectModal(fenster, [this, auswahl](TForm& form) {
            WindowHarness::click(auswahl);
            // Queued directly before the press, since the error box appears while the button is
            // still being handled.
            harness.expectBox();
            schreibe([&form] { press(form, "Uebernehmen"); });
            press(form, "OK");
        });
        chooseInMainWindow(fenster == "ModemSetup" ? Userdialog->Modem1 : Userdialog->Allgemein1);
    }

    void nachrichtSpeichern(const QString& name) {
        Userdialog->Sendetext->SetText("die neue Nachricht");
        harness.expectModal("Dateienspeichern", [this, name](TForm& dialog) {
            WindowHarness::clearText(Dateienspeichern->SMSSpeichernEdit);
            WindowHarness::type(Dateienspeichern->SMSSpeichernEdit, name);
            schreibe([&dialog] { WindowHarness::pressButton(dialog, "OK"); });
        });
        // This writer reports its error in a window of its own instead of a message box. The text
        // is kept in fehlerfenster, which versuche joins with the box texts. The expectation is
        // queued before the dialog is shown because the error window comes up during the dialog's
        // OK.
        harness.expectModal("Fehler", [this](TForm& fenster) {
            fehlerfenster.append(Fehler->Fehlertext->Caption());
            WindowHarness::pressButton(fenster, "OK");
        });
        Dateienspeichern->ShowModal();
    }

    // The question whether to make the missing book is answered with OK.
    void neuesTelefonbuch() {
        harness.expectBox("OK");
        harness.expectBox();
        schreibe([] { TelBuchAbfrage->ShowModal(); });
        const std::vector<QString> boxen = harness.boxTexts();
        // The first box is the question and is left out: from question and error only the error
        // remains. The boxes are then cleared, or versuche would count the error a second time.
        fehlerfenster.append(QStringList(boxen.begin() + 1, boxen.end()));
        harness.clearBoxes();
    }

    // The beginning of the case name picks the writer, so a new case must be named accordingly. A
    // name with none of the three prefixes saves a message, to NEU.SMS if it ends in "Neu" and
    // otherwise to ALT.SMS.
    void schreiber(const QString& name) {
        if (name.startsWith("Modem"))
            uebernehmen("ModemSetup", ModemSetup->COM7);
        else if (name.startsWith("Allopt"))
            uebernehmen("AllgemeineOptionen", AllgemeineOptionen->D1Button);
        else if (name.startsWith("Telbuch"))
            neuesTelefonbuch();
        else
            nachrichtSpeichern(name.endsWith("Neu") ? "NEU.SMS" : "ALT.SMS");
    }

    // 0 when the message was the one expected, the file kept every byte and nothing else was
    // left in the program directory.
    int versuche() {
        const Schreiberfall& fall = GetParam();
        // For a file that does not exist yet this is "(missing)", so the comparison below also
        // demands that the failed writer has not created it.
        const QByteArray vorher = written(fall.datei);
        const QStringList namenVorher = namen();
        schreiber(fall.name);
        QStringList meldungen = fehlerfenster;
        for (const QString& text : harness.boxTexts())
            meldungen.append(text);
        const bool wieErwartet = meldungen == QStringList{fall.meldung} &&
                                 written(fall.datei) == vorher && namen() == namenVorher;
        if (!wieErwartet)
            std::cerr << meldungen.join(" | ").toStdString() << "\n"
                      << namen().join(" ").toStdString() << "\n";
        // The outcome is a number because the read-only cases get it back through
        // runWithoutOverride.
        return wieErwartet ? 0 : 1;
    }

    // The program directory's names, hidden ones and those of the snapshot UMBO.TMP aside.
    QStringList namen() const {
        // Hidden entries are listed too, so that a temporary file left behind under a dotted name
        // is noticed.
        QStringList alle = QDir(programDirectory())
                               .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        alle.removeAll("UMBO.TMP");
        return alle;
    }

    QStringList fehlerfenster;
};

TEST_P(Schreibfehler, LassenDieDateiWieSieWarUndMeldenWieBisher) {
    const Schreiberfall& fall = GetParam();
    if (fall.grenze >= 0) {
        EXPECT_EQ(versuche(), 0);
        return;
    }
    // The execute bits let a user who does not own the directories enter them.
    const auto lesbar = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ExeOwner |
                        QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(root.path(), lesbar | QFile::WriteOwner);
    // The directory stays writable for others, so a new file could be put in place of the old one
    // there. The error must come from the file's own read-only mode.
    QFile::setPermissions(programDirectory(), lesbar | QFile::WriteOwner | QFile::WriteOther);
    QFile::setPermissions(programDirectory() + "/" + fall.datei,
                          QFile::ReadOwner | QFile::ReadOther);
    EXPECT_EQ(runWithoutOverride([this] { return versuche(); }), 0);
}

// The names from the last argument become part of the test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Schreibfehler,
    ::testing::Values(Schreiberfall{"ModemSofort", "UMBO.CFG", 0, cfgFehler},
                      Schreiberfall{"ModemMittendrin", "UMBO.CFG", 100, cfgFehler},
                      Schreiberfall{"ModemSchreibgeschuetzt", "UMBO.CFG", -1, cfgFehler},
                      Schreiberfall{"AlloptMittendrin", "UMBO.CFG", 150, cfgFehler},
                      Schreiberfall{"AlloptSchreibgeschuetzt", "UMBO.CFG", -1, cfgFehler},
                      Schreiberfall{"SmsMittendrin", "ALT.SMS", 700,
                                    QStringLiteral("Fehler beim Speichern der Datei ALT.SMS!")},
                      Schreiberfall{"SmsSchreibgeschuetzt", "ALT.SMS", -1,
                                    QStringLiteral("Fehler beim Speichern der Datei ALT.SMS!")},
                      Schreiberfall{"SmsNeu", "NEU.SMS", 1,
                                    QStringLiteral("Fehler beim Speichern der Datei NEU.SMS!")},
                      Schreiberfall{"TelbuchNeu", "TELBUCH.UQT", 0,
                                    QStringLiteral("Kann die Datei TELBUCH.UQT nicht schreiben!")}),
    [](const auto& info) { return std::string(info.param.name); });

using Verweis = EinstellungenFixture;

// A devices-folder user may keep the settings elsewhere: the link stays, its target is new.
TEST_F(Verweis, AufDieEinstellungenBleibtUndSeinZielWirdErsetzt) {
    // The folder must exist before writeConfig, as writing through the link can create the file
    // but not its directory.
    QDir(root.path()).mkpath("einstellungen");
    const QString ziel = root.path() + "/einstellungen/umbo.cfg";
    // A relative target counts from the directory holding the link, here two levels below the
    // root.
    ASSERT_TRUE(QFile::link("../../einstellungen/umbo.cfg", programDirectory() + "/UMBO.CFG"));
    writeConfig(alteEinstellungen);
    showModem([](TForm& form) {
        WindowHarness::click(ModemSetup->COM7);
        press(form, "Uebernehmen");
        press(form, "OK");
    });
    EXPECT_TRUE(harness.boxes().empty());
    // If the writer had replaced the link by an ordinary file, symLinkTarget would return an empty
    // string.
    EXPECT_EQ(QFileInfo(programDirectory() + "/UMBO.CFG").symLinkTarget(), ziel);
    EXPECT_TRUE(bytesOf(ziel).contains("\r\nComPort=7\r\n"));
}

} // namespace
