#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <functional>

// The DTE's end of a line to the simulator, opened with plain POSIX calls as any serial
// program would. Reading keeps the Qt event loop turning, so an in-process simulator runs.
class PtyLine {
public:
    explicit PtyLine(const QString& path)
        : fd_(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
    ~PtyLine() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    bool isOpen() const { return fd_ >= 0; }

    // Hangs up as POSIX does on a line without modem lines: an output speed of 0; any other
    // speed raises DTR again.
    bool setOutputSpeed(speed_t speed) const {
        termios settings{};
        return ::tcgetattr(fd_, &settings) == 0 && ::cfsetospeed(&settings, speed) == 0 &&
               ::tcsetattr(fd_, TCSANOW, &settings) == 0;
    }

    bool write(const QByteArray& bytes) const {
        return ::write(fd_, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

    // Reads until `count` bytes have come; fewer only when the line stays quiet for long.
    QByteArray read(qsizetype count) {
        pumpUntil([&] { return buffer_.size() >= count; });
        return take(count);
    }

    // Reads up to and including `text`; all that came when it does not come.
    QByteArray readUntil(const QByteArray& text) {
        pumpUntil([&] { return buffer_.contains(text); });
        const qsizetype end = buffer_.indexOf(text);
        return take(end < 0 ? buffer_.size() : end + text.size());
    }

    // Keeps the event loop and the line going until `done` holds (or a safety limit
    // of seconds passes, so that a broken test ends instead of hanging).
    void pumpUntil(const std::function<bool()>& done) {
        QElapsedTimer safety;
        safety.start();
        while (!done() && safety.elapsed() < 10000) {
            QCoreApplication::processEvents();
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, 1) > 0 && (ready.revents & POLLIN))
                fill();
        }
    }

private:
    void fill() {
        char chunk[4096];
        const ssize_t count = ::read(fd_, chunk, sizeof chunk);
        if (count > 0)
            buffer_.append(chunk, count);
    }

    QByteArray take(qsizetype count) {
        const QByteArray taken = buffer_.left(count);
        buffer_.remove(0, taken.size());
        return taken;
    }

    int fd_;
    QByteArray buffer_;
};
