/*
 * Shows the telephone book one entry at a time and lets the user page through, edit and insert
 * entries. The caption of Satznr is the only record of which entry is shown, and Geaendert tells
 * whether the edits must be stored before that entry is left. Each showing copies the book to
 * UMBO2.TMP, which Abbruch copies back. Saving and inserting build a complete new book in UMBO.TMP
 * and then copy it over the old one. Event handlers that touch the files run inside Schritte,
 * which turns a Telbuchfehler into a message and closes the window.
 */
#include "sender/Telbuch.h"

#include "platform/vcl/Dialogs.h"
#include "sender/Mobilnetz.h"

#include <algorithm>

using namespace vcl;

TTelBuchAbfrage* TelBuchAbfrage = nullptr;

namespace {

// Set when the shown entry is to be stored before it is left: by every change of an edit's
// text, also one made by showing an entry, and by "+".
bool Geaendert = false;

// Bare names: the files lie in the current directory of each step.
const QString Buch = QStringLiteral("TELBUCH.UQT");
// Holds the new book while the old one is still being read. The start log uses the same file name,
// so nothing may be expected to survive here between steps.
const QString Zwischendatei = QStringLiteral("UMBO.TMP");
// The book as it was when the window was last shown; written by FormShow and read back by
// AbbruchClick.
const QString Undodatei = QStringLiteral("UMBO2.TMP");

const QString buchOeffnenFehler =
    QStringLiteral("Fehler beim Öffnen der Telefonbuchdatei TELBUCH.UQT!");
const QString buchSchreibenFehler =
    QStringLiteral("Fehler beim Schreiben der Telefonbuchdatei TELBUCH.UQT!");
const QString buchNichtSchreibbar = QStringLiteral("Kann die Datei TELBUCH.UQT nicht schreiben!");

const TFontSpec feldname{"MS Sans Serif", 11, true, false, {}};
const TFontSpec blaetterknopf{"MS Sans Serif", 19, true, false, {}};
const TFontSpec fensterknopf{"System", 13, true, false, {}};

} // namespace

// The texts are given by position: opening the book, writing UMBO.TMP, opening UMBO.TMP, writing
// the book. Both sets must stay below the strings they copy, since static objects of one file are
// initialised in the order of their definition.
const TTelBuchAbfrage::Speichermeldungen TTelBuchAbfrage::speichernBeiOK{
    buchOeffnenFehler, QStringLiteral("Fehler beim Schreiben der Datei UMBO.TMP"),
    QStringLiteral("Fehler beim Öffnen der Datei UMBO.TMP!"),
    QStringLiteral("Fehler beim Schreiben der Telefonbuchdatei TELBUCH.UQT")};
// While paging, the messages name only the telephone book, even when the step that failed
// concerned UMBO.TMP.
const TTelBuchAbfrage::Speichermeldungen TTelBuchAbfrage::speichernBeimBlaettern{
    buchOeffnenFehler, buchSchreibenFehler, buchOeffnenFehler,
    QStringLiteral("Fehler beim Schreiben der Telefonbuchdatei TELBUCH.UQT")};

TTelBuchAbfrage::TTelBuchAbfrage() {
    setObjectName("TelBuchAbfrage");
    // The window is made once, at program start.
    Geaendert = false;
    CreateControls();
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

// The old window was 481 x 302 pixels with its dialog frame; its panels, 473 pixels wide, fill
// the client area that leaves.
void TTelBuchAbfrage::CreateControls() {
    SetDesign({.caption = "Telefonbuch",
               .clientWidth = 473,
               .clientHeight = 275,
               .fontFamily = "MS Sans Serif",
               .fontPixelSize = 11});
    Panel2 = new TPanel(Client(), "Panel2");
    Panel2->SetBevelInner(TBevelCut::bvLowered);
    Panel2->SetBorderWidth(4);
    SetBounds(Panel2, 0, 0, 473, 169);
    ScrollBox = new TScrollBox(Panel2, "ScrollBox");
    SetBounds(ScrollBox, 14, 6, 451, 155);
    CreateAnzeige();
    CreateNetzButtons();
    CreateEdits();
    CreateButtons();
}

void TTelBuchAbfrage::CreateAnzeige() {
    Panel3 = new TPanel(ScrollBox, "Panel3");
    Panel3->SetBevelOuter(TBevelCut::bvLowered);
    SetBounds(Panel3, 16, 16, 185, 33);
    Satznr = new TLabel(Panel3, "Satznr", "1");
    Satznr->SetAlignment(TAlignment::taRightJustify);
    SetControlFont(Satznr, {"MS Sans Serif", 19, false, false, {}});
    SetBounds(Satznr, 8, 1, 169, 24);
}

void TTelBuchAbfrage::CreateNetzButtons() {
    Panel4 = new TPanel(ScrollBox, "Panel4");
    SetBounds(Panel4, 16, 56, 185, 97);
    const auto knopf = [this](const QString& name, const QString& caption, int top) {
        auto* button = new TRadioButton(Panel4, name, caption);
        SetBounds(button, 16, top, 113, 17);
        return button;
    };
    EPlusButton = knopf("EPlusButton", "E +", 8);
    TelekomButton = knopf("TelekomButton", "D1 Telekom", 30);
    Mannesmannbutton = knopf("Mannesmannbutton", "D2 Privat", 52);
    Scallbutton = knopf("Scallbutton", "Scall", 74);
    Mannesmannbutton->SetChecked(true);
}

void TTelBuchAbfrage::CreateEdits() {
    // Makes one label with its edit, stores both in the members passed by reference and routes the
    // edit's changes to the given handler. The handler is captured by value because the lambda
    // outlives this call.
    const auto feld = [this](TLabel*& label, const QString& labelName, const QString& caption,
                             int top, TEdit*& edit, const QString& editName, int editTop,
                             void (TTelBuchAbfrage::*handler)(TObject*)) {
        label = new TLabel(ScrollBox, labelName, caption);
        SetControlFont(label, feldname);
        SetBounds(label, 232, top);
        edit = new TEdit(ScrollBox, editName);
        SetBounds(edit, 232, editTop, 177, 20);
        label->SetFocusControl(edit);
        edit->OnChange = [this, handler](TObject* sender) { (this->*handler)(sender); };
    };
    feld(Label1, "Label1", "Nachname:", 14, EditNachname, "EditNachname", 32,
         &TTelBuchAbfrage::EditNachnameChange);
    feld(Label2, "Label2", "Vorname:", 62, EditVorname, "EditVorname", 80,
         &TTelBuchAbfrage::EditVornameChange);
    feld(Label4, "Label4", "Telefonnummer:", 108, EditNummer, "EditNummer", 128,
         &TTelBuchAbfrage::EditNummerChange);
}

void TTelBuchAbfrage::CreateButtons() {
    Panel1 = new TPanel(Client(), "Panel1");
    SetBounds(Panel1, 0, 168, 473, 49);
    const auto knopf = [this](const QString& name, const QString& caption, int left,
                              void (TTelBuchAbfrage::*handler)(TObject*)) {
        auto* button = new TButton(Panel1, name, caption);
        SetControlFont(button, blaetterknopf);
        SetBounds(button, left, 8, 89, 33);
        if (handler)
            button->OnClick = [this, handler](TObject* sender) { (this->*handler)(sender); };
        return button;
    };
    Links = knopf("Links", "<-", 40, &TTelBuchAbfrage::LinksClick);
    Minus = knopf("Minus", "-", 136, nullptr);
    Plus = knopf("Plus", "+", 240, &TTelBuchAbfrage::PlusClick);
    Rechts = knopf("Rechts", "->", 344, &TTelBuchAbfrage::RechtsClick);

    OK = new TButton(Client(), "OK", "OK");
    OK->SetDefault(true);
    SetControlFont(OK, fensterknopf);
    SetBounds(OK, 136, 232, 89, 33);
    OK->OnClick = [this](TObject* sender) { OKClick(sender); };
    Abbruch = new TButton(Client(), "Abbruch", "Abbruch");
    SetControlFont(Abbruch, fensterknopf);
    SetBounds(Abbruch, 240, 232, 89, 33);
    Abbruch->OnClick = [this](TObject* sender) { AbbruchClick(sender); };
}

void TTelBuchAbfrage::EditNachnameChange(TObject*) {
    Geaendert = true;
}

void TTelBuchAbfrage::EditVornameChange(TObject*) {
    Geaendert = true;
}

void TTelBuchAbfrage::EditNummerChange(TObject*) {
    Geaendert = true;
}

void TTelBuchAbfrage::FormShow(TObject*) {
    // Abbruch leaves the flag as it was, so a change dropped in an earlier showing could otherwise
    // still count as pending.
    Geaendert = false;
    Schritte([this] {
        // False means that the user declined a new book and the window is already closing, so no
        // undo copy is made.
        if (!BuchZeigen())
            return;
        // BuchZeigen has closed its own access and may only just have created the file, so the
        // book is opened afresh here. If that fails, creation is offered once more, and a second
        // failure ends the showing with a message.
        Telbuchdatei buch(Buch, buchOeffnenFehler);
        if (!buch.Oeffnet()) {
            if (!NeuesBuchAnbieten())
                return;
            if (!buch.Oeffnet())
                throw Telbuchfehler{QStringLiteral(
                    "Kann TELBUCH.UQT nicht öffnen, obwohl sie neu erstellt wurde!")};
        }
        // The copy is made after a missing book has been created. Abbruch then brings back a book
        // with one empty entry, not the state without a file.
        Telbuchdatei kopie(Undodatei, QStringLiteral("Kann UMBO2.TMP nicht schreiben!"));
        kopie.Erstellen();
        buch.Kopieren(kopie, buch.Anzahl());
        buch.Schliessen();
        kopie.Schliessen();
    });
}

// The number shown is always the number of the entry shown: a book that has shrunk below the
// number shows its last entry under that entry's own number, so that saving it does not append
// a copy. An empty book shows an empty entry to be stored as its first.
bool TTelBuchAbfrage::BuchZeigen() {
    Telbuchdatei buch(Buch, buchOeffnenFehler);
    if (!buch.Oeffnet())
        return NeuesBuchAnbieten();
    // With 5 shown and three entries left, n is 3 and the last entry appears as number 3. With no
    // entries n is 0, which leads to the empty entry below.
    const qint64 n = std::min<qint64>(Nummer(), buch.Anzahl());
    if (n > 0) {
        EintragAnzeigen(TTelBuchEintrag::Aus(buch.Satz(n)));
        NummerZeigen(int(n));
    } else {
        EintragAnzeigen({});
        NummerZeigen(1);
        // Set directly, so that the empty entry is stored even if the edits were empty before and
        // report no change.
        Geaendert = true;
    }
    buch.Schliessen();
    return true;
}

// Returns true once a new book exists and its entry is shown. False means the user declined and
// Close has been called, so callers must stop there.
bool TTelBuchAbfrage::NeuesBuchAnbieten() {
    const QString frage =
        QStringLiteral("Kann die Datei TELBUCH.UQT nicht öffnen! Soll Sie erstellt werden ?");
    if (MessageDlg(frage, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}) !=
        mrOk) {
        Close();
        return false;
    }
    // The new book starts with one empty record, so the number 1 shown below refers to an entry
    // that really exists and the next save replaces it.
    Telbuchdatei(Buch, buchNichtSchreibbar).Ersetzen(TTelBuchEintrag{}.Bytes());
    EintragAnzeigen({});
    NummerZeigen(1);
    return true;
}

void TTelBuchAbfrage::OKClick(TObject*) {
    Schritte([this] {
        // Without a pending change this does nothing and the book file is not rewritten.
        AenderungSpeichern(Nummer(), speichernBeiOK);
        Close();
    });
}

void TTelBuchAbfrage::AbbruchClick(TObject*) {
    Schritte([this] {
        // Undoes everything stored since the window was shown, including entries saved while
        // paging and those inserted with "+". Changes still in the edits are not stored at all.
        TelbuchKopieren(Undodatei, QStringLiteral("Kann die Datei UMBO2.TMP nicht lesen!"), Buch,
                        QStringLiteral("Kann die Datei TELBUCH.UQT nicht lesen!"));
        Close();
    });
}

void TTelBuchAbfrage::LinksClick(TObject*) {
    Schritte([this] {
        const int n = Nummer();
        if (n <= 1)
            return;
        // The save rewrites the book file, so it has to be finished before the file is opened
        // below to fetch the neighbour.
        AenderungSpeichern(n, speichernBeimBlaettern);
        Telbuchdatei buch(Buch, buchOeffnenFehler);
        buch.Oeffnen();
        // The smaller of the two numbers keeps the access inside the book if the file has become
        // shorter in the meantime.
        if (const qint64 vorher = std::min<qint64>(n - 1, buch.Anzahl()); vorher > 0)
            EintragAnzeigen(TTelBuchEintrag::Aus(buch.Satz(vorher)));
        buch.Schliessen();
        NummerZeigen(n - 1);
        repaint();
    });
}

void TTelBuchAbfrage::RechtsClick(TObject*) {
    Schritte([this] {
        const int n = Nummer();
        AenderungSpeichern(n, speichernBeimBlaettern);
        Telbuchdatei buch(Buch, buchOeffnenFehler);
        buch.Oeffnen();
        // Counted after the save, so an entry just appended is included: with 3 shown and two
        // records stored, the save makes it three, 3 > 3 fails and entry 3 stays on show. On the
        // last entry the button therefore only saves.
        if (buch.Anzahl() > n) {
            EintragAnzeigen(TTelBuchEintrag::Aus(buch.Satz(n + 1)));
            NummerZeigen(n + 1);
            repaint();
        }
        buch.Schliessen();
    });
}

// An empty entry goes into the book behind the shown one; behind the last entry it is stored
// by the next save, which appends it. A change still pending on the shown entry is stored
// first, so that emptying the edits does not lose it.
void TTelBuchAbfrage::PlusClick(TObject*) {
    Schritte([this] {
        const int n = Nummer();
        AenderungSpeichern(n, speichernBeimBlaettern);
        // Must follow the save, which clears the flag; set before it, the new empty entry would
        // not count as pending.
        Geaendert = true;
        Telbuchdatei buch(Buch, buchOeffnenFehler);
        buch.Oeffnen();
        Telbuchdatei neu(Zwischendatei, buchSchreibenFehler);
        neu.Erstellen();
        const qint64 k = buch.Anzahl();
        // With entry 2 of 5 shown, two records are copied, an empty one is written and the other
        // three follow, making six. With entry 5 of 5 shown nothing is inserted: the number
        // becomes 6, and the next save finds only five records and appends.
        const bool eingefuegt = k > n;
        buch.Kopieren(neu, std::min<qint64>(n, k));
        if (eingefuegt) {
            neu.Schreiben(TTelBuchEintrag{}.Bytes());
            buch.Kopieren(neu, k - n);
        }
        // Both files are closed before the copy below, which opens them again by name.
        buch.Schliessen();
        neu.Schliessen();
        if (eingefuegt)
            TelbuchKopieren(Zwischendatei, QStringLiteral("Fehler beim Lesen der Datei UMBO.TMP!"),
                            Buch, buchSchreibenFehler);
        NummerZeigen(n + 1);
        // Only the edits are emptied. The network buttons keep their choice, so the new entry
        // starts with the network of the entry shown before.
        EditVorname->SetText({});
        EditNachname->SetText({});
        EditNummer->SetText({});
    });
}

// Filling the edits can mark the entry as changed, so it may be written back when it is left,
// under whatever number Satznr then shows. Callers must therefore set the matching number as well,
// or the next save would overwrite a different record. A prefix other than the three tested
// selects Scall.
void TTelBuchAbfrage::EintragAnzeigen(const TTelBuchEintrag& eintrag) {
    EditVorname->SetText(eintrag.Vorname);
    EditNachname->SetText(eintrag.Nachname);
    if (eintrag.Netzvorwahl == Netzvorwahl(TMobilnetz::mnD1))
        TelekomButton->SetChecked(true);
    else if (eintrag.Netzvorwahl == Netzvorwahl(TMobilnetz::mnD2))
        Mannesmannbutton->SetChecked(true);
    else if (eintrag.Netzvorwahl == Netzvorwahl(TMobilnetz::mnEPlus))
        EPlusButton->SetChecked(true);
    else
        Scallbutton->SetChecked(true);
    EditNummer->SetText(eintrag.Nummer);
}

// The counterpart of EintragAnzeigen. The values are given by position, first name before surname,
// although the window shows the surname on top. Scall is the result when none of the other three
// buttons is selected.
TTelBuchEintrag TTelBuchAbfrage::EintragAusFenster() const {
    const TMobilnetz netz = TelekomButton->Checked()      ? TMobilnetz::mnD1
                            : Mannesmannbutton->Checked() ? TMobilnetz::mnD2
                            : EPlusButton->Checked()      ? TMobilnetz::mnEPlus
                                                          : TMobilnetz::mnScall;
    return {EditVorname->Text(), EditNachname->Text(), Netzvorwahl(netz), EditNummer->Text()};
}

// The shown entry becomes record n; behind the end of the book it becomes the new last one.
void TTelBuchAbfrage::EintragSpeichern(int n, const Speichermeldungen& meldungen) {
    Telbuchdatei buch(Buch, meldungen.buchOeffnen);
    buch.Oeffnen();
    Telbuchdatei neu(Zwischendatei, meldungen.zwischendateiSchreiben);
    neu.Erstellen();
    const qint64 k = buch.Anzahl();
    const QByteArray eintrag = EintragAusFenster().Bytes();
    // With three records and n = 4, all three are copied and the entry becomes the fourth.
    if (k < n) {
        buch.Kopieren(neu, k);
        neu.Schreiben(eintrag);
    } else {
        // With n = 2 of 5, one record is copied, the entry is written, the old second record is
        // skipped and the last three follow, so the count stays at five. Without the skip the old
        // version would remain behind the new one.
        buch.Kopieren(neu, n - 1);
        neu.Schreiben(eintrag);
        buch.Ueberspringen();
        buch.Kopieren(neu, k - n);
    }
    buch.Schliessen();
    neu.Schliessen();
    // The book itself is written only in this step, so an error thrown earlier leaves its contents
    // as they were. Both files are closed first because the copy opens them by name.
    TelbuchKopieren(Zwischendatei, meldungen.zwischendateiOeffnen, Buch, meldungen.buchSchreiben);
}

void TTelBuchAbfrage::AenderungSpeichern(int n, const Speichermeldungen& meldungen) {
    if (!Geaendert)
        return;
    // Cleared before the attempt, so a failed save is not repeated; the error leaves through
    // Schritte, which closes the window.
    Geaendert = false;
    EintragSpeichern(n, meldungen);
}

void TTelBuchAbfrage::NummerZeigen(int n) {
    Satznr->SetCaption(QString::number(n));
}

// The number lives only in the label, which starts at "1". Text that is no number would give 0, so
// NummerZeigen should remain the one place that changes the caption.
int TTelBuchAbfrage::Nummer() const {
    return Satznr->Caption().toInt();
}

// A return inside the steps ends only the steps, while a Telbuchfehler skips whatever is left of
// them, is shown and closes the window. Exceptions of other types pass through, so errors meant
// for the user have to be thrown as Telbuchfehler.
void TTelBuchAbfrage::Schritte(const std::function<void()>& schritte) {
    try {
        schritte();
    } catch (const Telbuchfehler& fehler) {
        MessageDlg(fehler.Meldung, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        Close();
    }
}
