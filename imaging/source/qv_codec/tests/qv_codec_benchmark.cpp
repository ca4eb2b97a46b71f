// Speed of the transform and quantiser rows beside libavcodec's AVDCT on the
// same blocks, in one process: ns per block of each, and each row's ratio
// to the peer; then the motion-JPEG chain beside libjpeg-turbo. Outputs are
// checked before timing. One pinned thread: run it under taskset, or it pins
// itself to the first processor it may use. The rows are the registry's
// (the codec check units).
#include "qv_codec/block/qv_codec_block_families.h"
#include "qv_codec/qv_codec_vlc.h"
#include "qv_codec/vlc/qv_codec_vlc_families.h"
#include "qv_codec/tests/qv_codec_jpeg_benchmark.h"
#include "qv_codec/save_mcu/tests/qv_codec_save_mcu_benchmark.h"
#include "qv_codec/vlc/tests/qv_codec_vlc_test_util.h"
#include "qv_test_system/kernel_benchmark.h"
#include "qv_test_system/kernel_harness.h"
#include "qv_test_system/kernel_registry.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avdct.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
}

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Times each registered row of the transform, quantiser and MPEG-2 AC coding families on fixed
// sets of 256 blocks, and prints ns per block, with a ratio where libavcodec has a matching run.
// main pins the thread, then registers the benchmarks; registering an MPEG-2 row also checks its
// output and ends the process on a mismatch. Registered lambdas keep references to inputs held in
// statics, so these must outlive the run. While the benchmarks run, RatioReporter fills
// gNsPerBlock, which main reads for its closing table. The JPEG and save-MCU benchmarks keep their
// own results and print their own tables.
constexpr int kBlocks = 256;

// One benchmark input: 256 blocks of 64 values, 32 KiB in all, with block b starting at v + 64 *
// b. As 64 values take 128 bytes, the alignment of the struct gives each block a 64-byte boundary
// too.
struct alignas(64) Blocks {
    int16_t v[64 * kBlocks];
};

// Samples -128..127, and their coefficients for the inverse benchmarks.
const Blocks& samples()
{
    static Blocks b = [] {
        Blocks s;
        // The fixed seed gives the same samples in every process, so timings of separate runs
        // compare like with like.
        std::mt19937 rng(7);
        for (auto& x : s.v)
            x = static_cast<int16_t>(static_cast<int>(rng() % 256) - 128);
        return s;
    }();
    return b;
}

const Blocks& coefficients()
{
    static Blocks c = [] {
        Blocks s = samples();
        // Coefficients come from the reference row, so they don't depend on which faster rows the
        // processor can run.
        qv_do_8x8_dct_scale_16s_reference(s.v, kBlocks);
        // Divides by 16, with halves rounded up: 40 becomes 48 >> 4 = 3, and -40 becomes -32 >> 4
        // = -2.
        for (auto& x : s.v)
            x = static_cast<int16_t>((x + 8) >> 4);
        return s;
    }();
    return c;
}

// Returns a libavcodec transform context with one option set, which the caller releases with
// av_free. The option must be set before avcodec_dct_init, because that call picks the function
// pointers from the options.
AVDCT* peer(const char* option, const char* value)
{
    AVDCT* d = avcodec_dct_alloc();
    av_opt_set(d, option, value, 0);
    avcodec_dct_init(d);
    return d;
}

// Runs one benchmark body over a private copy of input. The transforms work in place, so without a
// fresh copy each iteration would feed on the output of the one before. run must handle all
// kBlocks blocks, since the item count assumes it.
template <class F>
void timed(benchmark::State& state, const Blocks& input, F&& run)
{
    Blocks work;
    // The copy back to the input is timed on both sides alike: pausing the
    // clock per iteration would cost more than it hides.
    for (auto _ : state) {
        std::memcpy(work.v, input.v, sizeof work.v);
        run(work.v);
        benchmark::DoNotOptimize(work.v);
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
}

// Filled by RatioReporter during the run and read by main afterwards. Keys are full benchmark
// names such as "idct/peer", and a later run under the same name replaces the earlier figure.
std::map<std::string, double> gNsPerBlock;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Sorts each run into one of three places: aggregates go to the JPEG record, runs that the
    // save-MCU record claims stay there, and the rest go to gNsPerBlock. The console output still
    // gets all of them.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate) {
                qv_codec_bench::record_jpeg_run(r.run_name.function_name, r.aggregate_name,
                                                r.real_accumulated_time / static_cast<double>(r.iterations));
                continue;
            }
            // The accumulated time is in seconds, so the factor 1e9 makes it ns per iteration. A
            // true result means the run was taken, and it must not be divided by kBlocks below.
            if (qv_codec_bench::record_save_mcu_run(r.benchmark_name(),
                                                    r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations)))
                continue;
            // One iteration covers 256 blocks, so 12800 ns per iteration is stored as 50 ns per
            // block.
            gNsPerBlock[r.benchmark_name()] = r.GetAdjustedRealTime() / kBlocks;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// The family a check unit registered under name; without it the benchmark
// stops.
const qvts::RegisteredFamily& registered(std::string_view name)
{
    const auto found = qvts::families_matching(name);
    // A name that matches several families stops the run just as an unknown one does, so the rows
    // timed can't come from the wrong family.
    if (found.size() != 1) {
        std::fprintf(stderr, "no registered family %.*s\n", static_cast<int>(name.size()), name.data());
        std::exit(1);
    }
    return *found[0];
}

// Registers one benchmark per runnable row, named group/shortName; the part before the slash later
// finds the peer. F must be the family's exact function type, as row_function casts to it. call
// adapts the row's signature to a plain pointer to the blocks. input is captured by reference and
// must live until the benchmarks have run.
template <class F, class Call>
void register_rows(std::string_view family, const std::string& group, const Blocks& input, Call call)
{
    for (const qvts::RegisteredRow* r : qvts::runnable_rows(registered(family))) {
        const F f = qvts::row_function<F>(*r);
        const std::string name = group + "/" + std::string(r->shortName);
        benchmark::RegisterBenchmark(
            name.c_str(), [f, call, &input](benchmark::State& s) { timed(s, input, [&](int16_t* p) { call(f, p); }); });
    }
}

// Decodes the same coefficients with this library's inverse DCT and with libavcodec's
// floating-point one, then prints the largest difference over all 16384 values. The figure is only
// reported: a large one does not stop the benchmark.
void check_agreement()
{
    AVDCT* idct = peer("idct", "faani");
    Blocks ours = coefficients(), theirs = coefficients();
    for (int b = 0; b < kBlocks; ++b) {
        qv_do_8x8_idct_block_16s_namespace::impl::p(ours.v + 64 * b, 64);
        idct->idct(theirs.v + 64 * b);
    }
    int worst = 0;
    for (int i = 0; i < 64 * kBlocks; ++i)
        worst = std::max(worst, std::abs(ours.v[i] - theirs.v[i]));
    std::printf("output agreement: inverse DCT within %d of libavcodec faani\n", worst);
    av_free(idct);
}

// MPEG-2 intra AC coding: the levels of the quality-90 picture's blocks
// requantised with MPEG-2 quantiser scale 2q (the default intra matrix's
// flat part, 16), in zig-zag order. Every row's decode of the reference
// stream and every row's stream are checked against row 0 before timing.
struct Mpeg2AcInput {
    // Each level sits at its place in the block, scan[k], not at k. The DC place holds 0.
    Blocks levels;
    // Counted along the scan: the index of the last nonzero level plus one, so a block without AC
    // levels has 1.
    uint32_t numLevels[kBlocks];
    std::vector<uint8_t> stream;      // Table B-15, by the reference encoder
    std::vector<uint8_t> streamZero;  // Table B-14, from the standard's code list
};

// Table B-14 has no encoder here: the blocks written from its code list.
std::vector<uint8_t> table_zero_stream(const Mpeg2AcInput& in)
{
    using namespace QuovantSoftware::codec::mpeg2_tables;
    qv_codec_test::Bits bits;
    for (int b = 0; b < kBlocks; ++b) {
        uint32_t run = 0;
        // Starts after the DC place. The last level counted is nonzero, so no run of zeros is left
        // open at the end. Levels 0, 0, 3 after DC give one code, run 2 with level 3, then the end
        // code.
        for (uint32_t k = 1; k < in.numLevels[b]; ++k) {
            const int v = in.levels.v[64 * b + kScanForChecks[k]];
            if (v == 0) {
                ++run;
                continue;
            }
            const AcCode* code = nullptr;
            // Entry 0 is the end-of-block code written after the loop, so the search for a run and
            // level pair skips it.
            for (uint32_t i = 1; i < kAcCodes; ++i)
                if (kTableZero[i].run == run && kTableZero[i].level == std::abs(v))
                    code = &kTableZero[i];
            if (code != nullptr) {
                bits.put(code->code, code->length);
                bits.put(v < 0, 1);
            } else {
                // Pairs without a code take 24 bits: the escape, 6 bits of run, and the level in
                // 12-bit two's complement. Level -5 is written as 4091. The sign is part of the
                // level here, so no sign bit follows.
                bits.put(kEscapeCode, 6);
                bits.put(run, 6);
                bits.put(static_cast<uint32_t>(v) & 4095, 12);
            }
            run = 0;
        }
        bits.put(kTableZero[0].code, kTableZero[0].length);
    }
    return bits.bytes();
}

// Builds the input for one quantiser scale on first use and returns the stored one afterwards.
// std::map never moves its elements, so references handed out for q = 2 stay valid when q = 8 is
// added.
const Mpeg2AcInput& mpeg2_ac_input(int q)
{
    static std::map<int, Mpeg2AcInput> inputs;
    auto [it, fresh] = inputs.try_emplace(q);
    Mpeg2AcInput& in = it->second;
    if (!fresh)
        return in;
    static Blocks real;
    static uint32_t realLevels[kBlocks];
    qv_codec_bench::picture_blocks(real.v, realLevels, kBlocks);
    const uint8_t* scan = QuovantSoftware::codec::mpeg2_tables::kScanForChecks;
    for (int b = 0; b < kBlocks; ++b) {
        uint32_t last = 0;
        for (int k = 0; k < 64; ++k) {
            const int c = real.v[64 * b + scan[k]];
            // Divides by 2q with halves rounded away from zero, alike for both signs. With q = 2,
            // 6 gives 8 / 4 = 2, -6 gives -2, and 1 gives 3 / 4 = 0. DC is forced to 0 because
            // only AC levels are coded.
            const int v = k == 0 ? 0 : (c >= 0 ? (c + q) / (2 * q) : -((-c + q) / (2 * q)));
            // Keeps the level within what the 12-bit escape field can hold.
            in.levels.v[64 * b + scan[k]] = static_cast<int16_t>(std::clamp(v, -2047, 2047));
            if (v != 0)
                last = static_cast<uint32_t>(k);
        }
        in.numLevels[b] = last + 1;
    }
    // Room for the worst case: 63 escapes of 24 bits are 189 bytes, which leaves space for the end
    // code in 200.
    in.stream.assign(kBlocks * 200 + 64, 0);
    QV_ENCODE_VLC_CONTEXT e{};
    qvInitVLCEncoding_MPEG2(&e, in.stream.data());
    for (int b = 0; b < kBlocks; ++b)
        qv_encode_vlc_block_ac_values_table1_mpeg2_16s_reference(&e, in.levels.v + 64 * b, in.numLevels[b], scan);
    // Flush before measuring: bits still held in the context have to reach the buffer before
    // pbDestination marks the end of the stream.
    qvFlushVLCEncoding_MPEG2(&e);
    in.stream.resize(static_cast<size_t>(e.pbDestination - in.stream.data()));
    in.streamZero = table_zero_stream(in);
    return in;
}

using mpeg2_ac_decode_t = qv_decode_vlc_block_ac_values_table1_mpeg2_16s_namespace::impl::function_t;

// Checks, then registers, each runnable row of a decoder family. tableOne must match the family,
// since it selects which of the two streams the rows are given.
void register_mpeg2_ac_decoders(std::string_view family, const std::string& group, int q, bool tableOne)
{
    const Mpeg2AcInput& in = mpeg2_ac_input(q);
    const std::vector<uint8_t>& stream = tableOne ? in.stream : in.streamZero;
    const uint8_t* scan = QuovantSoftware::codec::mpeg2_tables::kScanForChecks;
    for (const qvts::RegisteredRow* r : qvts::runnable_rows(registered(family))) {
        const auto f = qvts::row_function<mpeg2_ac_decode_t>(*r);
        Blocks out{};
        QV_DECODE_VLC_CONTEXT d{};
        qvInitVLCDecoding_MPEG2(&d, stream.data(), stream.size());
        // One context runs through all blocks, so a row that reads a bit too many or too few also
        // upsets the blocks after it.
        for (int b = 0; b < kBlocks; ++b) {
            uint32_t n = 0;
            f(out.v + 64 * b, &n, &d, scan);
            // Compares 63 values, 126 bytes, from index 1 on: the DC place is left out.
            if (n != in.numLevels[b] || std::memcmp(out.v + 64 * b + 1, in.levels.v + 64 * b + 1, 126) != 0) {
                std::printf("output agreement: %s disagrees at block %d\n", std::string(r->name).c_str(), b);
                std::exit(1);
            }
        }
        const std::string name = group + "/" + std::string(r->shortName);
        benchmark::RegisterBenchmark(name.c_str(), [f, &stream, scan](benchmark::State& s) {
            Blocks out;
            for (auto _ : s) {
                // Clearing the output and restarting the context are inside the timed loop, at the
                // same cost for every row.
                std::memset(out.v, 0, sizeof out.v);
                QV_DECODE_VLC_CONTEXT d{};
                qvInitVLCDecoding_MPEG2(&d, stream.data(), stream.size());
                uint32_t n = 0;
                for (int b = 0; b < kBlocks; ++b)
                    f(out.v + 64 * b, &n, &d, scan);
                benchmark::DoNotOptimize(out.v);
            }
            s.SetItemsProcessed(s.iterations() * kBlocks);
        });
    }
}

// Checks, then registers, each runnable encoder row. A row passes only if its stream equals the
// reference stream in length and in every byte.
void register_mpeg2_ac_encoders(const std::string& group, int q)
{
    using F = qv_encode_vlc_block_ac_values_table1_mpeg2_16s_namespace::impl::function_t;
    const Mpeg2AcInput& in = mpeg2_ac_input(q);
    const uint8_t* scan = QuovantSoftware::codec::mpeg2_tables::kScanForChecks;
    for (const qvts::RegisteredRow* r :
         qvts::runnable_rows(registered("qv_encode_vlc_block_ac_values_table1_mpeg2_16s"))) {
        const F f = qvts::row_function<F>(*r);
        // Shared by the check and the timed loop, so what is timed is what was checked. It starts
        // at the front of out on each call and returns the bytes written.
        auto run = [f, &in, scan](std::vector<uint8_t>& out) {
            QV_ENCODE_VLC_CONTEXT e{};
            qvInitVLCEncoding_MPEG2(&e, out.data());
            for (int b = 0; b < kBlocks; ++b)
                f(&e, in.levels.v + 64 * b, in.numLevels[b], scan);
            qvFlushVLCEncoding_MPEG2(&e);
            return static_cast<size_t>(e.pbDestination - out.data());
        };
        std::vector<uint8_t> out(kBlocks * 200 + 64, 0);
        if (run(out) != in.stream.size() || std::memcmp(out.data(), in.stream.data(), in.stream.size()) != 0) {
            std::printf("output agreement: %s writes another stream\n", std::string(r->name).c_str());
            std::exit(1);
        }
        const std::string name = group + "/" + std::string(r->shortName);
        benchmark::RegisterBenchmark(name.c_str(), [run](benchmark::State& s) {
            std::vector<uint8_t> out(kBlocks * 200 + 64, 0);
            for (auto _ : s)
                benchmark::DoNotOptimize(run(out));
            s.SetItemsProcessed(s.iterations() * kBlocks);
        });
    }
}

} // namespace

int main(int argc, char** argv)
{
    cpu_set_t one;
    // Picks the first processor in the allowed set, so a taskset mask naming one processor is
    // kept. If the mask can't be read, the thread runs unpinned.
    if (sched_getaffinity(0, sizeof one, &one) == 0) {
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &one)) {
                CPU_ZERO(&one);
                CPU_SET(c, &one);
                sched_setaffinity(0, sizeof one, &one);
                break;
            }
    }
    check_agreement();
    for (int q : {2, 8}) {
        const std::string tag = "_q" + std::to_string(q);
        register_mpeg2_ac_decoders("qv_decode_vlc_block_ac_values_table1_mpeg2_16s", "mpeg2_ac_decode" + tag, q, true);
        register_mpeg2_ac_decoders("qv_decode_vlc_block_ac_values_table0_mpeg2_16s", "mpeg2_ac_decode_b14" + tag, q,
                                   false);
        register_mpeg2_ac_encoders("mpeg2_ac_encode" + tag, q);
    }
    // Reached only when every MPEG-2 row has passed, because a mismatch exits during registration.
    std::printf("output agreement: MPEG-2 AC rows equal row 0 on the benchmark blocks\n");
    qv_codec_bench::register_jpeg_benchmarks();
    qv_codec_bench::register_save_mcu_benchmarks();
    using dct = qv_do_8x8_dct_scale_16s_namespace::impl;
    using idct = qv_do_8x8_idct_block_16s_namespace::impl;
    using quant = qv_quantize_block_11bits_and_descale_16s_namespace::impl;
    register_rows<dct::function_t>("qv_do_8x8_dct_scale_16s", "dct", samples(),
                                   [](dct::function_t f, int16_t* p) { f(p, kBlocks); });
    register_rows<idct::function_t>("qv_do_8x8_idct_block_16s", "idct", coefficients(),
                                    [](idct::function_t f, int16_t* p) {
                                        for (int b = 0; b < kBlocks; ++b)
                                            f(p + 64 * b, 64);
                                    });
    // IDCT mixes: DC-only blocks, and the blocks of a real quality-90 JPEG
    // with their levels.
    static Blocks dcOnly = coefficients();
    // Keeps the first value of each block and clears the other 63, to go with the level count of 1
    // passed below.
    for (int b = 0; b < kBlocks; ++b)
        std::fill(dcOnly.v + 64 * b + 1, dcOnly.v + 64 * b + 64, int16_t{0});
    static Blocks real;
    static uint32_t realLevels[kBlocks];
    qv_codec_bench::picture_blocks(real.v, realLevels, kBlocks);
    register_rows<idct::function_t>("qv_do_8x8_idct_block_16s", "idct_dc", dcOnly, [](idct::function_t f, int16_t* p) {
        for (int b = 0; b < kBlocks; ++b)
            f(p + 64 * b, 1);
    });
    register_rows<idct::function_t>("qv_do_8x8_idct_block_16s", "idct_q90", real, [](idct::function_t f, int16_t* p) {
        for (int b = 0; b < kBlocks; ++b)
            f(p + 64 * b, realLevels[b]);
    });
    // The record form, which the codecs call on whole MCUs: its AVX2 row
    // takes two blocks a pass.
    using idctRecord = qv_do_8x8_idct_16s_namespace::impl;
    // Marks each block as having all 64 levels. It is static so that the captureless lambda below
    // can use it.
    static uint32_t denseLevels[kBlocks];
    std::fill(std::begin(denseLevels), std::end(denseLevels), 64u);
    register_rows<idctRecord::function_t>("qv_do_8x8_idct_16s", "idct_record", coefficients(),
                                          [](idctRecord::function_t f, int16_t* p) {
                                              const QV_IDCT_MCU mcu{p, denseLevels, kBlocks, 0};
                                              f(&mcu);
                                          });
    register_rows<idctRecord::function_t>("qv_do_8x8_idct_16s", "idct_record_q90", real,
                                          [](idctRecord::function_t f, int16_t* p) {
                                              const QV_IDCT_MCU mcu{p, realLevels, kBlocks, 0};
                                              f(&mcu);
                                          });
    alignas(64) static int16_t table[64];
    // Entries fall from 2048 at i = 0 through 1024 and 682 to 128 at i = 15, then the pattern
    // repeats.
    for (int i = 0; i < 64; ++i)
        table[i] = static_cast<int16_t>(2048 / (1 + i % 16));
    register_rows<quant::function_t>("qv_quantize_block_11bits_and_descale_16s", "quantise", coefficients(),
                                     [](quant::function_t f, int16_t* p) {
                                         uint32_t levels;
                                         for (int b = 0; b < kBlocks; ++b)
                                             f(p + 64 * b, &levels, p + 64 * b, table);
                                     });
    // Static, so the captureless lambdas can name them. "auto" leaves the choice of implementation
    // to libavcodec.
    static AVDCT* fdctPeer = peer("dct", "auto");
    static AVDCT* idctPeer = peer("idct", "auto");
    benchmark::RegisterBenchmark("dct/peer", [](benchmark::State& s) {
        timed(s, samples(), [](int16_t* p) {
            for (int b = 0; b < kBlocks; ++b)
                fdctPeer->fdct(p + 64 * b);
        });
    });
    benchmark::RegisterBenchmark("idct/peer", [](benchmark::State& s) {
        timed(s, coefficients(), [](int16_t* p) {
            for (int b = 0; b < kBlocks; ++b)
                idctPeer->idct(p + 64 * b);
        });
    });
    // The names must end in /peer after the same group as the rows, or the table finds no match.
    // mix is captured by value, as the loop variable is gone when the benchmark runs.
    for (const Blocks* mix : {&dcOnly, &real})
        benchmark::RegisterBenchmark(mix == &dcOnly ? "idct_dc/peer" : "idct_q90/peer", [mix](benchmark::State& s) {
            timed(s, *mix, [](int16_t* p) {
                for (int b = 0; b < kBlocks; ++b)
                    idctPeer->idct(p + 64 * b);
            });
        });
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-24s %10s %10s %8s\n", "row", "ns/block", "peer", "ns ratio");
    // For "idct_dc/x" the peer is "idct_dc/peer"; 20 ns against 40 ns prints 0.50, so below 1 is
    // faster than libavcodec. Peers themselves, and groups whose peer is absent or was filtered
    // out, print the time alone.
    for (const auto& [name, ns] : gNsPerBlock) {
        const std::string group = name.substr(0, name.find('/'));
        const auto peerIt = gNsPerBlock.find(group + "/peer");
        if (name.find("/peer") != std::string::npos || peerIt == gNsPerBlock.end())
            std::printf("%-24s %10.2f\n", name.c_str(), ns);
        else
            std::printf("%-24s %10.2f %10.2f %8.2f\n", name.c_str(), ns, peerIt->second, ns / peerIt->second);
    }
    qv_codec_bench::print_jpeg_table();
    qv_codec_bench::print_save_mcu_table();
    benchmark::Shutdown();
    av_free(fdctPeer);
    av_free(idctPeer);
    return 0;
}
