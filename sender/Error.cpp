/*
 * Builds a small error window whose text the caller sets beforehand, with OK as default button so
 * that Enter dismisses it.
 */
#include "sender/Error.h"

using namespace vcl;

TFehler* Fehler = nullptr;

TFehler::TFehler() {
    setObjectName("Fehler");
    CreateControls();
}

void TFehler::CreateControls() {
    SetDesign({.caption = "Fehler", .clientWidth = 367, .clientHeight = 234});

    Fehlerpanel = new TPanel(Client(), "Fehlerpanel");
    Fehlerpanel->SetBevelOuter(TBevelCut::bvLowered);
    SetBounds(Fehlerpanel, 8, 8, 345, 161);
    // This text appears until a caller sets another; longer ones wrap within the label's 297
    // pixels.
    Fehlertext = new TLabel(Fehlerpanel, "Fehlertext", "Unbekannter Fehler!");
    Fehlertext->SetAlignment(TAlignment::taCenter);
    Fehlertext->SetWordWrap(true);
    SetBounds(Fehlertext, 24, 24, 297, 121);

    OK = new TButton(Client(), "OK", "OK");
    OK->SetDefault(true);
    OK->SetModalResult(mrOk);
    SetBounds(OK, 136, 184, 89, 33);
    OK->OnClick = [this](TObject* sender) { OKClick(sender); };
}

void TFehler::OKClick(TObject*) {
    Close();
}
