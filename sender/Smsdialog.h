#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/FileCtrls.h"
#include "platform/vcl/Forms.h"
#include "sender/Smsdatei.h"

// What the save and the open dialog share: on a panel that fills the window, a second panel
// with the name edit and the linked file controls, and the two buttons beside it.
class TSMSDateidialog : public vcl::TForm {
    Q_OBJECT
public:
    vcl::TPanel* Panel1;
    vcl::TPanel* Panel2;
    vcl::TDriveComboBox* DriveComboBox1;
    vcl::TDirectoryListBox* DirectoryListBox1;
    vcl::TFileListBox* FileListBox1;
    vcl::TFilterComboBox* FilterComboBox1;
    vcl::TButton* OK;
    vcl::TButton* Abbruch;

protected:
    // Sets up the window and places the controls, the lists `listenbreite` wide; returns the
    // name edit.
    vcl::TEdit* DialogAnlegen(const QString& caption, QSize client, const QString& editName,
                              const QString& hinweis, int listenbreite);
};

// The name the dialog's edit gives by the name rule; a name too long for this version is
// said so in a message box and used as it is.
QString SMSDateinameNehmen(const QString& eingabe, TSMSDialog dialog);

// Shows the text in the shared error window, under the caption it has.
void SMSDateifehlerZeigen(const QString& text);
