// Cost of watching received data for data triggers, per received byte: the scan alone, and
// a whole read through the port (device, scan, event queue, delivery to a component).
#include "platform/comm/ComPort.h"
#include "platform/comm/DataTriggers.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <pty.h>
#include <random>
#include <termios.h>
#include <unistd.h>

namespace {

// Message-centre traffic: printable text with line ends, now and then an expected answer.
QByteArray receivedData(qsizetype size) {
    std::mt19937 random(1995);
    std::uniform_int_distribution<int> printable(0x20, 0x7e);
    QByteArray data;
    data.reserve(size);
    while (data.size() < size) {
        for (int i = 0; i < 70; ++i)
            data.append(char(printable(random)));
        data.append(random() % 8 == 0 ? "/R/51/A//\r\n" : "\r\n");
    }
    data.truncate(size);
    return data;
}

const QByteArray triggerTexts[] = {
    "/R/51/A//", "NO CARRIER", "\r\x06\r", "ID=", "\x1b[p\r", "BUSY", "ERROR", "Press <esc> twice"};

void BM_DataTriggers(benchmark::State& state) {
    comm::DataTriggers triggers;
    for (int i = 0; i < state.range(0); ++i)
        triggers.add(comm::TTriggerHandle(i + 1), triggerTexts[i], true);
    const QByteArray data = receivedData(64 * 1024);
    const qsizetype readSize = state.range(1);
    std::size_t matches = 0;
    for (auto _ : state) {
        for (qsizetype at = 0; at < data.size(); at += readSize) {
            triggers.scan(QByteArray::fromRawData(data.constData() + at,
                                                  std::min(readSize, data.size() - at)),
                          [&](qsizetype, comm::TTriggerHandle) { ++matches; });
        }
    }
    benchmark::DoNotOptimize(matches);
    const auto bytes = double(state.iterations()) * double(data.size());
    state.SetBytesProcessed(std::int64_t(bytes));
    state.counters["time_per_byte"] =
        benchmark::Counter(bytes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Triggers armed (as during a dial and the dialogue: the modem's seven plus one) and read size.
BENCHMARK(BM_DataTriggers)
    ->ArgNames({"triggers", "read"})
    ->Args({1, 64})
    ->Args({4, 64})
    ->Args({8, 64})
    ->Args({8, 1})
    ->Args({8, 4096});

// A read through the port: bytes written to the far end of a pseudo-terminal until a
// component on the port (as the terminal or the file transfer) has them, eight triggers armed.
void BM_PortRead(benchmark::State& state) {
    QTemporaryDir devices;
    int master = -1;
    int slave = -1;
    ::openpty(&master, &slave, nullptr, nullptr, nullptr);
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    QFile::link(QString::fromLocal8Bit(::ptsname(master)), devices.filePath("com1"));
    qputenv("UMBO_DOSDEVICES", QFile::encodeName(devices.path()));
    comm::TApdComPort port;
    port.SetComNumber(1);
    port.SetOpen(true);
    ::close(slave);
    for (const QByteArray& text : triggerTexts)
        port.AddDataTrigger(QString::fromLatin1(text), true);
    const QByteArray data = receivedData(state.range(0));
    qsizetype heard = 0;
    QEventLoop loop;
    port.AddTriggerHandler([&](const comm::TTriggerMessage& message) {
        heard += message.data.size();
        if (heard >= data.size())
            loop.quit();
    });
    for (auto _ : state) {
        heard = 0;
        if (::write(master, data.constData(), size_t(data.size())) != data.size())
            state.SkipWithError("write to the pseudo-terminal failed");
        loop.exec();
    }
    port.SetOpen(false);
    ::close(master);
    const auto bytes = double(state.iterations()) * double(data.size());
    state.SetBytesProcessed(std::int64_t(bytes));
    state.counters["time_per_byte"] =
        benchmark::Counter(bytes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Bytes in one read (a pseudo-terminal hands over at most 4095 at a time).
BENCHMARK(BM_PortRead)->ArgName("read")->Arg(64)->Arg(4095);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
