/*
 * Reads a message file and puts its network, text and number into the main window. OKClick settles
 * the name, reads the record and changes the main window only when the read succeeded, so
 * Userdialog must exist by then.
 */
#include "sender/Smsoeffn.h"

#include "sender/Usrdialo.h"

using namespace vcl;

TDateienoeffnen* Dateienoeffnen = nullptr;

namespace {

// The prefix's caption comes first: a button that was not selected yet puts its own prefix
// over it, the selected one leaves it.
void NetzAnzeigen(const QString& vorwahl) {
    // The dash belongs to the caption only; saving cuts it off again before the prefix goes into
    // the file.
    Userdialog->Netznummer->SetCaption(vorwahl + "-");
    if (vorwahl == "0172")
        Userdialog->Mannesmannbutton->SetChecked(true);
    else if (vorwahl == "0171")
        Userdialog->Telekombutton->SetChecked(true);
    else
        Userdialog->Scallbutton->SetChecked(true);
}

} // namespace

TDateienoeffnen::TDateienoeffnen() {
    setObjectName("Dateienoeffnen");
    CreateControls();
}

void TDateienoeffnen::CreateControls() {
    SMSoeffnenedit = DialogAnlegen(
        QStringLiteral("SMS-Nachrichten öffnen"), {498, 385}, "SMSoeffnenedit",
        QStringLiteral("Geben Sie hier den Namen der zu öffnenden SMS-Nachricht ein"), 172);
    OK->OnClick = [this](TObject* sender) { OKClick(sender); };
    Abbruch->OnClick = [this](TObject* sender) { AbbruchClick(sender); };
}

void TDateienoeffnen::OKClick(TObject*) {
    const QString name = SMSDateinameNehmen(SMSoeffnenedit->Text(), TSMSDialog::Oeffnen);
    TSMSDatei datei;
    if (SMSDatei_lesen(name, datei) != files::ioOk) {
        SMSDateifehlerZeigen(QStringLiteral("Fehler beim Öffnen der Datei ") + name + "!");
        // The dialog stays open with the name still in its edit, so another one can be tried.
        return;
    }
    NetzAnzeigen(datei.Netzvorwahl);
    Userdialog->Sendetext->SetText(datei.Sendetext);
    Userdialog->Nummer->SetText(datei.Nummer);
    Close();
}

void TDateienoeffnen::AbbruchClick(TObject*) {
    Close();
}
