/*
 * Builds a small info window once in its constructor and fetches the version text from Startinfo
 * at each showing.
 */
#include "sender/Prginfo.h"

#include "sender/Infopic.h"

using namespace vcl;

TInfofenster* Infofenster = nullptr;

TInfofenster::TInfofenster() {
    setObjectName("Infofenster");
    CreateControls();
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TInfofenster::CreateControls() {
    SetDesign({.caption = "Info", .clientWidth = 309, .clientHeight = 322});

    Panel1 = new TPanel(Client(), "Panel1");
    AlignClient(Panel1);
    // Created after Panel1, which fills the whole client area, so that it lies on top of it.
    // Picture and labels are children of Infopanel, so their positions count from its corner.
    Infopanel = new TPanel(Client(), "Infopanel");
    Infopanel->SetBevelInner(TBevelCut::bvRaised);
    SetBounds(Infopanel, 8, 8, 289, 233);
    Image1 = new TImage(Infopanel, "Image1");
    SetBounds(Image1, 80, 36, 131, 45);
    Image1->LoadPicture(":/logo.svg");
    Programmname = new TLabel(Infopanel, "Programmname", "Umbo-Mail 0.1");
    SetControlFont(Programmname, {"MS Sans Serif", 21, true, false, Qt::red});
    SetBounds(Programmname, 80, 96, 129, 24);
    Label3 = new TLabel(Infopanel, "Label3");
    SetControlFont(Label3, {"MS Sans Serif", 16, true, true, QColor(0, 128, 0)});
    Label3->SetAlignment(TAlignment::taCenter);
    Label3->SetTransparent(true);
    SetBounds(Label3, 32, 128, 232, 20);

    OK = new TButton(Client(), "OK", "OK");
    SetBounds(OK, 48, 264, 89, 33);
    OK->OnClick = [this](TObject* sender) { OKClick(sender); };
}

// Label3 is created without text and filled here. Startinfo therefore has to exist at the first
// showing, but not yet when this window is constructed.
void TInfofenster::FormShow(TObject*) {
    Label3->SetCaption(Startinfo->InterneVersion->Caption());
}

void TInfofenster::OKClick(TObject*) {
    Close();
}
