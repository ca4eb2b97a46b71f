// Every SIMD row of the reconstruction families the check units register
// (intra prediction, inverse transforms, deblocking) beside its reference, on
// the blocks the decoder hands them: a batch of calls on one 4x4, 8x8 or
// 16x16 block (both chroma blocks for chroma), a transform block or pair,
// or the four horizontal edges of a row of macroblocks. ns_per_call is the
// row's time per call, row0_over_row the reference's time over the row's,
// both the fastest of nine warm batches.
#include "qv_h264_functions/qv_h264_deblocking_families.h"
#include "qv_h264_functions/qv_h264_intra_prediction_families.h"
#include "qv_h264_functions/qv_h264_inverse_transform_families.h"
#include "qv_test_system/kernel_benchmark.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

// Also the number of blocks or macroblocks a batch walks over, the divisor behind ns_per_call and
// a part of every benchmark's name, so changing it changes the names as well as the load.
constexpr int kBatch = 256;
// Holds for the planes from random_plane. The deblocking workload has a pitch of its own.
constexpr ptrdiff_t kStride = 128; // samples

// The seed is fixed, so each run of a workload meets the same samples, all within 0 to 2^depth -
// 1. The result is shared because the closures that run the kernels have to keep the samples alive
// for the raw pointers in their records.
template <class T>
std::shared_ptr<std::vector<T>> random_plane(int depth, size_t rows, uint64_t seed)
{
    auto p = std::make_shared<std::vector<T>>(kStride * rows);
    std::mt19937_64 rng(seed);
    for (auto& v : *p)
        v = static_cast<T>(rng() % (1u << depth));
    return p;
}

// A workload: prepare (untimed), then run a batch with the given row.
template <class F>
struct Work {
    // Does nothing unless a workload replaces it, which only deblocking does.
    std::function<void()> prepare = [] {};
    // Takes the row as an argument, so one workload can time both a SIMD row and row 0 on the same
    // memory.
    std::function<void(F)> run;
};

// Tests a call with a single argument. The transforms that also take a DC pair fail it for any
// record type and have to be tested with both arguments.
template <class F, class A>
constexpr bool takes = std::is_invocable_v<F, A>;

// The record type follows from the pointer F accepts, and the sample type from the record. The
// block starts at row 16, column 16 of a 48-row plane, which leaves samples above, to the left and
// to the upper right for the kernel to read.
template <class F>
Work<F> intra_luma()
{
    using Rec = std::conditional_t<takes<F, const QV_PREDICT_INTRA_LUMA_H264_8U*>, QV_PREDICT_INTRA_LUMA_H264_8U, QV_PREDICT_INTRA_LUMA_H264_16U>;
    using T = std::remove_pointer_t<decltype(Rec::pPlane)>;
    const int depth = sizeof(T) == 1 ? 8 : 10;
    auto plane = random_plane<T>(depth, 48, 1);
    // 63 sets all six neighbour bits. The mode stays at its zero value for every family, since the
    // row is called directly and not through a table indexed by mode.
    const Rec r{plane->data() + 16 * kStride + 16, kStride, 63, eH264IntraPredLumaMode{}, static_cast<uint32_t>(depth)};
    Work<F> w;
    // The record holds a bare pointer into the plane, so the closure captures the shared pointer
    // too; without it the samples would be freed when this function returns.
    w.run = [plane, r](F f) {
        for (int i = 0; i < kBatch; ++i)
            f(&r);
    };
    return w;
}

template <class F>
Work<F> intra_chroma()
{
    using Rec = std::conditional_t<takes<F, const QV_PREDICT_INTRA_CHROMA_H264_8U*>, QV_PREDICT_INTRA_CHROMA_H264_8U,
                                   QV_PREDICT_INTRA_CHROMA_H264_16U>;
    using T = std::remove_pointer_t<std::remove_extent_t<decltype(Rec::pPlanes)>>;
    const int depth = sizeof(T) == 1 ? 8 : 10;
    auto plane = random_plane<T>(depth, 48, 2);
    // Both chroma blocks lie in one plane, 48 samples apart at columns 16 and 64, so neither is
    // written over the other or over its neighbours.
    const Rec r{{plane->data() + 8 * kStride + 16, plane->data() + 8 * kStride + 64}, kStride, 63, eH264IntraPredChromaMode{},
                static_cast<uint32_t>(depth)};
    Work<F> w;
    w.run = [plane, r](F f) {
        for (int i = 0; i < kBatch; ++i)
            f(&r);
    };
    return w;
}

// Serves the chroma DC kernels as well as luma, since they share a record type. One buffer of 32
// holds the 16 coefficients first and the room for up to 16 values behind them.
template <class F>
Work<F> luma_dc()
{
    using Rec = std::conditional_t<takes<F, QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S*>, QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S,
                                   QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S>;
    using R = std::remove_pointer_t<decltype(Rec::pValues)>;
    auto buf = std::make_shared<std::vector<R>>(32);
    std::mt19937_64 rng(3);
    // Values run from -20 to 20. The remainder is made an int before 20 is taken off, as the
    // generator's unsigned type would wrap instead of going negative.
    for (int k = 0; k < 16; ++k)
        (*buf)[k] = static_cast<R>(static_cast<int>(rng() % 41) - 20);
    static const uint16_t matrix[1] = {16};
    const Rec r{buf->data() + 16, buf->data(), matrix, 28, 8};
    Work<F> w;
    w.run = [buf, r](F f) {
        for (int i = 0; i < kBatch; ++i) {
            // A fresh copy for each call, because a kernel may advance pCoeffs in the record it is
            // given; every call must start at the first coefficient.
            Rec c = r;
            f(&c);
        }
    };
    return w;
}

template <class F>
Work<F> transform_add()
{
    // Both signatures are tried: a 16-bit kernel that takes a DC pair is not callable with the
    // record alone and would otherwise be taken for a 32-bit one.
    constexpr bool narrow = takes<F, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S*> ||
                            std::is_invocable_v<F, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S*, const int16_t*>;
    using Rec = std::conditional_t<narrow, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S>;
    using T = std::remove_pointer_t<decltype(Rec::pPlane)>;
    using R = std::remove_cv_t<std::remove_pointer_t<decltype(Rec::pCoeffs)>>;
    auto plane = random_plane<T>(narrow ? 8 : 10, 16, 4);
    auto coeffs = std::make_shared<std::vector<R>>(128);
    std::mt19937_64 rng(5);
    // About two thirds of the coefficients are zero and the rest lie between -20 and 20.
    for (auto& c : *coeffs)
        c = static_cast<R>(rng() % 3 == 0 ? static_cast<int>(rng() % 41) - 20 : 0);
    static const uint16_t matrix[64] = {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16,
                                        16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16,
                                        16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16};
    static const R dcs[2] = {40, -40};
    const Rec r{plane->data(), kStride, coeffs->data(), matrix, 28, narrow ? 8u : 10u};
    Work<F> w;
    w.run = [plane, coeffs, r](F f) {
        for (int i = 0; i < kBatch; ++i) {
            // The copy puts the coefficient cursor back to the start, so 256 calls do not run off
            // the 128 coefficients.
            Rec c = r;
            if constexpr (takes<F, Rec*>)
                f(&c);
            else
                f(&c, dcs);
        }
    };
    return w;
}

// kBatch macroblocks side by side in two bands of samples, restored before
// each batch: edge 0 strong, the inner edges 2, 1 and 2. The rows lie a cache
// line more than a page multiple apart: at a whole number of pages every row
// of a macroblock falls into one set of the first-level cache, and the
// sixteen-row filters would time the misses.
template <class F>
Work<F> deblocking()
{
    // The chroma filter is recognised by elimination: it takes its plane, pitch and tables as
    // separate arguments, not in a record.
    constexpr bool chroma = !takes<F, const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U*> && !takes<F, const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U*>;
    constexpr bool wide = takes<F, const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U*>;
    using T = std::conditional_t<wide, uint16_t, uint8_t>;
    // 4096 + 64 = 4160 samples, so each row starts 64 bytes further into its page than the last
    // with 8-bit samples, and 128 bytes with 16-bit ones.
    constexpr ptrdiff_t pitch = 16 * kBatch + 64;
    // The filtered edges start at row 4, which leaves four rows above the macroblock's sixteen and
    // four below.
    auto pristine = std::make_shared<std::vector<T>>(pitch * 24);
    std::mt19937_64 rng(6);
    // The level switches between 100 and 120 every four rows, with noise of 0 to 2. The step
    // across a boundary is thus 18 to 22, below both alphas (40 and 30), and neighbours within a
    // band differ by at most 2, below both betas (9 and 8), so the filters do their work instead
    // of leaving early.
    for (ptrdiff_t y = 0; y < 24; ++y)
        for (ptrdiff_t x = 0; x < pitch; ++x)
            (*pristine)[y * pitch + x] = static_cast<T>(((y / 4) % 2 ? 120 : 100) + rng() % 3);
    auto plane = std::make_shared<std::vector<T>>(*pristine);
    static const uint8_t bs[16] = {4, 4, 4, 4, 2, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2, 2};
    Work<F> w;
    // The filters work in place, so a second batch without this would meet edges that are already
    // smoothed. Copying into the existing storage keeps the addresses the closures use.
    w.prepare = [plane, pristine] { std::memcpy(plane->data(), pristine->data(), pristine->size() * sizeof(T)); };
    if constexpr (chroma) {
        static const uint8_t alpha[2] = {40, 30}, beta[2] = {9, 8}, tc[8] = {2, 2, 2, 2, 1, 1, 1, 1};
        w.run = [plane](F f) {
            for (int i = 0; i < kBatch; ++i)
                f(plane->data() + 4 * pitch + 8 * i, pitch, alpha, beta, tc, bs);
        };
    } else {
        using Rec = std::conditional_t<wide, QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U, QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U>;
        Rec r{};
        r.planePitch = pitch;
        r.alpha[0] = 40, r.alpha[1] = 30, r.beta[0] = 9, r.beta[1] = 8;
        // Strength 4 gets a clip value of 0; the other strengths, 1 and 2, serve as their own clip
        // values.
        for (int k = 0; k < 16; ++k)
            r.clipValues[k] = static_cast<T>(bs[k] == 4 ? 0 : bs[k]);
        const uint8_t* s = bs;
        // Copies the pointer itself, not the sixteen strengths, into the field. The array is
        // static, so the pointer stays good after this function returns.
        std::memcpy(reinterpret_cast<char*>(&r) + offsetof(Rec, strengths), &s, sizeof(s));
        r.bitDepth = 8;
        w.run = [plane, r](F f) {
            // One copy serves the whole batch: the filter takes a const record, and only pPlane
            // changes between calls.
            Rec c = r;
            for (int i = 0; i < kBatch; ++i) {
                c.pPlane = plane->data() + 4 * pitch + 16 * i;
                f(&c);
            }
        };
    }
    return w;
}

// Only the chosen builder is instantiated, so each one may assume its own kind of signature.
// Anything the earlier tests do not accept falls through to deblocking.
template <class F>
Work<F> make_work()
{
    if constexpr (takes<F, const QV_PREDICT_INTRA_LUMA_H264_8U*> || takes<F, const QV_PREDICT_INTRA_LUMA_H264_16U*>)
        return intra_luma<F>();
    else if constexpr (takes<F, const QV_PREDICT_INTRA_CHROMA_H264_8U*> || takes<F, const QV_PREDICT_INTRA_CHROMA_H264_16U*>)
        return intra_chroma<F>();
    else if constexpr (takes<F, QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S*> || takes<F, QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S*>)
        return luma_dc<F>();
    else if constexpr (takes<F, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S*> || takes<F, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S*> ||
                       std::is_invocable_v<F, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S*, const int16_t*> ||
                       std::is_invocable_v<F, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S*, const int32_t*>)
        return transform_add<F>();
    else
        return deblocking<F>();
}

// The rows of one registered family as F, the pointer type of its kind.
template <class F>
void add_family(const qvts::RegisteredFamily& family)
{
    // Row 0 is the reference each runnable row is timed against.
    const F row0 = qvts::row_function<F>(family.rows[0]);
    for (const qvts::RegisteredRow* r : qvts::runnable_rows(family)) {
        const F f = qvts::row_function<F>(*r);
        const std::string name =
            std::string(family.family) + "/" + std::string(r->shortName) + "/batch" + std::to_string(kBatch);
        // The function pointers are captured by value because the benchmark runs after this loop
        // is over. The workload is built inside, so its memory is taken only when the benchmark
        // runs.
        benchmark::RegisterBenchmark(name.c_str(), [f, row0](benchmark::State& state) {
            Work<F> w = make_work<F>();
            for (auto _ : state) {
                state.PauseTiming();
                w.prepare();
                state.ResumeTiming();
                w.run(f);
            }
            // Each sample starts from restored input, and the fastest of nine is kept to shed
            // interruptions. These times feed the counters; the loop above feeds the library's own
            // timing.
            auto time = [&](F g) {
                double best = 1e9;
                for (int k = 0; k < 9; ++k) {
                    w.prepare();
                    best = std::min(best, qvts::fastest_seconds([&] { w.run(g); }, false, 1));
                }
                return best;
            };
            const double t = time(f), t0 = time(row0);
            qvts::set_beside_row0(state, t0, t);
            // t is in seconds for a whole batch: 2.56 microseconds over 256 calls gives 10 ns.
            state.counters["ns_per_call"] = t / kBatch * 1e9;
        });
    }
}

// Every family the check units register with a SIMD row, by its kind; the
// kind is read off the name, and the first pattern that matches decides.
struct Kind {
    std::string_view glob;
    void (*add)(const qvts::RegisteredFamily&);
};

// Order matters. qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s also matches the
// plain add pattern further down, whose type lacks the DC argument, and the chroma deblocking name
// also matches the general 8u one. Keep the narrower pattern first.
const Kind kKinds[] = {
    {"qv_predict_intra_luma_*_8u", &add_family<qv_predict_intra_luma_h264_8u_kind::function_t>},
    {"qv_predict_intra_luma_*_16u", &add_family<qv_predict_intra_luma_h264_16u_kind::function_t>},
    {"qv_predict_intra_chroma_*_8u", &add_family<qv_predict_intra_chroma_h264_8u_kind::function_t>},
    {"qv_predict_intra_chroma_*_16u", &add_family<qv_predict_intra_chroma_h264_16u_kind::function_t>},
    {"qv_inverse_*_dc_*_16s", &add_family<qv_inverse_transform_h264_16s_kind::function_t>},
    {"qv_inverse_*_dc_*_32s", &add_family<qv_inverse_transform_h264_32s_kind::function_t>},
    {"qv_inverse_*_add_intra_*_16s", &add_family<qv_inverse_transform_add_dc_h264_16s_kind::function_t>},
    {"qv_inverse_*_add_intra_*_32s", &add_family<qv_inverse_transform_add_dc_h264_32s_kind::function_t>},
    {"qv_inverse_*_add_*_16s", &add_family<qv_inverse_transform_add_h264_16s_kind::function_t>},
    {"qv_inverse_*_add_*_32s", &add_family<qv_inverse_transform_add_h264_32s_kind::function_t>},
    {"deblocking_chroma_horz_edge_h264_8u", &add_family<deblocking_chroma_horz_edge_h264_8u_namespace::function_t>},
    {"*deblocking*_8u", &add_family<qv_deblocking_filter_h264_8u_kind::function_t>},
    {"*deblocking*_16u", &add_family<qv_deblocking_filter_h264_16u_kind::function_t>},
};

void register_all()
{
    for (const qvts::RegisteredFamily& f : qvts::registered_families()) {
        // A family with row 0 alone has nothing to compare.
        if (f.rows.size() < 2)
            continue;
        const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                       [&](const Kind& k) { return qvts::glob_match(k.glob, f.family); });
        // A family no pattern covers is reported and skipped, so the others still run. The name is
        // printed with its length because a string_view need not end in a null.
        if (kind == std::end(kKinds))
            std::fprintf(stderr, "no workload for %.*s: left out\n", static_cast<int>(f.family.size()),
                         f.family.data());
        else
            kind->add(f);
    }
}

QVTS_BENCHMARK_HOOK(&register_all);

} // namespace

QVTS_BENCHMARK_MAIN("")
