// The transforms against a double-precision model, the IEEE 1180 procedure
// and libavcodec's float inverse DCT, plus the known values every row must
// give.
#include "qv_codec/qv_codec.h"
#include "qv_codec/qv_codec_block_constants.h"
#include "qv_codec/block/qv_codec_block_families.h"
#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/kernel_harness.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avdct.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

using Block = std::array<int16_t, 64>;
using Real = std::array<double, 64>;
using QuovantSoftware::codec::ReorderTable;

// Must stay above kCos: objects in one file are initialised in order, and the cosine tables are
// computed from this value at start-up.
const double kPi = std::acos(-1.0);

// The orthonormal weight of the zero frequency, about 0.7071. In two dimensions the DC gets it
// twice, a factor of 0.5.
double C(int k) { return k == 0 ? std::sqrt(0.5) : 1.0; }

// The models' cosines, cos((2x+1)u pi/16) at [x][u] and cos((2z+1)h pi/8) at [z][h], each
// computed once by the same expression: the models take 4096 of them a block, and a block
// test runs tens of thousands of blocks.
struct Cosines {
    double c16[8][8];
    double c8[4][4];
    double cc[8][8];  // C(u) C(v) at [v][u]
    Cosines()
    {
        for (int v = 0; v < 8; ++v)
            for (int u = 0; u < 8; ++u)
                cc[v][u] = C(u) * C(v);
        for (int x = 0; x < 8; ++x)
            for (int u = 0; u < 8; ++u)
                c16[x][u] = std::cos((2 * x + 1) * u * kPi / 16);
        for (int z = 0; z < 4; ++z)
            for (int h = 0; h < 4; ++h)
                c8[z][h] = std::cos((2 * z + 1) * h * kPi / 8);
    }
};
// Built before main runs and constant afterwards, so the models can read it freely from any test.
const Cosines kCos;

// F(v, u) = 1/4 C(u) C(v) sum f(y, x) cos((2x+1)u pi/16) cos((2y+1)v pi/16)
Real model_dct(const Real& f)
{
    // Worked scale: a flat block of value c gives s = 64c at (0, 0), and 0.25 * 0.5 * 64c = 8c.
    // This is where the 8 * c in the flat-block test comes from.
    Real F{};
    const double* in = f.data();
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u) {
            double s = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    s += in[8 * y + x] * kCos.c16[x][u] * kCos.c16[y][v];
            F[8 * v + u] = 0.25 * C(u) * C(v) * s;
        }
    return F;
}

// Undoes model_dct without rounding. A DC of 8 alone gives 0.25 * 0.5 * 8 = 1 in all 64 samples,
// so callers decide where to round and clip.
Real model_idct(const Real& F)
{
    Real f{};
    const double* in = F.data();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            double s = 0;
            for (int v = 0; v < 8; ++v)
                for (int u = 0; u < 8; ++u)
                    s += kCos.cc[v][u] * in[8 * v + u] * kCos.c16[x][u] * kCos.c16[y][v];
            f[8 * y + x] = 0.25 * s;
        }
    return f;
}

// The 2-4-8 pair: rows h = 0..3 from the field sums, h + 4 from the differences.
Real model_dct248(const Real& f)
{
    Real F{};
    for (int h = 0; h < 4; ++h)
        for (int u = 0; u < 8; ++u) {
            double s = 0, d = 0;
            for (int z = 0; z < 4; ++z)
                for (int x = 0; x < 8; ++x) {
                    const double w = kCos.c16[x][u] * kCos.c8[z][h];
                    s += (f[8 * (2 * z) + x] + f[8 * (2 * z + 1) + x]) * w;
                    d += (f[8 * (2 * z) + x] - f[8 * (2 * z + 1) + x]) * w;
                }
            F[8 * h + u] = 0.25 * C(h) * C(u) * s;
            F[8 * (h + 4) + u] = 0.25 * C(h) * C(u) * d;
        }
    return F;
}

// Inverse of model_dct248: the two halves are added for the even line of each pair and subtracted
// for the odd one. A lone DC of 8 gives 0.25 * 0.5 * 8 = 1 on both lines.
Real model_idct248(const Real& F)
{
    Real f{};
    for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 8; ++x) {
            double s = 0, d = 0;
            for (int h = 0; h < 4; ++h)
                for (int u = 0; u < 8; ++u) {
                    const double w = C(h) * C(u) * kCos.c16[x][u] * kCos.c8[z][h];
                    s += (F[8 * h + u] + F[8 * (h + 4) + u]) * w;
                    d += (F[8 * h + u] - F[8 * (h + 4) + u]) * w;
                }
            f[8 * (2 * z) + x] = 0.25 * s;
            f[8 * (2 * z + 1) + x] = 0.25 * d;
        }
    return f;
}

Real to_real(const Block& b)
{
    Real r;
    std::copy(b.begin(), b.end(), r.begin());
    return r;
}

// Takes the generator by reference, so successive calls continue one sequence and give different
// blocks. Both bounds are inclusive.
Block random_samples(std::mt19937_64& rng, int lo, int hi)
{
    std::uniform_int_distribution<int> d(lo, hi);
    Block b;
    for (auto& v : b)
        v = static_cast<int16_t>(d(rng));
    return b;
}

// Number of levels of a block by a plain scan in zig-zag order.
uint32_t levels_of(const Block& b)
{
    // The result is the position after the last non-zero coefficient, not the number of non-zero
    // ones: zeros in between count, and an empty block gives 0.
    uint32_t n = 0;
    for (uint32_t k = 0; k < 64; ++k)
        if (b[ReorderTable[k]] != 0)
            n = k + 1;
    return n;
}

template <class Impl, class Body>
void on_every_row(Body&& body)
{
    // Runs the body once for each row this processor can execute. The trace puts the row's label
    // into failure messages. A failing ASSERT inside a body lambda returns from that lambda alone,
    // so the remaining rows still run.
    qvts::for_each_runnable_row<Impl>([&](const qvts::KernelRow<Impl>& row) {
        SCOPED_TRACE(row.label);
        body(row.function);
    });
}

// --- forward ---------------------------------------------------------------

TEST(ForwardTransform, FlatBlocksCheckerboardAndExtremesOnEveryRow)
{
    on_every_row<qv_do_8x8_dct_16s_namespace::impl>([](auto f) {
        // Flat input leaves just the DC, and it must be exact: -37 gives -296 and 127 gives 1016,
        // with all 63 other coefficients exactly zero.
        for (int c : {-128, -37, -1, 0, 1, 64, 127}) {
            Block b;
            b.fill(static_cast<int16_t>(c));
            f(b.data(), 1);
            EXPECT_EQ(b[0], 8 * c) << "flat " << c;
            for (int i = 1; i < 64; ++i)
                ASSERT_EQ(b[i], 0) << "flat " << c << " index " << i;
        }
        Block cb;
        // Samples are 127 where row plus column is odd and -128 elsewhere, the strongest input for
        // the highest frequency in both directions.
        for (int i = 0; i < 64; ++i)
            cb[i] = static_cast<int16_t>((((i >> 3) + (i & 7)) & 1) ? 127 : -128);
        f(cb.data(), 1);
        // The pattern's amplitude is 127.5, and the exact coefficient is about -837.5. It is
        // negative because the top left sample is -128.
        EXPECT_EQ(cb[63], -837);
        // 32 samples of 127 and 32 of -128 sum to -32, and the DC is an eighth of the sum.
        EXPECT_EQ(cb[0], -4);
        // Compares by magnitude, so no other coefficient may exceed the one at index 63.
        EXPECT_EQ(*std::max_element(cb.begin(), cb.end(), [](int a, int b) { return std::abs(a) < std::abs(b); }), -837);
    });
    on_every_row<qv_do_8x8_dct_scale_16s_namespace::impl>([](auto f) {
        for (int c : {-128, 127, -50, 3}) {
            Block b;
            b.fill(static_cast<int16_t>(c));
            f(b.data(), 1);
            // This family returns 16 times the coefficient, so a flat c gives 8c * 16 = 128c. The
            // two extremes must be exact: -128 * 128 = -16384 and 127 * 128 = 16256. Other values
            // may be off by one.
            if (c == -128)
                EXPECT_EQ(b[0], -16384);
            else if (c == 127)
                EXPECT_EQ(b[0], 16256);
            else
                EXPECT_NEAR(b[0], 128 * c, 1);
            for (int i = 1; i < 64; ++i)
                ASSERT_NEAR(b[i], 0, 1) << "flat " << c << " index " << i;
        }
    });
}

TEST(ForwardTransform, BitDepthScalingOnEveryRow)
{
    auto& rng = qvts::test_rng();
    on_every_row<qv_do_8x8_dct_scale15_16s_namespace::impl>([&](auto f) {
        for (int t = 0; t < 200; ++t) {
            // The third argument is the number of bits beyond 8. Samples multiplied by 4 with an
            // argument of 2 must give exactly the output of the 8-bit samples, and an argument of
            // 0 must match the plain scaled transform.
            const Block s = random_samples(rng, -128, 127);
            Block plain = s, deep0 = s, deep2;
            for (int i = 0; i < 64; ++i)
                deep2[i] = static_cast<int16_t>(4 * s[i]);
            qv_do_8x8_dct_scale_16s_reference(plain.data(), 1);
            f(deep0.data(), 1, 0);
            f(deep2.data(), 1, 2);
            ASSERT_EQ(deep0, plain);
            ASSERT_EQ(deep2, plain);
        }
    });
}

TEST(ForwardTransform, FieldPairOnEveryRow)
{
    auto& rng = qvts::test_rng();
    on_every_row<qv_do_2x4x8_dct_scale_dv_16s_namespace::impl>([&](auto f) {
        for (int t = 0; t < 100; ++t) {
            // Copies the first line of each pair onto the second (for z = 1, samples 16..23 onto
            // 24..31). All pair differences are then zero, so rows 4 to 7 of the output must be
            // exactly zero.
            Block s = random_samples(rng, -128, 127);
            for (int z = 0; z < 4; ++z)
                std::copy_n(s.begin() + 16 * z, 8, s.begin() + 16 * z + 8);
            // Not initialised on purpose to matter: the transform has to write all 64 outputs for
            // the checks below to hold.
            Block d, inPlace = s;
            f(d.data(), s.data());
            for (int i = 32; i < 64; ++i)
                ASSERT_EQ(d[i], 0) << "index " << i;
            s = random_samples(rng, -128, 127);
            inPlace = s;
            f(d.data(), s.data());
            // Source and destination may be the same block, so a row must not overwrite samples it
            // has yet to read.
            f(inPlace.data(), inPlace.data());
            ASSERT_EQ(inPlace, d);
        }
    });
}

// Against the exact transform, in coefficient units.
TEST(ForwardTransform, ModelAccuracy)
{
    auto& rng = qvts::test_rng();
    double maxErr = 0, sumSq = 0, maxErr248 = 0;
    size_t count = 0;
    for (int t = 0; t < 3000; ++t) {
        // Every tenth block is drawn as 0 or 1 and then mapped to -128 or 127, so blocks made of
        // extreme samples alone are measured along with ordinary noise.
        const Block s = t % 10 == 0 ? random_samples(rng, 0, 1) : random_samples(rng, -128, 127);
        Block in = s;
        if (t % 10 == 0)
            for (auto& v : in)
                v = static_cast<int16_t>(v ? 127 : -128);
        const Real F = model_dct(to_real(in));
        // The 8x8 transform overwrites its block, so it gets a copy; the untouched input is needed
        // again for the 2-4-8 comparison.
        Block out = in;
        qvDo8x8DCTScale_16s(out.data(), 1);
        for (int i = 0; i < 64; ++i) {
            // Dividing by 16 brings the output back to coefficient units. The error therefore
            // includes the rounding of the stored integer, up to 1/32.
            const double e = out[i] / 16.0 - F[i];
            maxErr = std::max(maxErr, std::abs(e));
            sumSq += e * e;
            ++count;
        }
        const Real F248 = model_dct248(to_real(in));
        Block out248;
        qvDo2x4x8DCTScale_DV_16s(out248.data(), in.data());
        for (int i = 0; i < 64; ++i)
            maxErr248 = std::max(maxErr248, std::abs(out248[i] / 16.0 - F248[i]));
    }
    const double rms = std::sqrt(sumSq / count);
    std::printf("8x8 DCT x16: max error %.3f, rms %.4f; 2-4-8 DCT: max error %.3f\n", maxErr, rms, maxErr248);
    // The maximum catches a single bad coefficient, the rms a small loss spread over all of them.
    // The 8x8 limits cover 3000 * 64 = 192000 coefficients.
    EXPECT_LE(maxErr, 0.45);
    EXPECT_LE(rms, 0.075);
    EXPECT_LE(maxErr248, 0.40);
}

// Samples 0..255 (the MPEG-2 encoder's input) keep every intermediate in range.
TEST(ForwardTransform, UncentredSamplesStayInRange)
{
    auto& rng = qvts::test_rng();
    for (int t = 0; t < 2000; ++t) {
        Block s = random_samples(rng, 0, 255);
        // The first two blocks are the flat extremes. All 255 is the tightest case: the DC is 8 *
        // 255 = 2040, stored as 2040 * 16 = 32640, just under the 16-bit limit of 32767.
        if (t < 2)
            s.fill(static_cast<int16_t>(t ? 255 : 0));
        // Has to be computed first, because the transform replaces the samples in s.
        const Real F = model_dct(to_real(s));
        qvDo8x8DCTScale_16s(s.data(), 1);
        for (int i = 0; i < 64; ++i)
            ASSERT_NEAR(s[i] / 16.0, F[i], 0.5) << "block " << t << " index " << i;
    }
}

// --- inverse ---------------------------------------------------------------

// One block through the inverse families: the 8x8 ones reached through
// whichever entry the family has.
template <class Impl>
void run_inverse(typename Impl::function_t f, int16_t* b, uint32_t levels)
{
    // The signature decides the call. With if constexpr the branch that does not fit is discarded,
    // which is needed because it would not compile for that Impl. A descriptor carries one block
    // and no extra bit depth, and points at the levels parameter, which lives until the call
    // returns.
    if constexpr (std::is_same_v<typename Impl::function_t, void (*)(const QV_IDCT_MCU*)>) {
        const QV_IDCT_MCU mcu{b, &levels, 1, 0};
        f(&mcu);
    } else {
        f(b, levels);
    }
}

template <class Impl>
void expect_dc_only_everywhere(int dcScale)
{
    // dcScale is the factor the family expects on its coefficients, 1 or 16. At 16 the sweep
    // covers -32768 to 32752, which still fits in 16 bits.
    on_every_row<Impl>([&](auto f) {
        // Two counts for each path: 0 and 1 for DC only, 2 and 10 at the ends of the sparse range,
        // 11 and 64 for the full transform. All of them must agree on a block that has just a DC.
        for (uint32_t levels : {0u, 1u, 2u, 10u, 11u, 64u})
            for (int dc = -2048; dc <= 2047; ++dc) {
                Block b{};
                b[0] = static_cast<int16_t>(dc * dcScale);
                run_inverse<Impl>(f, b.data(), levels);
                // An eighth of the DC, rounded with halves going up: 12 gives 16 >> 3 = 2, while
                // -12 gives -8 >> 3 = -1 and -4 gives 0.
                const int16_t want = static_cast<int16_t>((dc + 4) >> 3);
                for (int i = 0; i < 64; ++i)
                    ASSERT_EQ(b[i], want) << "dc " << dc << " levels " << levels << " index " << i;
            }
    });
}

TEST(InverseTransform, DcOnlyOnEveryPathAndRow)
{
    expect_dc_only_everywhere<qv_do_8x8_idct_block_16s_namespace::impl>(1);
    expect_dc_only_everywhere<qv_do_8x8_idct_16s_namespace::impl>(1);
    // At a bit depth of 8 this family also takes coefficients 16 times the exact ones, so it
    // shares the factor of the four-bit one.
    expect_dc_only_everywhere<qv_do_8x8_idct_scaled_4_bits_16s_namespace::impl>(16);
    expect_dc_only_everywhere<qv_do_8x8_idct_scaled15_16s_namespace::impl>(16);
    expect_dc_only_everywhere<qv_do_2x4x8_idct_block_dv_16s_namespace::impl>(1);
}

// Counts 0/1 ignore all but the DC, 2..10 all but the coefficients the
// sparse path reads (the 4x4 corner; columns 0-3 of rows 0, 1, 4, 5 in the
// 2-4-8 transform).
template <class Impl>
void expect_path_boundaries(bool fieldPair)
{
    auto& rng = qvts::test_rng();
    on_every_row<Impl>([&](auto f) {
        for (int t = 0; t < 50; ++t) {
            Block b = random_samples(rng, -200, 200);
            for (uint32_t levels : {0u, 1u, 2u, 10u}) {
                // Keeps just the coefficients the path is meant to read. The noise block and this
                // one must then give the same output, which shows that the rest is ignored even
                // when it is not zero.
                Block masked{};
                if (levels < 2)
                    masked[0] = b[0];
                else
                    for (int r : fieldPair ? std::array{0, 1, 4, 5} : std::array{0, 1, 2, 3})
                        for (int c = 0; c < 4; ++c)
                            masked[8 * r + c] = b[8 * r + c];
                Block x = b, y = masked;
                // Both runs get the same count, so the path is the same and any difference comes
                // from the coefficients that were masked out.
                run_inverse<Impl>(f, x.data(), levels);
                run_inverse<Impl>(f, y.data(), levels);
                ASSERT_EQ(x, y) << "levels " << levels;
            }
            // 11 is full: a coefficient outside the corner counts.
            Block x{}, y{};
            // The blocks differ in the last coefficient alone. Were 11 handled by the sparse path,
            // both would come out flat at 80 / 8 = 10 and the final check would fail.
            x[0] = y[0] = 80;
            x[63] = 300;
            run_inverse<Impl>(f, x.data(), 11);
            run_inverse<Impl>(f, y.data(), 11);
            ASSERT_NE(x, y);
        }
    });
}

TEST(InverseTransform, PathBoundaries)
{
    expect_path_boundaries<qv_do_8x8_idct_block_16s_namespace::impl>(false);
    expect_path_boundaries<qv_do_2x4x8_idct_block_dv_16s_namespace::impl>(true);
}

TEST(InverseTransform, ScaledFourBitsEqualsPlainOnSixteenfoldCoefficients)
{
    auto& rng = qvts::test_rng();
    on_every_row<qv_do_8x8_idct_scaled_4_bits_16s_namespace::impl>([&](auto f) {
        for (int t = 0; t < 400; ++t) {
            Block plain{};
            // Ranges over 1..64, so the 400 rounds reach the DC-only, sparse and full paths.
            const uint32_t levels = 1 + static_cast<uint32_t>(rng() % 64);
            std::uniform_int_distribution<int> d(-120, 120);
            // Fills the first positions of the scan, so nothing non-zero lies beyond the count
            // passed on. A draw may be zero, which makes the count an upper limit.
            for (uint32_t k = 0; k < levels; ++k)
                plain[ReorderTable[k]] = static_cast<int16_t>(d(rng));
            Block scaled;
            // The largest magnitude is 16 * 120 = 1920, well within 16 bits.
            for (int i = 0; i < 64; ++i)
                scaled[i] = static_cast<int16_t>(16 * plain[i]);
            // The expected samples come from row 0 of the plain family at the same count, so both
            // sides choose the same path.
            qv_do_8x8_idct_block_16s_reference(plain.data(), levels);
            const QV_IDCT_MCU mcu{scaled.data(), &levels, 1, 0};
            f(&mcu);
            ASSERT_EQ(scaled, plain) << "levels " << levels;
        }
    });
}

// A bright flat area under coarse quantisation, and the largest DC: a
// wrapping 16-bit sum would turn both dark.
TEST(InverseTransform, SaturatesInsteadOfWrapping)
{
    on_every_row<qv_do_8x8_idct_scaled_4_bits_16s_namespace::impl>([](auto f) {
        Block b{};
        // The stored values are 32512 and 480. Their sum, 32992, exceeds 32767, so an addition
        // that wraps would turn negative.
        b[0] = 2032 * 16;
        b[32] = 30 * 16;
        // Index 32 is row 4, column 0, on a diagonal that starts at scan position 10. The count is
        // therefore at least 11 and the full path is taken.
        uint32_t levels = levels_of(b);
        QV_IDCT_MCU mcu{b.data(), &levels, 1, 0};
        f(&mcu);
        for (int i = 0; i < 64; ++i) {
            // The DC contributes 2032 / 8 = 254 and the other coefficient 0.25 * 30 * 0.5 = 3.75
            // either way. Exact samples lie between 250.25 and 257.75, and the limits leave a
            // little over one step on both sides.
            EXPECT_GE(b[i], 249) << "index " << i;
            EXPECT_LE(b[i], 259) << "index " << i;
        }
        for (uint32_t l : {1u, 5u, 64u}) {
            Block dc{};
            // 2047 * 16, the largest 12-bit DC in this scale. It rounds to (2047 + 4) >> 3 = 256,
            // and all three paths must give that.
            dc[0] = 32752;
            // The descriptor holds the address of levels, so changing the variable changes the
            // count; just the block pointer needs replacing.
            levels = l;
            mcu.psMCU = dc.data();
            f(&mcu);
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ(dc[i], 256) << "levels " << l << " index " << i;
        }
    });
}

// The IEEE 1180 measurement: integer coefficients of random blocks through
// our transform and a double one, both rounded and clipped to -256..255.
// The transform is not 1180-compliant (its first pass truncates); these
// are the bounds it keeps.
TEST(InverseTransform, Ieee1180Procedure)
{
    // The standard's own generator (IEEE 1180-1990, Annex A).
    struct Rand {
        long seed = 1;
        long next(long L, long H)
        {
            static const double z = 1.0 / 0x7FFFFFFF;
            // The state is kept to 31 bits, so multiplying by z maps it onto 0..1.
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF;
            const double x = seed * z;
            // L is the magnitude of the lower end. With 256 and 255, x = 0 gives -256 and x = 0.5
            // gives 256 - 256 = 0.
            return static_cast<long>(x * (L + H + 1)) - L;
        }
    };
    struct Range {
        long L, H;
    };
    double worstPixelMse = 0, worstOverallMse = 0;
    for (Range r : {Range{256, 255}, Range{5, 5}, Range{300, 300}})
        for (int sign : {1, -1}) {
            // A fresh generator for each range and sign. The run with sign -1 therefore uses
            // exactly the negated blocks of the run with sign 1.
            Rand rnd;
            // Sums for each of the 64 sample positions, since the procedure limits the error at
            // the worst position as well as the average.
            std::array<double, 64> sq{}, me{};
            int peak = 0;
            const int blocks = 10000;
            for (int n = 0; n < blocks; ++n) {
                Real f;
                for (auto& v : f)
                    v = static_cast<double>(sign * rnd.next(r.L, r.H));
                const Real F = model_dct(f);
                Block coef;
                Real Fi;
                for (int i = 0; i < 64; ++i) {
                    // Rounded and limited to 12 bits. The same integers go to the transform and,
                    // as doubles, to the reference, so the error of this step is not charged to
                    // the transform.
                    const double c = std::clamp(std::nearbyint(F[i]), -2048.0, 2047.0);
                    coef[i] = static_cast<int16_t>(c);
                    Fi[i] = c;
                }
                const Real ref = model_idct(Fi);
                // A count of 64 forces the full path whatever the coefficients are.
                qvDo8x8IDCTBlock_16s(coef.data(), 64);
                for (int i = 0; i < 64; ++i) {
                    const int want = static_cast<int>(std::clamp(std::nearbyint(ref[i]), -256.0, 255.0));
                    // Both sides are clipped to the same range, so overshoot beyond it does not
                    // count as error.
                    const int got = std::clamp<int>(coef[i], -256, 255);
                    const int e = got - want;
                    peak = std::max(peak, std::abs(e));
                    sq[i] += e * e;
                    me[i] += e;
                }
            }
            double pixelMse = 0, overallMse = 0, overallMean = 0;
            for (int i = 0; i < 64; ++i) {
                // The worst position is the maximum of the 64 mean squares; the overall figure is
                // their average. The overall mean keeps its sign, so it shows a bias, and it is
                // printed without a limit.
                pixelMse = std::max(pixelMse, sq[i] / blocks);
                overallMse += sq[i] / blocks / 64;
                overallMean += me[i] / blocks / 64;
            }
            std::printf("IEEE 1180 range -%ld..%ld sign %+d: peak %d, worst pixel MSE %.4f, overall MSE %.4f, "
                        "overall mean %.4f\n",
                        r.L, r.H, sign, peak, pixelMse, overallMse, overallMean);
            // No sample may be off by more than one after rounding, in any of the six runs.
            EXPECT_LE(peak, 1);
            EXPECT_LE(pixelMse, 0.35);
            EXPECT_LE(overallMse, 0.09);
            worstPixelMse = std::max(worstPixelMse, pixelMse);
            worstOverallMse = std::max(worstOverallMse, overallMse);
        }
    // Taken through the full path, where a rounding term that leaks into the result would show.
    Block zero{};
    qvDo8x8IDCTBlock_16s(zero.data(), 64);
    EXPECT_EQ(zero, Block{}) << "zero in must give zero out";
}

TEST(InverseTransform, FieldPairModelAccuracy)
{
    auto& rng = qvts::test_rng();
    double maxErr = 0, sumSq = 0;
    size_t count = 0;
    for (int t = 0; t < 3000; ++t) {
        // Coefficients come from real sample blocks, so they have the distribution and range the
        // inverse meets after a forward transform. Their magnitude stays within 16 bits: the DC
        // reaches 8 * 128 = 1024.
        const Real F = model_dct248(to_real(random_samples(rng, -128, 127)));
        Block coef;
        Real Fi;
        for (int i = 0; i < 64; ++i) {
            // The model is given the rounded coefficients too, so the comparison measures the
            // inverse alone.
            Fi[i] = std::nearbyint(F[i]);
            coef[i] = static_cast<int16_t>(Fi[i]);
        }
        const Real want = model_idct248(Fi);
        qvDo2x4x8IDCTBlock_DV_16s(coef.data(), 64);
        for (int i = 0; i < 64; ++i) {
            const double e = coef[i] - want[i];
            maxErr = std::max(maxErr, std::abs(e));
            sumSq += e * e;
            ++count;
        }
    }
    const double rms = std::sqrt(sumSq / count);
    std::printf("2-4-8 IDCT: max error %.3f, rms %.4f\n", maxErr, rms);
    EXPECT_LE(maxErr, 1.0);
    // The reference is not rounded here. Rounding to whole samples alone costs about 0.29 rms (1 /
    // sqrt(12)), so the limit leaves little room for arithmetic error.
    EXPECT_LE(rms, 0.30);
}

// Transform, quantise by 1/16 (table 2048), transform back.
TEST(InverseTransform, RoundTrip)
{
    auto& rng = qvts::test_rng();
    alignas(64) int16_t table[64];
    std::fill_n(table, 64, int16_t{2048});
    double sumSq = 0;
    int worst = 0;
    size_t count = 0;
    for (int t = 0; t < 3000; ++t) {
        const Block s = random_samples(rng, -128, 127);
        // A copy, because the three steps below all work in place and s is needed for the
        // comparison.
        alignas(64) Block b = s;
        qvDo8x8DCTScale_16s(b.data(), 1);
        uint32_t levels = 0;
        // Source and destination are the same block. The level count written here picks the path
        // of the inverse, so a count that is too small would drop coefficients and show up as
        // error. A flat block of 10 goes from about 1280 to 80 and back to 10.
        qvQuantizeBlock11BitsAndDescale_16s(b.data(), &levels, b.data(), table);
        qvDo8x8IDCTBlock_16s(b.data(), levels);
        for (int i = 0; i < 64; ++i) {
            const int e = b[i] - s[i];
            worst = std::max(worst, std::abs(e));
            sumSq += e * e;
            ++count;
        }
    }
    const double rms = std::sqrt(sumSq / count);
    std::printf("round trip: worst %d, rms %.4f\n", worst, rms);
    // The limits cover both roundings together: that of the quantised coefficients and that of the
    // final samples.
    EXPECT_LE(worst, 2);
    EXPECT_LE(rms, 0.40);
}

// Deeper samples through the plain inverse with their bit depth.
TEST(InverseTransform, DeeperSamples)
{
    auto& rng = qvts::test_rng();
    // One rms limit for each bitDepthMinus8 from 0 to 4; extending the loop needs another entry
    // here. The limits grow with depth because the error is in sample steps, which are finer in
    // deeper samples.
    const double bounds[] = {0.32, 0.45, 0.75, 1.4, 2.7};
    for (uint32_t bd = 0; bd <= 4; ++bd) {
        double sumSq = 0;
        size_t count = 0;
        // Half the sample range: 128 at 8 bits, 512 at 10 bits and 2048 at 12 bits.
        const int amplitude = 128 << bd;
        for (int t = 0; t < 2000; ++t) {
            Real f;
            if (bd < 4) {
                std::uniform_int_distribution<int> d(-amplitude, amplitude - 1);
                for (auto& v : f)
                    v = d(rng);
            } else {
                // Full-range noise overflows 16 bits at 12 bits: a smooth ramp.
                std::uniform_real_distribution<double> a(-1, 1);
                // Slopes reach 128 a sample and the base 1024. The mean is then at most 1024 + 448
                // + 448 + 8 = 1928, and the DC 8 * 1928 = 15424, within 16 bits.
                const double gx = a(rng) * amplitude / 16, gy = a(rng) * amplitude / 16, base = a(rng) * amplitude / 2;
                std::uniform_int_distribution<int> noise(-8, 8);
                for (int i = 0; i < 64; ++i)
                    f[i] = std::nearbyint(base + gx * (i & 7) + gy * (i >> 3)) + noise(rng);
            }
            const Real F = model_dct(f);
            Block coef;
            Real Fi;
            for (int i = 0; i < 64; ++i) {
                Fi[i] = std::nearbyint(F[i]);
                coef[i] = static_cast<int16_t>(Fi[i]);
            }
            const Real want = model_idct(Fi);
            uint32_t levels = 64;
            // The descriptor carries the depth, which is how the same entry point serves all five
            // rounds. The count of 64 takes the full path.
            const QV_IDCT_MCU mcu{coef.data(), &levels, 1, bd};
            qvDo8x8IDCT_16s(&mcu);
            for (int i = 0; i < 64; ++i) {
                const double e = coef[i] - want[i];
                sumSq += e * e;
                ++count;
            }
        }
        const double rms = std::sqrt(sumSq / count);
        std::printf("bitDepthMinus8 %u: rms %.3f\n", bd, rms);
        EXPECT_LE(rms, bounds[bd]) << "bitDepthMinus8 " << bd;
    }
}

// libavcodec's float AAN inverse as a second opinion.
// Coefficients that fill 15 bits whatever the depth (2^(4 - bitDepthMinus8)
// times the exact transform of the depth's samples) come back as those
// samples, held against the rounded exact inverse. At 8 bits the spare
// coefficient bits keep it inside IEEE 1180's peak and mean square; deeper
// samples use that headroom up, so there the bounds hold in units of one
// 8-bit step (2^bitDepthMinus8): a peak of two steps, a mean square of
// twice the procedure's overall limit.
TEST(InverseTransform, FifteenBitCoefficientsAtEveryDepth)
{
    auto& rng = qvts::test_rng();
    on_every_row<qv_do_8x8_idct_scaled15_16s_namespace::impl>([&](auto idct) {
        for (uint32_t bd = 0; bd <= 4; ++bd) {
            // 16 at 8 bits, down to 1 at 12 bits. Amplitude times scale is 2048 at each depth, so
            // the DC reaches 8 * 2048 = 16384 in all of them.
            const double scale = static_cast<double>(1 << (4 - bd));
            const int amplitude = 128 << bd;
            std::uniform_int_distribution<int> d(-amplitude, amplitude - 1);
            int worst = 0;
            double sumSq = 0;
            size_t count = 0;
            for (int t = 0; t < 150; ++t) {
                Real f;
                for (auto& v : f)
                    v = d(rng);
                const Real F = model_dct(f);
                Block coef;
                Real Fi;
                for (int i = 0; i < 64; ++i) {
                    coef[i] = static_cast<int16_t>(std::nearbyint(F[i] * scale));
                    // The stored integer is divided back, so the model sees the same coefficient
                    // rounding as the transform.
                    Fi[i] = coef[i] / scale;
                }
                const Real want = model_idct(Fi);
                uint32_t levels = 64;
                const QV_IDCT_MCU mcu{coef.data(), &levels, 1, bd};
                idct(&mcu);
                for (int i = 0; i < 64; ++i) {
                    // Compared with the rounded reference, so the error is a whole number and a
                    // perfect result scores zero.
                    const int e = coef[i] - static_cast<int>(std::nearbyint(want[i]));
                    worst = std::max(worst, std::abs(e));
                    sumSq += e * e;
                    ++count;
                }
            }
            std::printf("bitDepthMinus8 %u: worst %d, mean square %.4f\n", bd, worst, sumSq / count);
            // The size of one 8-bit step in samples of this depth. At bitDepthMinus8 2 it is 4,
            // which allows a peak of 8 and a mean square of 0.04 * 16 = 0.64.
            const double step = static_cast<double>(1 << bd);
            if (bd == 0) {
                EXPECT_LE(worst, 1);
                EXPECT_LE(sumSq / count, 0.02);
            } else {
                EXPECT_LE(worst, 2 * step) << "bitDepthMinus8 " << bd;
                EXPECT_LE(sumSq / count / (step * step), 0.04) << "bitDepthMinus8 " << bd;
            }
        }
    });
}

TEST(InverseTransform, AgreesWithLibavcodecFloatIdct)
{
    AVDCT* avdct = avcodec_dct_alloc();
    ASSERT_NE(avdct, nullptr);
    // The option has to be set before avcodec_dct_init, which chooses the function pointer from
    // it.
    ASSERT_GE(av_opt_set(avdct, "idct", "faani", 0), 0);
    ASSERT_GE(avcodec_dct_init(avdct), 0);
    ASSERT_NE(avdct->idct, nullptr);
    // libavcodec's inverse transforms may expect their coefficients in a permuted order. The
    // blocks below are passed in natural order, so the permutation must be the identity.
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(avdct->idct_permutation[i], i) << "faani takes natural order";
    auto& rng = qvts::test_rng();
    int worstFull = 0, worstSparse = 0;
    for (int t = 0; t < 4000; ++t) {
        // Odd rounds are sparse and even rounds full, with separate worst cases because the two
        // paths have different limits.
        const bool sparse = t & 1;
        alignas(16) Block coef{};
        uint32_t levels = 64;
        if (sparse) {
            // Gives 2..10, the whole range of the sparse path. The first ten scan positions lie on
            // the first four diagonals, inside the 4x4 corner, so that path drops none of the
            // coefficients.
            levels = 2 + static_cast<uint32_t>(rng() % 9);
            std::uniform_int_distribution<int> d(-300, 300);
            for (uint32_t k = 0; k < levels; ++k)
                coef[ReorderTable[k]] = static_cast<int16_t>(d(rng));
        } else {
            const Real F = model_dct(to_real(random_samples(rng, -128, 127)));
            for (int i = 0; i < 64; ++i)
                coef[i] = static_cast<int16_t>(std::nearbyint(F[i]));
        }
        // Copied before either call, since both transforms overwrite their block.
        alignas(16) Block peer = coef;
        avdct->idct(peer.data());
        qvDo8x8IDCTBlock_16s(coef.data(), levels);
        for (int i = 0; i < 64; ++i) {
            const int e = std::abs(coef[i] - peer[i]);
            (sparse ? worstSparse : worstFull) = std::max(sparse ? worstSparse : worstFull, e);
        }
    }
    av_free(avdct);
    std::printf("against libavcodec faani: worst %d on full blocks, %d on sparse ones\n", worstFull, worstSparse);
    // Both sides are rounded to whole samples, so a difference of one can come from rounding
    // alone.
    EXPECT_LE(worstFull, 1);
    EXPECT_LE(worstSparse, 2);
}

} // namespace
