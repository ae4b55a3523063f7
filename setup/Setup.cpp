/*
 * Sets up, runs and tears down the installer, to be called in the order SetupInitialisieren,
 * SetupAusfuehren, SetupBeenden. All forms are created before the run, because the page chain in
 * THaupt reaches them through their global pointers.
 */
#include "setup/Setup.h"

#include "platform/vcl/Application.h"
#include "platform/win/ExitWindows.h"
#include "platform/win/WinExec.h"
#include "setup/Allgemei.h"
#include "setup/Browdir.h"
#include "setup/Endinst.h"
#include "setup/Hauptprg.h"
#include "setup/Inst16.h"
#include "setup/Kopieren.h"
#include "setup/Modeinst.h"
#include "setup/Techsup.h"
#include "setup/Unit1.h"
#include "setup/Unit2.h"
#include "setup/Unit3.h"
#include "setup/Welcome.h"
#include "setup/Wowindir.h"

using vcl::Application;

void SetupInitialisieren() {
    if (!Application)
        Application = new vcl::TApplication();
    Application->SetExeName("SETUP.EXE");
    Application->SetTitle("Umbo Setup 0.1ß1");
    // Restarting Windows ends the installer, like every other end at once.
    win::setProgramEnd([] { Application->Halt(); });
    // As in the VCL, the first form created becomes the main form, so Haupt has to stay first.
    Application->CreateForm(Haupt);
    Application->CreateForm(Hintergrund);
    // Shown ahead of the run, so that the pages appear in front of it.
    Hintergrund->Show();
    Application->CreateForm(Dateienkopieren);
    Application->CreateForm(EndeInstall);
    Application->CreateForm(WoWindows);
    Application->CreateForm(ModemEinstellungen);
    Application->CreateForm(Allgeinst);
    Application->CreateForm(Willkommen);
    Application->CreateForm(Verzeichnisse);
    Application->CreateForm(Zielspeichern);
    Application->CreateForm(QuellDir);
    Application->CreateForm(BrowserDir);
    Application->CreateForm(TechSupport);
}

int SetupAusfuehren() {
    Application->Run();
    return 0;
}

void SetupBeenden() {
    // The callback uses Application, so it is removed before that object goes.
    win::setProgramEnd({});
    Application->DestroyForms();
    delete Application;
    // Lets a later SetupInitialisieren create a new application object.
    Application = nullptr;
}
