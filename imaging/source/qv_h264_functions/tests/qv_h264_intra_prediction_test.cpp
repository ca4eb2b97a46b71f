// Intra prediction kernels against the model of ITU-T H.264 8.3: every row
// of every family, every mode under each of the 64 neighbour masks a
// conforming stream may use it with, depths 8 to 14, extremes and random
// samples; noise behind every clear bit must not change the block, and
// nothing outside the block changes. Then the worked cases, by value.
#include "qv_h264_functions/qv_h264_intra_prediction_families.h"
#include "qv_h264_intra_test_support.h"
#include "qv_test_system/kernel_harness.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace h264_test;

namespace {

// Left undefined, so a kernel whose function type does not match the specialization below fails to
// compile.
template <class F>
struct record_of;
template <class R>
struct record_of<void (*)(const R*)> {
    using type = R;
};

// Tells the record types apart by their members: a chroma record has pPlanes, a luma record a
// single pPlane.
template <class Rec>
constexpr bool kChromaRecord = requires(Rec r) { r.pPlanes; };

// Used inside decltype for its return type alone. The if constexpr matters: the branch not taken
// is discarded, so pPlane is never looked up in a chroma record, nor pPlanes in a luma one.
template <class Rec>
auto sample_of()
{
    if constexpr (kChromaRecord<Rec>)
        return std::remove_pointer_t<std::remove_extent_t<decltype(Rec::pPlanes)>>{};
    else
        return std::remove_pointer_t<decltype(Rec::pPlane)>{};
}

// Runs each runnable row of one family against the model. Kind and mode are run-time arguments
// that the compiler cannot check against Impl, so the caller must pair them correctly.
template <class Impl>
void golden(Kind kind, int mode)
{
    using Rec = typename record_of<typename Impl::function_t>::type;
    using data_t = decltype(sample_of<Rec>());
    constexpr bool highDepth = sizeof(data_t) == 2;
    const Shape shape = shape_of(kind);
    auto& rng = qvts::test_rng();

    qvts::for_each_runnable_row<Impl>([&](const qvts::KernelRow<Impl>& row) {
        // Reset for each row, so one broken kernel does not hide the results of the others. Once
        // set, no further kernel call is made for this row, which keeps the log to the first
        // failing call.
        bool failed = false;
        // Counts the pattern runs for which the model gave a prediction, so that a row that was
        // never compared cannot pass.
        int valid = 0;
        for (const bool negative : {false, true}) {
            // Both planes are built even for luma, which uses just the first. The second gets a
            // different offset, scaled by the sample size: 3 for 8-bit and 6 for 16-bit samples.
            BlockPlane<data_t> planes[2] = {BlockPlane<data_t>(kind, negative, 0), BlockPlane<data_t>(kind, negative, 3 * sizeof(data_t))};
            const int planeCount = is_chroma(kind) ? 2 : 1;
            for (uint32_t n = 0; n < 64 && !failed; ++n)
                for (int depth = 8; depth <= (highDepth ? 14 : 8) && !failed; ++depth)
                    for (const Pattern pattern : kPatterns) {
                        // fill reads these samples before it writes noise over the unavailable
                        // ones, so the model and the kernel see different values there and agree
                        // only if neither uses them.
                        h264_model::Neighbourhood nb[2];
                        std::optional<h264_model::Block> expected[2];
                        for (int p = 0; p < planeCount; ++p) {
                            nb[p] = planes[p].fill(kind, n, pattern, depth, rng);
                            expected[p] = model_predict(kind, mode, nb[p], depth);
                        }
                        // Testing the first plane is enough, as both share mask, mode and depth.
                        // The break leaves the pattern loop, since another pattern would not make
                        // the mode allowed, and goes on to the next depth.
                        if (!expected[0])
                            break; // no conforming stream uses the mode with these neighbours
                        ++valid;
                        // 8-bit kernels must not read the depth at all.
                        const uint32_t depthField = highDepth ? static_cast<uint32_t>(depth) : static_cast<uint32_t>(rng() % 32);
                        Rec rec{};
                        // Must be if constexpr: the two record types take different initializers,
                        // and just one of them compiles for a given Rec.
                        if constexpr (kChromaRecord<Rec>) {
                            // One stride serves both planes, so they must be built with the same
                            // kind and stride sign, as above.
                            rec = Rec{{planes[0].block(), planes[1].block()}, planes[0].stride(), n,
                                      static_cast<eH264IntraPredChromaMode>(mode), depthField};
                        } else {
                            rec = Rec{planes[0].block(), planes[0].stride(), n, static_cast<eH264IntraPredLumaMode>(mode), depthField};
                        }
                        // Both rounds compare with the same expected block, because poison leaves
                        // the available neighbours alone. It also overwrites the block, so a
                        // kernel that writes nothing cannot pass on the result of the first round.
                        for (int round = 0; round < 2 && !failed; ++round) {
                            if (round == 1) // fresh noise behind the clear bits: the block must not change
                                for (int p = 0; p < planeCount; ++p)
                                    planes[p].poison(nb[p], depth, rng);
                            // Taken after the noise and before the call; any earlier and the noise
                            // itself would count as a change outside the block.
                            std::vector<data_t> before[2];
                            for (int p = 0; p < planeCount; ++p)
                                before[p] = planes[p].snapshot();
                            row.function(&rec);
                            for (int p = 0; p < planeCount && !failed; ++p) {
                                // Names the failing case in full: mask 19, depth 10, zero samples,
                                // a negative stride, second round and second plane read
                                // "/n19_d10_zero_neg_poisoned_cr" after the row's label.
                                const std::string where = row.label + "/n" + std::to_string(n) + "_d" + std::to_string(depth) +
                                                          "_" + pattern_name(pattern) + (negative ? "_neg" : "") +
                                                          (round ? "_poisoned" : "") + (p ? "_cr" : "");
                                // The model's block is packed without padding, so the index uses
                                // the width and not the stride: in 4:2:2 chroma, sample (3, 10) is
                                // element 8 * 10 + 3 = 83.
                                for (int y = 0; y < shape.height && !failed; ++y)
                                    for (int x = 0; x < shape.width && !failed; ++x)
                                        if (*planes[p].at(x, y) != (*expected[p])[shape.width * y + x]) {
                                            // The int cast makes 8-bit samples print as numbers
                                            // instead of characters.
                                            ADD_FAILURE() << where << ": sample " << x << "," << y << " is "
                                                          << int(*planes[p].at(x, y)) << ", the standard gives "
                                                          << (*expected[p])[shape.width * y + x];
                                            failed = true;
                                        }
                                // Covers the neighbours and the samples right of the block within
                                // the plane; writes beyond the plane are left to the canaries
                                // below.
                                const std::string outside = planes[p].changed_outside(before[p]);
                                if (!outside.empty()) {
                                    ADD_FAILURE() << where << ": sample " << outside << " outside the block changed";
                                    failed = true;
                                }
                                if (!planes[p].guarded().canaries_intact()) {
                                    ADD_FAILURE() << where << ": canary damaged";
                                    failed = true;
                                }
                            }
                        }
                    }
        }
        EXPECT_GT(valid, 0) << row.label << ": no mask allows the mode";
    });
}

} // namespace

TEST(IntraPredictionGolden, Luma4x4_8u)
{
    // The number is the mode handed to the model and stored in the record. A number that does not
    // belong to the named family would still compile, but compare the kernel with another mode.
    golden<qv_predict_intra_luma_4x4_vertical_h264_8u_namespace::impl>(Kind::luma4x4, 0);
    golden<qv_predict_intra_luma_4x4_horizontal_h264_8u_namespace::impl>(Kind::luma4x4, 1);
    // DC is allowed whatever the neighbours, so it gets the full sweep: 64 masks, 8 patterns, 2
    // stride signs and 2 rounds make 2048 calls per row.
    golden<qv_predict_intra_luma_4x4_dc_h264_8u_namespace::impl>(Kind::luma4x4, 2);
    golden<qv_predict_intra_luma_4x4_diagonal_down_left_h264_8u_namespace::impl>(Kind::luma4x4, 3);
    golden<qv_predict_intra_luma_4x4_diagonal_down_right_h264_8u_namespace::impl>(Kind::luma4x4, 4);
    golden<qv_predict_intra_luma_4x4_vertical_right_h264_8u_namespace::impl>(Kind::luma4x4, 5);
    golden<qv_predict_intra_luma_4x4_horizontal_down_h264_8u_namespace::impl>(Kind::luma4x4, 6);
    golden<qv_predict_intra_luma_4x4_vertical_left_h264_8u_namespace::impl>(Kind::luma4x4, 7);
    golden<qv_predict_intra_luma_4x4_horizontal_up_h264_8u_namespace::impl>(Kind::luma4x4, 8);
}

TEST(IntraPredictionGolden, Luma4x4_16u)
{
    // Seven depths instead of one. At 14 bits a (1, 2, 1) filter peaks at 4 * 16383 + 2 = 65534,
    // which fits an unsigned 16-bit value but not a signed one; the maximum pattern reaches it.
    golden<qv_predict_intra_luma_4x4_vertical_h264_16u_namespace::impl>(Kind::luma4x4, 0);
    golden<qv_predict_intra_luma_4x4_horizontal_h264_16u_namespace::impl>(Kind::luma4x4, 1);
    golden<qv_predict_intra_luma_4x4_dc_h264_16u_namespace::impl>(Kind::luma4x4, 2);
    golden<qv_predict_intra_luma_4x4_diagonal_down_left_h264_16u_namespace::impl>(Kind::luma4x4, 3);
    golden<qv_predict_intra_luma_4x4_diagonal_down_right_h264_16u_namespace::impl>(Kind::luma4x4, 4);
    golden<qv_predict_intra_luma_4x4_vertical_right_h264_16u_namespace::impl>(Kind::luma4x4, 5);
    golden<qv_predict_intra_luma_4x4_horizontal_down_h264_16u_namespace::impl>(Kind::luma4x4, 6);
    golden<qv_predict_intra_luma_4x4_vertical_left_h264_16u_namespace::impl>(Kind::luma4x4, 7);
    golden<qv_predict_intra_luma_4x4_horizontal_up_h264_16u_namespace::impl>(Kind::luma4x4, 8);
}

TEST(IntraPredictionGolden, Luma8x8_8u)
{
    // 8x8 luma smooths its neighbours before predicting, so even vertical depends on the corner
    // and above-right bits and differs between masks that 4x4 vertical treats alike.
    golden<qv_predict_intra_luma_8x8_vertical_h264_8u_namespace::impl>(Kind::luma8x8, 0);
    golden<qv_predict_intra_luma_8x8_horizontal_h264_8u_namespace::impl>(Kind::luma8x8, 1);
    golden<qv_predict_intra_luma_8x8_dc_h264_8u_namespace::impl>(Kind::luma8x8, 2);
    golden<qv_predict_intra_luma_8x8_diagonal_down_left_h264_8u_namespace::impl>(Kind::luma8x8, 3);
    golden<qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u_namespace::impl>(Kind::luma8x8, 4);
    golden<qv_predict_intra_luma_8x8_vertical_right_h264_8u_namespace::impl>(Kind::luma8x8, 5);
    golden<qv_predict_intra_luma_8x8_horizontal_down_h264_8u_namespace::impl>(Kind::luma8x8, 6);
    golden<qv_predict_intra_luma_8x8_vertical_left_h264_8u_namespace::impl>(Kind::luma8x8, 7);
    golden<qv_predict_intra_luma_8x8_horizontal_up_h264_8u_namespace::impl>(Kind::luma8x8, 8);
}

TEST(IntraPredictionGolden, Luma8x8_16u)
{
    golden<qv_predict_intra_luma_8x8_vertical_h264_16u_namespace::impl>(Kind::luma8x8, 0);
    golden<qv_predict_intra_luma_8x8_horizontal_h264_16u_namespace::impl>(Kind::luma8x8, 1);
    // Eight or sixteen 14-bit samples no longer sum within 16 bits: 8 * 16383 = 131064.
    golden<qv_predict_intra_luma_8x8_dc_h264_16u_namespace::impl>(Kind::luma8x8, 2);
    golden<qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u_namespace::impl>(Kind::luma8x8, 3);
    golden<qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u_namespace::impl>(Kind::luma8x8, 4);
    golden<qv_predict_intra_luma_8x8_vertical_right_h264_16u_namespace::impl>(Kind::luma8x8, 5);
    golden<qv_predict_intra_luma_8x8_horizontal_down_h264_16u_namespace::impl>(Kind::luma8x8, 6);
    golden<qv_predict_intra_luma_8x8_vertical_left_h264_16u_namespace::impl>(Kind::luma8x8, 7);
    golden<qv_predict_intra_luma_8x8_horizontal_up_h264_16u_namespace::impl>(Kind::luma8x8, 8);
}

TEST(IntraPredictionGolden, Luma16x16_8u)
{
    golden<qv_predict_intra_luma_16x16_vertical_h264_8u_namespace::impl>(Kind::luma16x16, 0);
    golden<qv_predict_intra_luma_16x16_horizontal_h264_8u_namespace::impl>(Kind::luma16x16, 1);
    golden<qv_predict_intra_luma_16x16_dc_h264_8u_namespace::impl>(Kind::luma16x16, 2);
    // Plane needs above, the corner and both left halves, so far fewer masks count as valid here
    // than for DC.
    golden<qv_predict_intra_luma_16x16_plane_h264_8u_namespace::impl>(Kind::luma16x16, 3);
}

TEST(IntraPredictionGolden, Luma16x16_16u)
{
    golden<qv_predict_intra_luma_16x16_vertical_h264_16u_namespace::impl>(Kind::luma16x16, 0);
    golden<qv_predict_intra_luma_16x16_horizontal_h264_16u_namespace::impl>(Kind::luma16x16, 1);
    // With all 32 neighbours at the 14-bit maximum the sum is 524256, so this mode needs wider
    // sums than 16 bits.
    golden<qv_predict_intra_luma_16x16_dc_h264_16u_namespace::impl>(Kind::luma16x16, 2);
    golden<qv_predict_intra_luma_16x16_plane_h264_16u_namespace::impl>(Kind::luma16x16, 3);
}

TEST(IntraPredictionGolden, Chroma420_8u)
{
    // Chroma order is DC, horizontal, vertical, plane; against 16x16 luma, 0 and 2 change places.
    // Both planes are predicted by one call and checked in turn.
    golden<qv_predict_intra_chroma_420_dc_h264_8u_namespace::impl>(Kind::chroma420, 0);
    golden<qv_predict_intra_chroma_420_horizontal_h264_8u_namespace::impl>(Kind::chroma420, 1);
    golden<qv_predict_intra_chroma_420_vertical_h264_8u_namespace::impl>(Kind::chroma420, 2);
    golden<qv_predict_intra_chroma_420_plane_h264_8u_namespace::impl>(Kind::chroma420, 3);
}

TEST(IntraPredictionGolden, Chroma420_16u)
{
    golden<qv_predict_intra_chroma_420_dc_h264_16u_namespace::impl>(Kind::chroma420, 0);
    golden<qv_predict_intra_chroma_420_horizontal_h264_16u_namespace::impl>(Kind::chroma420, 1);
    golden<qv_predict_intra_chroma_420_vertical_h264_16u_namespace::impl>(Kind::chroma420, 2);
    // Plane clips to the depth's own maximum, so the sweep over depths catches a limit fixed at
    // one of them.
    golden<qv_predict_intra_chroma_420_plane_h264_16u_namespace::impl>(Kind::chroma420, 3);
}

TEST(IntraPredictionGolden, Chroma422_8u)
{
    // The block is 16 rows high, so each left availability bit covers eight rows, against four in
    // 4:2:0.
    golden<qv_predict_intra_chroma_422_dc_h264_8u_namespace::impl>(Kind::chroma422, 0);
    golden<qv_predict_intra_chroma_422_horizontal_h264_8u_namespace::impl>(Kind::chroma422, 1);
    golden<qv_predict_intra_chroma_422_vertical_h264_8u_namespace::impl>(Kind::chroma422, 2);
    golden<qv_predict_intra_chroma_422_plane_h264_8u_namespace::impl>(Kind::chroma422, 3);
}

TEST(IntraPredictionGolden, Chroma422_16u)
{
    golden<qv_predict_intra_chroma_422_dc_h264_16u_namespace::impl>(Kind::chroma422, 0);
    golden<qv_predict_intra_chroma_422_horizontal_h264_16u_namespace::impl>(Kind::chroma422, 1);
    golden<qv_predict_intra_chroma_422_vertical_h264_16u_namespace::impl>(Kind::chroma422, 2);
    // The block is not square, so plane uses different slope sums across and down; swapping the
    // two would show here, where a square block with symmetric neighbours could hide it.
    golden<qv_predict_intra_chroma_422_plane_h264_16u_namespace::impl>(Kind::chroma422, 3);
}
