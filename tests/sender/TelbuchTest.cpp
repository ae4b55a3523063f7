#include "sender/Telbuch.h"
#include "sender/Usrdialo.h"
#include "tests/sender/SenderFixture.h"
#include "tests/support/TestDevices.h"

#include <iostream>

using namespace vcl;

namespace {

constexpr int satzgroesse = TTelBuchEintrag::Groesse;

const QString frage =
    QStringLiteral("Kann die Datei TELBUCH.UQT nicht öffnen! Soll Sie erstellt werden ?");
const QString buchOeffnenFehler =
    QStringLiteral("Fehler beim Öffnen der Telefonbuchdatei TELBUCH.UQT!");
// Differs from `buchSchreibenFehler` only in the final "!". The texts are compared exactly and
// belong to different failures: this one to a failing scratch file while paging or inserting, the
// other to a book that refuses writing.
const QString buchSchreibenFehlerBlaettern =
    QStringLiteral("Fehler beim Schreiben der Telefonbuchdatei TELBUCH.UQT!");
const QString buchSchreibenFehler =
    QStringLiteral("Fehler beim Schreiben der Telefonbuchdatei TELBUCH.UQT");
const QString zwischendateiFehlerOK = QStringLiteral("Fehler beim Schreiben der Datei UMBO.TMP");
const QString buchNichtSchreibbar = QStringLiteral("Kann die Datei TELBUCH.UQT nicht schreiben!");
const QString undoNichtSchreibbar = QStringLiteral("Kann UMBO2.TMP nicht schreiben!");

// A file that cannot be opened fails the test with its name and gives empty bytes.
QByteArray vorlage(const QString& name) {
    QFile datei(QStringLiteral(UMBO_TEST_DATA "/telbuch/") + name);
    EXPECT_TRUE(datei.open(QIODevice::ReadOnly)) << name.toStdString();
    return datei.readAll();
}

// Records `von` to `bis` of a book, counted from 1.
QByteArray saetze(const QByteArray& buch, int von, int bis) {
    // `saetze(buch, 2, 5)` skips one record and takes four. `mid` stops at the end of the data, so
    // a range reaching past it yields fewer bytes instead of failing.
    return buch.mid(qsizetype(von - 1) * satzgroesse, qsizetype(bis - von + 1) * satzgroesse);
}

QByteArray satz(const QByteArray& buch, int nummer) {
    return saetze(buch, nummer, nummer);
}

// What "Plus" and a new book put into the file. An empty entry that has been saved looks
// different, because the save writes the prefix "01681" into it.
const QByteArray leererEintrag(satzgroesse, '\0');

// What the window shows: the record number, the three edits and the checked network buttons.
struct Anzeige {
    QString satznr, vorname, nachname, nummer, netz;
    bool operator==(const Anzeige&) const = default;
};

// Lets the test framework print both sides of a failed comparison in readable form.
void PrintTo(const Anzeige& a, std::ostream* os) {
    *os << a.satznr.toStdString() << " " << a.vorname.toStdString() << " "
        << a.nachname.toStdString() << " " << a.nummer.toStdString() << " " << a.netz.toStdString();
}

Anzeige angezeigt() {
    const TTelBuchAbfrage& f = *TelBuchAbfrage;
    // Collects every checked button instead of stopping at the first. No button gives "" and two
    // give both names with a comma, so neither state can pass for a proper choice.
    QStringList netz;
    for (const TRadioButton* knopf :
         {f.EPlusButton, f.TelekomButton, f.Mannesmannbutton, f.Scallbutton})
        if (knopf->Checked())
            netz << knopf->objectName();
    return {f.Satznr->Caption(), f.EditVorname->Text(), f.EditNachname->Text(),
            f.EditNummer->Text(), netz.join(',')};
}

class Telefonbuch : public SenderFixture {
protected:
    void SetUp() override {
        SenderFixture::SetUp();
        // Boxes that a test has not announced are answered as well. The failure tests rely on
        // this: they announce none and look at the recorded boxes afterwards.
        harness.answerOtherBoxes(true);
    }

    QString pfad(const QString& name) const { return programDirectory() + "/" + name; }
    // Replaces an existing file completely. The file is closed on return, so the window finds all
    // the bytes.
    void legeAn(const QByteArray& bytes, const QString& name = "TELBUCH.UQT") const {
        QFile datei(pfad(name));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(bytes);
    }
    // A missing file gives empty bytes, just like an empty one; where the difference matters,
    // `gibt` has to be asked.
    QByteArray inhalt(const QString& name = "TELBUCH.UQT") const {
        QFile datei(pfad(name));
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
    }
    bool gibt(const QString& name) const { return QFileInfo::exists(pfad(name)); }
    QStringList dateien() const { return QDir(programDirectory()).entryList(QDir::Files); }

    // Shows the phone book with `nummer` in Satznr; `imFenster` runs while it is shown.
    TModalResult zeige(int nummer, const WindowHarness::Action& imFenster) {
        // The window reads the wanted record from this label when it is shown, so it is set first.
        // A number past the end of the book leads to its last record.
        TelBuchAbfrage->Satznr->SetCaption(QString::number(nummer));
        harness.expectModal("TelBuchAbfrage", imFenster);
        const TModalResult ergebnis = TelBuchAbfrage->ShowModal();
        // Fails when announced steps were not carried out, for instance because the window closed
        // before it was shown.
        EXPECT_TRUE(harness.scriptDone());
        return ergebnis;
    }

    static void druecke(TForm& fenster, const QString& knopf) {
        WindowHarness::pressButton(fenster, knopf);
    }
    // Replaces the text by key presses, as a user would, whereas `SetText` puts it there directly.
    static void tippe(TEdit* edit, const QString& text) {
        WindowHarness::clearText(edit);
        WindowHarness::type(edit, text);
    }
    static void schliesse(TForm& fenster) { WindowHarness::closeByTitleBar(fenster); }

    const QByteArray fuenf = vorlage("FUENF.UQT");
};

TEST_F(Telefonbuch, FensterIstGebautWieBeschrieben) {
    const TTelBuchAbfrage& f = *TelBuchAbfrage;
    EXPECT_EQ(f.Caption(), "Telefonbuch");
    EXPECT_EQ(f.Client()->size(), QSize(473, 275));
    struct Beschriftung {
        QAbstractButton* knopf;
        QString text;
    };
    for (const auto& [knopf, text] : std::vector<Beschriftung>{{f.Links, "<-"},
                                                               {f.Minus, "-"},
                                                               {f.Plus, "+"},
                                                               {f.Rechts, "->"},
                                                               {f.OK, "OK"},
                                                               {f.Abbruch, "Abbruch"},
                                                               {f.EPlusButton, "E +"},
                                                               {f.TelekomButton, "D1 Telekom"},
                                                               {f.Mannesmannbutton, "D2 Privat"},
                                                               {f.Scallbutton, "Scall"}}) {
        EXPECT_EQ(knopf->text(), text);
        // `isVisible()` would be false here, since the window itself is not shown; `isVisibleTo`
        // asks whether the button would appear along with it.
        EXPECT_TRUE(knopf->isVisibleTo(TelBuchAbfrage) && knopf->isEnabled()) << text.toStdString();
    }
    EXPECT_TRUE(f.OK->Default());
    EXPECT_EQ(f.Satznr->Caption(), "1");
    EXPECT_EQ(angezeigt(), (Anzeige{"1", "", "", "", "Mannesmannbutton"}));
    for (const auto& [edit, name] :
         std::vector<std::pair<TEdit*, QString>>{{f.EditNachname, "Nachname:"},
                                                 {f.EditVorname, "Vorname:"},
                                                 {f.EditNummer, "Telefonnummer:"}}) {
        EXPECT_EQ(edit->accessibleName(), name);
        EXPECT_EQ(edit->MaxLength(), TEdit::NoLimit);
    }
}

TEST_F(Telefonbuch, FehlendesBuchWirdAufWunschMitEinemLeerenEintragAngelegt) {
    // Record 5 cannot exist in a new book, so both rounds must end at record 1.
    for (const int nummer : {1, 5}) {
        SCOPED_TRACE(nummer);
        // The first round has created the book, and without this the second would not be asked
        // about it.
        QFile::remove(pfad("TELBUCH.UQT"));
        harness.clearBoxes();
        // Left in the edit to show that the new empty entry really replaces what stood there.
        TelBuchAbfrage->EditVorname->SetText("vorher");
        harness.expectBox("OK");
        zeige(nummer, [this](TForm& fenster) {
            // An empty prefix matches none of the other networks and therefore selects Scall.
            EXPECT_EQ(angezeigt(), (Anzeige{"1", "", "", "", "Scallbutton"}));
            EXPECT_EQ(inhalt(), leererEintrag);
            EXPECT_EQ(inhalt("UMBO2.TMP"), leererEintrag);
            schliesse(fenster);
        });
        ASSERT_EQ(harness.boxes().size(), 1u);
        EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Confirmation);
        EXPECT_EQ(harness.boxes()[0].caption, QStringLiteral("Bestätigen"));
        EXPECT_EQ(harness.boxes()[0].text, frage);
    }
}

TEST_F(Telefonbuch, FehlendesBuchOhneWunschSchliesstDasFensterSofort) {
    TelBuchAbfrage->TelekomButton->SetChecked(true);
    TelBuchAbfrage->EditNummer->SetText("777");
    harness.expectBox("Cancel");
    // No steps are announced for the window, because it must close before it can be worked with.
    // The controls keep the values set above, and not even UMBO2.TMP is created.
    EXPECT_EQ(TelBuchAbfrage->ShowModal(), mrCancel);
    EXPECT_TRUE(harness.scriptDone());
    EXPECT_TRUE(dateien().isEmpty());
    EXPECT_EQ(angezeigt(), (Anzeige{"1", "", "", "777", "TelekomButton"}));
}

TEST_F(Telefonbuch, PfeilRechtsBlaettertBisZumLetztenEintrag) {
    legeAn(saetze(fuenf, 1, 2));
    zeige(1, [](TForm& fenster) {
        EXPECT_EQ(angezeigt(),
                  (Anzeige{"1", "Anna", QStringLiteral("Müller"), "1234567", "TelekomButton"}));
        const Anzeige zwei{"2", "Bernd", QStringLiteral("Schäfer"), "7654321", "Mannesmannbutton"};
        druecke(fenster, "Rechts");
        EXPECT_EQ(angezeigt(), zwei);
        druecke(fenster, "Rechts");
        // There is no third record, so the second press leaves the last one on display.
        EXPECT_EQ(angezeigt(), zwei);
        druecke(fenster, "Links");
        EXPECT_EQ(angezeigt().satznr, "1");
        schliesse(fenster);
    });
}

TEST_F(Telefonbuch, PfeilLinksAmAnfangBehaeltDieAenderung) {
    legeAn(fuenf);
    zeige(1, [this](TForm& fenster) {
        tippe(TelBuchAbfrage->EditNummer, "111");
        druecke(fenster, "Links");
        // With no record to the left nothing is loaded, so the typed number stays in the edit.
        // Nothing is saved either; that happens with "OK" below.
        EXPECT_EQ(angezeigt(),
                  (Anzeige{"1", "Anna", QStringLiteral("Müller"), "111", "TelekomButton"}));
        EXPECT_EQ(inhalt(), fuenf);
        druecke(fenster, "OK");
    });
    EXPECT_EQ(satz(inhalt(), 1),
              (TTelBuchEintrag{"Anna", QStringLiteral("Müller"), "0171", "111"}.Bytes()));
    EXPECT_EQ(saetze(inhalt(), 2, 5), saetze(fuenf, 2, 5));
}

TEST_F(Telefonbuch, BearbeiteterEintragBleibtBeimWeiterblaetternAnSeinemPlatz) {
    legeAn(fuenf);
    zeige(3, [](TForm& fenster) {
        EXPECT_EQ(angezeigt(),
                  (Anzeige{"3", "Carla", QStringLiteral("Weiß"), "5551234", "EPlusButton"}));
        WindowHarness::click(TelBuchAbfrage->Mannesmannbutton);
        tippe(TelBuchAbfrage->EditNachname, QStringLiteral("Weiß-Bär"));
        druecke(fenster, "Rechts");
        EXPECT_EQ(angezeigt(),
                  (Anzeige{"4", "Dieter", QStringLiteral("Özdemir"), "999", "Scallbutton"}));
        schliesse(fenster);
    });
    // Compared as hex text, so that a failure shows the differing bytes and not unprintable
    // characters.
    EXPECT_EQ(inhalt().toHex(' '), vorlage("FUENF-3-GEAENDERT.UQT").toHex(' '));
}

TEST_F(Telefonbuch, PlusFuegtHinterDemGezeigtenEinenLeerenEintragEin) {
    legeAn(fuenf);
    zeige(2, [this](TForm& fenster) {
        druecke(fenster, "Plus");
        // The edits are emptied but the network button stays as it was for entry 2. Had it been
        // taken from the blank record, Scall would be checked.
        EXPECT_EQ(angezeigt(), (Anzeige{"3", "", "", "", "Mannesmannbutton"}));
        // The blank record is in the file as soon as "Plus" is pressed, with the old records 3 to
        // 5 moved up by one.
        EXPECT_EQ(inhalt(), saetze(fuenf, 1, 2) + leererEintrag + saetze(fuenf, 3, 5));
        schliesse(fenster);
    });
    EXPECT_EQ(inhalt().size(), 6 * satzgroesse);
}

TEST_F(Telefonbuch, PlusSpeichertEineAnstehendeAenderungVorher) {
    legeAn(fuenf);
    zeige(2, [](TForm& fenster) {
        tippe(TelBuchAbfrage->EditNummer, "222");
        druecke(fenster, "Plus");
        schliesse(fenster);
    });
    // The change belongs to record 2 and must be written before the insertion moves the display to
    // record 3. The prefix comes from the checked button.
    const QByteArray zweiNeu =
        TTelBuchEintrag{"Bernd", QStringLiteral("Schäfer"), "0172", "222"}.Bytes();
    EXPECT_EQ(inhalt(), satz(fuenf, 1) + zweiNeu + leererEintrag + saetze(fuenf, 3, 5));
}

TEST_F(Telefonbuch, PlusAmEndeWirdMitDemNaechstenSpeichernAngehaengt) {
    legeAn(fuenf);
    zeige(5, [this](TForm& fenster) {
        druecke(fenster, "Plus");
        EXPECT_EQ(angezeigt(), (Anzeige{"6", "", "", "", "Scallbutton"}));
        // Behind the last record "Plus" changes the display only. The window says 6 while the file
        // still has five records; saving the entry adds the sixth.
        EXPECT_EQ(inhalt().size(), 5 * satzgroesse);
        tippe(TelBuchAbfrage->EditVorname, "Frieda");
        druecke(fenster, "OK");
    });
    const QByteArray buch = inhalt();
    ASSERT_EQ(buch.size(), 6 * satzgroesse);
    EXPECT_EQ(saetze(buch, 1, 4), saetze(fuenf, 1, 4));
    // Compared by its texts, not by its bytes like records 1 to 4: it has to read the same, with
    // the prefix that belongs to the Scall button.
    EXPECT_EQ(TTelBuchEintrag::Aus(satz(buch, 5)),
              (TTelBuchEintrag{"Eva", "Fremd", "01681", "4242"}));
    EXPECT_EQ(satz(buch, 6), (TTelBuchEintrag{"Frieda", "", "01681", ""}.Bytes()));
}

TEST_F(Telefonbuch, AbbruchNachPlusAmEndeStelltDasBuchWiederHer) {
    legeAn(fuenf);
    zeige(5, [](TForm& fenster) {
        druecke(fenster, "Plus");
        druecke(fenster, "Abbruch");
    });
    EXPECT_EQ(inhalt(), fuenf);
    EXPECT_EQ(inhalt("UMBO2.TMP"), fuenf);
    // "Abbruch" restores the file but not the number, which now points past the five records.
    EXPECT_EQ(TelBuchAbfrage->Satznr->Caption(), "6");

    // Announced directly, because `zeige` would overwrite the number 6 left in `Satznr`. The
    // window has to fall back to record 5 by itself.
    harness.expectModal("TelBuchAbfrage", [this](TForm& fenster) {
        EXPECT_EQ(angezeigt(), (Anzeige{"5", "Eva", "Fremd", "4242", "Scallbutton"}));
        druecke(fenster, "OK");
        EXPECT_EQ(inhalt().size(), 5 * satzgroesse);
    });
    TelBuchAbfrage->ShowModal();
}

TEST_F(Telefonbuch, AbbruchMachtJedeAenderungSeitDemZeigenRueckgaengig) {
    legeAn(fuenf);
    zeige(2, [this](TForm& fenster) {
        tippe(TelBuchAbfrage->EditNummer, "0");
        // Saves record 2 and shows 3. "Plus" then inserts a blank record 4, and "Links" saves
        // "Neu" into it and returns to 3. "Abbruch" has to undo all of this, not just the last
        // step.
        druecke(fenster, "Rechts");
        druecke(fenster, "Plus");
        tippe(TelBuchAbfrage->EditVorname, "Neu");
        druecke(fenster, "Links");
        // Makes sure that there is something to undo; otherwise the comparison after "Abbruch"
        // would prove nothing.
        ASSERT_NE(inhalt(), fuenf);
        druecke(fenster, "Abbruch");
    });
    EXPECT_EQ(inhalt(), fuenf);
    EXPECT_EQ(inhalt("UMBO2.TMP"), fuenf);
    EXPECT_EQ(angezeigt().satznr, "3");
}

TEST_F(Telefonbuch, MinusTutNichts) {
    legeAn(fuenf);
    zeige(2, [this](TForm& fenster) {
        const Anzeige vorher = angezeigt();
        druecke(fenster, "Minus");
        EXPECT_EQ(angezeigt(), vorher);
        // Saving goes through UMBO.TMP, so its absence shows that no save was even begun.
        EXPECT_FALSE(gibt("UMBO.TMP"));
        schliesse(fenster);
    });
    EXPECT_EQ(inhalt(), fuenf);
}

TEST_F(Telefonbuch, SchliessenPerTitelleisteSpeichertNichtsUndMachtNichtsRueckgaengig) {
    legeAn(fuenf);
    zeige(2, [](TForm& fenster) {
        druecke(fenster, "Plus");
        tippe(TelBuchAbfrage->EditVorname, "Neu");
        schliesse(fenster);
    });
    // The blank record stays, since "Plus" wrote it at once and closing undoes nothing. The typed
    // "Neu" is lost, since closing saves nothing.
    EXPECT_EQ(inhalt(), saetze(fuenf, 1, 2) + leererEintrag + saetze(fuenf, 3, 5));
}

TEST_F(Telefonbuch, HauptfensterUebernimmtNetzUndNummerDesGezeigtenEintrags) {
    legeAn(fuenf);
    harness.expectModal("TelBuchAbfrage", [](TForm& fenster) {
        druecke(fenster, "Rechts");
        // Typed but never saved. The main window takes its values from the controls and not from
        // the file, so it gets 999 while record 2 stays unchanged.
        tippe(TelBuchAbfrage->EditNummer, "999");
        schliesse(fenster);
    });
    // A network other than that of record 2, so that the change to D2 below can only come from the
    // phone book.
    Userdialog->Telekombutton->SetChecked(true);
    Userdialog->EditierenClick(Userdialog->Editieren);
    EXPECT_TRUE(Userdialog->Mannesmannbutton->Checked());
    EXPECT_EQ(Userdialog->Netznummer->Caption(), "0172-");
    EXPECT_EQ(Userdialog->Nummer->Text(), "999");
    EXPECT_EQ(satz(inhalt(), 2), satz(fuenf, 2));
}

// One prefix as stored in a book, the button it must check, and the prefix that "OK" must write
// back.
struct Vorwahlfall {
    const char* name;
    QString vorwahl;
    QString knopf;
    QString gespeichert;
};

void PrintTo(const Vorwahlfall& fall, std::ostream* os) {
    *os << fall.name;
}

class Buchvorwahlen : public Telefonbuch, public ::testing::WithParamInterface<Vorwahlfall> {};

TEST_P(Buchvorwahlen, WaehlenDenKnopfUndKommenNachDerRegelZurueck) {
    const Vorwahlfall& fall = GetParam();
    legeAn(TTelBuchEintrag{"X", "Y", fall.vorwahl, "1"}.Bytes());
    zeige(1, [&fall](TForm& fenster) {
        EXPECT_EQ(angezeigt().netz, fall.knopf);
        // Saves without any typing, because showing the entry has already changed the empty edits
        // to "X", "Y" and "1".
        druecke(fenster, "OK");
    });
    EXPECT_EQ(TTelBuchEintrag::Aus(inhalt()).Netzvorwahl, fall.gespeichert);
}

// A prefix has to match exactly. "0171 " with a blank and "0172-" with a dash are unknown like
// "0160", and all unknown ones are shown as Scall and come back as "01681", so the old value is
// gone after the save.
INSTANTIATE_TEST_SUITE_P(Faelle, Buchvorwahlen,
                         ::testing::Values(Vorwahlfall{"D1", "0171", "TelekomButton", "0171"},
                                           Vorwahlfall{"D2", "0172", "Mannesmannbutton", "0172"},
                                           Vorwahlfall{"EPlus", "0177", "EPlusButton", "0177"},
                                           Vorwahlfall{"Scall", "01681", "Scallbutton", "01681"},
                                           Vorwahlfall{"Fremd", "0160", "Scallbutton", "01681"},
                                           Vorwahlfall{"Leer", "", "Scallbutton", "01681"},
                                           Vorwahlfall{"MitBlank", "0171 ", "Scallbutton", "01681"},
                                           Vorwahlfall{"MitStrich", "0172-", "Scallbutton",
                                                       "01681"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Telefonbuch, OhneGewaehltenKnopfWirdScallGespeichert) {
    legeAn(TTelBuchEintrag{"X", "Y", "0172", "1"}.Bytes());
    zeige(1, [](TForm& fenster) {
        // Leaves no button checked. Scall is what remains when none of the other three is, so
        // "01681" replaces the stored "0172".
        TelBuchAbfrage->Mannesmannbutton->SetChecked(false);
        druecke(fenster, "OK");
    });
    EXPECT_EQ(TTelBuchEintrag::Aus(inhalt()).Netzvorwahl, "01681");
}

// Whether "OK" stores the shown entry: only when a text of an edit has changed since the
// window was shown, by typing or by putting the entry on display.
struct Aenderungsfall {
    const char* name;
    bool zweitesZeigen; // the edits already hold the entry's texts when it is shown
    bool tippen;
    bool netzWaehlen;
    bool gespeichert;
};

void PrintTo(const Aenderungsfall& fall, std::ostream* os) {
    *os << fall.name;
}

class Aenderungen : public Telefonbuch, public ::testing::WithParamInterface<Aenderungsfall> {};

TEST_P(Aenderungen, EntscheidenObOKSpeichert) {
    const Aenderungsfall& fall = GetParam();
    legeAn(fuenf);
    // The first showing fills the edits with record 1, and closing by the title bar saves nothing.
    // The second showing then sets the same texts again and changes nothing.
    if (fall.zweitesZeigen)
        zeige(1, [](TForm& fenster) { schliesse(fenster); });
    // The existence of this file is the sign of a save further down, so it must not be there yet.
    ASSERT_FALSE(gibt("UMBO.TMP"));
    zeige(1, [&fall](TForm& fenster) {
        if (fall.tippen)
            tippe(TelBuchAbfrage->EditNummer, "5");
        if (fall.netzWaehlen)
            WindowHarness::click(TelBuchAbfrage->Mannesmannbutton);
        druecke(fenster, "OK");
    });
    EXPECT_EQ(gibt("UMBO.TMP"), fall.gespeichert);
    TTelBuchEintrag erster = TTelBuchEintrag::Aus(satz(fuenf, 1));
    if (fall.tippen)
        erster.Nummer = "5";
    if (fall.netzWaehlen)
        erster.Netzvorwahl = "0172";
    // For "NurNetz", `erster` already carries "0172", but the untouched record is expected: a new
    // network alone does not lead to a save.
    const QByteArray erwartet = fall.gespeichert ? erster.Bytes() : satz(fuenf, 1);
    EXPECT_EQ(satz(inhalt(), 1), erwartet);
    EXPECT_EQ(saetze(inhalt(), 2, 5), saetze(fuenf, 2, 5));
}

// The first three cases differ only in what happens after a second showing. In the last the window
// is shown once, its edits go from empty to the texts of record 1, and "OK" therefore saves
// although the user changed nothing.
INSTANTIATE_TEST_SUITE_P(Faelle, Aenderungen,
                         ::testing::Values(Aenderungsfall{"NurOK", true, false, false, false},
                                           Aenderungsfall{"NurNetz", true, false, true, false},
                                           Aenderungsfall{"GetipptUndNetz", true, true, true, true},
                                           Aenderungsfall{"AnzeigeAendertDieTexte", false, false,
                                                          false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Telefonbuch, TexteUeber255ZeichenWerdenGekuerztGespeichert) {
    legeAn(fuenf);
    zeige(1, [](TForm& fenster) {
        TelBuchAbfrage->EditVorname->SetText(QString(300, u'v'));
        // Typed behind the seven digits already there, which makes 267 characters. The save keeps
        // the first 255: "1234567" and 248 nines.
        WindowHarness::type(TelBuchAbfrage->EditNummer, QString(260, u'9'));
        druecke(fenster, "OK");
    });
    const TTelBuchEintrag erster = TTelBuchEintrag::Aus(satz(inhalt(), 1));
    EXPECT_EQ(erster.Vorname, QString(255, u'v'));
    EXPECT_EQ(erster.Nummer, QString("1234567" + QString(248, u'9')));
    // A record begins with the length byte of the first name. The cast is needed because a signed
    // `char` would give -1 for 255.
    EXPECT_EQ(static_cast<unsigned char>(inhalt()[0]), 255);
}

// Books the window did not write: what it shows and what a save makes of them.
struct Fremddateifall {
    const char* name;
    QByteArray bytes;
    Anzeige anzeige;
    QByteArray nachOK;
};

void PrintTo(const Fremddateifall& fall, std::ostream* os) {
    *os << fall.name;
}

class Fremddateien : public Telefonbuch, public ::testing::WithParamInterface<Fremddateifall> {};

TEST_P(Fremddateien, ZeigenGanzeSaetzeUndVerlierenDenRest) {
    const Fremddateifall& fall = GetParam();
    legeAn(fall.bytes);
    // Asks for record 3 although these files hold one whole record at most, so the display must go
    // to 1. "Rechts" finds nothing further and stays there.
    zeige(3, [&fall](TForm& fenster) {
        EXPECT_EQ(angezeigt(), fall.anzeige);
        druecke(fenster, "Rechts");
        EXPECT_EQ(angezeigt().satznr, "1");
        druecke(fenster, "OK");
    });
    // The whole file is compared, so trailing bytes that do not fill a record must be gone after
    // the save.
    EXPECT_EQ(inhalt(), fall.nachOK);
}

// The byte 0xE4 is 228 as a number and "ä" as a character. In a record made of nothing else the
// length bytes are 0xE4 too, so each text reads as 228 times "ä".
const QString vieleAe(228, QChar(0xE4));

// 1000 bytes do not fill a record and are treated like an empty file. 1500 hold one record and a
// rest. Its prefix is 228 times "ä" as well, matches no network and is saved as "01681".
INSTANTIATE_TEST_SUITE_P(
    Faelle, Fremddateien,
    ::testing::Values(Fremddateifall{"Leer",
                                     {},
                                     {"1", "", "", "", "Scallbutton"},
                                     TTelBuchEintrag{"", "", "01681", ""}.Bytes()},
                      Fremddateifall{"KuerzerAlsEinSatz",
                                     QByteArray(1000, 'A'),
                                     {"1", "", "", "", "Scallbutton"},
                                     TTelBuchEintrag{"", "", "01681", ""}.Bytes()},
                      Fremddateifall{"EinSatzUndEinRest",
                                     QByteArray(1500, '\xE4'),
                                     {"1", vieleAe, vieleAe, vieleAe, "Scallbutton"},
                                     TTelBuchEintrag{vieleAe, vieleAe, "01681", vieleAe}.Bytes()}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that fails: the message, the window closed, the book as it was before the step.
struct Fehlerfall {
    const char* name;
    QString kaputt; // the file that fails: "ordner" makes it a folder, "voll" /dev/full,
    QString wie;    // "weg" removes it while the window is shown
    QString knopf;  // pressed after an edit
    QString meldung;
};

void PrintTo(const Fehlerfall& fall, std::ostream* os) {
    *os << fall.name;
}

class Dateifehler : public Telefonbuch, public ::testing::WithParamInterface<Fehlerfall> {
protected:
    // Creating a folder or a link fails if the name is already taken, so "ordner" and "voll" suit
    // files that do not exist yet: UMBO2.TMP before the showing and UMBO.TMP before the first
    // save.
    void machKaputt(const Fehlerfall& fall) const {
        const QString datei = pfad(fall.kaputt);
        if (fall.wie == "ordner")
            ASSERT_TRUE(QDir().mkdir(datei));
        else if (fall.wie == "voll")
            ASSERT_TRUE(QFile::link("/dev/full", datei));
        else
            ASSERT_TRUE(QFile::remove(datei));
    }
};

TEST_P(Dateifehler, MeldenSchliessenUndLassenDasBuchWieEsWar) {
    const Fehlerfall& fall = GetParam();
    legeAn(fuenf);
    // A case without a button fails during the showing itself, when the undo copy is written. The
    // file is then broken beforehand and no steps are announced.
    const bool beimZeigen = fall.knopf.isEmpty();
    if (beimZeigen) {
        machKaputt(fall);
        EXPECT_EQ(TelBuchAbfrage->ShowModal(), mrCancel);
    } else {
        zeige(2, [this, &fall](TForm& fenster) {
            // Gives the button something to save; without a pending change the scratch file would
            // not be needed.
            tippe(TelBuchAbfrage->EditNummer, "0");
            machKaputt(fall);
            harness.clearBoxes();
            druecke(fenster, fall.knopf);
            // A result other than `mrNone` means that the window is closing because of the
            // failure.
            EXPECT_NE(fenster.ModalResult(), mrNone);
        });
        // The step is not completed: after a failed "Rechts" or "Plus" the number still names the
        // entry that could not be saved.
        EXPECT_EQ(TelBuchAbfrage->Satznr->Caption(), "2");
    }
    ASSERT_EQ(harness.boxes().size(), 1u);
    EXPECT_EQ(harness.boxes()[0].kind, BoxRecord::Kind::Error);
    EXPECT_EQ(harness.boxes()[0].text, fall.meldung);
    // A removed book reads as empty bytes. In the other cases the typed "0" must not have reached
    // the file.
    EXPECT_EQ(inhalt(), fall.kaputt == "TELBUCH.UQT" ? QByteArray() : fuenf);
}

// The same broken UMBO.TMP is reported by its own name after "OK", but as a failure of the book
// after "Rechts", "Links" and "Plus". "Abbruch" reads UMBO2.TMP, so that file is removed after the
// showing has written it.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Dateifehler,
    ::testing::Values(
        Fehlerfall{"UndoOrdnerBeimZeigen", "UMBO2.TMP", "ordner", "", undoNichtSchreibbar},
        Fehlerfall{"UndoVollBeimZeigen", "UMBO2.TMP", "voll", "", undoNichtSchreibbar},
        Fehlerfall{"ZwischendateiOrdnerBeiOK", "UMBO.TMP", "ordner", "OK", zwischendateiFehlerOK},
        Fehlerfall{"ZwischendateiVollBeiOK", "UMBO.TMP", "voll", "OK", zwischendateiFehlerOK},
        Fehlerfall{"ZwischendateiOrdnerBeiRechts", "UMBO.TMP", "ordner", "Rechts",
                   buchSchreibenFehlerBlaettern},
        Fehlerfall{"ZwischendateiVollBeiLinks", "UMBO.TMP", "voll", "Links",
                   buchSchreibenFehlerBlaettern},
        Fehlerfall{"ZwischendateiOrdnerBeiPlus", "UMBO.TMP", "ordner", "Plus",
                   buchSchreibenFehlerBlaettern},
        Fehlerfall{"BuchWegBeiOK", "TELBUCH.UQT", "weg", "OK", buchOeffnenFehler},
        Fehlerfall{"BuchWegBeiRechts", "TELBUCH.UQT", "weg", "Rechts", buchOeffnenFehler},
        Fehlerfall{"BuchWegBeiPlus", "TELBUCH.UQT", "weg", "Plus", buchOeffnenFehler},
        Fehlerfall{"UndoWegBeiAbbruch", "UMBO2.TMP", "weg", "Abbruch",
                   QStringLiteral("Kann die Datei UMBO2.TMP nicht lesen!")}),
    [](const auto& info) { return std::string(info.param.name); });

// Without write permission, as a user without root's right to pass over it: the child
// process reports 0 when it saw exactly the expected messages and the book stayed as it was.
struct Schreibschutzfall {
    const char* name;
    bool buchDa;
    bool ordnerGeschuetzt;
    QString knopf; // pressed after an edit; empty when the showing fails
    std::vector<QString> meldungen;
};

void PrintTo(const Schreibschutzfall& fall, std::ostream* os) {
    *os << fall.name;
}

class Schreibschutz : public Telefonbuch,
                      public ::testing::WithParamInterface<Schreibschutzfall> {};

TEST_P(Schreibschutz, LaesstDasBuchWieEsWar) {
    const Schreibschutzfall& fall = GetParam();
    if (fall.buchDa)
        legeAn(fuenf);
    // Everyone may read and enter. Write permission is added below where a case needs it.
    const auto lesbar = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ExeOwner |
                        QFile::ExeGroup | QFile::ExeOther;
    // The other user has to pass through this folder to reach the program directory at all.
    QFile::setPermissions(root.path(), lesbar | QFile::WriteOwner);
    // With an unprotected folder the other user can still create UMBO.TMP and UMBO2.TMP, so the
    // write-protected book is the thing that fails. With a protected one even the undo copy cannot
    // be made.
    QFile::setPermissions(programDirectory(),
                          fall.ordnerGeschuetzt ? lesbar : lesbar | QFile::WriteOther);
    if (fall.buchDa)
        QFile::setPermissions(pfad("TELBUCH.UQT"), QFile::ReadOwner | QFile::ReadOther);
    const QByteArray vorher = inhalt();
    const int ergebnis = runWithoutOverride([this, &fall, &vorher] {
        // Without a book the window first asks whether to create one. "OK" makes it try, and that
        // attempt is what fails.
        if (!fall.buchDa)
            harness.expectBox("OK");
        if (fall.knopf.isEmpty())
            TelBuchAbfrage->ShowModal();
        else
            zeige(1, [&fall](TForm& fenster) {
                tippe(TelBuchAbfrage->EditNummer, "0");
                druecke(fenster, fall.knopf);
            });
        std::vector<QString> meldungen = harness.boxTexts();
        // Takes out the question, which always comes first here, so that just the error messages
        // are compared.
        if (!fall.buchDa)
            meldungen.erase(meldungen.begin());
        const bool wieErwartet = meldungen == fall.meldungen && inhalt() == vorher;
        // The caller learns only the number returned, so the messages are printed here to make a
        // failure understandable.
        if (!wieErwartet)
            for (const QString& meldung : meldungen)
                std::cerr << meldung.toStdString() << "\n";
        return wieErwartet ? 0 : 1;
    });
    EXPECT_EQ(ergebnis, 0);
    if (!fall.buchDa) {
        // `inhalt` gives empty bytes for a missing and for an empty file alike, so the check in
        // the child process would not notice an empty book left behind.
        EXPECT_FALSE(gibt("TELBUCH.UQT"));
    }
}

// In "BuchBeiOK" and "BuchBeiRechts" the scratch file succeeds and writing back into the book
// fails. Both therefore expect the message without "!", unlike the `Dateifehler` cases, where
// UMBO.TMP itself fails.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Schreibschutz,
    ::testing::Values(
        Schreibschutzfall{"OrdnerOhneBuch", false, true, "", {buchNichtSchreibbar}},
        Schreibschutzfall{"OrdnerMitBuch", true, true, "", {undoNichtSchreibbar}},
        Schreibschutzfall{"BuchBeiOK", true, false, "OK", {buchSchreibenFehler}},
        Schreibschutzfall{"BuchBeiRechts", true, false, "Rechts", {buchSchreibenFehler}},
        Schreibschutzfall{"BuchBeiAbbruch",
                          true,
                          false,
                          "Abbruch",
                          {QStringLiteral("Kann die Datei TELBUCH.UQT nicht lesen!")}}),
    [](const auto& info) { return std::string(info.param.name); });

// "Abbruch" puts the undo copy back by replacing the book: when that fails, the book stays as
// the saves of this showing left it.
TEST_F(Telefonbuch, AbbruchDessenSchreibenScheitertLaesstDasBuchWieEsWar) {
    legeAn(fuenf);
    QByteArray vorher;
    zeige(2, [this, &vorher](TForm& fenster) {
        tippe(TelBuchAbfrage->EditNummer, "0");
        druecke(fenster, "Rechts");
        vorher = inhalt();
        harness.clearBoxes();
        const WritesFailBeyond grenze(4 * satzgroesse);
        druecke(fenster, "Abbruch");
    });
    EXPECT_EQ(harness.boxTexts(),
              std::vector<QString>{QStringLiteral("Kann die Datei TELBUCH.UQT nicht lesen!")});
    EXPECT_NE(vorher, fuenf);
    EXPECT_EQ(inhalt(), vorher);
    EXPECT_EQ(dateien(), (QStringList{"TELBUCH.UQT", "UMBO.TMP", "UMBO2.TMP"}));
}

// "+" in the middle of a book of eight entries on a disk with room for the scratch file only:
// nine records, three blocks of 4 KiB. The second showing of entry 4 changes no edit, so no
// save comes first. The book keeps all eight entries and its undo copy; once there is room
// again, the next showing's undo copy is of those eight entries.
TEST_F(Telefonbuch, PlusAufEinerVollenPlatteBehaeltAlleEintraegeUndDieUndoKopie) {
    const QByteArray acht = fuenf + saetze(fuenf, 1, 3);
    const auto eintraege = [](const QByteArray& buch) {
        std::vector<TTelBuchEintrag> liste;
        for (int nummer = 1; nummer <= buch.size() / satzgroesse; ++nummer)
            liste.push_back(TTelBuchEintrag::Aus(satz(buch, nummer)));
        return liste;
    };
    const int ergebnis = runOnSmallDisk(programDirectory(), [&] {
        legeAn(acht);
        zeige(4, schliesse);
        zeige(4, [this](TForm& fenster) {
            if (fillDiskLeaving(programDirectory(), "FUELLER", 3 * 4096))
                druecke(fenster, "Plus");
            if (fenster.isVisible())
                schliesse(fenster);
        });
        const std::vector<QString> meldungen = harness.boxTexts();
        const bool behalten = meldungen == std::vector<QString>{buchSchreibenFehlerBlaettern} &&
                              eintraege(inhalt()) == eintraege(acht) && inhalt("UMBO2.TMP") == acht;
        harness.clearBoxes();
        QFile::remove(pfad("FUELLER"));
        zeige(4, [](TForm& fenster) { druecke(fenster, "Abbruch"); });
        const bool zurueck = harness.boxTexts().empty() && eintraege(inhalt()) == eintraege(acht);
        if (!behalten || !zurueck)
            for (const QString& meldung : meldungen)
                std::cerr << meldung.toStdString() << "\n";
        return behalten ? (zurueck ? 0 : 2) : 1;
    });
    if (ergebnis < 0)
        GTEST_SKIP() << "no file system of its own can be mounted here";
    EXPECT_EQ(ergebnis, 0);
}

} // namespace
