// Stands in for Program Manager's command service: program groups and items become the
// user's menu entries. It serves until it has had no command for a while.

#include "tools/progman-dde/ProgmanService.h"

#include <QCoreApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(5 * 60 * 1000);
    QObject::connect(&idle, &QTimer::timeout, &app, &QCoreApplication::quit);
    progman::Groups groups;
    dde::TDdeServer::Handlers handlers = progman::handlers(groups, [&app] {
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    handlers.execute = [&idle, execute = handlers.execute](const QString& topic,
                                                           const QString& text) {
        idle.start();
        return execute(topic, text);
    };
    dde::TDdeServer server(progman::service, handlers);
    if (!server.Listen())
        return 0;
    idle.start();
    return app.exec();
}
