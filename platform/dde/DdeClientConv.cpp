#include "platform/dde/DdeClientConv.h"

#include "platform/dde/DdeChannel.h"
#include "platform/win/Clock.h"
#include "platform/win/WinExec.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>

#include <functional>

namespace dde {

namespace {

// The pause between two probes, which makes about a hundred of them at most within StartupWaitMs.
constexpr std::uint32_t pollMs = 50;

// Runs the event loop until `done` holds or `ms` have passed on the program's clock; the
// socket's signals end the wait early.
bool waitUntil(QLocalSocket* socket, const std::function<bool()>& done, std::uint32_t ms) {
    // Checked before the loop starts, because a condition that already holds may bring no further
    // signal.
    if (done())
        return true;
    QEventLoop loop;
    const auto check = [&] {
        if (done())
            loop.quit();
    };
    const auto connections = {
        QObject::connect(socket, &QLocalSocket::readyRead, &loop, check),
        QObject::connect(socket, &QLocalSocket::stateChanged, &loop, check),
        QObject::connect(socket, &QLocalSocket::errorOccurred, &loop, [&] { loop.quit(); }),
        QObject::connect(socket, &QObject::destroyed, &loop, [&] { loop.quit(); }),
    };
    const win::Clock::TimerId timer = win::Clock::instance().schedule(ms, [&] { loop.quit(); });
    loop.exec();
    // The timer's callback refers to the local loop, so it must be gone before this function
    // returns.
    win::Clock::instance().cancel(timer);
    for (const auto& connection : connections)
        QObject::disconnect(connection);
    // Asks the condition again instead of noting what ended the loop, so a reply that arrives
    // together with the time-out still counts.
    return done();
}

// A name in a folder, in the letter case it has there: stand-ins go by their programs' DOS
// names, which an installation may have written in upper case.
QString entryIgnoringCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (dir.exists(name))
        return dir.filePath(name);
    for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

QString executableIn(const QString& folder, const QString& program) {
    const QFileInfo candidate(entryIgnoringCase(folder, program));
    return candidate.isFile() && candidate.isExecutable() ? candidate.absoluteFilePath()
                                                          : QString();
}

// The project's own stand-ins of service applications are searched before PATH: in the folders
// of $UMBO_STANDINS (separated by ":"), then in "standins" beside the running program.
QString standInFor(const QString& program) {
    if (program.contains('/') || program.contains('\\') || program.contains(':'))
        return {};
    for (const QString& folder :
         QString::fromLocal8Bit(qgetenv("UMBO_STANDINS")).split(':', Qt::SkipEmptyParts)) {
        if (const QString found = executableIn(folder, program); !found.isEmpty())
            return found;
    }
    return standInBeside(QCoreApplication::applicationDirPath(), program);
}

} // namespace

QString standInBeside(const QString& programFolder, const QString& program) {
    const QString folder = entryIgnoringCase(programFolder, "standins");
    return folder.isEmpty() ? QString() : executableIn(folder, program);
}

TDdeClientConv::TDdeClientConv(QObject* parent, const QString& name) : QObject(parent) {
    setObjectName(name);
}

TDdeClientConv::~TDdeClientConv() {
    CloseLink();
}

bool TDdeClientConv::SetLink(const QString& service, const QString& topic) {
    CloseLink();
    service_ = service;
    topic_ = topic;
    // In manual mode this returns false without having tried; the link then waits for OpenLink.
    return connectMode_ == TDataMode::ddeAutomatic && OpenLink();
}

bool TDdeClientConv::OpenLink() {
    if (Connected())
        return true;
    if (connectToService())
        return true;
    if (serviceApplication_.isEmpty() || !startServiceApplication())
        return false;
    return waitForServer() && connectToService();
}

void TDdeClientConv::CloseLink() {
    if (!socket_)
        return;
    socket_->abort();
    // Deletion is deferred because a wait further up the stack may still be using the socket.
    socket_->deleteLater();
    socket_ = nullptr;
    // Leftover bytes would otherwise be taken for the start of the next conversation's first
    // reply.
    received_.clear();
}

bool TDdeClientConv::Connected() const {
    return socket_ && socket_->state() == QLocalSocket::ConnectedState;
}

bool TDdeClientConv::connectToService() {
    const QString path = socketPath(service_);
    if (path.isEmpty())
        return false;
    socket_ = new QLocalSocket(this);
    socket_->connectToServer(path);
    const bool connected = waitUntil(
        socket_, [this] { return socket_->state() == QLocalSocket::ConnectedState; }, timeOutMs_);
    std::optional<Message> accepted;
    // The peer's user is checked before the topic is sent, so a stranger's server learns nothing
    // of the conversation.
    if (connected && peerIsSameUser(*socket_))
        accepted = transact({MessageKind::Connect, topic_, {}});
    if (accepted && accepted->kind == MessageKind::Ack)
        return true;
    // transact may have closed the link already; a second call then does nothing.
    CloseLink();
    return false;
}

// A program just started needs a moment before its server answers.
bool TDdeClientConv::waitForServer() {
    const std::uint32_t start = win::GetTickCount();
    const QString path = socketPath(service_);
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    while (win::GetTickCount() - start < StartupWaitMs) {
        // Each pass uses a throwaway socket that only shows whether someone listens;
        // connectToService then opens the real one.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.state() == QLocalSocket::ConnectedState)
            return true;
        win::Delay(pollMs);
    }
    return false;
}

bool TDdeClientConv::startServiceApplication() const {
    const QString standIn = standInFor(serviceApplication_);
    const unsigned result = standIn.isEmpty()
                                ? win::WinExec(serviceApplication_, win::SW_SHOWMINNOACTIVE)
                                : win::StartProgram(standIn, {});
    // By WinExec's convention, values below 32 are error codes.
    return result >= 32;
}

std::optional<Message> TDdeClientConv::transact(const Message& message) {
    if (!Connected())
        return std::nullopt;
    // Replies carry no number that ties them to a message, so they are matched by order alone and
    // one transaction must finish before the next.
    socket_->write(frame(message));
    std::optional<Message> answer;
    // A handler run during the wait may end this conversation and open another.
    const QPointer<QLocalSocket> socket = socket_;
    waitUntil(
        socket,
        [&] {
            // Once the socket is gone or replaced, received_ belongs to another conversation and
            // must not be touched.
            if (!socket || socket != socket_)
                return true;
            received_ += socket->readAll();
            // The condition is evaluated again after it has held, and a second takeFrame would
            // then overwrite the answer.
            if (!answer)
                answer = takeFrame(received_);
            return answer.has_value() || socket->state() != QLocalSocket::ConnectedState;
        },
        timeOutMs_);
    // A Nack is a proper answer and leaves the conversation open; a missing reply or one of
    // another kind does not.
    if (!answer || (answer->kind != MessageKind::Ack && answer->kind != MessageKind::Nack)) {
        // A late or broken reply would answer the next transaction: the conversation ends.
        if (socket && socket == socket_)
            CloseLink();
        return std::nullopt;
    }
    return answer;
}

std::optional<QByteArray> TDdeClientConv::RequestData(const QString& item) {
    const std::optional<Message> answer = transact({MessageKind::Request, item, {}});
    // An acknowledged but empty reply gives an empty array, which callers can tell from a refusal.
    if (!answer || answer->kind != MessageKind::Ack)
        return std::nullopt;
    return answer->data;
}

bool TDdeClientConv::PokeData(const QString& item, const QByteArray& data) {
    const std::optional<Message> answer = transact({MessageKind::Poke, item, data});
    // False means either a refusal, after which the link remains, or no valid reply, after which
    // it is closed.
    return answer && answer->kind == MessageKind::Ack;
}

bool TDdeClientConv::ExecuteMacro(const QString& command) {
    const std::optional<Message> answer = transact({MessageKind::Execute, command, {}});
    return answer && answer->kind == MessageKind::Ack;
}

} // namespace dde
