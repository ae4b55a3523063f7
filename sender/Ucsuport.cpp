/*
 * Builds the whole support window in its constructor and afterwards acts only on clicks. Two local
 * helpers give the headings and picture buttons their common look, and the addresses shown come
 * from the shared constants of the settings folder. The home page is reached in two steps: the
 * browser named in the options window is started, then asked for the page over a DDE link. The
 * mailbox has a modal window of its own. Both ways use global window pointers, so the options and
 * mailbox windows must exist before a button is clicked.
 */
#include "sender/Ucsuport.h"

#include "platform/vcl/Dialogs.h"
#include "platform/win/Clock.h"
#include "platform/win/WinExec.h"
#include "sender/Allopt.h"
#include "sender/Bbscall.h"
#include "settings/Herstellerwerte.h"

using namespace vcl;

// Null until it is assigned from outside; the constructor does not set it.
TSupport* Support = nullptr;

namespace {

const QColor navy(0, 0, 128);

// The underline goes into a copy of the label's font, which must be set again: changing the copy
// alone would not reach the label.
TLabel* heading(QWidget* parent, const QString& name, const QString& caption) {
    auto* label = new TLabel(parent, name, caption);
    SetControlFont(label, {"Times New Roman", 19, true, false, navy});
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    return label;
}

// The face is a Qt resource path (it starts with ":/"), so the picture comes with the program and
// not from the user's disk.
TImgBtn* pictureButton(QWidget* parent, const QString& name, const QString& face) {
    auto* button = new TImgBtn(parent, name);
    button->SetCaption(name);
    TBitmap bitmap;
    bitmap.LoadFromFile(face);
    button->SetImage(&bitmap);
    button->SetImgStretch(true);
    return button;
}

} // namespace

// Fields are told apart by position, so unused ones stay as empty places: six commas for seven
// fields.
QString HomepageAnfrage() {
    return HomepageAdresse + ",,0xFFFFFFFF,0x3,,,";
}

TSupport::TSupport() {
    setObjectName("Support");
    CreateControls();
}

void TSupport::CreateControls() {
    SetDesign({.caption = "Umbo-Mail 0.1",
               .position = TPosition::poDesigned,
               .left = 253,
               .top = 79,
               .clientWidth = 350,
               .clientHeight = 346});
    CreateHeading();
    CreateInternetPanel();
    CreateMailboxPanel();
    CreateButtons();
    // Only prepared here; the link itself is made at each click in InternetClick.
    DdeClientConv1 = new dde::TDdeClientConv(this, "DdeClientConv1");
    DdeClientConv1->SetServiceApplication("netscape");
}

void TSupport::CreateHeading() {
    Panel1 = new TPanel(Client(), "Panel1");
    SetBounds(Panel1, 8, 8, 329, 89);
    Supportlabel = new TLabel(Panel1, "Supportlabel", "Support");
    SetControlFont(Supportlabel, {"Times New Roman", 35, true, true, Qt::red});
    SetBounds(Supportlabel, 176, 16, 116, 41);
    UCLogo = new TImage(Panel1, "UCLogo");
    SetBounds(UCLogo, 15, 8, 138, 66);
    UCLogo->LoadPicture(":/logo.svg");
}

// The panels are stacked by fixed numbers: the first ends at 8 + 89 = 97 and this one starts at
// 104, ends at 193, and the next starts at 200. A new height means moving everything below it.
void TSupport::CreateInternetPanel() {
    Panel2 = new TPanel(Client(), "Panel2");
    Panel2->SetBevelOuter(TBevelCut::bvLowered);
    SetBounds(Panel2, 8, 104, 329, 89);
    Label1 = heading(Panel2, "Label1", "Internet:");
    SetBounds(Label1, 16, 8, 70, 22);
    Label2 = new TLabel(Panel2, "Label2", HomepageAdresse);
    SetControlFont(Label2, {"Times New Roman", 13, false, false, Qt::black});
    SetBounds(Label2, 32, 48, 271, 15);
}

void TSupport::CreateMailboxPanel() {
    Panel3 = new TPanel(Client(), "Panel3");
    Panel3->SetBevelOuter(TBevelCut::bvLowered);
    SetBounds(Panel3, 8, 200, 329, 81);
    Label3 = heading(Panel3, "Label3", "BBS:");
    SetBounds(Label3, 16, 8, 42, 22);
    Label4 = new TLabel(Panel3, "Label4", MailboxNummerInternational);
    SetControlFont(Label4, {"Times New Roman", 16, true, true, Qt::red});
    Label4->SetWordWrap(true);
    SetBounds(Label4, 112, 16, 115, 19);
    Label5 = new TLabel(Panel3, "Label5", "2.400-28.800 BPS V.34  /  64.000 BPS ISDN X.75");
    SetControlFont(Label5, {"Times New Roman", 13, false, false, Qt::black});
    SetBounds(Label5, 56, 40, 248, 15);
    Label6 = new TLabel(Panel3, "Label6", "Login: Umbo");
    SetControlFont(Label6, {"Times New Roman", 13, false, false, Qt::black});
    SetBounds(Label6, 136, 56, 68, 15);
}

void TSupport::CreateButtons() {
    OK = new TButton(Client(), "OK", "OK");
    OK->SetDefault(true);
    OK->SetModalResult(mrOk);
    SetBounds(OK, 24, 296, 89, 33);
    OK->OnClick = [this](TObject* sender) { OKClick(sender); };

    Internet = pictureButton(Client(), "Internet", ":/internet.svg");
    Internet->SetImgCenter(true);
    SetBounds(Internet, 128, 296, 97, 33);
    SetHint(Internet, QStringLiteral("Wenn Sie den Pfad für Ihren Browser eingestellt haben, "
                                     "können Sie mit einem Klick mit der Umbo-Homepage "
                                     "verbinden"));
    Internet->OnClick = [this](TObject* sender) { InternetClick(sender); };

    BBS = pictureButton(Client(), "BBS", ":/bbs.svg");
    BBS->SetImgCenter(false);
    SetBounds(BBS, 240, 296, 89, 33);
    SetHint(BBS, "Mit einem Klick kommen Sie automatisch in die Umbo-Support-Mailbox");
    BBS->OnClick = [this](TObject* sender) { BBSClick(sender); };
}

void TSupport::OKClick(TObject*) {
    Close();
}

// Each step runs whatever the earlier ones gave: a browser that runs already may open the
// page even when the path is wrong.
void TSupport::InternetClick(TObject*) {
    // The start and the test below use the same shortened text, so the test judges what was really
    // started.
    const QString browser = AllgemeineOptionen->WWWPfad->Text().left(255);
    win::WinExec(browser, win::SW_SHOWNORMAL);
    // A path counts as wrong when it holds no backslash: "BROWSER.EXE" and an empty field give -1,
    // while "C:\WWW\BROWSER.EXE" gives 6 and passes.
    if (browser.lastIndexOf('\\') < 0) {
        MessageDlg("Der Browserpfad ist fehlerhaft!", TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        // Close() does not leave the method; the DDE request still follows.
        Close();
    }
    DdeClientConv1->SetLink("Netscape", "WWW_OpenURL");
    DdeClientConv1->RequestData(HomepageAnfrage());
    Delay(1000);
}

void TSupport::BBSClick(TObject*) {
    BBSCaller->ShowModal();
}

// The 16-bit parameter limits a wait to 65535 ms, a little over a minute.
void TSupport::Delay(std::uint16_t ms) {
    win::Delay(ms);
}
