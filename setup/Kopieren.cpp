/*
 * Carries out the copying part of the installation in a single pass, started by the window's first
 * showing. It settles the Windows directory, opens the log in the target directory, copies the
 * program files and the helper programs, writes UMBO.CFG, then hides itself, has the program group
 * made and shows the two closing pages. The choices are read straight from the controls of the
 * earlier pages, so those windows must still exist. The log stays open from its creation until the
 * window is hidden, and a failure while copying travels out as an exception.
 */
#include "setup/Kopieren.h"

#include "platform/dde/DdeCommands.h"
#include "platform/files/Attributes.h"
#include "platform/files/HostFile.h"
#include "platform/files/InOutError.h"
#include "platform/files/Texts.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/Clock.h"
#include "platform/win/DateTimeTexts.h"
#include "platform/win/ExitWindows.h"
#include "platform/win/WinExec.h"
#include "settings/Konfiguration.h"
#include "setup/Allgemei.h"
#include "setup/Endinst.h"
#include "setup/Inst16.h"
#include "setup/Modeinst.h"
#include "setup/Programmdateien.h"
#include "setup/Techsup.h"
#include "setup/Unit1.h"
#include "setup/Wowindir.h"

#include <QTimer>

using namespace vcl;

TDateienkopieren* Dateienkopieren = nullptr;

namespace {

constexpr qint64 Blockgroesse = 2048;
// Four blocks of 2048 bytes make one step of the bar, that is 8192 bytes.
constexpr int BloeckeJeSchritt = 4;
const QString Gruppenname = QStringLiteral("Umbo");

// Read from the control at every call, so the field must not change while the run is working.
QString Ziel() {
    return Verzeichnisse->Edit1->Text();
}

QString Quelle() {
    return Verzeichnisse->EigenesVerzeichnis->Text();
}

// The last network is the fallback: it is also the answer when no button is checked.
QString Netz() {
    if (Allgeinst->TelekomD1->Checked())
        return "D1";
    if (Allgeinst->D2Button->Checked())
        return "D2";
    if (Allgeinst->EPlusButton->Checked())
        return "E+";
    return "Scall";
}

// Index 0 stands for port 1, so a checked ports[2] gives "3". The eighth button is never asked;
// "8" is the answer when none of the first seven is checked.
QString ComPort() {
    const auto ports = ModemEinstellungen->Ports();
    for (int i = 0; i < 7; ++i) {
        if (ports[i]->Checked())
            return QString::number(i + 1);
    }
    return "8";
}

QString JaNein(bool gesetzt) {
    return gesetzt ? "Ja" : "Nein";
}

// Designated initialisers must keep the order in which TKonfiguration declares its fields, so a
// field moved there has to move here too. The installer's version text fills both Version and
// Anhang.
TKonfiguration SeitenKonfiguration() {
    const QString version = Hintergrund->InstallVersion->Caption();
    return {.Programm = "Umbo-Mail",
            .Version = version,
            .Sprache = "Deutsch",
            .Netz = Netz(),
            .Vorwahl = Allgeinst->Auslandcheck->Checked() ? "049" : "Keine",
            .Anhang = version,
            .Datum = JaNein(Allgeinst->Datumcheck->Checked()),
            .Uhrzeit = JaNein(Allgeinst->Uhrzeitcheck->Checked()),
            .Browser = Allgeinst->WWWPfad->Text(),
            .ComPort = ComPort(),
            .Ansteuerung = ModemEinstellungen->Direkt->Checked() ? "Direkt" : "Fossil",
            .Leitung = ModemEinstellungen->ISDNBox->Checked() ? "ISDN" : "Analog",
            .Initstring = ModemEinstellungen->Initstringedit->Text(),
            .Waehlstring = ModemEinstellungen->Waehlstringedit->Text(),
            .Waehlversuche = ModemEinstellungen->Waehlversucheedit->Text(),
            .Pause = ModemEinstellungen->Pauseedit->Text(),
            .DTE = ModemEinstellungen->BaudBox->Text()};
}

// The old counter was one byte; it stops at its top instead of starting again from 0.
void Weiterzaehlen(std::uint8_t& fortschritt) {
    if (fortschritt < 255)
        ++fortschritt;
}

// Gives the copy the original's date and time and its attributes.
void StempelUebertragen(const files::HostFile& quelle, files::HostFile& ziel) {
    // Only the time is handled here; the attributes follow in Datei_kopieren once the copy is
    // closed. A time that cannot be read leaves the copy with its own and does not make the
    // copying fail.
    qint64 stempel = 0;
    if (quelle.getTime(stempel) == files::ioOk)
        ziel.setTime(stempel);
}

// A target that holds a parenthesis or a comma goes in quotes, so that the item is not cut off
// there; every other target stands in the command as it is.
QString Eintrag(const QString& befehlszeile, const QString& titel) {
    return "[AddItem(" + dde::commandArgument(befehlszeile) + "," + dde::commandArgument(titel) +
           ")]\r\n";
}

} // namespace

TDateienkopieren::TDateienkopieren() {
    setObjectName("Dateienkopieren");
    CreateControls();
    // The run belongs to the window's first activation, once it is on the screen.
    OnShow = [this](TObject*) {
        // A timer of 0 ms puts the run into the event queue, behind the showing that is still in
        // progress. With the window as its context, the call is dropped if the window is destroyed
        // first.
        QTimer::singleShot(0, this, [this] { guarded([this] { FormShow(this); }); });
    };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

void TDateienkopieren::CreateControls() {
    SetDesign({.caption = "Dateien kopieren...",
               .border = TBorderStyle::bsDialog,
               .position = TPosition::poScreenCenter,
               .clientWidth = 393,
               .clientHeight = 185});

    GroupBox1 = new TGroupBox(Client(), "GroupBox1", "Status:");
    SetBounds(GroupBox1, 12, 8, 369, 57);
    Statuslabel = new TLabel(GroupBox1, "Statuslabel", "Kopiere Dateien...");
    SetBounds(Statuslabel, 12, 24, 345, 20);
    Laufbalken = new TGauge(Client(), "Laufbalken");
    Laufbalken->SetRange(0, 100);
    Laufbalken->SetBackColor(QColor(192, 192, 192));
    Laufbalken->SetProgress(0);
    SetBounds(Laufbalken, 12, 80, 369, 33);
    Abbruch = new TButton(Client(), "Abbruch", "Abbruch");
    Abbruch->SetDefault(true);
    Abbruch->SetModalResult(mrAbort);
    SetHint(Abbruch, "Mit einem Klick auf diesen Button brechen Sie die Installation ab");
    SetBounds(Abbruch, 152, 136, 89, 33);
    DdeClientConv1 = new dde::TDdeClientConv(this, "DdeClientConv1");
    DdeClientConv1->SetServiceApplication("progman");
}

// repaint() draws at once. The copying keeps the event loop waiting, so an ordinary update would
// show the text too late.
void TDateienkopieren::SetStatus(const QString& text) {
    Statuslabel->SetCaption(text);
    repaint();
}

void TDateienkopieren::FormShow(TObject*) {
    // A window can be shown more than once; the flag is never cleared here, so the installation
    // runs only the first time.
    if (begonnen_)
        return;
    begonnen_ = true;
    arbeitet_ = true;
    repaint();
    WindowsVerzeichnisSuchen();
    // The page that asks for the Windows directory may have ended the program; the run must then
    // stop before it creates the log.
    if (Application->Halted())
        return;
    Statuslabel->SetCaption("Kopieren...");
    const QDateTime beginn = win::currentDateTime();
    // Tried before any file is copied: without a log the program ends here and the target has
    // received no program file.
    if (Installationsprotokoll.rewrite(DateiIn(Ziel(), "UNINSTAL.TXT")) != files::ioOk) {
        MessageDlg("Fehler beim Erstellen der LOG-Datei " + Ziel() + "\\UNINSTAL.TXT!",
                   TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        Application->Halt();
        return;
    }
    ProtokollkopfSchreiben(win::shortDateText(beginn.date()), win::longTimeText(beginn.time()));
    // An exception clears arbeitet_ first, since FormClose would otherwise keep the window open
    // for good, and then goes on to the caller. After a successful run the flag stays set and the
    // window goes by Hide().
    try {
        Dateien_kopieren(Installart_herausfinden());
        Hilfsprogramme_kopieren();
        Statuslabel->SetCaption("Fertig!");
        // The counter behind the bar counts steps, not per cent, so the end position is set by
        // hand.
        Laufbalken->SetProgress(100);
        repaint();
        Konfigurationsdatei_schreiben();
    } catch (...) {
        arbeitet_ = false;
        throw;
    }
    win::Delay(100);
    // Hiding closes the log through hideEvent and FormHide, so every log line must be written
    // before this point.
    Hide();
    Gruppe_einfuegen();
    TechSupport->ShowModal();
    // Must stay last, because closing that page restarts Windows.
    EndeInstall->ShowModal();
}

// An empty result means that Windows gave no directory. The user's entry then takes its place,
// just as it stands in the field.
void TDateienkopieren::WindowsVerzeichnisSuchen() {
    WindowsVerzeichnis = Windowsverzeichnis_holen();
    if (!WindowsVerzeichnis.isEmpty())
        return;
    MessageDlg("Kann Ihr Windows-Verzeichnis nicht finden!", TMsgDlgType::mtWarning,
               {TMsgDlgBtn::mbOK});
    WoWindows->ShowModal();
    WindowsVerzeichnis = WoWindows->WinDirEdit->Text();
}

// Only the file lines are checked: a log that cannot be written fails at the first of them.
void TDateienkopieren::ProtokollkopfSchreiben(const QString& datum, const QString& zeit) {
    const QStringList kopf = {
        QString(), "            Installation von " + Hintergrund->InstallVersion->Caption(),
        QString(), QString(),
        QString(), "Installationszeit: " + datum + " " + zeit,
        QString(), QString(48, u'-'),
        QString(), "Installierte Dateien:",
        QString()};
    for (const QString& zeile : kopf)
        Installationsprotokoll.writeLine(zeile);
}

void TDateienkopieren::FormHide(TObject*) {
    // The window can also be hidden when the log was never opened or is closed already.
    if (Installationsprotokoll.isOpen())
        Installationsprotokoll.close();
}

void TDateienkopieren::hideEvent(QHideEvent* event) {
    guarded([this] { FormHide(this); });
    TForm::hideEvent(event);
}

// While the run works, nothing but the end of the program closes the window.
void TDateienkopieren::FormClose(TObject*, TCloseAction& Action) {
    if (arbeitet_ && !Application->Halted())
        Action = TCloseAction::caNone;
}

QString TDateienkopieren::Windowsverzeichnis_holen() {
    return win::GetWindowsDirectory().left(255);
}

// The result becomes the loop limit of Dateien_kopieren, which indexes Dateiliste with it, so it
// must never exceed the size of that list.
int TDateienkopieren::Installart_herausfinden() {
    return int(Dateiliste.size());
}

void TDateienkopieren::Dateien_kopieren(int anzahl) {
    // Set only here: the helper programs carry on from the value that the program files have
    // reached.
    fortschritt_ = 1;
    for (int i = 0; i < anzahl; ++i) {
        Kopieren(Dateiliste[i]);
        // Logged after the copy, so the log names only files that have arrived. A line that cannot
        // be written ends the run.
        files::InOutCheck(Installationsprotokoll.writeLine(Ziel() + "\\" + Dateiliste[i]));
    }
}

void TDateienkopieren::Hilfsprogramme_kopieren() {
    const QString ordner = Ziel() + "\\" + Hilfsprogrammordner;
    // The folder may be there from an earlier installation, so it is created only when it is
    // absent.
    if (!files::resolveExisting(ordner).ok())
        files::InOutCheck(files::makeDirectory(ordner));
    // Source and target use the same subfolder name. These files get no line in the log.
    for (const QString& name : Hilfsprogramme)
        Kopieren(Hilfsprogrammordner + "\\" + name);
}

void TDateienkopieren::Kopieren(const QString& name) {
    SetStatus("Kopiere " + name + "...");
    // Turns the plain false of Datei_kopieren into an exception, which ends the whole run; files
    // copied before it stay in the target.
    if (!Datei_kopieren(Quelle() + "\\" + name, Ziel() + "\\" + name, fortschritt_))
        throw Kopierfehler("Fehler beim Kopieren der Datei " + Quelle() + "\\" + name + " nach " +
                           Ziel() + "\\ !");
}

bool TDateienkopieren::Datei_kopieren(const QString& quelle, const QString& ziel,
                                      std::uint8_t& fortschritt) {
    // DOS names ignore case, so "C:\A.TXT" and "c:\a.txt" are one file. This comparison of texts
    // comes before any file is opened.
    if (AlsGrossbuchstaben(quelle) == AlsGrossbuchstaben(ziel))
        return false;
    files::HostFile von;
    const files::HostPath vonPfad = files::resolveExisting(quelle);
    if (!vonPfad.ok() || von.open(vonPfad, files::HostFile::Mode::Read,
                                  files::HostFile::Opening::Existing) != files::ioOk)
        return false;
    // The size at opening decides how much is copied. An empty source skips the loop and yields an
    // empty copy.
    qint64 rest = von.size();
    files::HostFile nach;
    const files::HostPath nachPfad = files::resolveForCreate(ziel);
    // Another text may name the source itself; creating it would empty the source.
    if (!nachPfad.ok() || files::sameFile(vonPfad, nachPfad) ||
        nach.open(nachPfad, files::HostFile::Mode::Write, files::HostFile::Opening::CreateEmpty) !=
            files::ioOk)
        return false;
    int block = 1;
    while (rest > 0) {
        QByteArray daten;
        // No data while some is still due means that the source ended early; without this test
        // rest would never fall and the loop would not end.
        if (von.read(std::min(rest, Blockgroesse), daten) != files::ioOk || daten.isEmpty())
            return false;
        // The counter starts at 1 and reaches 5 with the fourth block, which makes a step and sets
        // it back to 1. A file of 20000 bytes has ten blocks and so makes two steps; the two
        // blocks left over are not carried into the next file.
        if (++block == BloeckeJeSchritt + 1) {
            block = 1;
            Weiterzaehlen(fortschritt);
        }
        Laufbalken->SetProgress(fortschritt);
        if (nach.write(daten) != files::ioOk)
            return false;
        // Subtracts what was really read, so a short read is made up for by the next round.
        rest -= daten.size();
    }
    // Comes after the last write, which would itself change the time, and before closing, since it
    // works on the open files.
    StempelUebertragen(von, nach);
    // Closing can still report a write error, so the copy counts as complete only after it.
    if (nach.close() != files::ioOk)
        return false;
    unsigned attribute = 0;
    // Set after closing, so that a read-only attribute cannot get in the way of the writing. A
    // failure here does not change the result.
    if (files::getFileAttributes(quelle, attribute) == files::ioOk)
        files::setFileAttributes(ziel, attribute);
    return true;
}

void TDateienkopieren::Konfigurationsdatei_schreiben() {
    files::IoError fehler = files::ioOk;
    // The two kinds of failure part below: a file that could not be created gives a message and
    // the installation goes on, while a failed write or closing is thrown and ends the run.
    if (Konfiguration_schreiben(KonfigurationsdateiIn(Ziel()), SeitenKonfiguration(), &fehler)) {
        files::InOutCheck(Installationsprotokoll.writeLine(Ziel() + "\\Umbo.Cfg"));
        return;
    }
    if (!KonfigurationNichtErstellt(fehler))
        throw files::EInOutError(fehler);
    MessageDlg("Fehler beim Schreiben der Datei " + Ziel() + "\\UMBO.CFG!", TMsgDlgType::mtError,
               {TMsgDlgBtn::mbOK});
}

void TDateienkopieren::Gruppe_einfuegen() {
    SetStatus("Programmgruppe erzeugen...");
    const QString version = Hintergrund->InstallVersion->Caption();
    // CreateGroup goes first because Program Manager puts a new item into the active group. Each
    // list is a conversation of its own, since Programmanager_befehlen closes the link at its end.
    Programmanager_befehlen({"[CreateGroup(" + Gruppenname + ")]\r\n",
                             Eintrag(Ziel() + "\\" + Programmdatei, version),
                             "[ShowGroup(nonexist,1)]", "[reload()]"});
    Programmanager_befehlen({Eintrag(Ziel() + "\\" + Dokumentation, "Dokumentatiom"),
                             "[ShowGroup(nonexist,1)]", "[reload()]"});
}

void TDateienkopieren::Programmanager_befehlen(const QStringList& befehle) {
    // An open link is used again. If none can be made, the commands are dropped without a message
    // and the installation goes on without the group.
    if (!DdeClientConv1->Connected() && !DdeClientConv1->SetLink("progman", QString()))
        return;
    for (const QString& befehl : befehle)
        DdeClientConv1->ExecuteMacro(befehl);
    DdeClientConv1->CloseLink();
}
