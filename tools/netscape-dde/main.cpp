// Stands in for the browser's URL service: answers requests of the topic WWW_OpenURL by
// opening the address in the user's browser through the desktop's opener. It serves until
// it has had no conversation for a while, as a browser window would be closed some time.

#include "tools/netscape-dde/UrlService.h"

#include <QCoreApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(5 * 60 * 1000);
    QObject::connect(&idle, &QTimer::timeout, &app, &QCoreApplication::quit);
    dde::TDdeServer server(urlservice::service,
                           urlservice::handlers(
                               [&idle](const QString& url) {
                                   idle.start();
                                   return urlservice::openWithDesktop(url);
                               },
                               [&app] {
                                   QMetaObject::invokeMethod(&app, &QCoreApplication::quit,
                                                             Qt::QueuedConnection);
                               }));
    if (!server.Listen())
        return 0;
    idle.start();
    return app.exec();
}
