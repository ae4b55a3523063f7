/*
 * Greets the user and offers to start or to cancel. Both buttons close the page, and the only
 * difference is that cancelling calls SetStufe first, so that call is what carries the choice out
 * of the form. The controls are built once in the constructor, while the heading gets its text
 * when the form is shown.
 */
#include "setup/Welcome.h"

#include "setup/Inst16.h"

using namespace vcl;

TWillkommen* Willkommen = nullptr;

TWillkommen::TWillkommen() {
    setObjectName("Willkommen");
    CreateControls();
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TWillkommen::CreateControls() {
    SetDesign({.caption = "Herzlich willkommen!",
               .border = TBorderStyle::bsDialog,
               .position = TPosition::poScreenCenter,
               .clientWidth = 481,
               .clientHeight = 209});

    Label1 = new TLabel(Client(), "Label1", "Label1");
    SetControlFont(Label1, {"MS Sans Serif", 19, true, false, QColor(0, 128, 0)});
    Label1->SetAlignment(TAlignment::taCenter);
    Label1->SetWordWrap(true);
    SetBounds(Label1, 16, 12, 449, 56);
    Label2 = new TLabel(Client(), "Label2",
                        "In den folgenden Schritten der Installation werden Sie nach einigen "
                        "Informationen zu Ihrer System-Konfiguration befragt.");
    Label2->SetWordWrap(true);
    SetBounds(Label2, 16, 80, 449, 48);
    Button2 = new TButton(Client(), "Button2", "Abbruch");
    SetBounds(Button2, 96, 152, 121, 33);
    Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
    Button1 = new TButton(Client(), "Button1", "Installation starten");
    SetBounds(Button1, 264, 152, 121, 33);
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
}

void TWillkommen::FormShow(TObject*) {
    // Replaces the "Label1" text given at construction, which would otherwise stand as the
    // heading.
    Label1->SetCaption("Herzlich willkommen zur Installation von U-Mail");
}

void TWillkommen::Button1Click(TObject*) {
    Close();
}

void TWillkommen::Button2Click(TObject*) {
    // The same value as on the directories page's cancel button, set before Close so that it
    // stands when the page is gone.
    SetStufe("10");
    Close();
}
