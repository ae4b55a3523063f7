/*
 * Runs the installer; the QApplication has to exist before any window is created.
 */
#include "setup/Setup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SetupInitialisieren();
    const int exitCode = SetupAusfuehren();
    SetupBeenden();
    return exitCode;
}
