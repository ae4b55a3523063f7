#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QLocalSocket;

namespace dde {

// Where the servers of this user wait: one Unix-domain socket per service in a folder of the
// user's runtime folder that only the user may enter. Empty when no such folder can be had
// (missing runtime folder, or a folder that is not the user's own with mode 0700).
QString serviceFolder();
// The socket of a service; service names compare without case. Empty without a folder.
QString socketPath(const QString& service);

// True when the process at the other end of the connected socket runs as this user.
bool peerIsSameUser(const QLocalSocket& socket);

enum class MessageKind : quint8 {
    Connect = 1, // text: the topic
    Request = 2, // text: the item
    Poke = 3,    // text: the item, data: what to store
    Execute = 4, // text: the command
    Ack = 10,    // data: the reply
    Nack = 11,
};

struct Message {
    MessageKind kind = MessageKind::Nack;
    QString text;
    QByteArray data;
};

// Frames on the socket: a 32-bit length, then the kind, the text in the Windows character set
// and the data.
QByteArray frame(const Message& message);
// Takes one whole frame off the front of `buffer`; nothing while it is incomplete. A malformed
// frame gives a message of no known kind.
std::optional<Message> takeFrame(QByteArray& buffer);

} // namespace dde
