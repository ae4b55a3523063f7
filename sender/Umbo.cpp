/*
 * Starts and ends the program: it sets up the application object, creates the windows behind the
 * global pointers, runs the event loop and takes everything down again. The three functions are to
 * be called in that order.
 */
#include "sender/Umbo.h"

#include "platform/comm/Handlers.h"
#include "platform/vcl/Application.h"
#include "sender/Allopt.h"
#include "sender/Bbscall.h"
#include "sender/Browdir.h"
#include "sender/Error.h"
#include "sender/Infopic.h"
#include "sender/Modem.h"
#include "sender/Prginfo.h"
#include "sender/Smsoeffn.h"
#include "sender/Smspeich.h"
#include "sender/Telbuch.h"
#include "sender/Transfer.h"
#include "sender/Ucsuport.h"
#include "sender/Usrdialo.h"

using vcl::Application;

void UmboInitialisieren() {
    // An application object that exists already is kept and only set up again.
    if (!Application)
        Application = new vcl::TApplication();
    Application->SetExeName("UMBO.EXE");
    Application->SetTitle("Umbo-Mail 0.1");
    Application->SetHelpFile("Umbo.Hlp");
    // The serial components' events are handlers like the windows' own.
    comm::SetHandlerGuard(vcl::guarded);
    Application->CreateForm(Startinfo);
    Application->CreateForm(Userdialog);
    Application->CreateForm(Infofenster);
    Application->CreateForm(ModemSetup);
    // Needs Userdialog, created above, because its creation handler reads that window's
    // JetztSenden label.
    Application->CreateForm(Datenuebertragung);
    Application->CreateForm(AllgemeineOptionen);
    Application->CreateForm(Fehler);
    Application->CreateForm(Dateienspeichern);
    Application->CreateForm(Dateienoeffnen);
    Application->CreateForm(Support);
    Application->CreateForm(BBSCaller);
    Application->CreateForm(TelBuchAbfrage);
    Application->CreateForm(BrowserDir);
}

int UmboAusfuehren() {
    Application->Run();
    return 0;
}

void UmboBeenden() {
    // The windows go first, while the application object that destroys them still exists.
    Application->DestroyForms();
    delete Application;
    Application = nullptr;
}
