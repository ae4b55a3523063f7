#pragma once

// The program start: application title and help file, then the thirteen windows in their
// order; they live until the run ends.
void UmboInitialisieren();
// Serves the windows until the start window closes or the main window's showing ends.
int UmboAusfuehren();
// Destroys the windows (end of the run, or a test starting afresh).
void UmboBeenden();
