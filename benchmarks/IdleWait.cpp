// Waits for a modem that never answers, on the real clock, and reports the CPU time the
// process used meanwhile: a wait must leave the processor alone.
//   idle_wait [seconds]   (default 30)
#include "platform/comm/ComPort.h"
#include "platform/comm/Modem.h"
#include "platform/comm/ModemDialer.h"
#include "platform/win/Clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <pty.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;

    // A silent modem: a raw pseudo-terminal whose far end never answers.
    termios raw{};
    cfmakeraw(&raw);
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, &raw, nullptr) != 0) {
        std::perror("openpty");
        return 2;
    }
    QTemporaryDir devices;
    QFile::link(QString::fromLocal8Bit(name), devices.filePath("com1"));
    qputenv("UMBO_DOSDEVICES", devices.path().toLocal8Bit());

    comm::TApdComPort port;
    port.SetComNumber(1);
    port.SetOpen(true);
    port.SetDTR(true);
    comm::TApdModem modem;
    modem.SetComPort(&port);
    modem.SetDialTimeout(seconds);
    comm::TApdModemDialer dialer;
    dialer.SetModem(&modem);
    dialer.SetPhoneNumber("01722278020");
    port.AddDataTrigger("/R/51/A//", true);

    double cpuAtStart = 0;
    std::uint32_t wallAtStart = 0;
    dialer.OnDialStart = [&](QObject*) {
        cpuAtStart = cpuSeconds();
        wallAtStart = win::GetTickCount();
    };
    modem.OnDialTimedOut = [&](QObject*) {
        const double cpu = cpuSeconds() - cpuAtStart;
        const double wall = (win::GetTickCount() - wallAtStart) / 1000.0;
        std::printf("waited %.1f s, CPU %.1f ms, %.3f %% of one core\n", wall, cpu * 1000,
                    100 * cpu / wall);
        app.quit();
    };
    dialer.Dial();
    const int result = app.exec();
    close(master);
    close(slave);
    return result;
}
