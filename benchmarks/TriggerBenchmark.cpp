// Cost of watching received data for data triggers, per received byte.
#include "platform/comm/DataTriggers.h"

#include <benchmark/benchmark.h>

#include <random>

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

} // namespace

BENCHMARK_MAIN();
