/*
 * Drives the dialogs that save and open SMS messages in the running sender, with drive C: in a
 * temporary folder. A test puts a message into the main window, scripts the windows to come with
 * the harness, shows a dialog and then compares the files on disk or the controls of the main
 * window. The forms are global objects shared by all helpers, so what one showing leaves in them
 * is still there at the next. A script has to be registered before the call that shows its window,
 * because ShowModal returns only after that window has closed.
 */
#include "platform/files/Cp1252.h"
#include "platform/files/Dos.h"
#include "sender/Error.h"
#include "sender/Smsdatei.h"
#include "sender/Smsoeffn.h"
#include "sender/Smspeich.h"
#include "sender/Usrdialo.h"
#include "tests/sender/SenderFixture.h"

#include <QTest>

using namespace vcl;

namespace {

// Expected box when the typed name is too long. It is a notice, not a refusal: the cases of
// Speichernamen find the file written all the same.
const QString zuLangMeldung = QStringLiteral(
    "Mehr als 8 Zeichen für den Dateinamen werden in dieser Version noch nicht unterstützt!");

enum class Netz { D1, D2, Scall };

// Looks the button up through the global Userdialog on each call, so it may be used only after
// SenderFixture::SetUp has brought the forms up.
TRadioButton* knopf(Netz netz) {
    switch (netz) {
    case Netz::D1:
        return Userdialog->Telekombutton;
    case Netz::D2:
        return Userdialog->Mannesmannbutton;
    case Netz::Scall:
        return Userdialog->Scallbutton;
    }
    // Reached only for a value outside the three enumerators; every listed one returns inside the
    // switch.
    return nullptr;
}

// Anything other than "D1" or "D2" counts as Scall, also the empty string that a QMap gives for a
// key input.txt does not have.
Netz netzAus(const QString& text) {
    return text == "D1" ? Netz::D1 : text == "D2" ? Netz::D2 : Netz::Scall;
}

// The main window's message, as a test sets and reads it.
struct Nachricht {
    // The order matters: the tests build this aggregate by position, as in {"0172-", "1234567",
    // "Hallo Welt"}.
    QString netznummer, nummer, sendetext;
    bool operator==(const Nachricht&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Nachricht; without it a failed comparison prints raw bytes.
void PrintTo(const Nachricht& n, std::ostream* os) {
    *os << n.netznummer.toStdString() << " " << n.nummer.toStdString() << " "
        << n.sendetext.toStdString();
}

// Returns copies, so a test can keep the result as the state before an action and compare it with
// the state afterwards.
Nachricht imHauptfenster() {
    return {Userdialog->Netznummer->Caption(), Userdialog->Nummer->Text(),
            Userdialog->Sendetext->Text()};
}

class Nachrichtendateien : public SenderFixture {
protected:
    // The base must come first, since it creates the folders and the forms used below. Boxes that
    // a test does not announce are answered, not left waiting, and can still be read through
    // boxTexts(). The D2 message written last is what the tests expect as "0172-", "1234567",
    // "Hallo Welt".
    void SetUp() override {
        SenderFixture::SetUp();
        harness.answerOtherBoxes(true);
        QDir(root.path()).mkpath("c/SMS");
        schreibeNachricht(Netz::D2, "1234567", "Hallo Welt");
    }

    // Tests also call this to overwrite the message between saving and opening, so that a match
    // afterwards can only come from the file. The network number is not a parameter, because it
    // follows from the chosen button.
    static void schreibeNachricht(Netz netz, const QString& nummer, const QString& text) {
        knopf(netz)->SetChecked(true);
        Userdialog->Nummer->SetText(nummer);
        Userdialog->Sendetext->SetText(text);
    }

    // Takes a path below C: with forward slashes: "UMAIL/TEST" becomes <root>/c/UMAIL/TEST. Upper
    // and lower case must match the name on the host.
    QString host(const QString& aufC) const { return root.path() + "/c/" + aufC; }
    // A file that cannot be opened and an empty one both give an empty array, so a test that needs
    // the file to exist compares its size.
    QByteArray inhalt(const QString& aufC) const {
        QFile datei(host(aufC));
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
    }
    // The folder must already exist. A failed ASSERT here leaves only this helper and not the
    // calling test. The file is closed on return, so the dialog finds all its bytes.
    void legeAn(const QString& aufC, const QByteArray& bytes) const {
        QFile datei(host(aufC));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(bytes);
    }

    // The edit still holds "*.SMS" or the name typed last, and the new name would be mixed with it
    // if it were not cleared first.
    static void tippe(TEdit* edit, const QString& name) {
        WindowHarness::clearText(edit);
        WindowHarness::type(edit, name);
    }

    // Shows the save dialog, types the name and presses the button; `danach` names the windows
    // that the button brings up.
    TModalResult speichere(const QString& name, const QString& knopf = "OK",
                           const std::function<void()>& danach = {}) {
        // Only registered here; it runs once ShowModal below shows the dialog. Inside this method
        // `knopf` is the button's caption and hides the function of that name.
        harness.expectModal("Dateienspeichern", [name, knopf](TForm& dialog) {
            tippe(Dateienspeichern->SMSSpeichernEdit, name);
            WindowHarness::pressButton(dialog, knopf);
        });
        // Registered after the dialog's own script, because the windows are expected in the order
        // in which they appear.
        if (danach)
            danach();
        return Dateienspeichern->ShowModal();
    }

    // Shows the open dialog, types the name and presses OK; when the dialog stays open, its
    // showing is ended with Abbruch. Returns whether it stayed open.
    bool oeffne(const QString& name, const std::function<void()>& danach = {}) {
        // Captured by reference, which holds because ShowModal returns before this variable goes
        // out of scope.
        bool bliebOffen = false;
        harness.expectModal("Dateienoeffnen", [name, &bliebOffen](TForm& dialog) {
            tippe(Dateienoeffnen->SMSoeffnenedit, name);
            WindowHarness::pressButton(dialog, "OK");
            // The OK button of this dialog has no modal result of its own, so mrNone after the
            // press means that the program did not close the dialog, as after a failed read.
            bliebOffen = dialog.ModalResult() == mrNone;
            // Without this press ShowModal would not return.
            if (bliebOffen)
                WindowHarness::pressButton(dialog, "Abbruch");
        });
        if (danach)
            danach();
        Dateienoeffnen->ShowModal();
        return bliebOffen;
    }

    // The error window: its caption and text are kept, then OK is pressed.
    std::function<void()> fehlerfenster() {
        // Returns the registration without performing it, so that speichere and oeffne can make it
        // after that of their own dialog. Caption and text are copied while the window is up and
        // are checked after the dialog has ended.
        return [this] {
            harness.expectModal("Fehler", [this](TForm& fenster) {
                fehlerCaption = fenster.Caption();
                fehlerText = Fehler->Fehlertext->Caption();
                WindowHarness::pressButton(fenster, "OK");
            });
        };
    }

    QString fehlerCaption, fehlerText;
};

TEST_F(Nachrichtendateien, DialogeSindGebautWieBeschrieben) {
    EXPECT_EQ(Dateienspeichern->Caption(), "SMS-Nachrichten speichern");
    EXPECT_EQ(Dateienspeichern->Client()->size(), QSize(456, 383));
    EXPECT_EQ(Dateienoeffnen->Caption(), QStringLiteral("SMS-Nachrichten öffnen"));
    EXPECT_EQ(Dateienoeffnen->Client()->size(), QSize(498, 385));
    // These patterns are in the edits before anything is typed, which is why tippe clears them.
    for (TEdit* edit : {Dateienspeichern->SMSSpeichernEdit, Dateienoeffnen->SMSoeffnenedit})
        EXPECT_EQ(edit->Text(), "*.SMS");
    EXPECT_EQ(Dateienspeichern->FileListBox1->Mask(), "*.SMS");
    EXPECT_EQ(Dateienoeffnen->FilterComboBox1->currentText(), "Alle Dateien (*.SMS)");
    EXPECT_TRUE(Dateienspeichern->OK->Default());
    // The two dialogs close differently: saving ends through the results of its buttons, while
    // opening has mrNone on both and leaves closing to the program's code. oeffne relies on this
    // to tell success from failure.
    EXPECT_EQ(Dateienspeichern->OK->ModalResult(), mrOk);
    EXPECT_EQ(Dateienspeichern->Abbruch->ModalResult(), mrCancel);
    EXPECT_EQ(Dateienoeffnen->OK->ModalResult(), mrNone);
    EXPECT_EQ(Dateienoeffnen->Abbruch->ModalResult(), mrNone);
}

TEST_F(Nachrichtendateien, MusterImNamenScheitertBeimSpeichernImFehlerfenster) {
    // The result is mrOk although the write fails, since the button carries it.
    EXPECT_EQ(speichere("*.SMS", "OK", fehlerfenster()), mrOk);
    EXPECT_EQ(fehlerText, "Fehler beim Speichern der Datei *.SMS!");
    EXPECT_EQ(fehlerCaption, "Fehler");
    EXPECT_FALSE(Dateienspeichern->Visible());
    // The error comes up as a form of the program, so no message box is recorded.
    EXPECT_TRUE(harness.boxes().empty());
}

struct Namensfall {
    // Also becomes the suffix of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    QString eingabe;
    QString datei; // on drive C:
    bool meldung;
};

void PrintTo(const Namensfall& fall, std::ostream* os) {
    *os << fall.name;
}

class Speichernamen : public Nachrichtendateien,
                      public ::testing::WithParamInterface<Namensfall> {};

TEST_P(Speichernamen, FolgenDerNamensregel) {
    const Namensfall& fall = GetParam();
    EXPECT_EQ(speichere(fall.eingabe), mrOk);
    // With `meldung` set there must be exactly one box with this text, otherwise none.
    EXPECT_EQ(harness.boxTexts(),
              fall.meldung ? std::vector<QString>{zuLangMeldung} : std::vector<QString>{});
    // The full size shows both that the file lies under the expected name and that it was written
    // to the end.
    EXPECT_EQ(inhalt(fall.datei).size(), TSMSDatei::Groesse) << fall.datei.toStdString();
    // The program directory must hold this one file and no second under another spelling. mid(6)
    // cuts off "UMAIL/"; for a name that leads to another directory the list must be empty.
    EXPECT_EQ(QDir(host("UMAIL")).entryList(QDir::Files),
              fall.datei.startsWith("UMAIL/") ? QStringList{fall.datei.mid(6)} : QStringList{});
}

// The place of the dot decides. In "ABCDEFGH.TXT" it is the ninth character, and .SMS is appended
// without a notice. In "nachricht.txt" it is the tenth, so the notice appears and the name stays
// as typed. A directory counts towards the length: in "C:\SMS\TEST.SMS" the dot is the twelfth
// character, which brings the notice though TEST is short.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Speichernamen,
    ::testing::Values(Namensfall{"OhneEndung", "test", "UMAIL/TEST", false},
                      Namensfall{"NeunZeichen", "brief.txt", "UMAIL/BRIEF.TXT", false},
                      Namensfall{"PunktAnNeunterStelle", "ABCDEFGH.TXT", "UMAIL/ABCDEFGH.TXT.SMS",
                                 false},
                      Namensfall{"ZuLangOhnePunkt", "nachricht.txt", "UMAIL/NACHRICHT.TXT", true},
                      Namensfall{"MitVerzeichnis", "C:\\SMS\\TEST.SMS", "SMS/TEST.SMS", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Nachrichtendateien, DateiOhneEndungFehltInDerListeUndOeffnetGetippt) {
    speichere("test");
    speichere("liste.sms");
    // Empties the message, so that the comparison at the end proves that the file was read.
    schreibeNachricht(Netz::D1, "", "");
    harness.expectModal("Dateienoeffnen", [](TForm& dialog) {
        QStringList gezeigt;
        for (int zeile = 0; zeile < Dateienoeffnen->FileListBox1->count(); ++zeile)
            gezeigt << Dateienoeffnen->FileListBox1->item(zeile)->text();
        // TEST does not match the mask *.SMS and is missing from the list, yet the typed name
        // below still finds it.
        EXPECT_EQ(gezeigt, QStringList{"LISTE.SMS"});
        WindowHarness::pressButton(dialog, "Abbruch");
    });
    Dateienoeffnen->ShowModal();
    EXPECT_FALSE(oeffne("test"));
    EXPECT_EQ(imHauptfenster(), (Nachricht{"0172-", "1234567", "Hallo Welt"}));
}

// Blanks and dots are taken off the end together: "b.sms. " loses the blank and then the dot and
// is stored as B.SMS.
TEST_F(Nachrichtendateien, PunktUndLeerzeichenAmEndeFallenWeg) {
    const struct {
        QString gespeichert, datei, geoeffnet;
    } faelle[] = {
        {"dot.", "DOT", "dot"}, {"blank ", "BLANK", "blank"}, {"b.sms. ", "B.SMS", "b.sms"}};
    for (const auto& fall : faelle) {
        schreibeNachricht(Netz::D2, "1234567", "Hallo Welt");
        speichere(fall.gespeichert);
        // filter() looks for a substring. The files of earlier rounds drop out, while a wrongly
        // kept "DOT." would still match and make the lists differ.
        EXPECT_EQ(
            QDir(host("UMAIL")).entryList(QDir::Files).filter(fall.datei, Qt::CaseInsensitive),
            QStringList{fall.datei});
        schreibeNachricht(Netz::D1, "", "");
        EXPECT_FALSE(oeffne(fall.geoeffnet)) << fall.geoeffnet.toStdString();
        EXPECT_EQ(imHauptfenster(), (Nachricht{"0172-", "1234567", "Hallo Welt"}));
    }
    EXPECT_TRUE(harness.boxes().empty());
}

TEST_F(Nachrichtendateien, NameMitVerzeichnisOeffnetOhneMeldung) {
    speichere("C:\\SMS\\TEST.SMS");
    // Saving under a path brings the length notice. It is cleared here, so that the check below
    // speaks only of opening.
    harness.clearBoxes();
    schreibeNachricht(Netz::D1, "", "");
    EXPECT_FALSE(oeffne("C:\\SMS\\TEST.SMS"));
    EXPECT_TRUE(harness.boxes().empty());
    EXPECT_EQ(imHauptfenster(), (Nachricht{"0172-", "1234567", "Hallo Welt"}));
}

TEST_F(Nachrichtendateien, GespeicherteD2NachrichtKommtZurueck) {
    speichere("d2.sms");
    // Number, text and network all differ from the saved message, so each of them has to come back
    // from the file.
    schreibeNachricht(Netz::D1, "999", "anders");
    EXPECT_FALSE(oeffne("d2.sms"));
    EXPECT_EQ(imHauptfenster(), (Nachricht{"0172-", "1234567", "Hallo Welt"}));
    EXPECT_TRUE(Userdialog->Mannesmannbutton->Checked());
    EXPECT_FALSE(Userdialog->Telekombutton->Checked());
    EXPECT_TRUE(harness.boxes().empty());
}

TEST_F(Nachrichtendateien, MenueDesHauptfenstersSpeichertUndOeffnet) {
    // The message is the one from SetUp. The inner scripts are registered right before the menu
    // command that needs them, because choose returns only after the dialog has closed.
    startAndRunMainWindow([this](TForm&) {
        harness.expectModal("Dateienspeichern", [](TForm& dialog) {
            tippe(Dateienspeichern->SMSSpeichernEdit, "menue.sms");
            WindowHarness::pressButton(dialog, "OK");
        });
        WindowHarness::choose(Userdialog->Speichern1);
        schreibeNachricht(Netz::D1, "", "");
        harness.expectModal("Dateienoeffnen", [](TForm& dialog) {
            // The list already contains the file saved a moment ago.
            EXPECT_EQ(Dateienoeffnen->FileListBox1->count(), 1);
            tippe(Dateienoeffnen->SMSoeffnenedit, "menue.sms");
            WindowHarness::pressButton(dialog, "OK");
        });
        WindowHarness::choose(Userdialog->Oeffnen);
        EXPECT_EQ(imHauptfenster(), (Nachricht{"0172-", "1234567", "Hallo Welt"}));
    });
    // Confirms that the announced windows really appeared; a script that did not run would
    // otherwise leave its checks unmade.
    EXPECT_TRUE(harness.scriptDone());
}

TEST_F(Nachrichtendateien, TextUeberDerHoechstlaengeKommtGanz) {
    // Limits the edit to 10 characters, while the file brings 200. The loaded text must arrive
    // whole, not cut to the limit.
    Userdialog->Sendetext->SetMaxLength(10);
    const QString langerText(200, u't');
    legeAn("UMAIL/LANG.SMS", TSMSDatei{"001", "0171", "42", langerText}.Bytes());
    EXPECT_FALSE(oeffne("lang.sms"));
    EXPECT_EQ(imHauptfenster(), (Nachricht{"0171-", "42", langerText}));
}

struct Lesefehler {
    const char* name;
    QString datei;
    qsizetype groesse; // -1: the file does not exist
};

void PrintTo(const Lesefehler& fall, std::ostream* os) {
    *os << fall.name;
}

class Oeffnungsfehler : public Nachrichtendateien,
                        public ::testing::WithParamInterface<Lesefehler> {};

// The dialog must stay open after the error, which is why oeffne has to return true here. The name
// is typed in lower case, and the error text shows it in upper case.
TEST_P(Oeffnungsfehler, ZeigenDasFehlerfensterUndAendernNichts) {
    const Lesefehler& fall = GetParam();
    if (fall.groesse >= 0)
        legeAn("UMAIL/" + fall.datei, QByteArray(fall.groesse, '\3'));
    // Taken before the dialog runs, so that a partly applied message would show as a difference.
    const Nachricht vorher = imHauptfenster();
    EXPECT_TRUE(oeffne(fall.datei.toLower(), fehlerfenster()));
    EXPECT_EQ(fehlerText, QStringLiteral("Fehler beim Öffnen der Datei ") + fall.datei + "!");
    EXPECT_EQ(imHauptfenster(), vorher);
    // D2 is the network that SetUp chose.
    EXPECT_TRUE(Userdialog->Mannesmannbutton->Checked());
}

INSTANTIATE_TEST_SUITE_P(Faelle, Oeffnungsfehler,
                         ::testing::Values(Lesefehler{"Leer", "LEER.SMS", 0},
                                           Lesefehler{"Kurz1000", "KURZ.SMS", 1000},
                                           Lesefehler{"Fehlt", "FEHLT.SMS", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Vorwahlfall {
    const char* name;
    // The button checked before opening. It affects the result, because checking a button that is
    // not yet checked replaces the network number.
    Netz vorher;
    QString vorwahl;
    QString netznummer;
    Netz danach;
};

void PrintTo(const Vorwahlfall& fall, std::ostream* os) {
    *os << fall.name;
}

class Vorwahlen : public Nachrichtendateien, public ::testing::WithParamInterface<Vorwahlfall> {};

// Opening first sets the number from the file and then checks the button that fits it. With 0177
// and Scall already checked, nothing changes after that and "0177-" stays. With D2 checked before,
// the change to Scall overwrites it with "01681-". Swapping the two steps would break the second
// case.
TEST_P(Vorwahlen, SetzenErstDieNetznummerDannDenKnopf) {
    const Vorwahlfall& fall = GetParam();
    knopf(fall.vorher)->SetChecked(true);
    legeAn("UMAIL/NETZ.SMS", TSMSDatei{"001", fall.vorwahl, "1", "x"}.Bytes());
    EXPECT_FALSE(oeffne("netz.sms"));
    EXPECT_EQ(Userdialog->Netznummer->Caption(), fall.netznummer);
    EXPECT_TRUE(knopf(fall.danach)->Checked());
}

// A prefix that is neither 0171 nor 0172 selects Scall, the empty one included.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Vorwahlen,
    ::testing::Values(Vorwahlfall{"EPlusBeiScall", Netz::Scall, "0177", "0177-", Netz::Scall},
                      Vorwahlfall{"EPlusBeiD2", Netz::D2, "0177", "01681-", Netz::Scall},
                      Vorwahlfall{"LeerBeiD1", Netz::D1, "", "01681-", Netz::Scall},
                      Vorwahlfall{"D1BeiD2", Netz::D2, "0171", "0171-", Netz::D1},
                      Vorwahlfall{"D2BeiD1", Netz::D1, "0172", "0172-", Netz::D2},
                      Vorwahlfall{"D2BeiD2", Netz::D2, "0172", "0172-", Netz::D2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Nachrichtendateien, AbbruchSchreibtUndLiestNichts) {
    EXPECT_EQ(speichere("abbruch.sms", "Abbruch"), mrCancel);
    EXPECT_TRUE(QDir(host("UMAIL")).entryList(QDir::Files).isEmpty());
    // Differs from the main window in network, number and text, so reading it in spite of Abbruch
    // would be noticed.
    legeAn("UMAIL/DA.SMS", TSMSDatei{"001", "0171", "1", "x"}.Bytes());
    harness.expectModal("Dateienoeffnen", [](TForm& dialog) {
        tippe(Dateienoeffnen->SMSoeffnenedit, "da.sms");
        WindowHarness::pressButton(dialog, "Abbruch");
    });
    Dateienoeffnen->ShowModal();
    EXPECT_EQ(imHauptfenster(), (Nachricht{"0172-", "1234567", "Hallo Welt"}));
}

TEST_F(Nachrichtendateien, NameAusDerListeGiltImGezeigtenVerzeichnis) {
    QDir(host("UMAIL")).mkpath("ARCHIV");
    legeAn("UMAIL/ARCHIV/ALT.SMS", TSMSDatei{"001", "0171", "555", "aus dem Archiv"}.Bytes());
    harness.expectModal("Dateienoeffnen", [](TForm& dialog) {
        auto* verzeichnisse = Dateienoeffnen->DirectoryListBox1;
        // An ASSERT in this lambda ends only the lambda. Moving the directory list also refills
        // the file list, which the count below relies on.
        ASSERT_TRUE(verzeichnisse->SetDirectory("C:\\UMAIL\\ARCHIV"));
        auto* liste = Dateienoeffnen->FileListBox1;
        ASSERT_EQ(liste->count(), 1);
        // The rectangle is in viewport coordinates, so the click goes to the viewport and not to
        // the list itself.
        const QRect platz = liste->visualItemRect(liste->item(0));
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, Qt::NoModifier, platz.center());
        // The edit gets the bare name without its directory, so opening depends on the directory
        // shown being the current one.
        EXPECT_EQ(Dateienoeffnen->SMSoeffnenedit->Text(), "ALT.SMS");
        WindowHarness::pressButton(dialog, "OK");
    });
    Dateienoeffnen->ShowModal();
    EXPECT_EQ(imHauptfenster(), (Nachricht{"0171-", "555", "aus dem Archiv"}));
    // The choice outlives the dialog: the directory stays current after it has closed.
    EXPECT_EQ(files::currentDirectory(), "C:\\UMAIL\\ARCHIV");
}

TEST_F(Nachrichtendateien, DasGezeigteVerzeichnisWirdBeimZeigenWiederDasAktuelle) {
    QDir(host("UMAIL")).mkpath("ARCHIV");
    legeAn("UMAIL/ARCHIV/ALT.SMS", TSMSDatei{"001", "0171", "555", "aus dem Archiv"}.Bytes());
    // This first showing only moves the lists to ARCHIV; Abbruch leaves the message alone but does
    // not undo the move.
    harness.expectModal("Dateienoeffnen", [](TForm& dialog) {
        ASSERT_TRUE(Dateienoeffnen->DirectoryListBox1->SetDirectory("C:\\UMAIL\\ARCHIV"));
        WindowHarness::pressButton(dialog, "Abbruch");
    });
    Dateienoeffnen->ShowModal();
    // Another dialog's lists move elsewhere, as the browser picker's do.
    ASSERT_TRUE(Dateienspeichern->DirectoryListBox1->SetDirectory("C:\\SMS"));
    harness.expectModal("Dateienoeffnen", [](TForm& dialog) {
        // Showing the dialog must bring its own directory back. Otherwise "ALT.SMS" would be
        // looked for in C:\SMS, where the other dialog went.
        EXPECT_EQ(files::currentDirectory(), "C:\\UMAIL\\ARCHIV");
        WindowHarness::clickItem(Dateienoeffnen->FileListBox1, "ALT.SMS");
        WindowHarness::pressButton(dialog, "OK");
    });
    Dateienoeffnen->ShowModal();
    EXPECT_EQ(imHauptfenster(), (Nachricht{"0171-", "555", "aus dem Archiv"}));
}

TEST_F(Nachrichtendateien, DerNameImEditBleibtBisZumNaechstenZeigen) {
    speichere("brief.sms");
    speichere("zweiter.sms");
    harness.expectModal("Dateienspeichern", [](TForm& dialog) {
        // The name stands as it was typed, in lower case, although the file is ZWEITER.SMS.
        EXPECT_EQ(Dateienspeichern->SMSSpeichernEdit->Text(), "zweiter.sms");
        EXPECT_EQ(Dateienspeichern->FileListBox1->count(), 2) << "the list shows the new files";
        WindowHarness::pressButton(dialog, "Abbruch");
    });
    Dateienspeichern->ShowModal();
}

// The hand-made files of tests/sender/data/smsdateien: what the program writes, byte for byte,
// and what it reads back from them.
class Dateifaelle : public Nachrichtendateien, public ::testing::WithParamInterface<QString> {
protected:
    // The parameter is the name of one case folder with input.txt and expected.sms.
    QString ordner() const { return QStringLiteral(UMBO_TEST_DATA "/smsdateien/") + GetParam(); }

    // Reads lines of the form key=value in code page 1252. trimmed() takes off the CR and also
    // blanks at the end, so a value cannot end in a blank.
    QMap<QString, QString> eingabe() const {
        QFile datei(ordner() + "/input.txt");
        EXPECT_TRUE(datei.open(QIODevice::ReadOnly));
        QMap<QString, QString> werte;
        for (const QByteArray& zeile : datei.readAll().split('\n')) {
            const QString text = cp1252::decode(zeile.trimmed());
            // Splits at the first sign only: "a=b=c" gives the key "a" and the value "b=c". Lines
            // without a sign or with nothing before it are skipped.
            if (const qsizetype gleich = text.indexOf('='); gleich > 0)
                werte[text.left(gleich)] = text.mid(gleich + 1);
        }
        return werte;
    }

    QByteArray erwartet() const {
        QFile datei(ordner() + "/expected.sms");
        EXPECT_TRUE(datei.open(QIODevice::ReadOnly));
        return datei.readAll();
    }
};

TEST_P(Dateifaelle, GeschriebeneDateiGleichtDerVorlage) {
    const auto werte = eingabe();
    schreibeNachricht(netzAus(werte["Netz"]), werte["Nummer"], werte["Sendetext"]);
    speichere("vorlage.sms");
    const QByteArray geschrieben = inhalt("UMAIL/VORLAGE.SMS");
    ASSERT_EQ(geschrieben.size(), 1024);
    // Compared as hex text, so that a failure shows readable bytes.
    EXPECT_EQ(geschrieben.toHex(' '), erwartet().toHex(' '));
}

TEST_P(Dateifaelle, VorlageWirdGelesen) {
    const auto werte = eingabe();
    legeAn("UMAIL/VORLAGE.SMS", erwartet());
    // Starts from a network other than the expected one: D2 for a D1 file, D1 for the others. The
    // button checked at the end must then come from the file.
    schreibeNachricht(netzAus(werte["Netz"]) == Netz::D1 ? Netz::D2 : Netz::D1, "", "");
    EXPECT_FALSE(oeffne("vorlage.sms"));
    EXPECT_EQ(imHauptfenster().nummer, werte["Nummer"]);
    EXPECT_EQ(imHauptfenster().sendetext, werte["Sendetext"]);
    EXPECT_TRUE(knopf(netzAus(werte["Netz"]))->Checked());
}

// A new folder becomes a case of both tests without any change here. The list is read before a
// test runs, so it may not depend on the fixture.
QStringList dateifaelle() {
    return QDir(QStringLiteral(UMBO_TEST_DATA "/smsdateien"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

INSTANTIATE_TEST_SUITE_P(Vorlagen, Dateifaelle, ::testing::ValuesIn(dateifaelle()),
                         [](const auto& info) {
                             // GoogleTest allows no hyphen in test names. The parameter is const,
                             // so the replacement works on a copy.
                             return QString(info.param).replace('-', '_').toStdString();
                         });

} // namespace
