#pragma once

// The installer's start: application title, then its windows in their order; the background
// window is on the screen from its creation. They live until the run ends.
void SetupInitialisieren();
// Shows the main form, whose showing runs the installation, and serves the windows until the
// main form closes or the installer ends.
int SetupAusfuehren();
// Destroys the windows (end of the run, or a test starting afresh).
void SetupBeenden();
