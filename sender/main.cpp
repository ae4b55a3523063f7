#include "sender/Umbo.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    UmboInitialisieren();
    const int exitCode = UmboAusfuehren();
    UmboBeenden();
    return exitCode;
}
