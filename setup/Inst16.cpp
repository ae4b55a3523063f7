/*
 * Builds the background form and keeps the small shared state of the installer in its hidden
 * labels. FormCreate fills the version text and the start directory, and FormShow copies the
 * version into the visible heading. Stufe and SetStufe read and write one label's caption through
 * the global Hintergrund, so that form must exist before either is called.
 */
#include "setup/Inst16.h"

#include "platform/files/Dos.h"

#include <QGuiApplication>
#include <QScreen>

using namespace vcl;

THintergrund* Hintergrund = nullptr;

THintergrund::THintergrund() {
    setObjectName("Hintergrund");
    CreateControls();
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

void THintergrund::CreateControls() {
    SetDesign({.caption = "Umbo Setup 0.1b",
               .border = TBorderStyle::bsSingle,
               .position = TPosition::poDesigned,
               .clientWidth = 640,
               .clientHeight = 480});

    Hintergrundbild = new TImage(Client(), "Hintergrundbild");
    AlignClient(Hintergrundbild);
    Hintergrundbild->LoadPicture(":/setup-background.svg", false);
    // Stretched over the whole client area, whatever the screen's size.
    Hintergrundbild->setScaledContents(true);
    Label1 = new TLabel(Client(), "Label1", "Label1");
    SetControlFont(Label1, {"Arial", 56, true, false, QColor(255, 0, 0)});
    Label1->SetTransparent(true);
    SetBounds(Label1, 8, 8, 900, 72);
    // The starting code "1" stands for the modem page in THaupt's settings loop, unless a page
    // sets another one first.
    Stufe = new TLabel(Client(), "Stufe", "1");
    Stufe->setVisible(false);
    InstallVersion = new TLabel(Client(), "InstallVersion", "InstallVersion");
    InstallVersion->setVisible(false);
    Startverzeichnis = new TLabel(Client(), "Startverzeichnis", "Startverzeichnis");
    Startverzeichnis->setVisible(false);
}

void THintergrund::FormCreate(TObject*) {
    // With no primary screen the design size of 640 by 480 stays.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        SetClientSize(screen->size().width(), screen->size().height());
    setWindowState(Qt::WindowMaximized);
    // The copy run reads this caption too, for the log head, the configuration's Version and
    // Anhang entries and the title of the program item.
    InstallVersion->SetCaption("U-Mail 0.1 Beta 3");
    // Taken once here, so a later change of the current directory does not alter it.
    Startverzeichnis->SetCaption(files::currentDirectory());
}

void THintergrund::FormShow(TObject*) {
    Label1->SetCaption(InstallVersion->Caption());
}

QString Stufe() {
    return Hintergrund->Stufe->Caption();
}

void SetStufe(const QString& code) {
    Hintergrund->Stufe->SetCaption(code);
}
