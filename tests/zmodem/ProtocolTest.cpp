/*
 * Runs downloads through the protocol component, the COM port and a pseudo-terminal, and in one
 * test a real sz process is the sender. SetUp joins port, status window and finish callback; a
 * test then starts receiving and pumps the Qt event loop until the callback has stored a finish
 * code. The other tests end the receive from the status window, with no sender running.
 */
#include "platform/zmodem/Protocol.h"
#include "tests/support/TestDevices.h"
#include "tests/support/WindowHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <optional>

using namespace zmodem;

namespace {

// The port on COM1, a pseudo-terminal whose far end lrzsz's sz drives.
class ProtocolOnPort : public ::testing::Test {
protected:
    void SetUp() override {
        int slave = -1;
        ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        // Without raw mode the terminal would echo bytes, translate line ends and act on control
        // characters, which binary frames do not survive.
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        // ttyname needs an open descriptor, so the path is taken before the close.
        slavePath = QString::fromLocal8Bit(::ttyname(slave));
        ::close(slave);
        devices.link("com1", slavePath);
        downloads = devices.addDrive('D', "downloads");
        port.SetComNumber(1);
        port.SetBaud(9600);
        port.SetOpen(true);
        protocol.ComPort = &port;
        protocol.StatusDisplay = &status;
        protocol.DestinationDirectory = "D:\\";
        protocol.OnProtocolFinish = [this](QObject*, int code) { finishCode = code; };
    }

    void TearDown() override {
        // kill with a pid of -1 would signal every process the user may signal, so tests that
        // start no sz must skip this.
        if (child > 0) {
            ::kill(child, SIGTERM);
            ::waitpid(child, nullptr, 0);
        }
        port.SetOpen(false);
        ::close(master);
    }

    void startSz(const QString& file) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The master becomes the input and output of sz, so what it writes arrives at the slave,
        // where the port reads.
        posix_spawn_file_actions_adddup2(&actions, master, 0);
        posix_spawn_file_actions_adddup2(&actions, master, 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        QByteArray path = QFile::encodeName(file);
        char sz[] = "sz";
        char* argv[] = {sz, path.data(), nullptr};
        ASSERT_EQ(::posix_spawnp(&child, "sz", &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    void waitForFinish() {
        QElapsedTimer safety;
        safety.start();
        // On a timeout finishCode stays empty and equals no code, so the test fails instead of
        // hanging.
        while (!finishCode && safety.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    TestDevices devices;
    QString slavePath;
    QString downloads;
    int master = -1;
    pid_t child = -1;
    comm::TApdComPort port;
    TApdProtocolStatus status;
    TApdProtocol protocol;
    std::optional<int> finishCode;
};

} // namespace

TEST_F(ProtocolOnPort, ReceivesIntoTheDestinationAndReportsTheEndOnce) {
    QByteArray data;
    // Only the low byte is kept: i = 100 gives 3100 >> 3 = 387, stored as 131.
    for (int i = 0; i < 40000; ++i)
        data.append(char((i * 31) >> 3));
    devices.makeFolder("source");
    devices.writeFile("source/tool.zip", data);
    int finishes = 0;
    // Replaces the callback from SetUp, so it must set finishCode itself, or waitForFinish would
    // run to its limit.
    protocol.OnProtocolFinish = [&](QObject*, int code) {
        ++finishes;
        finishCode = code;
    };
    startSz(devices.host("source/tool.zip"));
    protocol.StartReceive();
    EXPECT_TRUE(protocol.InProgress());
    EXPECT_TRUE(status.Visible());
    waitForFinish();
    EXPECT_EQ(finishCode, ecOK);
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(protocol.InProgress());
    EXPECT_FALSE(status.Visible());
    EXPECT_EQ(devices.readFile("downloads/TOOL.ZIP"), data);
    EXPECT_EQ(status.Datei->Caption(), "TOOL.ZIP");
    EXPECT_EQ(status.Empfangen->Caption(), "40000");
}

TEST_F(ProtocolOnPort, TheStatusWindowsCancelEndsTheTransfer) {
    protocol.StartReceive();
    // If the click has already reported the end, waitForFinish returns at once.
    status.Abbruch->Click();
    waitForFinish();
    EXPECT_EQ(finishCode, ecCancelRequested);
    EXPECT_FALSE(status.Visible());
}

TEST_F(ProtocolOnPort, ClosingTheStatusWindowByItsTitleBarCancelsTheTransfer) {
    protocol.StartReceive();
    WindowHarness::closeByTitleBar(status);
    waitForFinish();
    EXPECT_EQ(finishCode, ecCancelRequested);
    EXPECT_FALSE(protocol.InProgress());
    EXPECT_FALSE(status.Visible());
}
