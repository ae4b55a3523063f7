/*
 * Builds the window that the save and the open dialog have in common and holds their shared
 * handling of names and errors. A derived dialog calls DialogAnlegen once while it is constructed,
 * keeps the returned edit and attaches its own button handlers. On OK it passes the edit's text
 * through SMSDateinameNehmen, and it reports a failed file access with SMSDateifehlerZeigen.
 */
#include "sender/Smsdialog.h"

#include "platform/vcl/Dialogs.h"
#include "sender/Error.h"

using namespace vcl;

namespace {

constexpr int abstand = 8;
constexpr int innen = 12;
constexpr int zeilenhoehe = 24;
constexpr int listenhoehe = 249;
constexpr int buttonbreite = 89;
constexpr int buttonhoehe = 33;

} // namespace

TEdit* TSMSDateidialog::DialogAnlegen(const QString& caption, QSize client, const QString& editName,
                                      const QString& hinweis, int listenbreite) {
    SetDesign({.caption = caption, .clientWidth = client.width(), .clientHeight = client.height()});

    Panel1 = new TPanel(Client(), "Panel1");
    AlignClient(Panel1);
    // Two columns and three gaps: a list width of 172 gives 2 * 172 + 3 * 12 = 380. The buttons
    // then start at 8 + 380 + 10 = 398 and end at 487, which must stay within the client width
    // passed in, here 498.
    const int panelbreite = 2 * listenbreite + 3 * innen;
    Panel2 = new TPanel(Client(), "Panel2");
    Panel2->SetBevelOuter(TBevelCut::bvLowered);
    SetBounds(Panel2, abstand, abstand, panelbreite, client.height() - 2 * abstand);

    const int links = innen;
    const int rechts = links + listenbreite + innen;
    // The two combo boxes share this top, 12 + 24 + 8 + 249 + 8 = 301, because both lists above
    // them end at 293.
    const int unten = innen + zeilenhoehe + abstand + listenhoehe + abstand;
    auto* name = new TEdit(Panel2, editName, "*.SMS");
    SetBounds(name, links, innen, listenbreite, zeilenhoehe);
    SetHint(name, hinweis);
    FileListBox1 = new TFileListBox(Panel2, "FileListBox1");
    SetBounds(FileListBox1, links, innen + zeilenhoehe + abstand, listenbreite, listenhoehe);
    FilterComboBox1 = new TFilterComboBox(Panel2, "FilterComboBox1");
    SetBounds(FilterComboBox1, links, unten, listenbreite, zeilenhoehe);
    DirectoryListBox1 = new TDirectoryListBox(Panel2, "DirectoryListBox1");
    SetBounds(DirectoryListBox1, rechts, innen, listenbreite, zeilenhoehe + abstand + listenhoehe);
    DriveComboBox1 = new TDriveComboBox(Panel2, "DriveComboBox1");
    SetBounds(DriveComboBox1, rechts, unten, listenbreite, zeilenhoehe);

    // The controls form a chain: drive box to directory list to file list to name edit, with the
    // filter box also acting on the file list.
    FileListBox1->SetMask("*.SMS");
    FileListBox1->SetFileEdit(name);
    FilterComboBox1->SetFilter("Alle Dateien (*.SMS)|*.SMS");
    FilterComboBox1->SetFileList(FileListBox1);
    DirectoryListBox1->SetFileList(FileListBox1);
    DriveComboBox1->SetDirList(DirectoryListBox1);

    const int buttonlinks = abstand + panelbreite + 10;
    OK = new TButton(Client(), "OK", "OK");
    OK->SetDefault(true);
    SetBounds(OK, buttonlinks, innen, buttonbreite, buttonhoehe);
    Abbruch = new TButton(Client(), "Abbruch", "Abbruch");
    SetBounds(Abbruch, buttonlinks, innen + buttonhoehe + abstand, buttonbreite, buttonhoehe);
    return name;
}

QString SMSDateinameNehmen(const QString& eingabe, TSMSDialog dialog) {
    const TSMSDateiname name = SMSDateiname(eingabe, dialog);
    if (name.ZuLang)
        MessageDlg(QStringLiteral("Mehr als 8 Zeichen für den Dateinamen werden in dieser "
                                  "Version noch nicht unterstützt!"),
                   TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    return name.Name;
}

// The error window is one shared object, so Fehler must have been created before a dialog can
// report anything.
void SMSDateifehlerZeigen(const QString& text) {
    Fehler->Fehlertext->SetCaption(text);
    Fehler->ShowModal();
}
