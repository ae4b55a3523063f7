/*
 * Offers a service on its local socket and answers each conversation through the handlers given to
 * the constructor. Nothing is reachable until Listen succeeds. accept turns away other users and
 * gives every remaining connection a buffer and a topic of its own, which serve fills as data
 * arrives. Each message serve takes from the buffer is then answered by an Ack or a Nack.
 */
#include "platform/dde/DdeServer.h"

#include "platform/dde/DdeChannel.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <memory>

namespace dde {

namespace {

bool someoneAnswers(const QString& path) {
    QLocalSocket probe;
    probe.connectToServer(path);
    // A connection still being set up counts as an answer, so a server that is merely slow does
    // not lose its socket.
    const bool answers = probe.state() == QLocalSocket::ConnectedState ||
                         probe.state() == QLocalSocket::ConnectingState;
    probe.abort();
    return answers;
}

// The presence of data decides, not its size: an empty array is sent as an Ack, an absent one as a
// Nack.
void reply(QLocalSocket* socket, const std::optional<QByteArray>& data) {
    socket->write(
        frame(data ? Message{MessageKind::Ack, {}, *data} : Message{MessageKind::Nack, {}, {}}));
}

} // namespace

TDdeServer::TDdeServer(const QString& service, Handlers handlers, QObject* parent)
    : QObject(parent), service_(service), handlers_(std::move(handlers)),
      server_(new QLocalServer(this)) {
    connect(server_, &QLocalServer::newConnection, this, &TDdeServer::accept);
}

TDdeServer::~TDdeServer() {
    Close();
}

bool TDdeServer::Listen() {
    const QString path = socketPath(service_);
    if (path.isEmpty() || someoneAnswers(path))
        return false;
    // Nobody answers here, so a file at this path is a leftover of an ended server, and it would
    // make listen fail.
    QLocalServer::removeServer(path);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    return server_->listen(path);
}

void TDdeServer::Close() {
    // Stops new connections only; conversations already accepted go on.
    server_->close();
}

void TDdeServer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!peerIsSameUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The lambda below shares ownership of both, so they last as long as its connection to the
        // socket.
        auto buffer = std::make_shared<QByteArray>();
        auto topic = std::make_shared<QString>();
        connect(socket, &QLocalSocket::readyRead, this,
                [this, socket, buffer, topic] { serve(socket, *buffer, *topic); });
    }
}

// The first message of a conversation names its topic; everything after it is a transaction
// on that topic. A conversation that breaks these rules is ended.
void TDdeServer::serve(QLocalSocket* socket, QByteArray& buffer, QString& topic) {
    buffer += socket->readAll();
    // One read may bring several frames or part of one; the incomplete rest waits in the buffer
    // for the next call.
    while (const std::optional<Message> message = takeFrame(buffer)) {
        const bool opening = message->kind == MessageKind::Connect;
        // A null topic means the conversation is not open yet, so this catches both a transaction
        // before Connect and a second Connect.
        if (opening != topic.isNull()) {
            socket->abort();
            return;
        }
        if (opening) {
            const bool accepted = handlers_.acceptTopic && handlers_.acceptTopic(message->text);
            reply(socket, accepted ? std::optional<QByteArray>(QByteArray()) : std::nullopt);
            if (!accepted) {
                // Unlike abort, this lets the Nack just written go out before the socket closes.
                socket->disconnectFromServer();
                return;
            }
            // An empty topic is stored as non-null; left null, it would make the next request look
            // like one before Connect.
            topic = message->text.isNull() ? QString("") : message->text;
            continue;
        }
        reply(socket, answer(topic, *message));
    }
}

std::optional<QByteArray> TDdeServer::answer(const QString& topic, const Message& message) const {
    // Poke and Execute have nothing to return, so success is an empty array that is present.
    const std::optional<QByteArray> done = QByteArray();
    switch (message.kind) {
    case MessageKind::Request:
        // A handler that was not supplied refuses its kind of message.
        return handlers_.request ? handlers_.request(topic, message.text) : std::nullopt;
    case MessageKind::Poke:
        return handlers_.poke && handlers_.poke(topic, message.text, message.data) ? done
                                                                                   : std::nullopt;
    case MessageKind::Execute:
        return handlers_.execute && handlers_.execute(topic, message.text) ? done : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace dde
