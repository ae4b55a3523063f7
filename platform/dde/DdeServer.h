#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace dde {

struct Message;

// The server side of a service: answers the conversations that clients of this user open
// with it. Each handler gets the conversation's topic; one that is not set refuses.
class TDdeServer : public QObject {
    Q_OBJECT
public:
    struct Handlers {
        std::function<bool(const QString& topic)> acceptTopic;
        // The reply to a request; nothing refuses it.
        std::function<std::optional<QByteArray>(const QString& topic, const QString& item)> request;
        std::function<bool(const QString& topic, const QString& item, const QByteArray& data)> poke;
        std::function<bool(const QString& topic, const QString& command)> execute;
    };

    TDdeServer(const QString& service, Handlers handlers, QObject* parent = nullptr);
    ~TDdeServer() override;

    // Starts answering. Fails when another server of this user answers for the service
    // already, or when the private folder cannot be had.
    bool Listen();
    void Close();
    QString Service() const { return service_; }

private:
    void accept();
    void serve(QLocalSocket* socket, QByteArray& buffer, QString& topic);
    std::optional<QByteArray> answer(const QString& topic, const Message& message) const;

    QString service_;
    Handlers handlers_;
    QLocalServer* server_;
};

} // namespace dde
