// Selection of the reconstruction kernels: every outer slot and every
// registered family's own pointer starts at its selector, is patched on its
// first call with the row the processor type picks, and keeps it when the
// type is forced afterwards; two threads racing on one slot's first call
// both get the right samples. Its own program: selection is process-wide and
// latches.
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_h264_functions/qv_h264_functions.h"
#include "qv_h264_functions/qv_h264_intra_prediction_families.h"
#include "qv_h264_functions/qv_h264_inverse_transform_families.h"
#include "qv_test_system/kernel_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Inputs every kernel may run on: zero samples and coefficients, all
// neighbours present, blocks well inside their planes.
struct Args {
    static constexpr ptrdiff_t kStride = 64;
    std::vector<uint8_t> plane8 = std::vector<uint8_t>(kStride * 48);
    std::vector<uint16_t> plane16 = std::vector<uint16_t>(kStride * 48);
    std::vector<int16_t> coeffs16 = std::vector<int16_t>(128);
    std::vector<int32_t> coeffs32 = std::vector<int32_t>(128);
    int16_t values16[16] = {};
    int32_t values32[16] = {};
    const int16_t dcs16[2] = {64, -64};
    const int32_t dcs32[2] = {64, -64};
    const uint16_t matrix[64] = {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16};

    QV_PREDICT_INTRA_LUMA_H264_8U l8;
    QV_PREDICT_INTRA_LUMA_H264_16U l16;
    QV_PREDICT_INTRA_CHROMA_H264_8U c8;
    QV_PREDICT_INTRA_CHROMA_H264_16U c16;
    QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S a16;
    QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S a32;
    QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S d16;
    QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S d32;

    QV_PREDICT_INTRA_LUMA_H264_8U& luma8u(int mode)
    {
        return l8 = {plane8.data() + 8 * kStride + 8, kStride, 31, static_cast<eH264IntraPredLumaMode>(mode), 8};
    }
    QV_PREDICT_INTRA_LUMA_H264_16U& luma16u(int mode)
    {
        return l16 = {plane16.data() + 8 * kStride + 8, kStride, 31, static_cast<eH264IntraPredLumaMode>(mode), 10};
    }
    QV_PREDICT_INTRA_CHROMA_H264_8U& chroma8u(int mode)
    {
        return c8 = {{plane8.data() + 8 * kStride + 8, plane8.data() + 8 * kStride + 32}, kStride, 31,
                     static_cast<eH264IntraPredChromaMode>(mode), 8};
    }
    QV_PREDICT_INTRA_CHROMA_H264_16U& chroma16u(int mode)
    {
        return c16 = {{plane16.data() + 8 * kStride + 8, plane16.data() + 8 * kStride + 32}, kStride, 31,
                      static_cast<eH264IntraPredChromaMode>(mode), 10};
    }
    QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S& add16s() { return a16 = {plane8.data() + 8, kStride, coeffs16.data(), matrix, 20, 8}; }
    QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S& add32s() { return a32 = {plane16.data() + 8, kStride, coeffs32.data(), matrix, 20, 10}; }
    QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S& dc16s() { return d16 = {values16, coeffs16.data(), matrix, 20, 8}; }
    QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S& dc32s() { return d32 = {values32, coeffs32.data(), matrix, 20, 10}; }
};

template <class Impl>
typename Impl::function_t selected_row()
{
    return Impl::table[QuovantSoftware::select_row(Impl::table.data(), Impl::tableSize, qvGetCpuType())].pFunction;
}

// A type forced after the first call must change nothing.
constexpr eCpuType kLaterType = eCpu_plain;

// The registered family one of whose rows f is, and that row's place.
const qvts::RegisteredFamily* owner_of(const void* f, size_t& row)
{
    for (const qvts::RegisteredFamily& family : qvts::registered_families())
        for (row = 0; row < family.rows.size(); ++row)
            if (family.rows[row].function == f)
                return &family;
    return nullptr;
}

size_t picked_row(const qvts::RegisteredFamily& family)
{
    std::vector<QuovantSoftware::impl_table_row<const void*>> rows;
    for (const auto& r : family.rows)
        rows.push_back({r.function, r.requiredCpu, 0});
    return QuovantSoftware::select_row(rows.data(), rows.size(), qvGetCpuType());
}

// Each slot of an outer table (those of slots, or all) starts at a selector,
// not a row; its first call patches that slot, and no other, with the row
// select_row picks in the family whose row it becomes; a later forced type
// changes nothing; no two slots take one family. Which family each slot
// holds is the entry points' tests' to judge, by what each mode computes.
template <class Slot, size_t N, class Call>
void check_table(const char* name, Slot (&table)[N], Call call, std::vector<size_t> slots = {})
{
    if (slots.empty())
        for (size_t i = 0; i < N; ++i)
            slots.push_back(i);
    std::vector<const qvts::RegisteredFamily*> owners;
    for (const size_t i : slots) {
        SCOPED_TRACE(std::string(name) + " slot " + std::to_string(i));
        const auto before = reinterpret_cast<const void*>(table[i].load());
        size_t row = 0;
        // The race test may have patched its slot already.
        if (const qvts::RegisteredFamily* f = owner_of(before, row)) {
            EXPECT_EQ(row, picked_row(*f)) << "starts at " << f->rows[row].name << ", not at its selector";
        }
        std::vector<const void*> others;
        for (size_t k = 0; k < N; ++k)
            others.push_back(reinterpret_cast<const void*>(table[k].load()));
        call(i);
        const auto after = reinterpret_cast<const void*>(table[i].load());
        for (size_t k = 0; k < N; ++k)
            if (k != i) {
                EXPECT_EQ(reinterpret_cast<const void*>(table[k].load()), others[k]) << "its call patched slot " << k;
            }
        const qvts::RegisteredFamily* f = owner_of(after, row);
        if (f == nullptr) {
            ADD_FAILURE() << "not patched with a registered row";
            continue;
        }
        EXPECT_EQ(row, picked_row(*f)) << "patched with " << f->rows[row].name << ", where select_row picks "
                                       << f->rows[picked_row(*f)].name;
        EXPECT_EQ(std::count(owners.begin(), owners.end(), f), 0) << f->family << " holds two slots";
        owners.push_back(f);
        const uint32_t detected = qvGetCpuType();
        qvSetCpuType(kLaterType);
        call(i);
        EXPECT_EQ(reinterpret_cast<const void*>(table[i].load()), after) << "changed after the type was forced";
        qvSetCpuType(static_cast<eCpuType>(detected));
    }
}

} // namespace

// First, before anything else patches it: two threads race on the first
// call of one slot, each predicting its own block from known neighbours.
TEST(H264Dispatch, RacingFirstCallsBothPredictRightly)
{
    constexpr ptrdiff_t kStride = 32;
    std::vector<uint8_t> planes[2] = {std::vector<uint8_t>(kStride * 20), std::vector<uint8_t>(kStride * 20)};
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 16; ++i) {
            planes[t][i + 1] = static_cast<uint8_t>(10 + t);           // above: 10 or 11
            planes[t][(i + 1) * kStride] = static_cast<uint8_t>(30 + t); // left: 30 or 31
        }
    std::atomic<int> ready{0};
    auto work = [&](int t) {
        const QV_PREDICT_INTRA_LUMA_H264_8U rec{planes[t].data() + kStride + 1, kStride, 31, INTRA_PRED_LUMA_DC, 8};
        ready.fetch_add(1);
        while (ready.load() < 2) {
        }
        qvPredictIntraLuma16x16_H264_8u(&rec);
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    for (int t = 0; t < 2; ++t)
        for (int y = 1; y <= 16; ++y)
            for (int x = 1; x <= 16; ++x)
                ASSERT_EQ(planes[t][y * kStride + x], 20 + t) << "thread " << t << " at " << x << "," << y;
    EXPECT_EQ(qv_predict_intra_luma_16x16_h264_8u_namespace::table[INTRA_PRED_LUMA_DC].load(),
              selected_row<qv_predict_intra_luma_16x16_dc_h264_8u_namespace::impl>());
}

TEST(H264Dispatch, EveryOuterSlotPatchesOnceAndKeepsItsRow)
{
    Args args;
    const auto mode = [](size_t i) { return static_cast<int>(i); };
#define QV_TABLE(ns, ...) #ns, ns##_namespace::table, [&](size_t i) { ns##_namespace::table[i](__VA_ARGS__); }
    check_table(QV_TABLE(qv_predict_intra_luma_4x4_h264_8u, &args.luma8u(mode(i))));
    check_table(QV_TABLE(qv_predict_intra_luma_4x4_h264_16u, &args.luma16u(mode(i))));
    check_table(QV_TABLE(qv_predict_intra_luma_8x8_h264_8u, &args.luma8u(mode(i))));
    check_table(QV_TABLE(qv_predict_intra_luma_8x8_h264_16u, &args.luma16u(mode(i))));
    check_table(QV_TABLE(qv_predict_intra_luma_16x16_h264_8u, &args.luma8u(mode(i))));
    check_table(QV_TABLE(qv_predict_intra_luma_16x16_h264_16u, &args.luma16u(mode(i))));
    check_table(QV_TABLE(qv_predict_intra_chroma_420_h264_8u, &args.chroma8u(mode(i))));
    check_table(QV_TABLE(qv_predict_intra_chroma_420_h264_16u, &args.chroma16u(mode(i))));
    check_table(QV_TABLE(qv_predict_intra_chroma_422_h264_8u, &args.chroma8u(mode(i))));
    check_table(QV_TABLE(qv_predict_intra_chroma_422_h264_16u, &args.chroma16u(mode(i))));
    check_table(QV_TABLE(qv_inverse_quant_transform_chroma_420_dc_h264_16s, &args.dc16s()));
    check_table(QV_TABLE(qv_inverse_quant_transform_chroma_420_dc_h264_32s, &args.dc32s()));
    check_table(QV_TABLE(qv_inverse_scale_transform_chroma_420_dc_h264_16s, &args.dc16s()));
    check_table(QV_TABLE(qv_inverse_scale_transform_chroma_420_dc_h264_32s, &args.dc32s()));
    check_table(QV_TABLE(qv_inverse_quant_transform_chroma_422_dc_h264_16s, &args.dc16s()));
    check_table(QV_TABLE(qv_inverse_quant_transform_chroma_422_dc_h264_32s, &args.dc32s()));
    check_table(QV_TABLE(qv_inverse_scale_transform_chroma_422_dc_h264_16s, &args.dc16s()));
    check_table(QV_TABLE(qv_inverse_scale_transform_chroma_422_dc_h264_32s, &args.dc32s()));
    check_table(QV_TABLE(qv_inverse_quant_transform_add_intra_4x4_h264_16s, &args.add16s(), args.dcs16));
    check_table(QV_TABLE(qv_inverse_quant_transform_add_intra_4x4_h264_32s, &args.add32s(), args.dcs32));
    check_table(QV_TABLE(qv_inverse_scale_transform_add_intra_4x4_h264_16s, &args.add16s(), args.dcs16));
    check_table(QV_TABLE(qv_inverse_scale_transform_add_intra_4x4_h264_32s, &args.add32s(), args.dcs32));
    // Slots 0 and 2 of the inter tables hold helpers (HelperSlotsHoldTheirHelpers).
    check_table(QV_TABLE(qv_inverse_quant_transform_add_inter_4x4_h264_16s, &args.add16s()), {1, 3});
    check_table(QV_TABLE(qv_inverse_quant_transform_add_inter_4x4_h264_32s, &args.add32s()), {1, 3});
    check_table(QV_TABLE(qv_inverse_scale_transform_add_inter_4x4_h264_16s, &args.add16s()), {1, 3});
    check_table(QV_TABLE(qv_inverse_scale_transform_add_inter_4x4_h264_32s, &args.add32s()), {1, 3});
#undef QV_TABLE
}

TEST(H264Dispatch, HelperSlotsHoldTheirHelpers)
{
    using namespace qv_inverse_quant_transform_add_inter_4x4_h264_16s_namespace;
    EXPECT_EQ(table[0].load(), &qvNothingToDo<QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S>);
    EXPECT_EQ(table[2].load(), &qvInverseQuantTransformAddInterRightBlock4x4_h264_16s);
    EXPECT_EQ(qv_inverse_scale_transform_add_inter_4x4_h264_32s_namespace::table[0].load(),
              &qvNothingToDo<QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S>);
    EXPECT_EQ(qv_inverse_scale_transform_add_inter_4x4_h264_32s_namespace::table[2].load(),
              &qvInverseScaleTransformAddInterRightBlock4x4_h264_32s);
}

// Every family this program registers, its pointer called on the first
// inputs of its kernel check (qv_h264_functions_check.cpp): it starts at its
// selector, gives row 0's output, then holds the row select_row picks and
// keeps it.
TEST(H264Dispatch, EveryOwnPointerPatchesOnceAndKeepsItsRow)
{
    const auto& families = qvts::registered_families();
    ASSERT_FALSE(families.empty());
    for (const qvts::RegisteredFamily& f : families)
        for (const std::string& fault : qvts::pointer_faults(f, qvGetCpuType(), qvts::test_seed()))
            ADD_FAILURE() << fault;
}
