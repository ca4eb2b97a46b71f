// Speed of the DV AC decoder rows on 14-byte areas of real codes (run,
// amplitude pairs drawn from the code list, escapes among them, then the
// end of block), and of the DV inverse quantiser and weighting rows, hot,
// on blocks shaped like a decoder's: a third DC only, a third of at most 10 levels, a third longer;
// ns per block of each row and its ratio to row 0. The rows' outputs are
// checked equal to row 0's first. There is no outside peer for these
// kernels alone; the decoder's benchmark sets the whole chain beside
// libavcodec. One pinned thread: run it under taskset, or it pins itself
// to the first processor it may use. The families and rows come from the
// registry (the folder's block check unit).
#include "qv_dv/qv_dv_ac_code.h"
#include "qv_dv/qv_dv_block_families.h"
#include "qv_dv/qv_dv_encode_families.h"
#include "qv_dv/qv_dv_tables.h"
#include "qv_test_system/kernel_benchmark.h"
#include "qv_test_system/kernel_harness.h"
#include "qv_test_system/kernel_registry.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>
#include <iterator>

namespace {

using namespace QuovantSoftware;

constexpr int kBlocks = 256;

struct alignas(64) Work {
    int16_t v[64 * kBlocks];
    uint32_t levels[kBlocks];
    uint8_t qno[kBlocks], cls[kBlocks], mo[kBlocks];
};

// DVCPRO100 blocks are all in the 8-8 zig-zag; the others take 2-4-8 now
// and then.
Work make_input(bool allEightEight)
{
        Work s{};
        std::mt19937 rng(11);
        for (int b = 0; b < kBlocks; ++b) {
            const int kind = b % 3;
            s.levels[b] = kind == 0 ? 1 : kind == 1 ? 2 + rng() % 9 : 11 + rng() % 54;
            s.qno[b] = static_cast<uint8_t>(rng() % 16);
            s.cls[b] = static_cast<uint8_t>(rng() % 4);
            s.mo[b] = static_cast<uint8_t>(!allEightEight && rng() % 4 == 0);
            int16_t* p = s.v + 64 * b;
            for (uint32_t k = 0; k < s.levels[b]; ++k)
                p[DVReorderTable[s.mo[b]][k]] = static_cast<int16_t>(static_cast<int>(rng() % 61) - 30);
        }
        return s;
}

const Work& input(bool allEightEight)
{
    static const Work dv = make_input(false), dv100 = make_input(true);
    return allEightEight ? dv100 : dv;
}

// One area per block: its header's low nibble and the AC codes.
struct Areas {
    uint8_t bytes[kBlocks][14];
};

Areas make_areas()
{
    Areas a{};
    std::mt19937 rng(5);
    for (int b = 0; b < kBlocks; ++b) {
        std::string bits = "0000000000" "00";
        const size_t want = 40 + rng() % 60;
        while (bits.size() < want) {
            if (rng() % 16 == 0) {
                bits += "1111111";
                for (int i = 7; i >= 0; --i)
                    bits += ((23 + rng() % 200) >> i) & 1 ? '1' : '0';
                bits += rng() & 1 ? '1' : '0';
                continue;
            }
            const DV_AC_CODE& c = DVACCodes[rng() % std::size(DVACCodes)];
            if (c.run < 0 || c.run > 3)
                continue;
            for (int i = c.length - 1; i >= 0; --i)
                bits += (c.code >> i) & 1 ? '1' : '0';
            if (c.amp > 0)
                bits += rng() & 1 ? '1' : '0';
        }
        bits += "0110";
        for (size_t i = 0; i < bits.size() && i < 112; ++i)
            if (bits[i] == '1')
                a.bytes[b][i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    }
    return a;
}

const Areas& areas()
{
    static const Areas a = make_areas();
    return a;
}

template <class F>
void timed(benchmark::State& state, const Work& in, F&& run)
{
    Work work;
    for (auto _ : state) {
        std::memcpy(work.v, in.v, sizeof work.v);
        run(work.v);
        benchmark::DoNotOptimize(work.v);
    }
    state.counters["ns/block"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlocks,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class F, class Call>
void register_family_rows(const qvts::RegisteredFamily& family, const std::string& group, const Work& in, Call call)
{
    // Output agreement with row 0 before any timing.
    Work ref;
    std::memcpy(ref.v, in.v, sizeof ref.v);
    call(qvts::row_function<F>(family.rows[0]), ref.v);
    for (const qvts::RegisteredRow* r : qvts::runnable_rows(family)) {
        const F f = qvts::row_function<F>(*r);
        const std::string row(r->shortName);
        Work mine;
        std::memcpy(mine.v, in.v, sizeof mine.v);
        call(f, mine.v);
        std::printf("output agreement: %s/%s %s row 0\n", group.c_str(), row.c_str(),
                    std::memcmp(mine.v, ref.v, sizeof ref.v) == 0 ? "equals" : "DIFFERS FROM");
        benchmark::RegisterBenchmark((group + "/" + row).c_str(), [f, call, &in](benchmark::State& s) {
            timed(s, in, [&](int16_t* p) { call(f, p); });
        });
    }
}

// The rows of the registered family named, timed as group.
template <class F, class Call>
void register_rows(std::string_view familyName, const std::string& group, const Work& in, Call call)
{
    for (const qvts::RegisteredFamily* family : qvts::take_families(familyName))
        register_family_rows<F>(*family, group, in, call);
}

// Prints each row's ratio to the reference row of its group after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            const std::string group = name.substr(0, name.find('/'));
            const double t = r.GetAdjustedRealTime();
            if (name.find("/reference") != std::string::npos)
                m_reference[group] = t;
            else if (m_reference.count(group))
                std::printf("%-40s %.2fx the reference row\n", name.c_str(), m_reference[group] / t);
        }
    }

private:
    std::map<std::string, double> m_reference;
};

} // namespace

int main(int argc, char** argv)
{
    cpu_set_t one;
    if (sched_getaffinity(0, sizeof one, &one) == 0) {
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &one)) {
                CPU_ZERO(&one);
                CPU_SET(c, &one);
                sched_setaffinity(0, sizeof one, &one);
                break;
            }
    }
    using ac = qv_decode_ac_dv_16s_namespace::impl;
    static const Work none{};
    register_rows<ac::function_t>("qv_decode_ac_dv_16s", "ac_dv", none, [](ac::function_t f, int16_t* p) {
        const Areas& a = areas();
        for (int b = 0; b < kBlocks; ++b) {
            // The state a block start leaves: 16 bits taken, the low 4 ready.
            DV_BLOCK_CONTEXT blk{};
            blk.psBlock = p + 64 * b;
            blk.mo = static_cast<uint8_t>(b & 1);
            DV_STREAM_CONTEXT st{a.bytes[b] + 2, static_cast<uint32_t>(a.bytes[b][1] & 15), 4, 100, 0};
            f(&blk, &st);
        }
    });
    using dv = qv_inverse_quantize_block_dv_16s_namespace::impl;
    using dv100 = qv_inverse_quantize_block_dv100_16s_namespace::impl;
    register_rows<dv::function_t>("qv_inverse_quantize_block_dv_16s", "iq_dv", input(false),
                                  [](dv::function_t f, int16_t* p) {
                                      const Work& w = input(false);
                                      for (int b = 0; b < kBlocks; ++b)
                                          f(p + 64 * b, w.levels[b], w.qno[b], w.cls[b], w.mo[b]);
                                  });
    register_rows<dv100::function_t>("qv_inverse_quantize_block_dv100_16s", "iq_dv100", input(true),
                                     [](dv100::function_t f, int16_t* p) {
                                         const Work& w = input(true);
                                         for (int b = 0; b < kBlocks; ++b)
                                             f(p + 64 * b, w.levels[b], static_cast<eDV100WeightingType>(b & 3),
                                               DV100QuantizationSteps[w.qno[b]][w.cls[b]]);
                                     });
    using w = qv_weight_block_15bits_dv_16s_namespace::impl;
    using w100 = qv_weight_block_15bits_dv100_16s_namespace::impl;
    register_rows<w::function_t>("qv_weight_block_15bits_dv_16s", "weight_dv", input(false),
                                 [](w::function_t f, int16_t* p) {
                                     uint32_t maxAC;
                                     for (int b = 0; b < kBlocks; ++b)
                                         f(p + 64 * b, &maxAC, static_cast<uint32_t>(b & 1));
                                 });
    register_rows<w100::function_t>("qv_weight_block_15bits_dv100_16s", "weight_dv100", input(true),
                                    [](w100::function_t f, int16_t* p) {
                                        uint32_t maxAC[kBlocks];
                                        f(p, maxAC, static_cast<eDV100WeightingType>(0), kBlocks);
                                    });
    // A family the check unit registers that no registration takes has no
    // workload here yet: said, so that it is not left out unseen.
    qvts::name_untaken_families("no workload");
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
