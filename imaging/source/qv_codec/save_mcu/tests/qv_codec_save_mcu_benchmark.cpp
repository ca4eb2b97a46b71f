// The MCU save rows beside their references: one frame's worth of MCUs
// (a 1920-pixel-wide band of 64 rows, MCU after MCU) per iteration, ns per
// MCU of every row this processor runs, and each row's speed-up over row 0.
#include "qv_codec/save_mcu/tests/qv_codec_save_mcu_benchmark.h"

#include "qv_codec/qv_codec_records.h"
#include "qv_test_system/kernel_harness.h"
#include "qv_test_system/kernel_registry.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace qv_codec_bench {
namespace {

constexpr ptrdiff_t kStep = 1920 * 4; // wide enough for every layout, a multiple of 64
constexpr int kBandRows = 64, kCalls = 240;

struct Bench {
    alignas(64) int16_t mcu[512];
    alignas(64) uint8_t alpha[8 * 16];
    std::vector<uint8_t> frame, chroma;
    Bench() : frame(static_cast<size_t>(kStep) * kBandRows + 64), chroma(static_cast<size_t>(kStep) * 8 + 64)
    {
        std::mt19937 rng(5);
        for (auto& s : mcu)
            s = static_cast<int16_t>(static_cast<int>(rng() % 400) - 200);
        for (auto& a : alpha)
            a = static_cast<uint8_t>(rng());
    }
};
Bench& bench()
{
    static Bench b;
    return b;
}

std::map<std::string, std::map<std::string, double>> gNs; // family -> row -> ns per MCU

void add(const qvts::RegisteredFamily& fam)
{
    const std::string family(fam.family);
    for (const qvts::RegisteredRow& row : fam.rows) {
        if (!qvts::can_execute(row.requiredCpu, qvts::detected_cpu_type()))
            continue;
        const auto f = reinterpret_cast<void (*)(const QV_SAVE_MCU*)>(row.function);
        benchmark::RegisterBenchmark(("save/" + family + "/" + std::string(row.shortName)).c_str(), [f](benchmark::State& s) {
            Bench& b = bench();
            QV_SAVE_MCU r{};
            r.imageStep = kStep;
            r.psMCU = b.mcu;
            r.psMCUChroma = b.mcu + 256;
            r.width = 16;
            r.height = 8;
            r.pbAlpha = b.alpha;
            r.alphaStep = 16;
            r.colorFormat = QV_FORMAT_YUY2;
            for (auto _ : s)
                for (int c = 0; c < kCalls; ++c) {
                    // MCUs left to right across the band, 128 bytes apart.
                    r.pbImage[0] = b.frame.data() + (c % 60) * 128 + (c / 60) * 16 * kStep;
                    r.pbImage[1] = b.chroma.data() + (c % 60) * 16;
                    f(&r);
                }
            s.SetItemsProcessed(s.iterations() * kCalls);
        })->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

// Every MCU save family the check units registered that has rows beside its
// reference; a family with its reference alone has nothing to race.
void register_save_mcu_benchmarks()
{
    for (const qvts::RegisteredFamily& f : qvts::registered_families())
        if (f.family.starts_with("qv_save_") && f.rows.size() > 1)
            add(f);
}

bool record_save_mcu_run(const std::string& name, double nsPerIteration)
{
    if (name.rfind("save/", 0) != 0)
        return false;
    const size_t a = name.find('/', 5);
    gNs[name.substr(5, a - 5)][name.substr(a + 1)] = nsPerIteration / kCalls;
    return true;
}

void print_save_mcu_table()
{
    if (gNs.empty())
        return;
    std::printf("\n| family | row | ns/MCU | reference ns/MCU | speed-up |\n|---|---|---|---|---|\n");
    for (const auto& [family, rows] : gNs) {
        const auto ref = rows.find("reference");
        for (const auto& [row, ns] : rows)
            if (row != "reference" && ref != rows.end())
                std::printf("| %s | %s | %.1f | %.1f | %.2fx |\n", family.c_str(), row.c_str(), ns, ref->second,
                            ref->second / ns);
    }
}

} // namespace qv_codec_bench
