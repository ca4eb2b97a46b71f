// Test-only: what the QVMJ benchmarks share. Each pair of one key runs ours
// and the peer's side under Google Benchmark, five repetitions, medians kept
// per side; the table at the end gives both speeds, their ratio and the
// agreement noted for the key ("<pair>|<threads>|<cache>").
#pragma once

#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace qvmj_bench {

// Evicts [p, p + n) from every cache level.
inline void Flush(const void* p, size_t n)
{
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; i += 64)
        _mm_clflush(b + i);
    _mm_mfence();
}

struct Row {
    double ours = 0, peer = 0; // median seconds per timed call
    std::string agreement;
    int peerPictures = 1; // pictures one timed call of the peer decodes
};
inline std::map<std::string, Row> g_rows; // "<pair>|<threads>|<cache>"

// One side of a pair; cold flushes before each timed call, outside the timing.
template <class F, class C>
void Side(const std::string& key, bool ours, bool cold, F run, C flush)
{
    benchmark::RegisterBenchmark((key + (ours ? "|ours" : "|peer")).c_str(),
                                 [run, flush, cold](benchmark::State& s) {
                                     for (auto _ : s) {
                                         if (cold) {
                                             s.PauseTiming();
                                             flush();
                                             s.ResumeTiming();
                                         }
                                         if (!run())
                                             s.SkipWithError("the timed call failed");
                                     }
                                 })
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// The console report, keeping each side's median in g_rows.
class Collect : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.aggregate_name != "median")
                continue;
            const std::string name = r.run_name.function_name;
            const size_t bar = name.rfind('|');
            Row& row = g_rows[name.substr(0, bar)];
            (name.substr(bar + 1) == "ours" ? row.ours : row.peer) = r.GetAdjustedRealTime() / 1e3;
        }
    }
};

// The table of every key both sides ran, in Mpixel/s of a picture of mpix
// megapixels; the pair's name in a column pairWidth wide.
inline void PrintRows(int pairWidth, double mpix)
{
    std::printf("%-*s %7s %5s %10s %10s %7s  %s\n", pairWidth, "pair", "threads", "cache", "ours Mpx/s",
                "peer Mpx/s", "ratio", "agreement");
    for (const auto& [key, r] : g_rows) {
        if (r.ours <= 0 || r.peer <= 0)
            continue;
        const size_t a = key.find('|'), b = key.rfind('|');
        std::printf("%-*s %7s %5s %10.1f %10.1f %7.2f  %s\n", pairWidth, key.substr(0, a).c_str(),
                    key.substr(a + 1, b - a - 1).c_str(), key.substr(b + 1).c_str(), mpix / r.ours,
                    mpix * r.peerPictures / r.peer, r.peer / (r.ours * r.peerPictures), r.agreement.c_str());
    }
}

} // namespace qvmj_bench
