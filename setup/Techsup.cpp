/*
 * Builds the contact window: a wrapped heading, four sunken rows that pair a kind of contact with
 * its value, and a default button that closes it. The constructor does all the building through
 * CreateControls, which calls Zeile once for each row, so the window holds no state that changes
 * later.
 */
#include "setup/Techsup.h"

#include "settings/Herstellerwerte.h"

using namespace vcl;

TTechSupport* TechSupport = nullptr;

namespace {

// The maker's contact values; the FidoNet node is the installer's alone.
const QString Mailbox =
    MailboxNummerInternational + " (analog bis 28800 bit/s, ISDN X.75), Login: " + MailboxLogin;
const QString Fido = QStringLiteral("2:2407/3110, Request: UMAIL");

} // namespace

TTechSupport::TTechSupport() {
    setObjectName("TechSupport");
    CreateControls();
}

// SetDesign comes first and fixes a client area of 545 by 313; the bounds below are counted within
// it, with a margin of 12 on both sides (12 + 521 + 12).
void TTechSupport::CreateControls() {
    SetDesign({.caption = "Technische Unterstützung",
               .border = TBorderStyle::bsDialog,
               .position = TPosition::poScreenCenter,
               .clientWidth = 545,
               .clientHeight = 313});

    Label1 = new TLabel(Client(), "Label1",
                        "Technische Unterstützung, Updates etc. können Sie erhalten über...");
    SetControlFont(Label1, {"MS Sans Serif", 24, true, false, QColor(0, 0, 128)});
    Label1->SetWordWrap(true);
    SetBounds(Label1, 12, 8, 521, 64);
    Zeile(1, "Internet:", HomepageAdresse);
    Zeile(2, "Mailbox:", Mailbox);
    Zeile(3, "Fido:", Fido);
    Zeile(4, "E-Mail:", SupportEMail);
    OK = new TButton(Client(), "OK", "OK");
    OK->SetDefault(true);
    SetBounds(OK, 228, 268, 89, 33);
    OK->OnClick = [this](TObject* sender) { OKClick(sender); };
}

// Rows count from 1: row 1 lies at 80, row 4 at 80 + 3 * 44 = 212 and ends at 249, above the
// button at 268. A fifth row would reach from 256 to 293 and cover it. The number also keeps the
// object names apart, such as Panel2, Art2 and Wert2.
void TTechSupport::Zeile(int nummer, const QString& art, const QString& wert) {
    auto* rahmen = new TPanel(Client(), QStringLiteral("Panel%1").arg(nummer));
    rahmen->SetBevelOuter(TBevelCut::bvLowered);
    SetBounds(rahmen, 12, 80 + (nummer - 1) * 44, 521, 37);
    auto* artLabel = new TLabel(rahmen, QStringLiteral("Art%1").arg(nummer), art);
    SetControlFont(artLabel, {"MS Sans Serif", 13, true, false, QColor()});
    SetBounds(artLabel, 8, 10, 73, 16);
    auto* wertLabel = new TLabel(rahmen, QStringLiteral("Wert%1").arg(nummer), wert);
    // Lets the user mark the value with the mouse, to copy it instead of typing it off.
    wertLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SetBounds(wertLabel, 88, 10, 425, 16);
}

void TTechSupport::OKClick(TObject*) {
    Close();
}
