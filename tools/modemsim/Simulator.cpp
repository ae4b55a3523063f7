/*
 * Connects the modem to a file descriptor and records what passes. startPty() or openDevice()
 * closes the previous line, prepares a descriptor and hands it to serve(), whose notifiers then
 * drive the traffic: readLine() drains the input into receive() and so into the modem, while the
 * modem's output comes back through write(), waits in unwritten_ and leaves in flush(). Messages
 * the modem accepts arrive in accept(). closeLine() undoes the setup and is also the destructor's
 * work.
 */
#include "tools/modemsim/Simulator.h"

#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace modemsim {
namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Non-blocking mode lets readLine() loop until EAGAIN and flush() stop at a full line;
// close-on-exec keeps the descriptor out of programs started from this process.
void setFlags(int fd) {
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

} // namespace

// The modem keeps a reference to plan_, so plan_ has to stay declared before modem_.
Simulator::Simulator(QObject* parent)
    : QObject(parent), modem_(
                           plan_, [this](const QByteArray& bytes) { write(bytes); },
                           [this](const AcceptedMessage& message) { accept(message); }) {}

Simulator::~Simulator() {
    closeLine();
}

bool Simulator::startPty() {
    closeLine();
    // Raw from the start: a cooked pseudo-terminal would turn CR into LF and echo the data.
    // EXTPROC makes every change of the line settings reach the master as a packet: a DTE
    // there hangs up by an output speed of 0, as POSIX hangs up a line without modem lines.
    termios raw{};
    cfmakeraw(&raw);
    raw.c_lflag |= EXTPROC;
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, &raw, nullptr) != 0) {
        error_ = QStringLiteral("cannot open a pseudo-terminal: %1").arg(systemError(errno));
        return false;
    }
    char name[PATH_MAX] = {};
    if (ttyname_r(slave, name, sizeof name) != 0) {
        error_ = QStringLiteral("cannot name the pseudo-terminal: %1").arg(systemError(errno));
        ::close(master);
        ::close(slave);
        return false;
    }
    setFlags(slave);
    ptySlaveFd_ = slave;
    devicePath_ = QString::fromLocal8Bit(name);
    int on = 1;
    packets_ = ::ioctl(master, TIOCPKT, &on) == 0;
    serve(master);
    return true;
}

bool Simulator::openDevice(const QString& path) {
    closeLine();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY);
    if (fd < 0) {
        error_ = QStringLiteral("cannot open %1: %2").arg(path, systemError(errno));
        return false;
    }
    termios settings{};
    // Anything that is no terminal is served as it is. CLOCAL ignores the modem control lines, and
    // CREAD switches the receiver on.
    if (isatty(fd) && tcgetattr(fd, &settings) == 0) {
        cfmakeraw(&settings);
        settings.c_cflag |= CLOCAL | CREAD;
        tcsetattr(fd, TCSANOW, &settings);
    }
    devicePath_ = path;
    serve(fd);
    return true;
}

bool Simulator::createLink(const QString& linkPath) {
    const QFileInfo existing(linkPath);
    // Asked before exists(), which follows the link and would report false for one whose target is
    // gone.
    if (existing.isSymLink())
        QFile::remove(linkPath);
    else if (existing.exists()) {
        error_ = QStringLiteral("%1 exists and is not a symbolic link").arg(linkPath);
        return false;
    }
    if (::symlink(QFile::encodeName(devicePath_).constData(),
                  QFile::encodeName(linkPath).constData()) != 0) {
        error_ = QStringLiteral("cannot link %1: %2").arg(linkPath, systemError(errno));
        return false;
    }
    linkPath_ = linkPath;
    return true;
}

bool Simulator::setLogFile(const QString& path) {
    log_.close();
    log_.setFileName(path);
    if (!log_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        error_ = QStringLiteral("cannot open %1: %2").arg(path, log_.errorString());
        return false;
    }
    return true;
}

void Simulator::clearRecords() {
    messages_.clear();
    received_.clear();
    sent_.clear();
}

void Simulator::serve(int fd) {
    setFlags(fd);
    fd_ = fd;
    error_.clear();
    readNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(readNotifier_.get(), &QSocketNotifier::activated, this, &Simulator::readLine);
    writeNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    // A line with room for bytes would fire this notifier constantly, so flush() enables it only
    // while bytes wait.
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_.get(), &QSocketNotifier::activated, this, &Simulator::flush);
}

void Simulator::readLine() {
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd_, buffer, sizeof buffer);
        // In packet mode the first byte of each read is a control byte: 0 (TIOCPKT_DATA) announces
        // data, other values news about the terminal. The read 0 'A' 'T' CR thus gives the modem
        // "AT" CR, because start is 1.
        if (count > 0 && packets_ && buffer[0] != TIOCPKT_DATA) {
            if (buffer[0] & TIOCPKT_IOCTL)
                readDteSpeed();
            continue;
        }
        if (count > 0) {
            const int start = packets_ ? 1 : 0;
            if (count > start)
                receive(QByteArray(buffer + start, count - start));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno == EAGAIN)
            return;
        error_ = count == 0 ? QStringLiteral("%1: end of file").arg(devicePath_)
                            : QStringLiteral("%1: %2").arg(devicePath_, systemError(errno));
        // At end of file the descriptor stays readable, so the notifier would otherwise fire
        // endlessly.
        readNotifier_->setEnabled(false);
        writeNotifier_->setEnabled(false);
        emit lineLost(error_);
        return;
    }
}

void Simulator::receive(const QByteArray& bytes) {
    received_.append(bytes);
    emit dataReceived(bytes);
    modem_.receive(bytes);
}

void Simulator::readDteSpeed() {
    termios settings{};
    if (::tcgetattr(fd_, &settings) != 0)
        return;
    const bool hungUp = cfgetospeed(&settings) == B0;
    // Acts only on the change to B0: the speeds 2400, 0, 0, 2400, 0 count as two drops of DTR, not
    // three.
    if (hungUp && !dteHungUp_)
        modem_.dtrDropped();
    dteHungUp_ = hungUp;
}

void Simulator::write(const QByteArray& bytes) {
    sent_.append(bytes);
    emit dataSent(bytes);
    // Queued behind earlier bytes, so the order holds while the line is full; sent_ already
    // includes bytes that still wait.
    unwritten_.append(bytes);
    flush();
}

void Simulator::flush() {
    while (fd_ >= 0 && !unwritten_.isEmpty()) {
        const ssize_t count = ::write(fd_, unwritten_.constData(), size_t(unwritten_.size()));
        if (count > 0) {
            unwritten_.remove(0, count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // The line is full: the rest stays queued, and the notifier calls flush() again once there
        // is room.
        if (count == 0 || errno == EAGAIN) {
            writeNotifier_->setEnabled(true);
            return;
        }
        unwritten_.clear(); // the line is gone; lineLost follows from the read side
    }
    if (writeNotifier_)
        writeNotifier_->setEnabled(false);
}

void Simulator::accept(const AcceptedMessage& message) {
    messages_.push_back(message);
    if (log_.isOpen()) {
        log_.write((message.line() + u'\n').toUtf8());
        log_.flush();
    }
    emit messageAccepted(message);
}

void Simulator::closeLine() {
    // The notifiers go before their descriptor is closed, and std::exchange leaves -1 behind, so a
    // second call finds nothing to close.
    readNotifier_.reset();
    writeNotifier_.reset();
    unwritten_.clear();
    for (int* fd : {&fd_, &ptySlaveFd_}) {
        if (*fd >= 0)
            ::close(std::exchange(*fd, -1));
    }
    if (!linkPath_.isEmpty())
        QFile::remove(std::exchange(linkPath_, {}));
    devicePath_.clear();
    packets_ = false;
    dteHungUp_ = false;
}

} // namespace modemsim
