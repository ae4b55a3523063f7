/*
 * Tests the receiver against a real sender: sz runs on the slave end of a pseudo-terminal, and the
 * test reads and writes the master end itself, without Qt's event loop. SzSession starts sz in its
 * constructor, run() passes bytes on until the receiver reports an outcome, and exitStatus() then
 * waits for sz. The stored files are compared with the offered ones, for several sz options and
 * for parts left in the download folder.
 */
#include "platform/zmodem/Receiver.h"

#include "tests/support/TestData.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <optional>

using namespace zmodem;

namespace {

// lrzsz's sz on the slave end of a pseudo-terminal, the receiver on its master end.
class SzSession {
public:
    // Failures here are not reported: they leave master_ or child_ at -1, so started() must be
    // checked before run().
    SzSession(const QStringList& arguments, const QString& downloadFolder)
        : receiver_(downloadFolder, {.send = [this](const QByteArray& b) { write(b); },
                                     .progress = {},
                                     .finished = [this](Outcome o) { outcome = o; }}) {
        int slave = -1;
        if (::openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0)
            return;
        // Set before sz starts, so that no byte of the session meets a terminal that still
        // translates or echoes.
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, slave, 0);
        posix_spawn_file_actions_adddup2(&actions, slave, 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<QByteArray> words{"sz"};
        for (const QString& argument : arguments)
            words.push_back(QFile::encodeName(argument));
        // These pointers lead into the arrays of words, which must therefore be complete before
        // this loop and live until the spawn call returns.
        std::vector<char*> argv;
        for (QByteArray& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        // After a failed spawn the pid is unspecified; -1 keeps the destructor from signalling a
        // foreign process.
        if (::posix_spawnp(&child_, "sz", &actions, nullptr, argv.data(), environ) != 0)
            child_ = -1;
        // The slave is closed here too. Once sz has ended, no one holds it open, and the read in
        // run() fails instead of waiting.
        posix_spawn_file_actions_destroy(&actions);
        ::close(slave);
    }

    ~SzSession() {
        if (child_ > 0) {
            ::kill(child_, SIGTERM);
            ::waitpid(child_, nullptr, 0);
        }
        if (master_ >= 0)
            ::close(master_);
    }

    bool started() const { return master_ >= 0 && child_ > 0; }

    // Runs the session until the receiver has finished (or a safety limit passes).
    void run() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!outcome && std::chrono::steady_clock::now() < limit) {
            // Waiting at most a second at a time lets the loop look at the limit again even when
            // sz stays silent.
            pollfd watch{master_, POLLIN, 0};
            if (::poll(&watch, 1, 1000) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            // Answers go out during this call, through the send callback and write(), on the same
            // thread.
            receiver_.receive(QByteArrayView(buffer, n));
        }
    }

    // Blocks until sz ends, so it belongs after run(). An end by signal gives -1, which no normal
    // exit status equals.
    int exitStatus() {
        int status = -1;
        ::waitpid(child_, &status, 0);
        // The pid has been collected and may be given to another process, so the destructor must
        // not signal it.
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::optional<Outcome> outcome;

private:
    void write(const QByteArray& bytes) const {
        qsizetype done = 0;
        // A single write may take only some of the bytes, so the rest is offered again; an error
        // ends the loop with the remainder unsent.
        while (done < bytes.size()) {
            const ssize_t n =
                ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                return;
            done += n;
        }
    }

    int master_ = -1;
    pid_t child_ = -1;
    Receiver receiver_;
};

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Each way of sending that lrzsz offers arrives byte for byte.
TEST(SzToReceiver, FilesArriveByteForByte) {
    struct Case {
        const char* name;
        QStringList options;
    } cases[] = {{"default", {}},
                 {"8K blocks", {"-8"}},
                 {"CRC-16", {"--16-bit-crc"}},
                 {"control characters escaped", {"-e"}},
                 {"acknowledged windows", {"-w", "2048"}}};
    for (const Case& c : cases) {
        QTemporaryDir source;
        QTemporaryDir downloads;
        const QByteArray first = randomData(150000);
        // File content that looks like a protocol header, which must arrive as plain data. The
        // literal is split because B is a hex digit and would otherwise be read as part of the
        // \x18 escape.
        const QByteArray second = QByteArray("**\x18"
                                             "B00000000000000\r\n") +
                                  randomData(77);
        {
            // Both files close at the end of this block, so their bytes are written before sz
            // opens them.
            QFile a(source.filePath("update.zip"));
            ASSERT_TRUE(a.open(QIODevice::WriteOnly));
            a.write(first);
            QFile b(source.filePath("liesmich.txt"));
            ASSERT_TRUE(b.open(QIODevice::WriteOnly));
            b.write(second);
        }
        SzSession session(
            c.options + QStringList{source.filePath("update.zip"), source.filePath("liesmich.txt")},
            downloads.path());
        ASSERT_TRUE(session.started()) << "sz (lrzsz) is needed";
        session.run();
        EXPECT_EQ(session.outcome, Outcome::Received) << c.name;
        EXPECT_EQ(session.exitStatus(), 0) << c.name;
        EXPECT_EQ(contents(downloads.filePath("UPDATE.ZIP")), first) << c.name;
        EXPECT_EQ(contents(downloads.filePath("LIESMICH.TXT")), second) << c.name;
    }
}

// sz answers the check of a part's length: a true start is continued, other bytes stay.
TEST(SzToReceiver, APartIsContinuedOnlyWhenSzConfirmsItsBytes) {
    const QByteArray offered = randomData(60000);
    struct Case {
        // The first part is the true start, so 35000 of the 60000 bytes remain to be sent. The
        // second case relies on randomData not repeating itself from call to call.
        const char* name;
        QByteArray part;
        QString result;
    } cases[] = {{"true start", offered.left(25000), "UPDATE.ZIP"},
                 {"other bytes", randomData(25000), "UPDATE_1.ZIP"}};
    for (const Case& c : cases) {
        QTemporaryDir source;
        QTemporaryDir downloads;
        {
            QFile a(source.filePath("update.zip"));
            ASSERT_TRUE(a.open(QIODevice::WriteOnly));
            a.write(offered);
            QFile part(downloads.filePath("UPDATE.ZIP.TEIL"));
            ASSERT_TRUE(part.open(QIODevice::WriteOnly));
            part.write(c.part);
        }
        SzSession session({source.filePath("update.zip")}, downloads.path());
        ASSERT_TRUE(session.started()) << "sz (lrzsz) is needed";
        session.run();
        EXPECT_EQ(session.outcome, Outcome::Received) << c.name;
        EXPECT_EQ(contents(downloads.filePath(c.result)), offered) << c.name;
        // A continued part becomes UPDATE.ZIP and vanishes under its old name; a rejected one must
        // keep its bytes.
        const bool continued = c.result == "UPDATE.ZIP";
        EXPECT_EQ(contents(downloads.filePath("UPDATE.ZIP.TEIL")),
                  continued ? QByteArray("<missing>") : c.part)
            << c.name;
    }
}
