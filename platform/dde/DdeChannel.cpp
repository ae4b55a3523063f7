/*
 * Settles where a service's socket lies, which peers may talk over it and how messages become
 * bytes. Server and client both derive the path through socketPath and check the other end with
 * peerIsSameUser, then exchange what frame builds and takeFrame takes apart.
 */
#include "platform/dde/DdeChannel.h"

#include "platform/files/Cp1252.h"
#include "platform/files/Texts.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dde {

namespace {

// Bounds the body, so a peer cannot make the reader collect data without end by announcing a huge
// length.
constexpr quint32 largestFrame = 1 << 20;

bool isPrivateFolder(const QByteArray& path) {
    struct stat info {};
    // lstat does not follow a symbolic link, so a link in the folder's place is refused. Mode 0700
    // passes; 0750 leaves 050 under the mask and fails.
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// A service name as a file name: upper-cased, anything beyond letters, digits, "-" and "_"
// written as %XX (so no name can climb out of the folder).
QString fileNameOf(const QString& service) {
    const QByteArray upper = cp1252::encode(AlsGrossbuchstaben(service));
    // Percent encoding normally leaves "." and "~" alone, so both are named here: "a.b" becomes
    // "A%2EB".
    return QString::fromLatin1(upper.toPercentEncoding({}, ".~"));
}

bool knownKind(quint8 kind) {
    switch (MessageKind(kind)) {
    case MessageKind::Connect:
    case MessageKind::Request:
    case MessageKind::Poke:
    case MessageKind::Execute:
    case MessageKind::Ack:
    case MessageKind::Nack:
        return true;
    }
    return false;
}

} // namespace

QString serviceFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    const QByteArray folder = QFile::encodeName(runtime + "/umbo-dde");
    ::mkdir(folder.constData(), 0700);
    // mkdir also fails when the folder exists already, so its result says little; this check
    // decides for a new and an old folder alike.
    return isPrivateFolder(folder) ? QFile::decodeName(folder) : QString();
}

QString socketPath(const QString& service) {
    const QString folder = service.isEmpty() ? QString() : serviceFolder();
    return folder.isEmpty() ? QString() : folder + "/" + fileNameOf(service);
}

bool peerIsSameUser(const QLocalSocket& socket) {
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                        &length) == 0 &&
           credentials.uid == ::geteuid();
}

QByteArray frame(const Message& message) {
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out << quint8(message.kind) << cp1252::encode(message.text) << message.data;
    QByteArray framed;
    // The length counts the body alone. A request for "A" without data has 1 + 5 + 4 = 10 bytes,
    // as text and data each carry their own 32-bit length, and takes 14 on the socket.
    QDataStream(&framed, QIODevice::WriteOnly) << quint32(body.size());
    return framed + body;
}

std::optional<Message> takeFrame(QByteArray& buffer) {
    if (buffer.size() < 4)
        return std::nullopt;
    quint32 length = 0;
    QDataStream(buffer) >> length;
    // Nothing after such a length can be trusted to start a frame, so the whole buffer is dropped.
    if (length > largestFrame) {
        buffer.clear();
        return Message{MessageKind(0), {}, {}};
    }
    if (quint32(buffer.size()) < 4 + length)
        return std::nullopt;
    QDataStream in(buffer.mid(4, qsizetype(length)));
    quint8 kind = 0;
    QByteArray text;
    Message message;
    in >> kind >> text >> message.data;
    // Removes the announced length even if the body did not parse, which keeps the next frame
    // aligned.
    buffer.remove(0, 4 + qsizetype(length));
    message.kind =
        in.status() == QDataStream::Ok && knownKind(kind) ? MessageKind(kind) : MessageKind(0);
    message.text = cp1252::decode(text);
    return message;
}

} // namespace dde
