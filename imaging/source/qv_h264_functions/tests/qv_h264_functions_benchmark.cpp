// Every SIMD row of the reconstruction families beside its reference, on
// the blocks the decoder hands them: a batch of calls on one 4x4, 8x8 or
// 16x16 block (both chroma blocks for chroma), a transform block or pair,
// or the four horizontal edges of a row of macroblocks. ns_per_call is the
// row's time per call, row0_over_row the reference's time over the row's,
// both the fastest of nine warm batches.
#include "qv_h264_functions/qv_h264_deblocking_families.h"
#include "qv_h264_functions/qv_h264_intra_prediction_families.h"
#include "qv_h264_functions/qv_h264_inverse_transform_families.h"
#include "qv_test_system/kernel_benchmark.h"

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr int kBatch = 256;
constexpr ptrdiff_t kStride = 128; // samples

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
    std::function<void()> prepare = [] {};
    std::function<void(F)> run;
};

template <class F, class A>
constexpr bool takes = std::is_invocable_v<F, A>;

template <class F>
Work<F> intra_luma()
{
    using Rec = std::conditional_t<takes<F, const QV_PREDICT_INTRA_LUMA_H264_8U*>, QV_PREDICT_INTRA_LUMA_H264_8U, QV_PREDICT_INTRA_LUMA_H264_16U>;
    using T = std::remove_pointer_t<decltype(Rec::pPlane)>;
    const int depth = sizeof(T) == 1 ? 8 : 10;
    auto plane = random_plane<T>(depth, 48, 1);
    const Rec r{plane->data() + 16 * kStride + 16, kStride, 63, eH264IntraPredLumaMode{}, static_cast<uint32_t>(depth)};
    Work<F> w;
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
    const Rec r{{plane->data() + 8 * kStride + 16, plane->data() + 8 * kStride + 64}, kStride, 63, eH264IntraPredChromaMode{},
                static_cast<uint32_t>(depth)};
    Work<F> w;
    w.run = [plane, r](F f) {
        for (int i = 0; i < kBatch; ++i)
            f(&r);
    };
    return w;
}

template <class F>
Work<F> luma_dc()
{
    using Rec = std::conditional_t<takes<F, QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S*>, QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S,
                                   QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S>;
    using R = std::remove_pointer_t<decltype(Rec::pValues)>;
    auto buf = std::make_shared<std::vector<R>>(32);
    std::mt19937_64 rng(3);
    for (int k = 0; k < 16; ++k)
        (*buf)[k] = static_cast<R>(static_cast<int>(rng() % 41) - 20);
    static const uint16_t matrix[1] = {16};
    const Rec r{buf->data() + 16, buf->data(), matrix, 28, 8};
    Work<F> w;
    w.run = [buf, r](F f) {
        for (int i = 0; i < kBatch; ++i) {
            Rec c = r;
            f(&c);
        }
    };
    return w;
}

template <class F>
Work<F> transform_add()
{
    constexpr bool narrow = takes<F, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S*> ||
                            std::is_invocable_v<F, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S*, const int16_t*>;
    using Rec = std::conditional_t<narrow, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S>;
    using T = std::remove_pointer_t<decltype(Rec::pPlane)>;
    using R = std::remove_cv_t<std::remove_pointer_t<decltype(Rec::pCoeffs)>>;
    auto plane = random_plane<T>(narrow ? 8 : 10, 16, 4);
    auto coeffs = std::make_shared<std::vector<R>>(128);
    std::mt19937_64 rng(5);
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
    constexpr bool chroma = !takes<F, const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U*> && !takes<F, const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U*>;
    constexpr bool wide = takes<F, const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U*>;
    using T = std::conditional_t<wide, uint16_t, uint8_t>;
    constexpr ptrdiff_t pitch = 16 * kBatch + 64;
    auto pristine = std::make_shared<std::vector<T>>(pitch * 24);
    std::mt19937_64 rng(6);
    for (ptrdiff_t y = 0; y < 24; ++y)
        for (ptrdiff_t x = 0; x < pitch; ++x)
            (*pristine)[y * pitch + x] = static_cast<T>(((y / 4) % 2 ? 120 : 100) + rng() % 3);
    auto plane = std::make_shared<std::vector<T>>(*pristine);
    static const uint8_t bs[16] = {4, 4, 4, 4, 2, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2, 2};
    Work<F> w;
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
        for (int k = 0; k < 16; ++k)
            r.clipValues[k] = static_cast<T>(bs[k] == 4 ? 0 : bs[k]);
        const uint8_t* s = bs;
        std::memcpy(reinterpret_cast<char*>(&r) + offsetof(Rec, strengths), &s, sizeof(s));
        r.bitDepth = 8;
        w.run = [plane, r](F f) {
            Rec c = r;
            for (int i = 0; i < kBatch; ++i) {
                c.pPlane = plane->data() + 4 * pitch + 16 * i;
                f(&c);
            }
        };
    }
    return w;
}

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

template <class Impl>
void add_family()
{
    using F = typename Impl::function_t;
    qvts::register_row_benchmarks<Impl>("batch" + std::to_string(kBatch), [](benchmark::State& state, F f) {
        Work<F> w = make_work<F>();
        for (auto _ : state) {
            state.PauseTiming();
            w.prepare();
            state.ResumeTiming();
            w.run(f);
        }
        auto time = [&](F g) {
            double best = 1e9;
            for (int k = 0; k < 9; ++k) {
                w.prepare();
                best = std::min(best, qvts::fastest_seconds([&] { w.run(g); }, false, 1));
            }
            return best;
        };
        const double t = time(f), t0 = time(Impl::table[0].pFunction);
        qvts::set_beside_row0(state, t0, t);
        state.counters["ns_per_call"] = t / kBatch * 1e9;
    });
}

#define FAMILY(name) add_family<name##_namespace::impl>()

bool register_all()
{
    FAMILY(qv_predict_intra_luma_4x4_vertical_h264_8u);
    FAMILY(qv_predict_intra_luma_4x4_horizontal_h264_8u);
    FAMILY(qv_predict_intra_luma_4x4_dc_h264_8u);
    FAMILY(qv_predict_intra_luma_4x4_diagonal_down_left_h264_8u);
    FAMILY(qv_predict_intra_luma_4x4_diagonal_down_right_h264_8u);
    FAMILY(qv_predict_intra_luma_4x4_vertical_right_h264_8u);
    FAMILY(qv_predict_intra_luma_4x4_vertical_left_h264_8u);
    FAMILY(qv_predict_intra_luma_4x4_vertical_h264_16u);
    FAMILY(qv_predict_intra_luma_4x4_horizontal_h264_16u);
    FAMILY(qv_predict_intra_luma_4x4_dc_h264_16u);
    FAMILY(qv_predict_intra_luma_4x4_diagonal_down_left_h264_16u);
    FAMILY(qv_predict_intra_luma_4x4_diagonal_down_right_h264_16u);
    FAMILY(qv_predict_intra_luma_4x4_vertical_right_h264_16u);
    FAMILY(qv_predict_intra_luma_4x4_vertical_left_h264_16u);
    FAMILY(qv_predict_intra_luma_8x8_vertical_h264_8u);
    FAMILY(qv_predict_intra_luma_8x8_horizontal_h264_8u);
    FAMILY(qv_predict_intra_luma_8x8_diagonal_down_left_h264_8u);
    FAMILY(qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u);
    FAMILY(qv_predict_intra_luma_8x8_dc_h264_8u);
    FAMILY(qv_predict_intra_luma_8x8_vertical_right_h264_8u);
    FAMILY(qv_predict_intra_luma_8x8_horizontal_down_h264_8u);
    FAMILY(qv_predict_intra_luma_8x8_vertical_left_h264_8u);
    FAMILY(qv_predict_intra_luma_8x8_horizontal_up_h264_8u);
    FAMILY(qv_predict_intra_luma_8x8_vertical_h264_16u);
    FAMILY(qv_predict_intra_luma_8x8_horizontal_h264_16u);
    FAMILY(qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u);
    FAMILY(qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u);
    FAMILY(qv_predict_intra_luma_8x8_dc_h264_16u);
    FAMILY(qv_predict_intra_luma_8x8_vertical_right_h264_16u);
    FAMILY(qv_predict_intra_luma_8x8_horizontal_down_h264_16u);
    FAMILY(qv_predict_intra_luma_8x8_vertical_left_h264_16u);
    FAMILY(qv_predict_intra_luma_8x8_horizontal_up_h264_16u);
    FAMILY(qv_predict_intra_luma_16x16_vertical_h264_8u);
    FAMILY(qv_predict_intra_luma_16x16_horizontal_h264_8u);
    FAMILY(qv_predict_intra_luma_16x16_dc_h264_8u);
    FAMILY(qv_predict_intra_luma_16x16_plane_h264_8u);
    FAMILY(qv_predict_intra_luma_16x16_vertical_h264_16u);
    FAMILY(qv_predict_intra_luma_16x16_horizontal_h264_16u);
    FAMILY(qv_predict_intra_chroma_420_dc_h264_8u);
    FAMILY(qv_predict_intra_chroma_420_horizontal_h264_8u);
    FAMILY(qv_predict_intra_chroma_420_vertical_h264_8u);
    FAMILY(qv_predict_intra_chroma_420_plane_h264_8u);
    FAMILY(qv_predict_intra_chroma_420_horizontal_h264_16u);
    FAMILY(qv_predict_intra_chroma_420_vertical_h264_16u);
    FAMILY(qv_predict_intra_chroma_422_dc_h264_8u);
    FAMILY(qv_predict_intra_chroma_422_horizontal_h264_8u);
    FAMILY(qv_predict_intra_chroma_422_vertical_h264_8u);
    FAMILY(qv_predict_intra_chroma_422_plane_h264_8u);
    FAMILY(qv_predict_intra_chroma_422_horizontal_h264_16u);
    FAMILY(qv_predict_intra_chroma_422_vertical_h264_16u);
    FAMILY(qv_inverse_quant_transform_luma_dc_block_h264_16s);
    FAMILY(qv_inverse_quant_transform_luma_dc_block_h264_32s);
    FAMILY(qv_inverse_quant_transform_add_block_4x4_h264_16s);
    FAMILY(qv_inverse_quant_transform_add_block_4x4_h264_32s);
    FAMILY(qv_inverse_scale_transform_add_block_4x4_h264_16s);
    FAMILY(qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s);
    FAMILY(qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_32s);
    FAMILY(qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s);
    FAMILY(qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s);
    FAMILY(qv_inverse_scale_transform_add_intra_left_block_4x4_h264_16s);
    FAMILY(qv_inverse_quant_transform_add_intra_right_block_4x4_h264_16s);
    FAMILY(qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s);
    FAMILY(qv_inverse_scale_transform_add_intra_right_block_4x4_h264_16s);
    FAMILY(qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_16s);
    FAMILY(qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s);
    FAMILY(qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_16s);
    FAMILY(qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_16s);
    FAMILY(qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s);
    FAMILY(qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_16s);
    FAMILY(qv_inverse_quant_transform_add_block_8x8_h264_16s);
    FAMILY(qv_inverse_quant_transform_add_block_8x8_h264_32s);
    FAMILY(qv_inverse_scale_transform_add_block_8x8_h264_16s);
    FAMILY(qv_inverse_scale_transform_add_block_8x8_h264_32s);
    FAMILY(qv_deblocking_filter_luma_horz_edge_h264_8u);
    FAMILY(qv_deblocking_filter_luma_horz_edge_h264_16u);
    FAMILY(qv_deblocking_filter_luma_vert_edge_h264_8u);
    FAMILY(qv_deblocking_filter_luma_vert_edge_h264_16u);
    FAMILY(qv_deblocking_filter_luma_mbaff_vert_edge_h264_8u);
    FAMILY(qv_deblocking_filter_luma_mbaff_vert_edge_h264_16u);
    FAMILY(deblocking_chroma_horz_edge_h264_8u);
    FAMILY(deblocking_chroma420_vert_edge_h264_8u);
    FAMILY(deblocking_chroma422_vert_edge_h264_8u);
    FAMILY(deblocking_chroma420_vert_edge_h264_16u);
    FAMILY(deblocking_chroma422_vert_edge_h264_16u);
    FAMILY(deblocking_chroma422_mbaff_vert_edge_h264_8u);
    FAMILY(deblocking_chroma422_mbaff_vert_edge_h264_16u);
    return true;
}

const bool kRegistered = register_all();

} // namespace
