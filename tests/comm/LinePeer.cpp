/*
 * Provides the far end of a serial line for tests, made from a pseudo terminal, and a folder of
 * device links. The port opens the slave end by its path while the peer reads and writes the
 * master end. Reading is driven by a notifier, so bytes arrive only while the event loop runs;
 * waitUntil runs it until a condition holds or the patience ends.
 */
#include "tests/comm/LinePeer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {
constexpr int patienceMs = 5000;
}

LinePeer::LinePeer() {
    // Raw from the start, else the line discipline turns CR into LF and echoes.
    termios raw{};
    cfmakeraw(&raw);
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, &raw, nullptr) != 0)
        ADD_FAILURE() << "openpty failed";
    slavePath_ = QString::fromLocal8Bit(name);
    notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &LinePeer::readMaster);
}

LinePeer::~LinePeer() {
    vanish();
}

void LinePeer::vanish() {
    // The notifier watches the master descriptor and has to go before that is closed. With the
    // descriptors set to -1 afterwards, a second call, such as the destructor's, does nothing.
    notifier_.reset();
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    master_ = slave_ = -1;
}

void LinePeer::send(const QByteArray& bytes) {
    ASSERT_EQ(::write(master_, bytes.constData(), size_t(bytes.size())), bytes.size());
}

void LinePeer::readMaster() {
    char buffer[4096];
    const ssize_t count = ::read(master_, buffer, sizeof buffer);
    if (count <= 0)
        return;
    const QByteArray chunk(buffer, count);
    received_ += chunk;
    if (onReceived)
        onReceived(chunk);
    // One read may bring several texts to answer, so the search starts over after each reply.
    // answered_ stands behind the last text replied to, which keeps old input from being answered
    // twice; when several texts are waiting, the answer added first wins.
    for (bool replied = true; replied;) {
        replied = false;
        for (const Answer& a : answers_) {
            const qsizetype at = received_.indexOf(a.text, answered_);
            if (at < 0)
                continue;
            answered_ = at + a.text.size();
            send(a.reply);
            replied = true;
            break;
        }
    }
}

bool LinePeer::waitFor(const QByteArray& text) {
    return waitUntil([&] { return received_.contains(text); });
}

void LinePeer::answer(const QByteArray& text, const QByteArray& reply) {
    // Only stores the pair; text already received is looked at again when the next bytes arrive.
    answers_.push_back({text, reply});
}

DevicesFolder::DevicesFolder()
    : previous_(qgetenv("UMBO_DOSDEVICES")),
      hadPrevious_(qEnvironmentVariableIsSet("UMBO_DOSDEVICES")) {
    qputenv("UMBO_DOSDEVICES", folder_.path().toLocal8Bit());
}

DevicesFolder::~DevicesFolder() {
    if (hadPrevious_)
        qputenv("UMBO_DOSDEVICES", previous_);
    else
        qunsetenv("UMBO_DOSDEVICES");
}

void DevicesFolder::link(const QString& name, const QString& target) {
    // Creating a link fails when the name is taken, so the old one goes first and a test can point
    // a device elsewhere.
    QFile::remove(folder_.filePath(name));
    ASSERT_TRUE(QFile::link(target, folder_.filePath(name)));
}

bool waitUntil(const std::function<bool()>& condition) {
    // A blocking wait, so that the manual clock sees the loop go idle and moves on; the
    // recheck only ends a wait in vain, and is slower than any quiet spell of the clock.
    const QDeadlineTimer deadline(patienceMs);
    QTimer recheck;
    recheck.start(500);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
