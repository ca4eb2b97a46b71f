// Packed 4:2:2 kernels, the packed to NV12 scaler and their routes: worked
// values, exact real-arithmetic models per stream, metamorphic identities,
// libswscale's area filter, and which family each route reaches (spies in
// the dispatch pointers).
#include "qv_image_resize/qv_image_resize.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_families.h"
#include "qv_image_resize/qv_scale_down_convert_image.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_families.h"
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_buffer_shuffles.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_image_resize/tests/qv_resize_failing_new.h"
#include "qv_test_system/guarded_image.h"

#include <gtest/gtest.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A packed 4:2:2 or NV12 image in one vector, rows `pad` bytes longer than
// they need.
struct Img {
    // pvPlane holds raw pointers into px of the object that built it. A copied Img gets its own px
    // but keeps the old pointers, so whoever copies one must set pvPlane again before using the
    // copy.
    IMAGE image{};
    std::vector<uint8_t> px;
    uint32_t w, h;
    // Bytes from one row to the next, pad included; NV12 uses the same value for both planes.
    ptrdiff_t stride;

    // Lays the planes out back to back. Packed 4:2:2 takes 2 * w bytes a row in one plane; NV12
    // takes w bytes a row for h luma rows, and its interleaved chroma plane starts right after
    // them.
    Img(eColorFormat f, uint32_t width, uint32_t height, uint32_t pad = 0) : w(width), h(height)
    {
        image.format = {f, {w, h}, 0, 0, {}};
        const bool nv12 = f == QV_FORMAT_NV12;
        stride = static_cast<ptrdiff_t>((nv12 ? w : 2 * w) + pad);
        // Chroma rows round up for odd heights: an NV12 image 5 high has 5 + 3 = 8 rows.
        const size_t rows = nv12 ? h + (h + 1) / 2 : h;
        // The 16 bytes after the last row belong to no row. They start as 0x5a like the rest, so a
        // test comparing whole px vectors also sees a kernel that writes past the image
        // differently from another.
        px.assign(static_cast<size_t>(stride) * rows + 16, 0x5a);
        image.pvPlane[0] = px.data();
        image.planeStride[0] = stride;
        if (nv12) {
            image.pvPlane[1] = px.data() + static_cast<size_t>(stride) * h;
            image.planeStride[1] = stride;
        }
    }
    // A const Img still hands out writable bytes, because the pixels are reached through the
    // descriptor's pointer and not through px.
    uint8_t* row(uint32_t y, uint32_t plane = 0) const
    {
        return static_cast<uint8_t*>(image.pvPlane[plane]) + static_cast<ptrdiff_t>(y) * image.planeStride[plane];
    }
    // Lets a test write f(&d, &s) and pass descriptors straight to a kernel. The const covers the
    // descriptor alone: a destination's pixels are still written through pvPlane. The address of
    // the Img itself can't be had with a plain & any more.
    const IMAGE* operator&() const { return &image; }
    // UYVY keeps luma in the odd bytes of a row; the other packed layouts used here keep it in the
    // even ones.
    uint32_t lumaIdx() const { return image.format.colorFormat == QV_FORMAT_UYVY ? 1 : 0; }
    // For packed images only, as it steps two bytes a pixel: x = 3 in UYVY is byte 7 of the row,
    // in YUY2 byte 6.
    uint8_t& Y(uint32_t x, uint32_t y) const { return row(y)[2 * x + lumaIdx()]; }
    // Component c (0 U, 1 V in UYVY/YUY2 order; YVYU's first chroma byte is V) of pair p.
    uint8_t& C(uint32_t p, uint32_t c, uint32_t y) const
    {
        // A pair is four bytes with its two chroma bytes two apart. For p = 1, c = 1 this gives
        // byte 6 in UYVY and byte 7 in YUY2.
        return row(y)[4 * p + (image.format.colorFormat == QV_FORMAT_UYVY ? 0 : 1) + 2 * c];
    }
    // Fills padding and the 16 spare bytes as well, so a kernel that reads beyond a row gets noise
    // there and not a constant that could hide it.
    void random(uint64_t seed)
    {
        std::mt19937_64 rng(seed);
        for (auto& v : px)
            v = static_cast<uint8_t>(rng());
    }
    // Packed images only. The values run between 48 and 208 and move by less than 3 from byte to
    // byte, with luma and chroma on the same curve, so nothing reaches the clamping ends.
    void smooth()
    {
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t i = 0; i < 2 * w; ++i)
                row(y)[i] = static_cast<uint8_t>(128 + 80 * std::sin(i * 0.031 + y * 0.05));
    }
    // Compares the 2 * w pixel bytes of each row and leaves padding out, so two images with
    // different strides can match. It takes its bounds from this image; o must be packed and at
    // least as large.
    bool same(const Img& o) const
    {
        for (uint32_t y = 0; y < h; ++y)
            if (std::memcmp(row(y), o.row(y), 2 * w) != 0)
                return false;
        return true;
    }
};

// Gives one value for the whole process. Tests build their own generator from it, so each test
// draws the same numbers whether it runs alone or with the others.
uint64_t seed()
{
    static const uint64_t s = [] {
        const char* e = std::getenv("QV_TEST_SEED");
        // The variable is read as a decimal number; text that doesn't start with one parses as 0,
        // which is still a fixed seed.
        const uint64_t v = e ? std::strtoull(e, nullptr, 10) : std::random_device{}();
        std::printf("packed resize seed %llu (QV_TEST_SEED repeats it)\n", static_cast<unsigned long long>(v));
        return v;
    }();
    return s;
}

// --- worked values -------------------------------------------------------

// One row of luma values with constant chroma through a width kernel.
std::vector<int> luma_through(qv_scale_packed_namespace::function_t f, eColorFormat fmt,
                              const std::vector<int>& in, uint32_t dstW)
{
    // Both images are one row high. The input length and dstW must be even, because 4:2:2 stores
    // chroma once for two pixels.
    Img s(fmt, static_cast<uint32_t>(in.size()), 1), d(fmt, dstW, 1);
    for (uint32_t x = 0; x < s.w; ++x)
        s.Y(x, 0) = static_cast<uint8_t>(in[x]);
    // Any set of weights that sums to one returns 77 from constant chroma, so the checks after the
    // call catch both badly scaled weights and luma bytes mixed into the chroma.
    for (uint32_t p = 0; p < s.w / 2; ++p)
        s.C(p, 0, 0) = s.C(p, 1, 0) = 77;
    f(&d, &s);
    std::vector<int> out;
    for (uint32_t x = 0; x < dstW; ++x)
        out.push_back(d.Y(x, 0));
    for (uint32_t p = 0; p < dstW / 2; ++p) {
        EXPECT_EQ(d.C(p, 0, 0), 77);
        EXPECT_EQ(d.C(p, 1, 0), 77);
    }
    return out;
}

// Expected values can be redone by hand. In 8:6 each output covers 4/3 of a source pixel, so the
// first is (3 * 0 + 40) / 4 = 10, the second (2 * 40 + 2 * 80) / 4 = 60, and the last (240 + 3 *
// 255) / 4 = 251.25, which gives 251. In 4:6 each pair becomes its first value, its mean and its
// second value: 0 3 gives 0 2 3, with 1.5 rounded up.
TEST(PackedKernels, WorkedValues)
{
    using V = std::vector<int>;
    struct Case {
        const char* name;
        // The reference functions are named directly and not taken from the dispatch pointers, so
        // these values hold on any processor.
        qv_scale_packed_namespace::function_t f;
        eColorFormat fmt; // the yxyz reducer runs in both layouts
        V in;
        uint32_t dstW;
        // Must have dstW entries, since luma_through returns one value per destination pixel and
        // the vectors are compared whole.
        V expected;
    } cases[] = {
        {"8:6", qv_scale_uyvy_image_down_horz_8to6_8u_reference, QV_FORMAT_UYVY, {0, 40, 80, 120, 160, 200, 240, 255},
         6, {10, 60, 110, 170, 220, 251}},
        {"8:6 yuy2", qv_scale_yuy2_image_down_horz_8to6_8u_reference, QV_FORMAT_YUY2,
         {0, 40, 80, 120, 160, 200, 240, 255}, 6, {10, 60, 110, 170, 220, 251}},
        // T(255, 0) 170, T(0, 255) 85, T(1, 0) 1, T(0, 1) 0: nearest.
        {"6:4 T", qv_scale_yuy2_image_down_horz_6to4_8u_reference, QV_FORMAT_YUY2, {255, 0, 0, 1, 0, 0}, 4,
         {170, 0, 1, 0}},
        {"6:4 T'", qv_scale_uyvy_image_down_horz_6to4_8u_reference, QV_FORMAT_UYVY, {0, 255, 0, 0, 1, 0}, 4,
         {85, 85, 0, 0}},
        {"6:8", qv_scale_uyvy_image_up_horz_6to8_8u_reference, QV_FORMAT_UYVY, {0, 255, 0, 9, 0, 3}, 8,
         {0, 170, 170, 0, 9, 3, 1, 3}},
        {"4:6", qv_scale_yuy2_image_up_horz_4to6_8u_reference, QV_FORMAT_YUY2, {0, 3, 10, 20}, 6,
         {0, 2, 3, 10, 15, 20}},
        {"enlarge 2 to 4", qv_scale_uyvy_image_up_horz_8u_reference, QV_FORMAT_UYVY, {0, 255}, 4, {0, 85, 170, 255}},
        {"enlarge 4 to 10", qv_scale_yuy2_image_up_horz_8u_reference, QV_FORMAT_YUY2, {0, 60, 120, 180}, 10,
         {0, 20, 40, 60, 80, 100, 120, 140, 160, 180}},
        {"area 6 to 2", qv_scale_yxyz_image_down_horz_8u_reference, QV_FORMAT_NONE, {10, 20, 30, 40, 50, 60}, 2,
         {20, 50}},
        {"area halves up", qv_scale_yxyz_image_down_horz_8u_reference, QV_FORMAT_NONE, {25, 26, 0, 0}, 2, {26, 0}},
        {"area 10 to 4", qv_scale_yxyz_image_down_horz_8u_reference, QV_FORMAT_NONE,
         {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}, 4, {8, 32, 58, 82}},
        {"area 10 to 6", qv_scale_yxyz_image_down_horz_8u_reference, QV_FORMAT_NONE,
         {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}, 6, {4, 20, 36, 54, 70, 86}},
    };
    // Each case meets both layouts; one naming a layout runs in that layout alone, and the area
    // cases marked QV_FORMAT_NONE run in both and must give the same luma.
    for (const Case& c : cases)
        for (eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_YUY2})
            if (c.fmt == QV_FORMAT_NONE || c.fmt == f) {
                EXPECT_EQ(luma_through(c.f, f, c.in, c.dstW), c.expected) << c.name;
            }
}

// Every row of a family this processor runs, row 0 first.
template <class Impl, class Fn>
void each_runnable_row(Fn&& fn)
{
    // Rows are visited in table order. Callers that collect results treat the first as row 0 and
    // compare the later ones with it, so this order has to stay.
    for (size_t r = 0; r < Impl::tableSize; ++r) {
        // Non-zero when the row requires a feature bit that the processor doesn't report; one
        // missing bit is enough to skip the row.
        if ((Impl::table[r].requiredCpu & ~static_cast<uint32_t>(qvGetCpuType())) != 0) {
            // The name is printed with an explicit length, so it needs no terminating zero.
            std::printf("skipped %.*s: the processor lacks its features\n", int(Impl::names[r].size()),
                        Impl::names[r].data());
            continue;
        }
        fn(Impl::table[r].pFunction, std::string(Impl::names[r]));
    }
}

template <class Impl>
void expect_vector_rows_are_their_own()
{
    // Compares pointers without calling anything, so it also covers rows this processor can't run.
    // A vector row that merely repeated row 0 would pass every equality test below without testing
    // anything.
    for (size_t r = 1; r < Impl::tableSize; ++r)
        EXPECT_NE(Impl::table[r].pFunction, Impl::table[0].pFunction) << Impl::names[r];
}

// The table sizes are fixed at compile time because the loops over vector rows start at index 1: a
// table shrunk to row 0 alone would make them run zero times and pass.
static_assert(qv_scale_uyvy_image_down_horz_6to4_8u_namespace::impl::tableSize == 2);
static_assert(qv_scale_yuy2_image_down_horz_6to4_8u_namespace::impl::tableSize == 2);
static_assert(qv_scale_uyvy_image_down_horz_8to6_8u_namespace::impl::tableSize == 2);
static_assert(qv_scale_yuy2_image_down_horz_8to6_8u_namespace::impl::tableSize == 2);
static_assert(qv_scale_uyvy_image_up_horz_6to8_8u_namespace::impl::tableSize == 2);
static_assert(qv_scale_yuy2_image_up_horz_6to8_8u_namespace::impl::tableSize == 2);
static_assert(qv_scale_uyvy_image_up_horz_4to6_8u_namespace::impl::tableSize == 2);
static_assert(qv_scale_yuy2_image_up_horz_4to6_8u_namespace::impl::tableSize == 2);
static_assert(qv_scale_uyvy_image_up_horz_8u_namespace::impl::tableSize == 3);
static_assert(qv_scale_yuy2_image_up_horz_8u_namespace::impl::tableSize == 3);
static_assert(qv_scale_yxyz_image_up_1to2_8u_namespace::impl::tableSize == 3);
static_assert(qv_scale_yxyz_image_up_horz_3to8_vert_1to2_8u_namespace::impl::tableSize == 3);
static_assert(qv_scale_yxyz_image_up_1to3_8u_namespace::impl::tableSize == 3);
static_assert(qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u_namespace::impl::tableSize == 3);
static_assert(qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_namespace::impl::tableSize == 3);
static_assert(qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u_namespace::impl::tableSize == 3);
static_assert(qv_convert_buffer_to_nv12_descale_16u8u_namespace::impl::tableSize == 3);
static_assert(qv_convert_buffer_to_nv12_descale_log2_16u8u_namespace::impl::tableSize == 3);

// No vector row of the enlargers, the two-dimensional enlargers or the
// buffer kernels is row 0 under another name.
TEST(PackedKernels, VectorRowsAreTheirOwnFunctions)
{
    expect_vector_rows_are_their_own<qv_scale_uyvy_image_up_horz_8u_namespace::impl>();
    expect_vector_rows_are_their_own<qv_scale_yuy2_image_up_horz_8u_namespace::impl>();
    expect_vector_rows_are_their_own<qv_scale_yxyz_image_up_1to2_8u_namespace::impl>();
    expect_vector_rows_are_their_own<qv_scale_yxyz_image_up_horz_3to8_vert_1to2_8u_namespace::impl>();
    expect_vector_rows_are_their_own<qv_scale_yxyz_image_up_1to3_8u_namespace::impl>();
    expect_vector_rows_are_their_own<qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u_namespace::impl>();
    expect_vector_rows_are_their_own<qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_namespace::impl>();
    expect_vector_rows_are_their_own<qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u_namespace::impl>();
    expect_vector_rows_are_their_own<qv_convert_buffer_to_nv12_descale_16u8u_namespace::impl>();
    expect_vector_rows_are_their_own<qv_convert_buffer_to_nv12_descale_log2_16u8u_namespace::impl>();
}

// The worked groups repeated past the widest vector step, through every row:
// T(255, 0) 170, T(0, 255) 85, T(255, 255) 255 on 6:4 and 6:8, and the 8:6
// group 0 40 ... 255.
TEST(PackedKernels, FixedRatioWorkedValuesOnEveryRow)
{
    using V = std::vector<int>;
    // Joins n copies of v. This works on expected values too, because the fixed-ratio kernels take
    // no sample from a neighbouring group.
    auto repeat = [](const V& v, int n) {
        V out;
        for (int i = 0; i < n; ++i)
            out.insert(out.end(), v.begin(), v.end());
        return out;
    };
    // impl is passed as an empty object just to carry its type; decltype recovers it, so one
    // lambda serves all eight kernel families.
    auto check = [&](auto impl, eColorFormat f, const V& group, const V& expected) {
        using Impl = decltype(impl);
        expect_vector_rows_are_their_own<Impl>();
        const int n = 9; // a main step and then single groups
        // With n = 9 an 8:6 run takes 72 pixels to 54, and a 6:4 run takes 54 to 36. Both widths
        // stay even, as luma_through needs.
        const V in = repeat(group, n), want = repeat(expected, n);
        each_runnable_row<Impl>([&](qv_scale_packed_namespace::function_t fn, const std::string& name) {
            EXPECT_EQ(luma_through(fn, f, in, static_cast<uint32_t>(want.size())), want) << name;
        });
    };
    for (eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_YUY2}) {
        const bool u = f == QV_FORMAT_UYVY;
        const V g86{0, 40, 80, 120, 160, 200, 240, 255}, e86{10, 60, 110, 170, 220, 251};
        // Six pixels are two luma groups of three but one group of three for each chroma
        // component, hence the doubled group. 255 0 0 gives (2 * 255 + 0) / 3 = 170 and 0; 0 255
        // 255 gives 85 and 255.
        const V g64{255, 0, 0, 0, 255, 255}, e64{170, 0, 85, 255};
        // Each three samples become four at positions 0, 2/3, 4/3 and 2. For 255 0 255 the second
        // is 255 / 3 = 85 and the third, mirrored, 85 again; the ends are copied.
        const V g68{255, 0, 255, 0, 255, 255}, e68{255, 85, 85, 255, 0, 170, 255, 255};
        if (u) {
            check(qv_scale_uyvy_image_down_horz_8to6_8u_namespace::impl{}, f, g86, e86);
            check(qv_scale_uyvy_image_down_horz_6to4_8u_namespace::impl{}, f, g64, e64);
            check(qv_scale_uyvy_image_up_horz_6to8_8u_namespace::impl{}, f, g68, e68);
            check(qv_scale_uyvy_image_up_horz_4to6_8u_namespace::impl{}, f, V{0, 3, 10, 20}, V{0, 2, 3, 10, 15, 20});
        } else {
            check(qv_scale_yuy2_image_down_horz_8to6_8u_namespace::impl{}, f, g86, e86);
            check(qv_scale_yuy2_image_down_horz_6to4_8u_namespace::impl{}, f, g64, e64);
            check(qv_scale_yuy2_image_up_horz_6to8_8u_namespace::impl{}, f, g68, e68);
            check(qv_scale_yuy2_image_up_horz_4to6_8u_namespace::impl{}, f, V{0, 3, 10, 20}, V{0, 2, 3, 10, 15, 20});
        }
    }
}

// dstWeight 241 (242 wide) and remainWeight 226: the product 30728.5 is a
// tie above an even integer. On left 250, right 17 row 0 writes 236 and the
// vector rows 235; at that weight only left - right of +-233 and +-249
// differ, and the SSE2 and SSSE3 rows of a layout agree everywhere.
TEST(PackedKernels, EnlargerTieRoundsToEvenInTheVectorRows)
{
    // Weights in this walk are counted in units of 1 / (D - 1), here 1/241, so a remain of 226
    // means 226/241 of the left sample and 15/241 of the right one.
    const uint32_t D = 242;
    // The first even source width whose luma walk meets remainWeight 226.
    uint32_t S = 0, col = 0, left = 0;
    // Repeats the end-aligned stepping to find where the wanted weight occurs. For s = 4 remain
    // goes 241, 238, 235, 232, 229, 226, so the search ends at once with S = 4, col = 5 and left =
    // 0.
    for (uint32_t s = 4; s < D && !S; s += 2) {
        uint32_t remain = D - 1, l = 0;
        for (uint32_t j = 0; j < D; ++j) {
            if (remain == 226) {
                S = s, col = j, left = l;
                break;
            }
            // The strict comparison sends an equal remain to the other branch, where it returns to
            // D - 1 with the next left sample at full weight. So remain stays between 1 and D - 1
            // and never becomes 0.
            if (s - 1 < remain) {
                remain -= s - 1;
            } else {
                remain += D - s;
                ++l;
            }
        }
    }
    // Stops the test before S, col and left are used if no width meets the weight, as could happen
    // after a change to D or 226.
    ASSERT_NE(S, 0u);
    auto run_all = [&](auto impl, eColorFormat f) {
        using Impl = decltype(impl);
        expect_vector_rows_are_their_own<Impl>();
        // The three right values are enough to reach all four special differences: 233 with 250
        // and 17, 249 with 249 and 0, -233 with 18 and 251, and -249 with 3 and 252.
        for (int l = 0; l < 256; l += 1)
            for (int r : {0, 17, 255 - (l % 7)}) {
                // The samples other than left and left + 1 stay at 128. They don't enter the
                // output at col, but they are part of the whole-row comparison between the vector
                // rows.
                std::vector<int> in(S, 128);
                in[left] = l;
                in[left + 1] = r;
                std::vector<std::vector<int>> outs;
                each_runnable_row<Impl>([&](qv_scale_packed_namespace::function_t fn, const std::string&) {
                    outs.push_back(luma_through(fn, f, in, D));
                });
                const int d = l - r;
                const bool differs = d == 233 || d == -233 || d == 249 || d == -249;
                // outs[0] is row 0 and the later entries are the vector rows that ran. With none,
                // this loop has nothing to check and the test still passes.
                for (size_t k = 1; k < outs.size(); ++k) {
                    EXPECT_EQ(outs[k], outs[1]) << "the SSE2 and SSSE3 rows disagree";
                    // Row 0 lies one above when left is the larger sample and one below when it is
                    // the smaller: for 250 and 17 it is 236 - 235 = 1.
                    if (differs)
                        EXPECT_EQ(outs[0][col] - outs[k][col], d > 0 ? 1 : -1) << "l " << l << " r " << r;
                    else
                        EXPECT_EQ(outs[0][col], outs[k][col]) << "l " << l << " r " << r;
                }
                if (l == 250 && r == 17) {
                    EXPECT_EQ(outs[0][col], 236);
                    for (size_t k = 1; k < outs.size(); ++k)
                        EXPECT_EQ(outs[k][col], 235);
                }
            }
    };
    run_all(qv_scale_uyvy_image_up_horz_8u_namespace::impl{}, QV_FORMAT_UYVY);
    run_all(qv_scale_yuy2_image_up_horz_8u_namespace::impl{}, QV_FORMAT_YUY2);
}

// The shift descale on every power-of-two total 4-128, random sums and the
// largest sums a total allows: at 128 on all-255 input the luma sums are
// 32640 and the chroma sums 65280, and every byte must come out 255.
TEST(PackedKernels, ShiftDescaleOnEveryRowAndTotal)
{
    using impl = qv_convert_buffer_to_nv12_descale_log2_16u8u_namespace::impl;
    expect_vector_rows_are_their_own<impl>();
    std::mt19937_64 rng(seed());
    for (uint32_t total = 4; total <= 128; total *= 2)
        for (uint32_t dw : {2u, 8u, 14u, 16u, 130u})
            for (bool extreme : {false, true}) {
                // A row holds two 16-bit sums per pixel, so 4 * dw bytes, rounded up to 64. Width
                // 130 needs 520 bytes and gets 576, which is what sizes the buffer on the next
                // line: two rows of 576 bytes. A wider case needs a larger array.
                const size_t stride = (4 * size_t{dw} + 63) & ~size_t{63};
                alignas(64) static uint16_t sums[2 * 576 / 2];
                // stride counts bytes, so 2 * stride / 2 is the number of 16-bit entries in both
                // rows, their padding included.
                for (size_t i = 0; i < 2 * stride / 2; ++i)
                    sums[i] = static_cast<uint16_t>(extreme ? 255 * total : rng() % (255 * total + 1));
                // The modulus is one more than 255 * total, so the largest sum a total permits can
                // be drawn too. For total 4 that is 0 to 1020.
                std::vector<std::vector<uint8_t>> outs;
                each_runnable_row<impl>([&](qv_scale_buffer_namespace::function_t fn, const std::string&) {
                    // Two rows is the smallest height with a full NV12 chroma row: both rows of
                    // chroma sums go into one.
                    Img d(QV_FORMAT_NV12, dw, 2);
                    std::fill(d.px.begin(), d.px.end(), uint8_t{0x5a});
                    IMAGE tmp{};
                    tmp.format = {QV_FORMAT_YUY2, {dw, 2}, 0, 0, {}};
                    // tmp is labelled YUY2 but carries 16-bit sums, luma in the even entries and
                    // chroma in the odd ones; its stride is still given in bytes.
                    tmp.pvPlane[0] = sums;
                    tmp.planeStride[0] = static_cast<ptrdiff_t>(stride);
                    IMAGE dst = d.image;
                    fn(&dst, &tmp, total);
                    // Keeps the whole vector with the 16 bytes after the image, so the comparison
                    // below also fails if a vector row writes past the end where row 0 doesn't.
                    outs.push_back(d.px);
                });
                for (size_t k = 1; k < outs.size(); ++k)
                    EXPECT_EQ(outs[k], outs[0]) << "total " << total << " width " << dw;
                if (extreme)
                    for (size_t i = 0; i < outs[0].size(); ++i)
                        if (outs[0][i] != 0x5a) {
                            // Bytes still at the 0x5a fill are passed over, since the 16 after the
                            // image are not meant to be written; a written byte has to be 255.
                            ASSERT_EQ(outs[0][i], 255) << "total " << total << " byte " << i;
                        }
            }
}

// The division descale: total 82 (factors 41 and 2) turns a luma sum of 287
// into 3 (287/82 lies just under 3.5 in single precision; the two rows'
// chroma 574 the same) and the largest
// sums of total 128 into 255, on every row.
TEST(PackedKernels, DivisionDescaleWorkedValuesOnEveryRow)
{
    using impl = qv_convert_buffer_to_nv12_descale_16u8u_namespace::impl;
    expect_vector_rows_are_their_own<impl>();
    // The second case is the top of the range: 32640 / 128 = 255 for luma, and for chroma the two
    // rows together give 65280 / 256 = 255. A 16-bit unsigned entry still holds 65280, but a
    // signed one doesn't.
    for (auto [total, luma, chroma, expectL, expectC] :
         {std::tuple{82u, 287, 287, 3, 3}, std::tuple{128u, 32640, 32640, 255, 255}}) {
        const uint32_t dw = 34; // two vector steps and a single pair
        // 34 pixels need 136 bytes of sums a row, rounded up to the stride of 192 bytes set below.
        // The array counts 16-bit entries, so it is twice the two rows' size.
        alignas(64) static uint16_t sums[2 * 192];
        for (size_t i = 0; i < 2 * 192; i += 2) {
            sums[i] = static_cast<uint16_t>(luma);
            sums[i + 1] = static_cast<uint16_t>(chroma);
        }
        each_runnable_row<impl>([&](qv_scale_buffer_namespace::function_t fn, const std::string& name) {
            Img d(QV_FORMAT_NV12, dw, 2);
            IMAGE tmp{};
            tmp.format = {QV_FORMAT_YUY2, {dw, 2}, 0, 0, {}};
            tmp.pvPlane[0] = sums;
            tmp.planeStride[0] = 192;
            IMAGE dst = d.image;
            fn(&dst, &tmp, total);
            // The image has no padding, so the first 2 * 34 = 68 bytes are luma and the next 34
            // are the one chroma row.
            for (size_t i = 0; i < size_t{dw} * 2; ++i)
                ASSERT_EQ(d.px[i], expectL) << name << " total " << total << " luma byte " << i;
            for (size_t i = 0; i < dw; ++i)
                ASSERT_EQ(d.px[size_t{dw} * 2 + i], expectC) << name << " total " << total << " chroma byte " << i;
        });
    }
}

// The separating shuffles against their printed rows: factor 2, factors 3
// and 4, the UYVY factor-5 set of the 5-8 rule, and the descale's two rows;
// and every 5-8 row holds each luma and chroma byte of its span exactly once.
TEST(PackedKernels, BufferShufflesAreThePrintedRows)
{
    namespace hx = QuovantSoftware::image_scaling::horz::xyzy;
    using Row = std::vector<int>;
    // A byte shuffle writes zero for an index with its top bit set, so 0xFF marks a place that
    // this shuffle leaves empty.
    constexpr int z = 0xFF;
    auto row = [](const auto& b) { return Row(std::begin(b.v), std::end(b.v)); };
    EXPECT_EQ(row(hx::whole_factor_2::ShuffleConsts[0]), (Row{1, 3, 0, 4, 5, 7, 2, 6, 9, 11, 8, 12, 13, 15, 10, 14}));
    // The three rows follow the layouts UYVY, YUY2 and YVYU. Each 8-byte half is for one pair of
    // output pixels' sums: in the first row luma 1 3 with U 0 4, then luma 5 7 with V 2 6.
    EXPECT_EQ(row(hx::whole_factor_2::ShuffleConsts[1]), (Row{0, 2, 1, 5, 4, 6, 3, 7, 8, 10, 9, 13, 12, 14, 11, 15}));
    EXPECT_EQ(row(hx::whole_factor_2::ShuffleConsts[2]), (Row{0, 2, 3, 7, 4, 6, 1, 5, 8, 10, 11, 15, 12, 14, 9, 13}));
    // Rows go in twos per layout, factor 3 and then factor 4. Factor 3 uses 12 source bytes: luma
    // 1 3 5 and U 0 4 8 for the first output pixel, luma 7 9 11 and V 2 6 10 for the second, with
    // each fourth place empty.
    const Row f34[6] = {
        {1, 3, 5, z, 0, 4, 8, z, 7, 9, 11, z, 2, 6, 10, z}, {1, 3, 5, 7, 0, 4, 8, 12, 9, 11, 13, 15, 2, 6, 10, 14},
        {0, 2, 4, z, 1, 5, 9, z, 6, 8, 10, z, 3, 7, 11, z}, {0, 2, 4, 6, 1, 5, 9, 13, 8, 10, 12, 14, 3, 7, 11, 15},
        {0, 2, 4, z, 3, 7, 11, z, 6, 8, 10, z, 1, 5, 9, z}, {0, 2, 4, 6, 3, 7, 11, 15, 8, 10, 12, 14, 1, 5, 9, 13},
    };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(row(hx::whole_factor_3or4::ShuffleConsts[i]), f34[i]) << "row " << i;
    // Ten pixels take 20 bytes and so span two 16-byte blocks. Indexes 0 and 1 serve the first
    // output pixel, from the first and second block; 2 and 3 serve the second pixel. U byte 16,
    // for example, appears as 0 in place 12 of index 1.
    const Row f5[4] = {
        {1, 3, 5, 7, 9, z, z, z, 0, 4, 8, 12, z, z, z, z},
        {z, z, z, z, z, z, z, z, z, z, z, z, 0, z, z, z},
        {z, z, z, z, z, 11, 13, 15, 2, 6, 10, 14, z, z, z, z},
        {1, 3, z, z, z, z, z, z, z, z, z, z, 2, z, z, z},
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(row(hx::whole_factor_5till8::ShuffleConsts[0].factor[0].idx[i]), f5[i]) << "index " << i;
    // Moves the even 16-bit entries to the low half and the odd ones to the high half, which parts
    // luma sums from chroma sums.
    EXPECT_EQ(row(QuovantSoftware::image_scaling::convert_buffer::ShuffleConst[0]),
              (Row{0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15}));
    // Swaps the two middle 32-bit units and keeps the outer ones in place.
    EXPECT_EQ(row(QuovantSoftware::image_scaling::convert_buffer::ShuffleConst[1]),
              (Row{0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15}));
    // Every 5-8 set: the first pixel's luma, U; the second pixel's luma, V, each byte once.
    const int roles[3][3] = {{1, 0, 2}, {0, 1, 3}, {0, 3, 1}}; // luma, U, V byte of a pair
    // The printed rows above cover one set in full; this loop checks the remaining layouts and
    // factors by a rule, with half 0 for the first output pixel and its U and half 1 for the
    // second and its V.
    for (int layout = 0; layout < 3; ++layout)
        for (int f = 5; f <= 8; ++f)
            for (int half = 0; half < 2; ++half) {
                // want lists byte offsets in the whole span. For UYVY, factor 5 and half 1 it
                // holds luma 11 13 15 17 19 and V 2 6 10 14 18.
                std::vector<int> want, got;
                for (int i = 0; i < f; ++i)
                    want.push_back(2 * (half * f + i) + roles[layout][0]);
                for (int i = 0; i < f; ++i)
                    want.push_back(4 * i + roles[layout][1 + half]);
                const auto& set = hx::whole_factor_5till8::ShuffleConsts[layout].factor[f - 5];
                for (int place = 0; place < 16; ++place) {
                    const uint8_t a = set.idx[2 * half].v[place], b = set.idx[2 * half + 1].v[place];
                    // The two shuffles of a half fill one register between them, so no place may
                    // take a byte from both.
                    ASSERT_TRUE(a == z || b == z) << layout << " " << f << " place " << place;
                    if (a != z)
                        got.push_back(a);
                    // The second shuffle indexes the second 16-byte block, so its bytes count from
                    // 16.
                    if (b != z)
                        got.push_back(b + 16);
                    // luma in places 0-7, chroma in 8-15
                    if (a != z || b != z) {
                        const int offset = a != z ? a : b + 16;
                        // Luma offsets are all odd in UYVY and all even in the other two layouts,
                        // so the parity alone tells luma from chroma.
                        ASSERT_EQ(place < 8, offset % 2 == roles[layout][0]) << layout << " " << f << " place " << place;
                    }
                }
                // Sorting drops the order inside the halves and leaves the question of whether
                // each byte occurs exactly once; a missing or doubled one changes the list.
                std::sort(want.begin(), want.end());
                std::sort(got.begin(), got.end());
                EXPECT_EQ(got, want) << "layout " << layout << " factor " << f << " half " << half;
            }
}

// References are run directly, with images small enough that the repeated edge samples make up
// part of the expected values.
TEST(PackedKernels, TwoDimensionalWorkedValues)
{
    // 1:2, source 0 100 above 50 150: the first row repeats the last column,
    // the second (aboveWeight 1) mixes in the row below.
    Img s(QV_FORMAT_UYVY, 2, 2), d(QV_FORMAT_UYVY, 4, 4);
    s.Y(0, 0) = 0, s.Y(1, 0) = 100, s.Y(0, 1) = 50, s.Y(1, 1) = 150;
    qv_scale_yxyz_image_up_1to2_8u_reference(&d, &s);
    EXPECT_EQ((std::vector<int>{d.Y(0, 0), d.Y(1, 0), d.Y(2, 0), d.Y(3, 0)}), (std::vector<int>{0, 50, 100, 100}));
    // Each value is the mean of the enlarged rows above and below: (0 + 50) / 2 = 25, (50 + 100) /
    // 2 = 75, and 125 for the last two, where the right-hand column is repeated.
    EXPECT_EQ((std::vector<int>{d.Y(0, 1), d.Y(1, 1), d.Y(2, 1), d.Y(3, 1)}), (std::vector<int>{25, 75, 125, 125}));

    Img s3(QV_FORMAT_YUY2, 2, 1), d3(QV_FORMAT_YUY2, 6, 3);
    s3.Y(0, 0) = 0, s3.Y(1, 0) = 90;
    qv_scale_yxyz_image_up_1to3_8u_reference(&d3, &s3);
    std::vector<int> r;
    for (uint32_t x = 0; x < 6; ++x)
        r.push_back(d3.Y(x, 0));
    // Between 0 and 90 the phases 0, 1/3 and 2/3 give 0 30 60. The last source pixel has no right
    // neighbour, so its three outputs are 90.
    EXPECT_EQ(r, (std::vector<int>{0, 30, 60, 90, 90, 90}));

    const uint8_t luma[6] = {0, 0, 30, 0, 60, 0}; // three luma samples, step 2
    uint8_t out[16] = {};
    UYVY::qv_scale_component_up_8u_reference<3, 8, 2>(out, luma, 0, 8, 2, 0);
    r.clear();
    for (int x = 0; x < 8; ++x)
        r.push_back(out[2 * x]);
    // Output x sits at source position 3x / 8. For x = 2 that is 0.75, so 22.5 rounds up to 23; x
    // = 6 is at 2.25, past the last sample, and repeats 60.
    EXPECT_EQ(r, (std::vector<int>{0, 11, 23, 34, 45, 56, 60, 60}));
}

TEST(PackedKernels, NV12WorkedValues)
{
    // 2:1: luma 10 and 13 give 12; chroma 10 11 12 14 gives 12.
    Img s(QV_FORMAT_UYVY, 4, 2), d(QV_FORMAT_NV12, 2, 2);
    // Only the bytes named here matter for the two outputs checked: (10 + 13) / 2 = 11.5 gives 12,
    // and (10 + 11 + 12 + 14) / 4 = 11.75 gives 12. The rest keep their fill.
    s.Y(0, 0) = 10, s.Y(1, 0) = 13;
    s.C(0, 0, 0) = 10, s.C(1, 0, 0) = 11, s.C(0, 0, 1) = 12, s.C(1, 0, 1) = 14;
    qv_scale_xyzy_to_nv12_down_horz_2to1_8u_reference(&d, &s);
    EXPECT_EQ(d.row(0)[0], 12);
    EXPECT_EQ(d.row(0, 1)[0], 12);
    // Area, 1.5 source pixels each: 100 200 50 give 133 100.
    Img a(QV_FORMAT_UYVY, 6, 2), n(QV_FORMAT_NV12, 4, 2);
    // The first output is (100 + 200 / 2) / 1.5 = 133.3 and the second (200 / 2 + 50) / 1.5 = 100.
    a.Y(0, 0) = 100, a.Y(1, 0) = 200, a.Y(2, 0) = 50;
    qv_scale_xyzy_to_nv12_down_horz_8u_reference(&n, &a);
    EXPECT_EQ(n.row(0)[0], 133);
    EXPECT_EQ(n.row(0)[1], 100);
    // Total 82 (41 x 2): a luma sum of 287, a mean of exactly 3.5, gives 3;
    // the shift family rounds halves up.
    alignas(64) uint16_t buffer[2][32] = {};
    buffer[0][0] = 287;
    Img nv(QV_FORMAT_NV12, 2, 2);
    IMAGE tmp{};
    tmp.format = {QV_FORMAT_YUY2, {2, 2}, 0, 0, {}};
    tmp.pvPlane[0] = buffer;
    tmp.planeStride[0] = sizeof buffer[0];
    IMAGE dst = nv.image;
    qv_convert_buffer_to_nv12_descale_16u8u_reference(&dst, &tmp, 82);
    EXPECT_EQ(nv.row(0)[0], 3);
    // A sum of 14 with total 4 is a mean of 3.5 as well, and here it must go up to 4.
    buffer[0][0] = 14;
    // Both descriptors are set again, so the second kernel's result doesn't depend on what the
    // first call left in them.
    tmp.pvPlane[0] = buffer;
    dst = nv.image;
    qv_convert_buffer_to_nv12_descale_log2_16u8u_reference(&dst, &tmp, 4);
    EXPECT_EQ(nv.row(0)[0], 4);
}

// --- exact models per stream ----------------------------------------------

// Area average of n samples onto m: dest j covers [j n / m, (j + 1) n / m).
double area_exact(const std::vector<int>& s, uint32_t m, uint32_t j)
{
    const uint64_t n = s.size();
    // Scaling by m keeps the interval ends whole numbers, so the weights and the sum are exact and
    // the one rounding is in the final division. Sample i covers [i * m, (i + 1) * m) in these
    // units.
    const uint64_t lo = j * n, hi = (j + 1) * n; // in units of 1/m
    int64_t acc = 0;
    for (uint64_t i = lo / m; i * m < hi; ++i) {
        const uint64_t a = std::max<uint64_t>(i * m, lo), b = std::min<uint64_t>((i + 1) * m, hi);
        // The weights add up to hi - lo = n, which is why the result is divided by n. For ten
        // samples 0 to 90 onto 4, j = 1 covers 10 to 20: (2 * 20 + 4 * 30 + 4 * 40) / 10 = 32.
        acc += static_cast<int64_t>(b - a) * s[i];
    }
    return static_cast<double>(acc) / static_cast<double>(n);
}

// One row split into its three components, so the models treat each as a plain one-dimensional
// signal; u and v have half as many samples as y.
struct Streams {
    std::vector<int> y, u, v;
};

// u is the component at the first chroma position of a pair and v the second. In a YVYU image
// those would hold V and U.
Streams streams(const Img& i, uint32_t row)
{
    Streams s;
    for (uint32_t x = 0; x < i.w; ++x)
        s.y.push_back(i.Y(x, row));
    for (uint32_t p = 0; p < i.w / 2; ++p) {
        s.u.push_back(i.C(p, 0, row));
        s.v.push_back(i.C(p, 1, row));
    }
    return s;
}

void expect_area(const std::vector<int>& in, const std::vector<int>& out, const std::string& what)
{
    for (uint32_t j = 0; j < out.size(); ++j) {
        const double e = area_exact(in, static_cast<uint32_t>(out.size()), j);
        const double frac = e - std::floor(e);
        // Exact halves are left out of the equality because rows may round them either way; the
        // bound below still requires one of the two neighbours. Exact means are multiples of 1/n,
        // and with n at most 1920 another value can't come within 1e-9 of a half.
        if (std::fabs(frac - 0.5) > 1e-9) {
            ASSERT_EQ(out[j], static_cast<int>(std::floor(e + 0.5))) << what << " sample " << j << " exact " << e;
        }
        ASSERT_LE(std::fabs(out[j] - e), 0.5 + 1e-3) << what << " sample " << j;
    }
}

// Runs the row the dispatch pointer currently selects, not the reference, against the exact model.
// Chroma is checked as its own stream of S / 2 samples onto D / 2.
TEST(PackedKernels, AreaReducerIsTheExactMean)
{
    std::mt19937_64 rng(seed());
    for (uint32_t S : {6u, 20u, 64u, 100u, 1920u})
        for (uint32_t D : {2u, 4u, 10u, 18u, 30u, 640u, 1000u, 1280u, 1440u})
            for (eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_YUY2}) {
                if (D >= S)
                    continue;
                Img s(f, S, 2), d(f, D, 2);
                s.random(rng());
                qv_scale_yxyz_image_down_horz_8u_namespace::impl::p(&d, &s);
                // A second row with different content shows a kernel that steps to the wrong row
                // or carries state from one row to the next.
                for (uint32_t r = 0; r < 2; ++r) {
                    const Streams a = streams(s, r), b = streams(d, r);
                    const std::string what = std::to_string(S) + "->" + std::to_string(D);
                    expect_area(a.y, b.y, what + " luma");
                    expect_area(a.u, b.u, what + " U");
                    expect_area(a.v, b.v, what + " V");
                }
            }
}

// End-aligned linear of n onto m: dest k at k (n - 1) / (m - 1).
void expect_linear(const std::vector<int>& in, const std::vector<int>& out, const std::string& what)
{
    const size_t n = in.size(), m = out.size();
    for (size_t k = 0; k < m; ++k) {
        // A stream with a single sample has no interval to interpolate, so it is constant. This
        // happens for the chroma of a source 2 pixels wide.
        double e = in[0];
        if (m > 1 && n > 1) {
            const double pos = static_cast<double>(k) * (n - 1) / (m - 1);
            // The last output falls exactly on sample n - 1; limiting i to n - 2 makes it use the
            // last interval with fraction 1 and keeps in[i + 1] inside the vector.
            const size_t i = std::min(static_cast<size_t>(pos), n - 2);
            e = in[i] + (in[i + 1] - in[i]) * (pos - i);
        }
        // The end samples coincide with source samples, so they must be copied exactly. The rest
        // get 0.51: half a level for rounding plus a little for the precision of the weights.
        if (k == 0 || k + 1 == m) {
            ASSERT_EQ(out[k], static_cast<int>(e)) << what << " end sample " << k;
        }
        ASSERT_LE(std::fabs(out[k] - e), 0.51) << what << " sample " << k;
    }
}

// Equal and smaller destinations are skipped, so source width 10 runs with 12, 22 and 1920 and
// source width 720 with 1920 alone.
TEST(PackedKernels, EnlargerIsEndAlignedLinear)
{
    std::mt19937_64 rng(seed());
    for (uint32_t S : {2u, 4u, 10u, 720u})
        for (uint32_t D : {6u, 12u, 22u, 1920u})
            for (bool uyvy : {true, false}) {
                if (D <= S)
                    continue;
                const eColorFormat f = uyvy ? QV_FORMAT_UYVY : QV_FORMAT_YUY2;
                Img s(f, S, 1), d(f, D, 1);
                s.random(rng());
                (uyvy ? qv_scale_uyvy_image_up_horz_8u_reference : qv_scale_yuy2_image_up_horz_8u_reference)(&d,
                                                                                                           &s);
                const Streams a = streams(s, 0), b = streams(d, 0);
                const std::string what = std::to_string(S) + "->" + std::to_string(D);
                expect_linear(a.y, b.y, what + " luma");
                expect_linear(a.u, b.u, what + " U");
                expect_linear(a.v, b.v, what + " V");
            }
}

// Bilinear with source-aligned phases, the last column and row repeated:
// exactly round(exact), halves up, for all three instances.
TEST(PackedKernels, TwoDimensionalEnlargersRoundTheExactValue)
{
    // An output step is hn / hd of a source pixel across and 1 / vd of a row down, so the 3:8
    // instance moves 3/8 of a pixel per output.
    struct Inst {
        qv_scale_packed_namespace::function_t f;
        uint32_t hn, hd, vd;
    } insts[] = {{qv_scale_yxyz_image_up_1to2_8u_reference, 1, 2, 2},
                 {qv_scale_yxyz_image_up_horz_3to8_vert_1to2_8u_reference, 3, 8, 2},
                 {qv_scale_yxyz_image_up_1to3_8u_reference, 1, 3, 3}};
    std::mt19937_64 rng(seed());
    for (const Inst& in : insts)
        for (eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_YUY2})
            for (uint32_t sw : {6u, 12u, 48u}) {
                const uint32_t sh = 5;
                // The source widths are multiples of 6, so their luma and their half-width chroma
                // both split into whole groups of 3 for the 3:8 instance: 6 pixels give 16, and 3
                // U samples give 8.
                Img s(f, sw, sh), d(f, sw * in.hd / in.hn, sh * in.vd);
                s.random(rng());
                in.f(&d, &s);
                for (uint32_t y = 0; y < d.h; ++y) {
                    // Output row y lies between source rows y / vd and the next one. The limit
                    // repeats the last row below itself: with 5 rows and vd = 2, row 9 uses row 4
                    // twice.
                    const Streams a0 = streams(s, std::min(y / in.vd, sh - 1));
                    const Streams a1 = streams(s, std::min(y / in.vd + 1, sh - 1));
                    const Streams o = streams(d, y);
                    const double fy = static_cast<double>(y % in.vd) / in.vd;
                    auto check = [&](const std::vector<int>& A, const std::vector<int>& B, const std::vector<int>& O,
                                     const char* c) {
                        for (uint32_t x = 0; x < O.size(); ++x) {
                            // Integer arithmetic splits the position into sample and phase with no
                            // rounding. For 3:8 and x = 5, 15 / 8 gives sample 1 and phase 7/8.
                            const uint64_t num = uint64_t{x} * in.hn;
                            const size_t i = num / in.hd;
                            const size_t j = std::min(i + 1, A.size() - 1);
                            const double fx = static_cast<double>(num % in.hd) / in.hd;
                            const double top = A[i] + (A[j] - A[i]) * fx, bot = B[i] + (B[j] - B[i]) * fx;
                            const double e = top + (bot - top) * fy;
                            // The extra 1e-9 keeps an exact half from falling just below its value
                            // in floating point and rounding down, which phases such as 1/3 could
                            // cause.
                            ASSERT_EQ(O[x], static_cast<int>(std::floor(e + 0.5 + 1e-9)))
                                << c << " x " << x << " y " << y << " hd " << in.hd;
                        }
                    };
                    check(a0.y, a1.y, o.y, "luma");
                    check(a0.u, a1.u, o.u, "U");
                    check(a0.v, a1.v, o.v, "V");
                }
            }
}

// --- metamorphic identities ------------------------------------------------

TEST(PackedKernels, FixedRatiosAgreeWithTheAreaReducer)
{
    // Width 240 is a multiple of both 6 and 8, so it gives whole groups for each ratio: 160 pixels
    // at 6:4 and 180 at 8:6.
    std::mt19937_64 rng(seed());
    for (eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_YUY2}) {
        const bool uyvy = f == QV_FORMAT_UYVY;
        Img s(f, 240, 3);
        s.random(rng());
        // 6:4 is the area average at 3:2, bit for bit.
        Img a(f, 160, 3), b(f, 160, 3);
        (uyvy ? qv_scale_uyvy_image_down_horz_6to4_8u_reference : qv_scale_yuy2_image_down_horz_6to4_8u_reference)(
            &a, &s);
        qv_scale_yxyz_image_down_horz_8u_reference(&b, &s);
        // Full equality is possible here because the weights are thirds: (2a + b) / 3 can't be an
        // exact half, so there are no ties to round differently.
        EXPECT_TRUE(a.same(b)) << "6:4";
        // 8:6 too, except where the exact mean is a half.
        Img c(f, 180, 3), e(f, 180, 3);
        (uyvy ? qv_scale_uyvy_image_down_horz_8to6_8u_reference : qv_scale_yuy2_image_down_horz_8to6_8u_reference)(
            &c, &s);
        qv_scale_yxyz_image_down_horz_8u_reference(&e, &s);
        for (uint32_t r = 0; r < 3; ++r) {
            const Streams in = streams(s, r), x = streams(c, r), z = streams(e, r);
            auto cmp = [&](const std::vector<int>& src, const std::vector<int>& p, const std::vector<int>& q) {
                for (uint32_t j = 0; j < p.size(); ++j) {
                    const double ex = area_exact(src, static_cast<uint32_t>(p.size()), j);
                    // The 8:6 weights are quarters, so a mean can end in exactly .5, and there the
                    // two kernels are allowed to differ.
                    if (std::fabs(ex - std::floor(ex) - 0.5) > 1e-9) {
                        ASSERT_EQ(p[j], q[j]) << "8:6 sample " << j;
                    }
                }
            };
            cmp(in.y, x.y, z.y);
            cmp(in.u, x.u, z.u);
            cmp(in.v, x.v, z.v);
        }
    }
}

TEST(PackedKernels, ConstantRowsStayConstant)
{
    // Paired with dstW by position; an added kernel needs its width at the same index, chosen to
    // fit its ratio from a 240-pixel source.
    const qv_scale_packed_namespace::function_t width[] = {
        qv_scale_uyvy_image_down_horz_8to6_8u_reference, qv_scale_uyvy_image_down_horz_6to4_8u_reference,
        qv_scale_uyvy_image_up_horz_6to8_8u_reference,   qv_scale_uyvy_image_up_horz_4to6_8u_reference,
        qv_scale_uyvy_image_up_horz_8u_reference,        qv_scale_yxyz_image_down_horz_8u_reference};
    const uint32_t dstW[] = {180, 160, 320, 360, 500, 62};
    for (uint8_t v : {0, 1, 128, 254, 255}) {
        Img s(QV_FORMAT_UYVY, 240, 2);
        // Luma and chroma get the same value, so an output byte that differs shows weights not
        // summing to one or a rounding step that drifts, mostly at 0 and 255.
        std::fill(s.px.begin(), s.px.end(), v);
        for (size_t i = 0; i < std::size(width); ++i) {
            Img d(QV_FORMAT_UYVY, dstW[i], 2);
            width[i](&d, &s);
            for (uint32_t y = 0; y < 2; ++y)
                for (uint32_t x = 0; x < 2 * d.w; ++x)
                    ASSERT_EQ(d.row(y)[x], v) << "family " << i << " byte " << x;
        }
        for (auto up : {qv_scale_yxyz_image_up_1to2_8u_namespace::impl::p.load(),
                        qv_scale_yxyz_image_up_1to3_8u_namespace::impl::p.load()}) {
            // The destination must match the kernel's factor exactly: 480x4 for 1:2 and 720x6 for
            // 1:3 from the 240x2 source. The pointer itself tells which of the two is running.
            Img d(QV_FORMAT_UYVY, up == qv_scale_yxyz_image_up_1to2_8u_namespace::impl::p.load() ? 480 : 720,
                  up == qv_scale_yxyz_image_up_1to2_8u_namespace::impl::p.load() ? 4 : 6);
            up(&d, &s);
            for (uint32_t y = 0; y < d.h; ++y)
                for (uint32_t x = 0; x < 2 * d.w; ++x)
                    ASSERT_EQ(d.row(y)[x], v);
        }
    }
}

// YVYU is resized by the YUY2 code: the same bytes from the same buffer.
TEST(PackedRoutes, YvyuGivesTheYuy2Bytes)
{
    struct Size {
        uint32_t sw, sh, dw, dh;
    } sizes[] = {{1920, 4, 1440, 4}, {1440, 4, 960, 4}, {960, 4, 1280, 4}, {720, 4, 1920, 4},
                 {2000, 4, 800, 4},  {2000, 4, 600, 4}, {64, 8, 64, 3},    {64, 3, 64, 7},
                 {96, 4, 192, 8},    {96, 4, 256, 8},   {32, 2, 96, 6}};
    std::mt19937_64 rng(seed());
    // The sizes cover reductions and enlargements in width alone, in height alone, and in both
    // directions together.
    for (const Size& z : sizes) {
        Img s(QV_FORMAT_YVYU, z.sw, z.sh), a(QV_FORMAT_YVYU, z.dw, z.dh);
        s.random(rng());
        // The copy still points at the pixels of s. Resetting pvPlane below gives it its own
        // buffer with the same bytes under the YUY2 label.
        Img y = s;
        y.image.format.colorFormat = QV_FORMAT_YUY2;
        y.image.pvPlane[0] = y.px.data();
        Img b(QV_FORMAT_YUY2, z.dw, z.dh);
        ASSERT_EQ(qvResizeImage(&a, &s), QV_STATUS_OK) << z.sw << "->" << z.dw;
        ASSERT_EQ(qvResizeImage(&b, &y), QV_STATUS_OK);
        EXPECT_TRUE(a.same(b)) << z.sw << "x" << z.sh << "->" << z.dw << "x" << z.dh;
        // The destination descriptor must keep its own format, even though the pixels are handled
        // as YUY2 on the way.
        EXPECT_EQ(a.image.format.colorFormat, QV_FORMAT_YVYU);
    }
}

// YVYU into NV12 equals YUY2 with bytes 1 and 3 of every pair swapped.
TEST(PackedRoutes, YvyuIntoNV12IsSwappedYuy2)
{
    struct Size {
        uint32_t sw, sh, dw, dh;
    } sizes[] = {{64, 4, 32, 4}, {96, 4, 64, 4}, {64, 8, 32, 4}, {96, 12, 32, 4}, {160, 4, 64, 4}};
    std::mt19937_64 rng(seed());
    // The ratios are 2:1 and 3:2 in width, 2:1 and 3:1 in both directions, and 5:2 in width.
    for (const Size& z : sizes) {
        Img v(QV_FORMAT_YVYU, z.sw, z.sh), y(QV_FORMAT_YUY2, z.sw, z.sh);
        v.random(rng());
        for (uint32_t r = 0; r < z.sh; ++r)
            for (uint32_t p = 0; p < z.sw / 2; ++p) {
                const uint8_t* a = v.row(r) + 4 * p;
                uint8_t* b = y.row(r) + 4 * p;
                // Turns Y V Y U into Y U Y V, so both images show the same picture and the NV12
                // outputs have to agree byte for byte.
                b[0] = a[0], b[1] = a[3], b[2] = a[2], b[3] = a[1];
            }
        Img n1(QV_FORMAT_NV12, z.dw, z.dh), n2(QV_FORMAT_NV12, z.dw, z.dh);
        ASSERT_EQ(qvResizeImage(&n1, &v), QV_STATUS_OK);
        ASSERT_EQ(qvResizeImage(&n2, &y), QV_STATUS_OK);
        EXPECT_EQ(n1.px, n2.px) << z.sw << "x" << z.sh << "->" << z.dw << "x" << z.dh;
    }
}

// The 1:1 to 3:1 vector rows on what the registry's sweep does not reach:
// their tables (or only the re-laid one) failing to allocate, widths past
// the 16-bit weight lanes, and a 32-pixel destination 4 bytes past a 64-byte
// boundary from sources 34 to 44 wide flush against the guard page.
TEST(PackedKernels, Till3RowsOffTheTablePath)
{
    using impl = qv_scale_yxyz_image_down_horz_1till3to1_8u_namespace::impl;
    // kAll makes every covered allocation in the vector row fail; kRepacked lets the first two
    // through and fails the third.
    enum Fault { kNone, kAll, kRepacked };
    struct Case {
        uint32_t S, D, rows;
        size_t dstOffset;
        Fault fault;
    };
    std::vector<Case> cases;
    // A destination of 32 pixels is 64 bytes, so starting 4 bytes past a boundary makes the row
    // straddle two 64-byte blocks, while each source ends right at the guard page.
    for (uint32_t S = 34; S <= 44; S += 2)
        cases.push_back({S, 32, 1, 4, kNone});
    for (Fault f : {kAll, kRepacked})
        for (uint32_t S : {34u, 200u, 1920u})
            cases.push_back({S, S == 1920 ? 1280u : S / 2 + 2, 3, 0, f});
    // 32768 and 32766 lie on either side of 32767, the largest value a signed 16-bit lane holds.
    cases.push_back({65534, 32768, 1, 0, kNone});
    cases.push_back({65534, 32766, 1, 0, kNone});
    std::mt19937_64 rng(seed());
    std::vector<std::string> skipped;
    // Starts at 1 because row 0 supplies the expected bytes.
    for (size_t r = 1; r < impl::tableSize; ++r) {
        if ((impl::table[r].requiredCpu & ~static_cast<uint32_t>(qvGetCpuType())) != 0) {
            skipped.emplace_back(impl::names[r]);
            continue;
        }
        for (const Case& c : cases)
            for (eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_YUY2}) {
                IMAGE_FORMAT sf{f, {c.S, c.rows}, 0, 0, {}}, df{f, {c.D, c.rows}, 0, 0, {}};
                // Placing the end of the source at the guard page makes a read past its last byte
                // fault instead of passing unnoticed.
                qvts::GuardedImage src(sf, {0, false, qvts::kEndAtGuard});
                qvts::GuardedImage a(df, {0, false, c.dstOffset}), b(df, {0, false, c.dstOffset});
                src.fill_random(rng);
                a.fill(0x5a);
                b.fill(0x5a);
                // The expected image is made before a fault is set, so only the vector row has to
                // cope with the failed allocation.
                impl::table[0].pFunction(a.image(), src.image());
                if (c.fault == kAll)
                    qv_resize_tests::fail_nothrow_arrays(true);
                else if (c.fault == kRepacked)
                    qv_resize_tests::fail_nth_nothrow_array(3); // increments, records, then the re-laid table
                impl::table[r].pFunction(b.image(), src.image());
                // Both faults are cleared after each call, whichever was set; otherwise the next
                // case would start with one still active.
                qv_resize_tests::fail_nothrow_arrays(false);
                qv_resize_tests::fail_nth_nothrow_array(0);
                EXPECT_TRUE(a.same_pixels(b)) << impl::names[r] << " s" << c.S << " d" << c.D << " fault "
                                              << c.fault;
                EXPECT_EQ(b.damage(), "") << impl::names[r];
            }
    }
    for (const std::string& n : skipped)
        std::printf("skipped %s: the processor lacks its features\n", n.c_str());
}

// Destinations past 32767 pixels do not fit the reducer rows' 16-bit weight
// lanes: every row then gives row 0's bytes, and so does every ratio the
// packed to NV12 row leaves to the reference arithmetic.
template <class Impl>
void expect_rows_equal_row0(eColorFormat sf, eColorFormat df, uint32_t S, uint32_t D, uint32_t H, uint64_t seed)
{
    // The generator runs on from row to row, so each vector row gets a new source, and row 0 is
    // run again on that same source to give the expected bytes.
    std::mt19937_64 rng(seed);
    for (size_t r = 1; r < Impl::tableSize; ++r) {
        if ((Impl::table[r].requiredCpu & ~static_cast<uint32_t>(qvGetCpuType())) != 0)
            continue;
        IMAGE_FORMAT sfmt{sf, {S, H}, 0, 0, {}}, dfmt{df, {D, H}, 0, 0, {}};
        qvts::GuardedImage src(sfmt, {0, false, qvts::kEndAtGuard});
        qvts::GuardedImage a(dfmt, {0, false, 0}), b(dfmt, {0, false, 0});
        src.fill_random(rng);
        a.fill(0x5a);
        b.fill(0x5a);
        Impl::table[0].pFunction(a.image(), src.image());
        Impl::table[r].pFunction(b.image(), src.image());
        EXPECT_TRUE(a.same_pixels(b)) << Impl::names[r] << " s" << S << " d" << D;
        EXPECT_EQ(b.damage(), "") << Impl::names[r];
    }
}

TEST(PackedKernels, RowsPastTheirLimitsGiveRowZerosBytes)
{
    using reducer = qv_scale_yxyz_image_down_horz_8u_namespace::impl;
    using nv12 = qv_scale_xyzy_to_nv12_down_horz_8u_namespace::impl;
    // The first two widths take the reducer just above and just below 32767 at a ratio near 2:1.
    // The NV12 cases need at least 2 rows, because one chroma row is made from two source rows;
    // the last one is 1920 / 600 = 3.2.
    expect_rows_equal_row0<reducer>(QV_FORMAT_UYVY, QV_FORMAT_UYVY, 65534, 32768, 1, seed());
    expect_rows_equal_row0<reducer>(QV_FORMAT_YUY2, QV_FORMAT_YUY2, 65534, 32766, 1, seed());
    expect_rows_equal_row0<nv12>(QV_FORMAT_YVYU, QV_FORMAT_NV12, 65534, 32768, 2, seed());
    expect_rows_equal_row0<nv12>(QV_FORMAT_UYVY, QV_FORMAT_NV12, 65534, 32766, 2, seed());
    expect_rows_equal_row0<nv12>(QV_FORMAT_YUY2, QV_FORMAT_NV12, 1920, 600, 4, seed()); // above 3:1
}

// The AVX-512 row reads entry e of block k as one 64-byte load whose
// quarter q must be record k + 4q's const_t e, so that its four 128-bit lanes
// serve pairs k, k + 4, k + 8, k + 12 (a processor without AVX-512 cannot run
// the row, but can hold its table to that layout).
TEST(PackedKernels, Avx512TablesInterleaveFourRecordsALoad)
{
    // A block takes 16 records, so 35 leaves 3 over. laid has room for the two whole blocks and no
    // more, so the leftover records must not be written there.
    constexpr size_t kRecords = 35; // two whole blocks and a partial one
    std::vector<sse3s::const_t> records(4 * kRecords), laid(4 * 32);
    for (size_t r = 0; r < kRecords; ++r)
        for (size_t e = 0; e < 4; ++e)
            for (size_t b = 0; b < 16; ++b)
                records[4 * r + e].shuffle[b] = static_cast<int8_t>(r * 4 + e);
    // Each entry was filled with its own number, 4r + e, so one byte identifies its origin. The
    // highest number checked below is 31 * 4 + 3 = 127, which still fits int8_t.
    avx512bw::RepackConstants(kRecords, records.data(), laid.data());
    for (size_t g = 0; g < 2; ++g)
        for (size_t k = 0; k < 4; ++k)
            for (size_t e = 0; e < 4; ++e)
                for (size_t q = 0; q < 4; ++q)
                    ASSERT_EQ(laid[g * 64 + k * 16 + e * 4 + q].shuffle[5],
                              static_cast<int8_t>((g * 16 + k + 4 * q) * 4 + e))
                        << "block " << g << " k " << k << " entry " << e << " quarter " << q;
}

// --- libswscale's area filter, uyvy422 into nv12 ----------------------------

std::vector<uint8_t> swscale_nv12(const Img& s, uint32_t dw, uint32_t dh)
{
    // Arguments are source size and format, then destination size and format. SWS_AREA picks the
    // averaging filter that the reducers are compared with, and SWS_ACCURATE_RND asks for its more
    // exact rounding.
    SwsContext* c = sws_getContext(static_cast<int>(s.w), static_cast<int>(s.h), AV_PIX_FMT_UYVY422,
                                   static_cast<int>(dw), static_cast<int>(dh), AV_PIX_FMT_NV12,
                                   SWS_AREA | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    EXPECT_NE(c, nullptr);
    // swscale's vector code writes whole blocks: rows padded to 64 bytes.
    const size_t stride = (dw + 63) & ~size_t{63};
    // 256 further bytes follow each plane for writes beyond the last row. The chroma plane has dh
    // / 2 rows, so dh must be even.
    std::vector<uint8_t> luma(stride * dh + 256), chroma(stride * dh / 2 + 256);
    const uint8_t* sp[4] = {static_cast<const uint8_t*>(s.image.pvPlane[0])};
    const int ss[4] = {static_cast<int>(s.stride)};
    uint8_t* dp[4] = {luma.data(), chroma.data()};
    const int ds[4] = {static_cast<int>(stride), static_cast<int>(stride)};
    sws_scale(c, sp, ss, 0, static_cast<int>(s.h), dp, ds);
    sws_freeContext(c);
    std::vector<uint8_t> out;
    // Drops the row padding: dw bytes from each luma row, then from each chroma row, which is the
    // layout ours_nv12 returns, so the two vectors can be compared by index.
    for (uint32_t y = 0; y < dh; ++y)
        out.insert(out.end(), luma.begin() + static_cast<ptrdiff_t>(y * stride),
                   luma.begin() + static_cast<ptrdiff_t>(y * stride + dw));
    for (uint32_t y = 0; y < dh / 2; ++y)
        out.insert(out.end(), chroma.begin() + static_cast<ptrdiff_t>(y * stride),
                   chroma.begin() + static_cast<ptrdiff_t>(y * stride + dw));
    return out;
}

std::vector<uint8_t> ours_nv12(const Img& s, uint32_t dw, uint32_t dh)
{
    Img d(QV_FORMAT_NV12, dw, dh);
    EXPECT_EQ(qvResizeImage(&d, &s), QV_STATUS_OK) << s.w << "x" << s.h << "->" << dw << "x" << dh;
    // Cuts off the 16 spare bytes, leaving dw * dh luma bytes and half as many chroma bytes.
    d.px.resize(size_t{dw} * dh * 3 / 2);
    return d.px;
}

TEST(PackedPeer, SwscaleAreaIntoNV12)
{
    // The totals hf * vf that are powers of two must match exactly, up to 16 * 8 = 128. The
    // others, such as 3 * 3 = 9 and 41 * 2 = 82, may differ by one level.
    struct Case {
        uint32_t hf, vf;
        int tolerance; // equal bytes for the shift totals and the 2:1 road
    } cases[] = {{2, 1, 0}, {2, 2, 0}, {2, 4, 0}, {4, 4, 0}, {8, 8, 0}, {16, 8, 0},
                 {3, 3, 1}, {3, 2, 1}, {2, 3, 1}, {5, 2, 1}, {41, 2, 1}};
    std::mt19937_64 rng(seed());
    for (const Case& c : cases)
        for (bool noise : {false, true}) {
            // Wide enough for whole vector steps of every row where the source allows.
            const uint32_t dw = c.hf == 41 ? 4 : c.hf <= 4 ? 66 : 16, dh = 4;
            // The source is a whole multiple of the destination: 16 by 8 gives 256x32 onto 16x4,
            // and 41 by 2 gives 164x8 onto 4x4.
            Img s(QV_FORMAT_UYVY, dw * c.hf, dh * c.vf);
            if (noise)
                s.random(rng());
            else
                s.smooth();
            const std::vector<uint8_t> a = ours_nv12(s, dw, dh), b = swscale_nv12(s, dw, dh);
            // worst and at keep the largest difference and its first position, so a failure prints
            // one useful byte instead of thousands.
            int worst = 0;
            size_t at = 0;
            for (size_t i = 0; i < a.size(); ++i)
                if (std::abs(a[i] - b[i]) > worst)
                    worst = std::abs(a[i] - b[i]), at = i;
            EXPECT_LE(worst, c.tolerance) << "byte " << at << ": " << int(a[at]) << " vs " << int(b[at]) << ", " << c.hf << "x" << c.vf << (noise ? " noise" : " smooth");
        }
}

// Width-only UYVY at ratios of no fixed kernel against swscale's uyvy422
// area filter: within one level.
TEST(PackedPeer, SwscaleAreaWidthOnly)
{
    std::mt19937_64 rng(seed());
    for (uint32_t dw : {600u, 1000u, 1280u}) {
        // p has 128 bytes of padding per row, room for swscale to write whole blocks; d keeps
        // tight rows. Their strides differ, so the comparison below goes through row().
        Img s(QV_FORMAT_UYVY, 1920, 2), d(QV_FORMAT_UYVY, dw, 2), p(QV_FORMAT_UYVY, dw, 2, 128);
        s.smooth();
        // Source and destination are both 2 rows high, as this call changes the width alone.
        ASSERT_EQ(qvResizeImageWidth(&d, &s), QV_STATUS_OK);
        SwsContext* c = sws_getContext(1920, 2, AV_PIX_FMT_UYVY422, static_cast<int>(dw), 2, AV_PIX_FMT_UYVY422,
                                       SWS_AREA | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
        ASSERT_NE(c, nullptr);
        const uint8_t* sp[4] = {s.px.data()};
        const int ss[4] = {static_cast<int>(s.stride)};
        uint8_t* dp[4] = {p.px.data()};
        const int ds[4] = {static_cast<int>(p.stride)};
        sws_scale(c, sp, ss, 0, 2, dp, ds);
        sws_freeContext(c);
        int worst = 0;
        // Covers all 2 * dw bytes of a row, so the one-level limit holds for luma and chroma
        // alike.
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < 2 * dw; ++x)
                worst = std::max(worst, std::abs(d.row(y)[x] - p.row(y)[x]));
        EXPECT_LE(worst, 1) << "1920->" << dw;
    }
}

} // namespace
