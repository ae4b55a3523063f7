#include "platform/win/CommandLine.h"
#include "sender/Umbo.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Qt takes its own options (-style, -name, ...) out of argv; the program's switches are
    // read from the command line as it was typed.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QApplication app(argc, argv);
    win::setCommandLineArguments(arguments);
    UmboInitialisieren();
    const int exitCode = UmboAusfuehren();
    UmboBeenden();
    return exitCode;
}
