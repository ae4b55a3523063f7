// Zmodem receiving speed next to lrzsz's rz: lrzsz's sz sends the same file, unpaced, on the
// master end of a pseudo-terminal; on its slave end receives in turn
//   rz        lrzsz's rz,
//   receiver  the program's receiver alone, reading the line,
//   port      the receiver through the serial port with its status window, as the mailbox
//             terminal uses it.
// Each is run several times; the median wall time and the receiving side's CPU time are shown,
// and for the program's sides their ratio to rz's. Every copy is compared with the file byte
// for byte. Exits with 1 when a copy differs or a side of the program misses the goal (at
// most 1.2 times rz's wall time and 1.5 times its CPU). Usage: bench_zmodem [MiB] [runs]
#include "platform/comm/ComPort.h"
#include "platform/zmodem/Protocol.h"
#include "platform/zmodem/ProtocolStatus.h"
#include "platform/zmodem/Receiver.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The goal for the program's sides, next to rz's.
constexpr double maxWallToRz = 1.2;
constexpr double maxCpuToRz = 1.5;

struct Figures {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double senderCpuSeconds = 0; // sz's
};

double seconds(const timeval& t) {
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

double cpuOf(const rusage& usage) {
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double ownCpu() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A pseudo-terminal in raw mode: sz on the master end, the receiver on the slave end.
class Line {
public:
    Line() {
        ::openpty(&master_, &slave_, nullptr, nullptr, nullptr);
        termios raw{};
        ::tcgetattr(slave_, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave_, TCSANOW, &raw);
    }
    ~Line() {
        ::close(master_);
        if (slave_ >= 0)
            ::close(slave_);
    }
    int master() const { return master_; }
    int slave() const { return slave_; }
    QString slavePath() const { return QString::fromLocal8Bit(::ptsname(master_)); }
    // The port opens the slave by its name; this end is let go so that it sees the hang-up.
    void releaseSlave() {
        ::close(slave_);
        slave_ = -1;
    }

private:
    int master_ = -1;
    int slave_ = -1;
};

pid_t spawn(const std::vector<const char*>& words, int line, const QString& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, line, 0);
    posix_spawn_file_actions_adddup2(&actions, line, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const QByteArray where = QFile::encodeName(folder);
    posix_spawn_file_actions_addchdir_np(&actions, where.constData());
    std::vector<char*> argv;
    for (const char* word : words)
        argv.push_back(const_cast<char*>(word));
    argv.push_back(nullptr);
    pid_t child = -1;
    if (::posix_spawnp(&child, words[0], &actions, nullptr, argv.data(), environ) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

pid_t startSz(const Line& line, const QString& file) {
    const QByteArray path = QFile::encodeName(file);
    return spawn({"sz", path.constData()}, line.master(), QDir::tempPath());
}

void finish(pid_t child, rusage* usage = nullptr) {
    int status = 0;
    rusage ignored{};
    ::wait4(child, &status, 0, usage ? usage : &ignored);
}

Figures runRz(const QString& file, const QString& downloads) {
    Line line;
    const auto start = Clock::now();
    const pid_t rz = spawn({"rz"}, line.slave(), downloads);
    const pid_t sz = startSz(line, file);
    rusage usage{};
    finish(rz, &usage);
    const auto end = Clock::now();
    rusage sender{};
    finish(sz, &sender);
    return {std::chrono::duration<double>(end - start).count(), cpuOf(usage), cpuOf(sender)};
}

Figures runReceiver(const QString& file, const QString& downloads) {
    Line line;
    bool done = false;
    zmodem::Receiver receiver(
        downloads, {.send =
                        [&](const QByteArray& bytes) {
                            if (::write(line.slave(), bytes.constData(), size_t(bytes.size())) < 0)
                                done = true;
                        },
                    .progress = {},
                    .finished = [&](zmodem::Outcome) { done = true; }});
    const double cpuBefore = ownCpu();
    const auto start = Clock::now();
    const pid_t sz = startSz(line, file);
    receiver.start();
    std::vector<char> buffer(64 * 1024);
    while (!done) {
        pollfd watch{line.slave(), POLLIN, 0};
        if (::poll(&watch, 1, 10000) <= 0)
            break;
        const ssize_t n = ::read(line.slave(), buffer.data(), buffer.size());
        if (n <= 0)
            break;
        receiver.receive(QByteArrayView(buffer.data(), n));
    }
    const auto end = Clock::now();
    const double cpu = ownCpu() - cpuBefore;
    rusage sender{};
    finish(sz, &sender);
    return {std::chrono::duration<double>(end - start).count(), cpu, cpuOf(sender)};
}

Figures runPort(const QString& file, const QString& downloads, const QString& devices) {
    Line line;
    QFile::remove(devices + "/com1");
    QFile::link(line.slavePath(), devices + "/com1");
    comm::TApdComPort port;
    port.SetComNumber(1);
    port.SetBaud(115200);
    port.SetOpen(true);
    line.releaseSlave();
    zmodem::TApdProtocolStatus status;
    zmodem::TApdProtocol protocol;
    protocol.ComPort = &port;
    protocol.StatusDisplay = &status;
    protocol.DestinationDirectory = downloads;
    QEventLoop loop;
    protocol.OnProtocolFinish = [&](QObject*, int) { loop.quit(); };
    const double cpuBefore = ownCpu();
    const auto start = Clock::now();
    const pid_t sz = startSz(line, file);
    protocol.StartReceive();
    loop.exec();
    const auto end = Clock::now();
    const double cpu = ownCpu() - cpuBefore;
    rusage sender{};
    finish(sz, &sender);
    return {std::chrono::duration<double>(end - start).count(), cpu, cpuOf(sender)};
}

// The one file of the download holds exactly the bytes sent.
bool receivedIntact(const QString& downloads, const QByteArray& sent) {
    const QStringList got = QDir(downloads).entryList(QDir::Files);
    if (got.size() != 1)
        return false;
    QFile file(QDir(downloads).filePath(got.front()));
    return file.open(QIODevice::ReadOnly) && file.readAll() == sent;
}

Figures median(std::vector<Figures> runs) {
    const auto middle = [&](auto field) {
        std::vector<double> values;
        for (const Figures& run : runs)
            values.push_back(run.*field);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    return {middle(&Figures::wallSeconds), middle(&Figures::cpuSeconds),
            middle(&Figures::senderCpuSeconds)};
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    const QString devices = root.filePath("dosdevices");
    QDir().mkpath(devices);
    QDir().mkpath(root.filePath("c"));
    QFile::link(root.filePath("c"), devices + "/c:");
    qputenv("UMBO_DOSDEVICES", QFile::encodeName(devices));
    QApplication application(argc, argv);
    const int mebibytes = argc > 1 ? std::atoi(argv[1]) : 10;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;

    const QString file = root.filePath("UPDATE.ZIP");
    QByteArray data(qsizetype(mebibytes) << 20, Qt::Uninitialized);
    {
        std::mt19937 random(1995);
        for (char& c : data)
            c = char(random());
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(data);
    }
    struct Side {
        const char* name;
        std::function<Figures(const QString& downloads)> run;
        std::vector<Figures> figures;
    };
    std::vector<Side> sides = {
        {"rz", [&](const QString& d) { return runRz(file, d); }, {}},
        {"receiver", [&](const QString& d) { return runReceiver(file, d); }, {}},
        {"port",
         [&](const QString& d) {
             return runPort(file, "Z:" + QDir::toNativeSeparators(d).replace('/', '\\'), devices);
         },
         {}}};
    // Round by round, so that a change in the machine's load falls on every side alike.
    for (int i = 0; i < runs; ++i) {
        for (Side& side : sides) {
            QTemporaryDir downloads(root.filePath("downloadXXXXXX"));
            side.figures.push_back(side.run(downloads.path()));
            if (!receivedIntact(downloads.path(), data)) {
                std::fprintf(stderr, "%s: the file did not arrive intact\n", side.name);
                return 1;
            }
        }
    }
    const Figures rz = median(sides[0].figures);
    std::printf("%d MiB, median of %d runs   wall s   CPU s   wall/rz   CPU/rz   sz CPU s\n",
                mebibytes, runs);
    std::printf("rz                          %7.3f  %6.3f                     %6.3f\n",
                rz.wallSeconds, rz.cpuSeconds, rz.senderCpuSeconds);
    bool behind = false;
    for (auto side = sides.begin() + 1; side != sides.end(); ++side) {
        const Figures f = median(side->figures);
        const double wall = f.wallSeconds / rz.wallSeconds;
        const double cpu = f.cpuSeconds / rz.cpuSeconds;
        std::printf("%-27s %7.3f  %6.3f   %6.2f   %6.2f     %6.3f\n", side->name, f.wallSeconds,
                    f.cpuSeconds, wall, cpu, f.senderCpuSeconds);
        behind = behind || wall > maxWallToRz || cpu > maxCpuToRz;
    }
    if (behind)
        std::printf("behind the goal: at most %.1f times rz's wall time and %.1f times its CPU\n",
                    maxWallToRz, maxCpuToRz);
    return behind ? 1 : 0;
}
