/*
 * Collects the message shown in the main window and writes it as one record under the typed name.
 * OKClick takes network, number and text straight from Userdialog's controls, so that window must
 * exist before this one is used.
 */
#include "sender/Smspeich.h"

#include "sender/Usrdialo.h"

using namespace vcl;

TDateienspeichern* Dateienspeichern = nullptr;

TDateienspeichern::TDateienspeichern() {
    setObjectName("Dateienspeichern");
    CreateControls();
}

void TDateienspeichern::CreateControls() {
    SMSSpeichernEdit = DialogAnlegen(
        "SMS-Nachrichten speichern", {456, 383}, "SMSSpeichernEdit",
        QStringLiteral("Geben Sie hier den Namen für die Datei an, in der Ihre SMS-Nachricht "
                       "abgelegt werden soll"),
        153);
    OK->SetModalResult(mrOk);
    OK->OnClick = [this](TObject* sender) { OKClick(sender); };
    Abbruch->SetModalResult(mrCancel);
    Abbruch->OnClick = [this](TObject* sender) { AbbruchClick(sender); };
}

void TDateienspeichern::OKClick(TObject*) {
    QString vorwahl = Userdialog->Netznummer->Caption();
    // Drops the dash that the caption carries behind the prefix: "0172-" becomes "0172", the form
    // NetzAnzeigen compares with when the file is opened.
    vorwahl.chop(1);
    const TSMSDatei datei{"001", vorwahl, Userdialog->Nummer->Text(),
                          Userdialog->Sendetext->Text()};
    const QString name = SMSDateinameNehmen(SMSSpeichernEdit->Text(), TSMSDialog::Speichern);
    if (SMSDatei_schreiben(name, datei) != files::ioOk)
        SMSDateifehlerZeigen("Fehler beim Speichern der Datei " + name + "!");
    Close();
}

void TDateienspeichern::AbbruchClick(TObject*) {
    Close();
}
