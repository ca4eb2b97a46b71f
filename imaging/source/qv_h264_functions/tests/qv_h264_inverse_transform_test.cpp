// Inverse-transform kernels against the model of ITU-T H.264 8.5.9 to
// 8.5.14 (LevelScale = weight x normAdjust, 64-bit arithmetic): every row of
// every family, qP 0 to 51 + QpBdOffset, depths 8 to 14 for the 32-bit
// kernels, flat and random weights, coefficients drawn inside the range the
// standard allows; the cursor after the call and an untouched coefficient
// run; nothing outside the block changes. Then the worked cases by value.
#include "qv_h264_functions/qv_h264_inverse_transform_families.h"
#include "qv_h264_golden_model.h"
#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/kernel_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// quant passes a null matrix and expects flat weights of 16; scale passes a LevelScale matrix made
// from flat or random weights.
enum class Mode { quant, scale };
// Tells golden_add the block size and which blocks of a pair have coefficients. In the intra forms
// a block without coefficients still gets its DC value.
enum class AddOp { block4x4, block8x8, inter_both, intra_none, intra_left, intra_right, intra_both };
// The _none forms expect zeros as output and a cursor that stays where it was.
enum class DcOp { luma, chroma420, chroma420_none, chroma422, chroma422_none };

// Takes a kernel's function pointer type apart. The primary template is left undefined, so a
// kernel of another shape fails to compile rather than being tested wrongly.
template <class F>
struct signature;
template <class Rec, class... Extra>
struct signature<void (*)(Rec*, Extra...)> {
    using record = Rec;
    // True when one parameter follows the record, which is how the intra pair kernels receive
    // their two DC values.
    static constexpr bool takesDC = sizeof...(Extra) == 1;
};

// The cases' draws: SplitMix64, seeded from the run's engine so that the
// run's seed still repeats them. Under AddressSanitizer at -O0 the Mersenne
// Twister was a fifth of this program's longest case, refilling its state.
class CaseRng {
public:
    using result_type = uint64_t;
    explicit CaseRng(uint64_t seed) : m_state(seed) {}
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return ~result_type{0}; }
    // The state advances by a fixed odd step and the output is a mix of it, so a draw costs a few
    // operations and the sequence depends on the seed alone.
    result_type operator()()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    uint64_t m_state;
};

// Random coefficients of a chosen size class; the caller keeps a draw only
// when the model stays inside the standard's range.
int64_t draw_coefficient(CaseRng& rng, int sizeClass)
{
    // Indexed by size class, 0 to 4. Class 0 makes every coefficient zero, the last resort when
    // larger draws keep leaving the range.
    static constexpr int64_t kLimit[] = {0, 3, 40, 600, 6000};
    const int64_t lim = kLimit[sizeClass];
    if (lim == 0 || rng() % 3 == 0) // keep blocks sparse, as coded residuals are
        return 0;
    // Uniform over -lim to lim: with lim = 3 the remainder is 0 to 6 and the result -3 to 3.
    return static_cast<int64_t>(rng() % static_cast<uint64_t>(2 * lim + 1)) - lim;
}

struct QpDepth {
    int qp, depth;
};

// Every qP of each depth: 0 .. 51 + QpBdOffset.
std::vector<QpDepth> qp_depths(bool highDepth)
{
    // Depth 8 gives 52 entries, qP 0 to 51. Each further bit adds six, up to qP 87 at depth 14,
    // which makes 490 pairs for the 32-bit kernels.
    std::vector<QpDepth> v;
    for (int depth = 8; depth <= (highDepth ? 14 : 8); ++depth)
        for (int qp = 0; qp <= 51 + 6 * (depth - 8); ++qp)
            v.push_back({qp, depth});
    return v;
}

// LevelScale(m, k) for one qP % 6: weight times normAdjust (8.5.9).
std::vector<int64_t> level_scale(int n, int m, const std::vector<int>& weights)
{
    // Row by row, n * n entries. With weight 16 and m = 0 the first 4x4 entry is 16 x 10 = 160.
    std::vector<int64_t> ls(n * n);
    for (int k = 0; k < n * n; ++k)
        ls[k] = weights[k] * (n == 4 ? h264_model::norm_adjust_4x4(m, k / 4, k % 4) : h264_model::norm_adjust_8x8(m, k / 8, k % 8));
    return ls;
}

// Flat means 16 everywhere, the weights a Quant kernel implies. Random weights run from 1 to 255,
// so no position is ever scaled by zero.
std::vector<int> weights(int n, bool flat, CaseRng& rng)
{
    std::vector<int> w(n * n, 16);
    if (!flat)
        for (auto& x : w)
            x = 1 + static_cast<int>(rng() % 255);
    return w;
}

// Runs each runnable row of one add family against the model. For each qP and depth it draws
// weights, coefficients, DC values and a prediction until the model reports no range overflow,
// adds and clips the model's residual, calls the kernel on guarded memory and compares samples,
// cursor, inputs and canaries. The op must match Impl, since block size and coded blocks are taken
// from it and not from the type.
template <class Impl>
void golden_add(AddOp op, Mode mode)
{
    using Sig = signature<typename Impl::function_t>;
    using Rec = typename Sig::record;
    using data_t = std::remove_pointer_t<decltype(Rec::pPlane)>;
    using R = std::remove_cv_t<std::remove_pointer_t<decltype(Rec::pCoeffs)>>;
    // The coefficient type decides the family: 32-bit coefficients go with depths 8 to 14, 16-bit
    // ones with depth 8 only.
    constexpr bool highDepth = sizeof(R) == 4;
    const int n = op == AddOp::block8x8 ? 8 : 4;
    const int width = (op == AddOp::block4x4 || op == AddOp::block8x8) ? n : 8;
    // Which 4x4 blocks of a pair are transformed from coefficients.
    const bool coded[2] = {op == AddOp::intra_left || op == AddOp::intra_both || op == AddOp::inter_both,
                           op == AddOp::intra_right || op == AddOp::intra_both || op == AddOp::inter_both};
    const bool pair = width == 8 && n == 4;
    const bool withDC = Sig::takesDC;
    // The cursor moves by coded blocks only: 0 for intra_none, 16 for a left or right block alone,
    // 32 for both.
    const int consumed = op == AddOp::block8x8 ? 64 : op == AddOp::block4x4 ? 16 : 16 * (coded[0] + coded[1]);
    // Seeded once, outside the row loop, so successive rows continue the sequence and see
    // different draws.
    CaseRng rng(qvts::test_rng()());

    qvts::for_each_runnable_row<Impl>([&](const qvts::KernelRow<Impl>& row) {
        // failures counts every mismatch, but only the first three are reported. Once it reaches
        // three, the trial loop stops running for the rest of the row.
        int failures = 0, cases = 0;
        for (const bool negative : {false, true}) {
            qvts::GuardedPlane plane(width * sizeof(data_t), n, 4 * sizeof(data_t), negative, negative ? 0 : 5 * sizeof(data_t));
            qvts::GuardedBuffer coeffBuffer(sizeof(R) * 64);
            for (const QpDepth qd : qp_depths(highDepth)) {
                for (int trial = 0; trial < 4 && failures < 3; ++trial) {
                    // In scale mode trials 0 and 2 use flat weights and trials 1 and 3 random
                    // ones.
                    const bool flat = mode == Mode::quant || trial % 2 == 0;
                    const auto w = weights(n, flat, rng);
                    const auto ls = level_scale(n, qd.qp % 6, w);
                    const int64_t top = (int64_t{1} << qd.depth) - 1;
                    // Draw the coefficients, DC values and prediction; redraw until in range.
                    std::vector<int64_t> c(64, 0), expected;
                    int64_t dc[2] = {0, 0};
                    std::vector<int64_t> pred(width * n);
                    bool inRange = false;
                    for (int attempt = 0; attempt < 50 && !inRange; ++attempt) {
                        // Magnitudes shrink as attempts fail: class 4 or 3 for the first ten, 3 or
                        // 2 for the next ten, and from attempt 40 on always 0, where all
                        // coefficients and DC values are zero.
                        const int sizeClass = std::max(0, 4 - attempt / 10 - static_cast<int>(rng() % 2));
                        for (auto& x : c)
                            x = draw_coefficient(rng, sizeClass);
                        // These stand for values that are already scaled, so they reach eight
                        // times as far as the coefficients. They are drawn for every family but
                        // used only where the kernel takes DC values.
                        for (auto& x : dc)
                            x = draw_coefficient(rng, sizeClass) * 8;
                        // Trial 1 predicts all zeros and trial 2 the largest sample, so negative
                        // and positive residuals run into the clip; trials 0 and 3 predict random
                        // samples.
                        const int kind = trial % 4;
                        for (int i = 0; i < width * n; ++i)
                            pred[i] = kind == 1 ? 0 : kind == 2 ? top : static_cast<int64_t>(rng() % (top + 1));
                        // A new Range for each attempt, so that an overflow in a rejected draw
                        // does not count against the next one.
                        h264_model::Range rg(qd.depth);
                        expected.assign(width * n, 0);
                        if (n == 8) {
                            const auto r = h264_model::transform_8x8(h264_model::scale_8x8(c.data(), ls.data(), qd.qp), rg);
                            for (int k = 0; k < 64; ++k)
                                expected[k] = r[k];
                        } else {
                            // Counts coded blocks, not positions. For intra_right the right block
                            // therefore takes the first 16 coefficients, as the kernel must.
                            int next = 0;
                            for (int b = 0; b < (pair ? 2 : 1); ++b) {
                                std::array<int64_t, 16> r{};
                                if (!pair || coded[b]) {
                                    // With DC values present, dc[b] goes to the model separately
                                    // from the block's own 16 coefficients, which are still drawn
                                    // at random in slot 0. A kernel that used slot 0 instead of
                                    // the DC value would give other samples.
                                    r = h264_model::transform_4x4(
                                        h264_model::scale_4x4(c.data() + 16 * next++, ls.data(), qd.qp, withDC ? &dc[b] : nullptr), rg);
                                } else if (withDC) {
                                    // A block with its DC value alone: the same transform of d = (dc, 0, ...).
                                    const int64_t zero[16] = {};
                                    r = h264_model::transform_4x4(h264_model::scale_4x4(zero, ls.data(), qd.qp, &dc[b]), rg);
                                }
                                // The residuals are stored as one picture of the pair: block b
                                // starts at column 4 * b, and a row is width samples long.
                                for (int y = 0; y < 4; ++y)
                                    for (int x = 0; x < 4; ++x)
                                        expected[width * y + 4 * b + x] = r[4 * y + x];
                            }
                        }
                        inRange = rg.ok;
                    }
                    // A failed ASSERT returns from the lambda only, so it ends this row's run and
                    // not the other rows'.
                    ASSERT_TRUE(inRange) << row.label << ": no in-range draw at qP " << qd.qp;
                    ++cases;
                    // 8.5.14: Clip1 of prediction plus residual; the 16-bit kernels always clip to 255.
                    const int64_t clipTop = highDepth ? top : 255;
                    // The sum is formed in 64 bits before clipping. At depth 10, 1000 + 500 gives
                    // 1023 and 3 - 500 gives 0.
                    for (int i = 0; i < width * n; ++i)
                        expected[i] = std::clamp<int64_t>(pred[i] + expected[i], 0, clipTop);

                    R* coeffs = reinterpret_cast<R*>(coeffBuffer.place(sizeof(R) * 64, 0));
                    for (int k = 0; k < 64; ++k)
                        coeffs[k] = static_cast<R>(c[k]);
                    // Kept to show after the call that the kernel only read its coefficients.
                    std::vector<R> coeffCopy(coeffs, coeffs + 64);
                    for (int y = 0; y < n; ++y)
                        for (int x = 0; x < width; ++x)
                            reinterpret_cast<data_t*>(plane.row(y))[x] = static_cast<data_t>(pred[width * y + x]);
                    // The narrowing loses nothing: a weight of at most 255 times the largest
                    // normAdjust value, 58, is 14790.
                    std::vector<uint16_t> matrix(ls.begin(), ls.end());
                    // Quant kernels must not read the matrix, 16-bit kernels not the depth.
                    Rec rec{reinterpret_cast<data_t*>(plane.origin()), plane.stride() / static_cast<ptrdiff_t>(sizeof(data_t)),
                            coeffs, mode == Mode::scale ? matrix.data() : nullptr, static_cast<uint32_t>(qd.qp),
                            highDepth ? static_cast<uint32_t>(qd.depth) : 10u};
                    const R dcs[2] = {static_cast<R>(dc[0]), static_cast<R>(dc[1])};
                    // Only one of the two calls compiles for a given function type, so the choice
                    // has to be made at compile time.
                    if constexpr (Sig::takesDC)
                        row.function(&rec, dcs);
                    else
                        row.function(&rec);

                    // Called only when something has failed, so passing cases build no strings.
                    const auto where = [&] {
                        return row.label + "/qp" + std::to_string(qd.qp) + "_d" + std::to_string(qd.depth) + "_t" +
                               std::to_string(trial) + (negative ? "_neg" : "");
                    };
                    for (int y = 0; y < n; ++y)
                        for (int x = 0; x < width; ++x) {
                            const int64_t got = reinterpret_cast<data_t*>(plane.row(y))[x];
                            if (got != expected[width * y + x] && failures++ < 3)
                                ADD_FAILURE() << where() << ": sample " << x << "," << y << " is " << got << ", the standard gives "
                                              << expected[width * y + x];
                        }
                    // A wrong cursor leaves this block's samples correct and spoils the next
                    // block, so it needs a check of its own.
                    if (rec.pCoeffs != coeffs + consumed && failures++ < 3)
                        ADD_FAILURE() << where() << ": cursor moved " << (rec.pCoeffs - coeffs) << ", expected " << consumed;
                    // A pair kernel may step pPlane to its second block while it works, but the
                    // caller must find it unchanged.
                    if ((rec.pPlane != reinterpret_cast<data_t*>(plane.origin()) || std::memcmp(coeffCopy.data(), coeffs, sizeof(R) * 64)) &&
                        failures++ < 3)
                        ADD_FAILURE() << where() << ": plane pointer or coefficients changed";
                    if ((!plane.canaries_intact() || !coeffBuffer.canaries_intact()) && failures++ < 3)
                        ADD_FAILURE() << where() << ": canary damaged";
                }
            }
        }
        // Keeps a row from passing without having run a single case.
        EXPECT_GT(cases, 0);
    });
}

// The counterpart of golden_add for kernels that write DC values instead of adding to a plane. The
// results go to a separate buffer, so there is no prediction and no clip; what is checked is the
// values, the cursor and the memory around both buffers.
template <class Impl>
void golden_dc(DcOp op, Mode mode)
{
    using Rec = typename signature<typename Impl::function_t>::record;
    using R = std::remove_pointer_t<decltype(Rec::pValues)>;
    constexpr bool highDepth = sizeof(R) == 4;
    const bool is422 = op == DcOp::chroma422 || op == DcOp::chroma422_none;
    const bool none = op == DcOp::chroma420_none || op == DcOp::chroma422_none;
    // The number of values read and written: 16 for luma, 8 for 4:2:2 and 4 for 4:2:0.
    const int count = op == DcOp::luma ? 16 : is422 ? 8 : 4;
    // Chroma DC takes up a whole 16-coefficient slot however few it reads, while luma DC leaves
    // the cursor to the caller.
    const int advance = (op == DcOp::chroma420 || op == DcOp::chroma422) ? 16 : 0;
    CaseRng rng(qvts::test_rng()());

    qvts::for_each_runnable_row<Impl>([&](const qvts::KernelRow<Impl>& row) {
        int failures = 0;
        qvts::GuardedBuffer coeffBuffer(sizeof(R) * 16), valueBuffer(sizeof(R) * 16);
        for (const QpDepth qd : qp_depths(highDepth)) {
            for (int trial = 0; trial < 4 && failures < 3; ++trial) {
                // 4:2:2 DC uses qP + 3 and the matrix for it (8.5.11.1).
                const int qpDc = is422 ? qd.qp + 3 : qd.qp;
                const int64_t weight = (mode == Mode::quant || trial % 2 == 0) ? 16 : 1 + static_cast<int64_t>(rng() % 255);
                const int64_t ls00 = weight * h264_model::norm_adjust_4x4(qpDc % 6, 0, 0);
                std::vector<int64_t> c(16, 0), expected(count, 0);
                // The _none forms skip the draw altogether: coefficients and expected values stay
                // zero.
                bool inRange = none;
                for (int attempt = 0; attempt < 50 && !inRange; ++attempt) {
                    const int sizeClass = std::max(0, 4 - attempt / 10 - static_cast<int>(rng() % 2));
                    // The entries after count hold random non-negative numbers, so a kernel that
                    // read too far would produce wrong values.
                    for (int k = 0; k < 16; ++k)
                        c[k] = k < count ? draw_coefficient(rng, sizeClass) : static_cast<int64_t>(rng() % 1000); // unread tail
                    h264_model::Range rg(qd.depth);
                    if (op == DcOp::luma) {
                        const auto dc = h264_model::luma_dc(c.data(), ls00, qd.qp);
                        expected.assign(dc.begin(), dc.end());
                    } else {
                        expected = h264_model::chroma_dc(c.data(), is422, ls00, qd.qp);
                    }
                    // The DC values, and the sums before scaling, must fit the range.
                    inRange = true;
                    // If every coefficient times 16 is in range, so is any signed sum of up to 16
                    // of them, which covers each step of the transform before scaling. For 4 or 8
                    // coefficients this is stricter than necessary.
                    for (int k = 0; k < count; ++k)
                        rg(expected[k]), rg(c[k] * 16);
                    inRange = rg.ok;
                }
                ASSERT_TRUE(inRange);
                if (none)
                    expected.assign(count, 0);

                R* coeffs = reinterpret_cast<R*>(coeffBuffer.place(sizeof(R) * 16, 0));
                // Only count values are requested, so a 4:2:0 kernel that wrote 8 would run past
                // its area. The 0xA5 argument keeps the _none forms from passing on memory that
                // was zero beforehand.
                R* values = reinterpret_cast<R*>(valueBuffer.place(sizeof(R) * count, 0, 0xA5));
                for (int k = 0; k < 16; ++k)
                    coeffs[k] = static_cast<R>(c[k]);
                // Only the first entry counts. The second is a conspicuous wrong value that would
                // spoil the result of a kernel scaling by position.
                const uint16_t matrix[16] = {static_cast<uint16_t>(ls00), 0xDEAD};
                // 99 is no real bit depth: the DC kernels must give the same values whatever this
                // field holds.
                Rec rec{values, coeffs, mode == Mode::scale ? matrix : nullptr, static_cast<uint32_t>(qd.qp), 99u};
                row.function(&rec);
                const auto where = [&] {
                    return row.label + "/qp" + std::to_string(qd.qp) + "_d" + std::to_string(qd.depth) + "_t" +
                           std::to_string(trial);
                };
                // The comparison is on the stored type, so it relies on the range check above
                // having kept every expected value within it.
                for (int k = 0; k < count; ++k)
                    if (values[k] != expected[k] && failures++ < 3)
                        ADD_FAILURE() << where() << ": value " << k << " is " << values[k] << ", the standard gives " << expected[k];
                if (rec.pCoeffs != coeffs + advance && failures++ < 3)
                    ADD_FAILURE() << where() << ": cursor moved " << (rec.pCoeffs - coeffs) << ", expected " << advance;
                if ((!coeffBuffer.canaries_intact() || !valueBuffer.canaries_intact()) && failures++ < 3)
                    ADD_FAILURE() << where() << ": wrote outside its values";
            }
        }
    });
}

} // namespace

// Nothing enumerates the families, so one is covered here only if it has its own line. The
// operation and mode are given by hand and must agree with the impl, because the type supplies
// just the record, the element widths and the presence of DC values.
TEST(InverseTransformGolden, EveryFamily)
{
    golden_dc<qv_inverse_quant_transform_luma_dc_block_h264_16s_namespace::impl>(DcOp::luma, Mode::quant);
    golden_dc<qv_inverse_quant_transform_luma_dc_block_h264_32s_namespace::impl>(DcOp::luma, Mode::quant);
    golden_dc<qv_inverse_scale_transform_luma_dc_block_h264_16s_namespace::impl>(DcOp::luma, Mode::scale);
    golden_dc<qv_inverse_scale_transform_luma_dc_block_h264_32s_namespace::impl>(DcOp::luma, Mode::scale);
    golden_add<qv_inverse_quant_transform_add_block_4x4_h264_16s_namespace::impl>(AddOp::block4x4, Mode::quant);
    golden_add<qv_inverse_quant_transform_add_block_4x4_h264_32s_namespace::impl>(AddOp::block4x4, Mode::quant);
    golden_add<qv_inverse_scale_transform_add_block_4x4_h264_16s_namespace::impl>(AddOp::block4x4, Mode::scale);
    golden_add<qv_inverse_scale_transform_add_block_4x4_h264_32s_namespace::impl>(AddOp::block4x4, Mode::scale);
    // Run in quant mode only: with no coefficients to dequantise the weights have no effect, and
    // the DC values come already scaled.
    golden_add<qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s_namespace::impl>(AddOp::intra_none, Mode::quant);
    golden_add<qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_32s_namespace::impl>(AddOp::intra_none, Mode::quant);
    golden_add<qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s_namespace::impl>(AddOp::intra_left, Mode::quant);
    golden_add<qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_namespace::impl>(AddOp::intra_left, Mode::quant);
    golden_add<qv_inverse_scale_transform_add_intra_left_block_4x4_h264_16s_namespace::impl>(AddOp::intra_left, Mode::scale);
    golden_add<qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_namespace::impl>(AddOp::intra_left, Mode::scale);
    golden_add<qv_inverse_quant_transform_add_intra_right_block_4x4_h264_16s_namespace::impl>(AddOp::intra_right, Mode::quant);
    golden_add<qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_namespace::impl>(AddOp::intra_right, Mode::quant);
    golden_add<qv_inverse_scale_transform_add_intra_right_block_4x4_h264_16s_namespace::impl>(AddOp::intra_right, Mode::scale);
    golden_add<qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_namespace::impl>(AddOp::intra_right, Mode::scale);
    golden_add<qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_16s_namespace::impl>(AddOp::intra_both, Mode::quant);
    golden_add<qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s_namespace::impl>(AddOp::intra_both, Mode::quant);
    golden_add<qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_16s_namespace::impl>(AddOp::intra_both, Mode::scale);
    golden_add<qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s_namespace::impl>(AddOp::intra_both, Mode::scale);
    // Inter kernels take no DC argument, so here position (0,0) is dequantised like any other
    // coefficient.
    golden_add<qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_16s_namespace::impl>(AddOp::inter_both, Mode::quant);
    golden_add<qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s_namespace::impl>(AddOp::inter_both, Mode::quant);
    golden_add<qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_16s_namespace::impl>(AddOp::inter_both, Mode::scale);
    golden_add<qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s_namespace::impl>(AddOp::inter_both, Mode::scale);
    golden_add<qv_inverse_quant_transform_add_block_8x8_h264_16s_namespace::impl>(AddOp::block8x8, Mode::quant);
    golden_add<qv_inverse_quant_transform_add_block_8x8_h264_32s_namespace::impl>(AddOp::block8x8, Mode::quant);
    golden_add<qv_inverse_scale_transform_add_block_8x8_h264_16s_namespace::impl>(AddOp::block8x8, Mode::scale);
    golden_add<qv_inverse_scale_transform_add_block_8x8_h264_32s_namespace::impl>(AddOp::block8x8, Mode::scale);
    golden_dc<qv_inverse_quant_transform_chroma_420_dc_no_block_h264_16s_namespace::impl>(DcOp::chroma420_none, Mode::quant);
    golden_dc<qv_inverse_quant_transform_chroma_420_dc_no_block_h264_32s_namespace::impl>(DcOp::chroma420_none, Mode::quant);
    // The scale form is given a matrix and must still write zeros, just as the quant form does.
    golden_dc<qv_inverse_scale_transform_chroma_420_dc_no_block_h264_16s_namespace::impl>(DcOp::chroma420_none, Mode::scale);
    golden_dc<qv_inverse_scale_transform_chroma_420_dc_no_block_h264_32s_namespace::impl>(DcOp::chroma420_none, Mode::scale);
    golden_dc<qv_inverse_quant_transform_chroma_420_dc_block_h264_16s_namespace::impl>(DcOp::chroma420, Mode::quant);
    golden_dc<qv_inverse_quant_transform_chroma_420_dc_block_h264_32s_namespace::impl>(DcOp::chroma420, Mode::quant);
    golden_dc<qv_inverse_scale_transform_chroma_420_dc_block_h264_16s_namespace::impl>(DcOp::chroma420, Mode::scale);
    golden_dc<qv_inverse_scale_transform_chroma_420_dc_block_h264_32s_namespace::impl>(DcOp::chroma420, Mode::scale);
    golden_dc<qv_inverse_quant_transform_chroma_422_dc_no_block_h264_16s_namespace::impl>(DcOp::chroma422_none, Mode::quant);
    golden_dc<qv_inverse_quant_transform_chroma_422_dc_no_block_h264_32s_namespace::impl>(DcOp::chroma422_none, Mode::quant);
    golden_dc<qv_inverse_scale_transform_chroma_422_dc_no_block_h264_16s_namespace::impl>(DcOp::chroma422_none, Mode::scale);
    golden_dc<qv_inverse_scale_transform_chroma_422_dc_no_block_h264_32s_namespace::impl>(DcOp::chroma422_none, Mode::scale);
    golden_dc<qv_inverse_quant_transform_chroma_422_dc_block_h264_16s_namespace::impl>(DcOp::chroma422, Mode::quant);
    golden_dc<qv_inverse_quant_transform_chroma_422_dc_block_h264_32s_namespace::impl>(DcOp::chroma422, Mode::quant);
    golden_dc<qv_inverse_scale_transform_chroma_422_dc_block_h264_16s_namespace::impl>(DcOp::chroma422, Mode::scale);
    golden_dc<qv_inverse_scale_transform_chroma_422_dc_block_h264_32s_namespace::impl>(DcOp::chroma422, Mode::scale);
}
