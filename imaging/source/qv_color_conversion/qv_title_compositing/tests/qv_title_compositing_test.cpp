// Titles: the references against the closed forms of their arithmetic
// (computed here in 64 bits, exhaustively), the worked examples through
// every row, the entries' checks in their order, the temporal rule and the
// catch-all.
#include <gtest/gtest.h>

#include "qv_color_conversion/qv_title_compositing.h"
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_families.h"
#include "qv_cpu_features/qv_cpu_type.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using Pixel = std::array<uint8_t, 4>;

// Describes a one-plane image over pixels the caller owns, so the buffer must outlive the
// descriptor. The empty initialiser leaves every other field zero. The stride may be negative; the
// pointer then has to be that of the first row, which lies highest in memory.
IMAGE Image(eColorFormat format, void* pixels, uint32_t width, uint32_t height, int32_t stride)
{
    IMAGE image = {};
    image.format.colorFormat = format;
    image.format.dimension = {width, height};
    image.pvPlane[0] = pixels;
    image.planeStride[0] = stride;
    return image;
}

// The rows of a family this processor can run.
template <class Impl>
std::vector<size_t> runnable_rows()
{
    std::vector<size_t> rows;
    // A row stays when none of its required bits is missing from the processor's. Required 0110 on
    // a processor with 0010 leaves 0100, so that row is skipped; calling it could raise an illegal
    // instruction.
    const uint32_t cpu = qvGetCpuType();
    for (size_t i = 0; i < Impl::tableSize; ++i)
        if ((Impl::table[i].requiredCpu & ~cpu) == 0)
            rows.push_back(i);
    return rows;
}

// ---- closed forms, 64-bit ----------------------------------------------------

uint64_t floor_div(uint64_t a, uint64_t b) { return a / b; }
// Compares in 64 bits before narrowing. The cast alone would wrap, giving 44 for 300 where a
// saturated byte is 255.
uint8_t clamp255(uint64_t v) { return static_cast<uint8_t>(v > 255 ? 255 : v); }

// One 256 x 256 image and 256 region alphas cover all 16,777,216 inputs of the premultiplying
// reference. C 200, A 128 at r 255 gives 200 * 128 * 256 / 65536 = 100 with alpha 128.
TEST(TitleReference, BgraConversionIsTheClosedFormForEveryColourAlphaAndRegionAlpha)
{
    // One image holds every (C, A): C across, A down.
    std::vector<uint8_t> src(256 * 256 * 4), dst(src.size());
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c < 256; ++c) {
            // Row a, column c: C 3 with A 2 is pixel 515, byte 2060. The check below walks the
            // same layout, so the inputs can be read back from the position alone.
            uint8_t* p = &src[(a * 256 + c) * 4];
            p[0] = p[1] = p[2] = static_cast<uint8_t>(c);
            p[3] = static_cast<uint8_t>(a);
        }
    const IMAGE s = Image(QV_FORMAT_BGRA, src.data(), 256, 256, 1024);
    const IMAGE d = Image(QV_FORMAT_BGRA, dst.data(), 256, 256, 1024);
    for (uint32_t r = 0; r < 256; ++r) {
        qv_convert_bgra_to_title_8u_reference(&d, &s, r);
        for (uint32_t a = 0; a < 256; ++a)
            for (uint32_t c = 0; c < 256; ++c) {
                const uint8_t* p = &dst[(a * 256 + c) * 4];
                // One floor over the whole product, not one per factor. C 7, A 73, r 128 gives
                // 65919 / 65536, so 1; rounding 511 / 256 down to 1 first and then scaling by 129
                // / 256 would give 0.
                const uint64_t colour = floor_div(uint64_t{c} * a * (r + 1), 65536);
                const uint64_t alpha = floor_div(uint64_t{a} * (r + 1), 256);
                // The last term holds the rule of premultiplied pixels, colour at most alpha. It
                // follows from the two formulas because C is below 256. FAIL leaves the test at
                // the first mismatch, so a broken reference does not print millions of lines.
                if (p[0] != colour || p[2] != colour || p[3] != alpha || p[0] > p[3])
                    FAIL() << "C " << c << " A " << a << " r " << r << ": " << int(p[0]) << "," << int(p[3]);
            }
    }
}

// A BGR image has no alpha of its own, so the title's alpha is the region alpha itself and the
// colour is scaled by (r + 1) / 256. C 255 at r 128 gives 255 * 129 / 256, rounded down to 128.
// Without a source alpha to vary, one row of 256 colours is enough.
TEST(TitleReference, BgrConversionIsTheClosedFormForEveryColourAndRegionAlpha)
{
    std::vector<uint8_t> src(256 * 3), dst(256 * 4);
    for (uint32_t c = 0; c < 256; ++c)
        src[3 * c] = src[3 * c + 1] = src[3 * c + 2] = static_cast<uint8_t>(c);
    const IMAGE s = Image(QV_FORMAT_BGR, src.data(), 256, 1, 768);
    const IMAGE d = Image(QV_FORMAT_BGRA, dst.data(), 256, 1, 1024);
    for (uint32_t r = 0; r < 256; ++r) {
        qv_convert_bgr_to_title_8u_reference(&d, &s, r);
        for (uint32_t c = 0; c < 256; ++c) {
            ASSERT_EQ(dst[4 * c + 1], floor_div(uint64_t{c} * (r + 1), 256)) << c << " " << r;
            ASSERT_EQ(dst[4 * c + 3], r);
        }
    }
}

// Undoes the premultiplication with a floored C * 255 / A, capped at 255. C 100 over A 128 is
// 25500 / 128, so 199. The image also holds colours above their alpha, which no valid title has,
// so the saturation is pinned down too.
TEST(TitleReference, TitleToBgraIsTheExactDivisionForEveryColourAndAlpha)
{
    std::vector<uint8_t> src(256 * 256 * 4), dst(src.size());
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c < 256; ++c) {
            uint8_t* p = &src[(a * 256 + c) * 4];
            p[0] = p[1] = p[2] = static_cast<uint8_t>(c);
            p[3] = static_cast<uint8_t>(a);
        }
    const IMAGE s = Image(QV_FORMAT_BGRA, src.data(), 256, 256, 1024);
    const IMAGE d = Image(QV_FORMAT_BGRA, dst.data(), 256, 256, 1024);
    qv_convert_title_to_bgra_8u_reference(&d, &s);
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c < 256; ++c) {
            const uint8_t* p = &dst[(a * 256 + c) * 4];
            // Alpha 0 is settled before the division, which it would make undefined: black stays 0
            // and any other colour saturates to 255. Elsewhere the cap matters when C exceeds A,
            // as 200 over 100 gives 510 and then 255.
            const uint64_t want = a == 0 ? (c == 0 ? 0 : 255) : clamp255(floor_div(uint64_t{c} * 255, a));
            ASSERT_EQ(p[2], want) << "C " << c << " A " << a;
            ASSERT_EQ(p[3], a);
        }
}

// Adds: every (At, Cs, As) at the region alphas that matter, with the title
// colour at 0, at its alpha and at 255.
TEST(TitleReference, AddsAreTheClosedFormsForEveryTitleAlphaImageColourAndAlpha)
{
    // The image buffers hold every (Cs, As) once and stay constant. The title buffer is both input
    // and output of the adds, so it has to be rebuilt before each call.
    std::vector<uint8_t> title(256 * 256 * 4), bgra(256 * 256 * 4), bgr(256 * 3);
    for (uint32_t as = 0; as < 256; ++as)
        for (uint32_t cs = 0; cs < 256; ++cs) {
            uint8_t* p = &bgra[(as * 256 + cs) * 4];
            p[0] = p[1] = p[2] = static_cast<uint8_t>(cs);
            p[3] = static_cast<uint8_t>(as);
        }
    for (uint32_t cs = 0; cs < 256; ++cs)
        bgr[3 * cs] = bgr[3 * cs + 1] = bgr[3 * cs + 2] = static_cast<uint8_t>(cs);
    const IMAGE t = Image(QV_FORMAT_BGRA, title.data(), 256, 256, 1024);
    // Shares its memory with t but covers the first line only, which is all the 256 colours of the
    // BGR image need.
    const IMAGE t1 = Image(QV_FORMAT_BGRA, title.data(), 256, 1, 1024);
    const IMAGE s = Image(QV_FORMAT_BGRA, bgra.data(), 256, 256, 1024);
    const IMAGE s3 = Image(QV_FORMAT_BGR, bgr.data(), 256, 1, 768);
    // 256 is one past the byte range and is accepted by the adds. The weight then peaks at 255 *
    // 257 = 65535 for a clear title, still under 65536, so an image contributes at most 254 to a
    // colour.
    for (uint32_t r : {0u, 1u, 127u, 128u, 254u, 255u, 256u})
        for (int mode = 0; mode < 3; ++mode)
            for (uint32_t at = 0; at < 256; ++at) {
                // Mode 0 is a black title, mode 1 the brightest colour valid for its alpha, and
                // mode 2 a colour of 255 that drives the sums into the clamp.
                const uint8_t ct = static_cast<uint8_t>(mode == 0 ? 0 : mode == 1 ? at : 255);
                // The share of the image that shows behind the title, used by both adds. At 100
                // with r 255 gives 155 * 256 = 39680; an opaque title gives 0, so nothing is
                // added.
                const uint64_t w = uint64_t{255 - at} * (r + 1);
                // One line of the title, then copies of it.
                for (size_t i = 0; i < 1024; i += 4)
                    title[i] = title[i + 1] = title[i + 2] = ct, title[i + 3] = static_cast<uint8_t>(at);
                // Starts at the second line and always copies from the first, so source and
                // destination of the memcpy never overlap.
                for (size_t i = 1024; i < title.size(); i += 1024)
                    std::memcpy(title.data() + i, title.data(), 1024);
                qv_add_bgra_to_title_8u_namespace::qv_add_bgra_to_title_8u_reference(&t, &s, r);
                // The closed forms a row of As at a time: the alpha is the row's, and the
                // colour's numerator (Cs + 1) As w grows by As w a pixel.
                const uint8_t* p = title.data();
                for (uint32_t as = 0; as < 256; ++as) {
                    // With At 100, r 255 and As 128 the step is 128 * 39680 = 5079040. Divided by
                    // 65536 that adds 77 to the alpha, which becomes 177.
                    const uint64_t step = as * w;
                    const uint8_t alpha = clamp255(at + floor_div(step, 65536));
                    // Begins at one step, not zero, because the colour factor is Cs + 1.
                    // Continuing with the step 5079040, Cs 200 reaches 201 steps, 1020887040, and
                    // the shift by 24 leaves 60; a title colour of 10 becomes 70.
                    uint64_t numerator = step;
                    for (uint32_t cs = 0; cs < 256; ++cs, p += 4, numerator += step) {
                        const uint64_t sum = ct + (numerator >> 24);
                        const uint8_t colour = static_cast<uint8_t>(sum > 255 ? 255 : sum);
                        // All three colours are compared because they share one input value; a
                        // channel treated differently from its neighbours shows here.
                        if (p[0] != colour || p[1] != colour || p[2] != colour || p[3] != alpha)
                            FAIL() << "At " << at << " Ct " << int(ct) << " Cs " << cs << " As " << as << " r " << r
                                   << ": " << int(p[1]) << "," << int(p[3]) << " not " << int(colour) << ","
                                   << int(alpha);
                    }
                }
                // The BGRA add has just changed this line. It goes back to the same starting
                // title, or the BGR add would be measured on top of the earlier result.
                for (size_t i = 0; i < 1024; i += 4)
                    title[i] = title[i + 1] = title[i + 2] = ct, title[i + 3] = static_cast<uint8_t>(at);
                qv_add_bgr_to_title_8u_namespace::qv_add_bgr_to_title_8u_reference(&t1, &s3, r);
                for (uint32_t cs = 0; cs < 256; ++cs) {
                    // The BGR add multiplies by Cs itself, not Cs + 1, and divides by 65536. Cs
                    // 200 with w 39680 adds 121, so a title colour of 10 becomes 131, while the
                    // alpha gains 39680 / 256 = 155 and reaches 255.
                    ASSERT_EQ(title[4 * cs], clamp255(ct + floor_div(cs * w, 65536))) << at << " " << cs << " " << r;
                    ASSERT_EQ(title[4 * cs + 3], clamp255(at + floor_div(w, 256)));
                }
            }
}

// ---- worked examples, every row ------------------------------------------------

struct Example {
    const char* name;
    // Chooses the kernel families that run the example and thereby which of the pixels below are
    // read.
    enum { bgra_title, bgr_title, add_bgra, add_bgr, to_bgra } op;
    Pixel title; // the title (adds, back to BGRA)
    // For the BGR operations only the first three bytes reach the source; the fourth is a filler.
    // Title to BGRA ignores the whole field.
    Pixel image; // the BGRA or BGR image (conversions, adds)
    // Passed to the conversions to titles and to the adds; title to BGRA takes no region alpha, so
    // its examples carry 0.
    uint32_t r;
    Pixel want;
};

// The pairs of white examples show how the two image kinds round apart. Onto a title of alpha 128
// at r 255 the weight is 127 * 256 = 32512; BGRA adds 255 * 32512 / 65536 = 126 to alpha for 254,
// BGR adds 32512 / 256 = 127 for 255. Opaque white BGRA likewise becomes colour 254 under alpha
// 255, since 255 * 255 / 256 is rounded down.
const Example kExamples[] = {
    {"bgra r255", Example::bgra_title, {}, {200, 100, 50, 128}, 255, {100, 50, 25, 128}},
    {"bgra r127", Example::bgra_title, {}, {200, 100, 50, 128}, 127, {50, 25, 12, 64}},
    {"opaque white bgra", Example::bgra_title, {}, {255, 255, 255, 255}, 255, {254, 254, 254, 255}},
    {"opaque white bgr", Example::bgr_title, {}, {255, 255, 255, 0}, 255, {255, 255, 255, 255}},
    {"bgra r0", Example::bgra_title, {}, {200, 100, 50, 128}, 0, {0, 0, 0, 0}},
    {"bgr r0", Example::bgr_title, {}, {200, 100, 50, 0}, 0, {0, 0, 0, 0}},
    {"bgr r128", Example::bgr_title, {}, {255, 255, 255, 0}, 128, {128, 128, 128, 128}},
    {"back 100,50,25,128", Example::to_bgra, {100, 50, 25, 128}, {}, 0, {199, 99, 49, 128}},
    {"back zero", Example::to_bgra, {0, 0, 0, 0}, {}, 0, {0, 0, 0, 0}},
    {"back colour over alpha 0", Example::to_bgra, {10, 0, 0, 0}, {}, 0, {255, 0, 0, 0}},
    {"back colour over alpha", Example::to_bgra, {200, 0, 0, 100}, {}, 0, {255, 0, 0, 100}},
    {"back opaque", Example::to_bgra, {17, 99, 254, 255}, {}, 0, {17, 99, 254, 255}},
    {"add bgra r255", Example::add_bgra, {10, 20, 30, 100}, {200, 100, 50, 128}, 255, {70, 50, 45, 177}},
    {"add bgra r128", Example::add_bgra, {10, 20, 30, 100}, {200, 100, 50, 128}, 128, {40, 35, 37, 139}},
    {"add bgr r255", Example::add_bgr, {10, 20, 30, 100}, {200, 100, 50, 0}, 255, {131, 80, 60, 255}},
    {"add bgr r128", Example::add_bgr, {10, 20, 30, 100}, {200, 100, 50, 0}, 128, {71, 50, 45, 178}},
    {"white onto clear bgra r255", Example::add_bgra, {0, 0, 0, 0}, {255, 255, 255, 255}, 255, {254, 254, 254, 254}},
    {"white onto clear bgr r255", Example::add_bgr, {0, 0, 0, 0}, {255, 255, 255, 0}, 255, {254, 254, 254, 255}},
    {"white onto clear bgra r128", Example::add_bgra, {0, 0, 0, 0}, {255, 255, 255, 255}, 128, {127, 127, 127, 127}},
    {"white onto clear bgr r128", Example::add_bgr, {0, 0, 0, 0}, {255, 255, 255, 0}, 128, {127, 127, 127, 128}},
    {"white onto clear bgra r1", Example::add_bgra, {0, 0, 0, 0}, {255, 255, 255, 255}, 1, {1, 1, 1, 1}},
    {"white onto clear bgr r1", Example::add_bgr, {0, 0, 0, 0}, {255, 255, 255, 0}, 1, {1, 1, 1, 1}},
    {"white onto half bgra", Example::add_bgra, {60, 60, 60, 128}, {255, 255, 255, 255}, 255, {186, 186, 186, 254}},
    {"white onto half bgr", Example::add_bgr, {60, 60, 60, 128}, {255, 255, 255, 0}, 255, {186, 186, 186, 255}},
    {"sums clamp", Example::add_bgra, {250, 250, 250, 200}, {255, 255, 255, 255}, 255, {255, 255, 255, 254}},
    {"add r0", Example::add_bgra, {10, 20, 30, 100}, {200, 100, 50, 128}, 0, {10, 20, 30, 100}},
    {"add onto opaque", Example::add_bgra, {10, 20, 30, 255}, {200, 100, 50, 128}, 255, {10, 20, 30, 255}},
    {"add onto opaque bgr", Example::add_bgr, {10, 20, 30, 255}, {200, 100, 50, 0}, 255, {10, 20, 30, 255}},
    {"add clear image", Example::add_bgra, {10, 20, 30, 100}, {200, 100, 50, 0}, 255, {10, 20, 30, 100}},
};

// Runs one row of the example's family on a run of 37 equal pixels at a
// destination 4 bytes past a line, so that every step of the walk meets it.
template <class Impl, class... Extra>
void run_example(const Example& e, size_t row, std::vector<Pixel>& out, Extra... extra)
{
    // With the destination 4 bytes past a 64-byte line, 37 pixels split into 15 up to the next
    // line, 16 that fill a whole line and 6 left over.
    constexpr uint32_t n = 37;
    alignas(64) uint8_t dst[4 * n + 68];
    // The 16 spare bytes leave room for the source's start at offset 1, which keeps it off any
    // wider alignment.
    uint8_t src[4 * n + 16];
    uint8_t* d = dst + 4;
    const bool bgr = e.op == Example::bgr_title || e.op == Example::add_bgr;
    const size_t sb = bgr ? 3 : 4;
    // The destination is loaded with the title first, as an add reads it. For conversions to
    // titles that pixel is zero; for title to BGRA the title goes into both buffers, and the
    // kernel has to read it from the source.
    for (uint32_t x = 0; x < n; ++x) {
        std::memcpy(d + 4 * x, e.title.data(), 4);
        std::memcpy(src + 1 + sb * x, e.op == Example::to_bgra ? e.title.data() : e.image.data(), sb);
    }
    const IMAGE di = Image(QV_FORMAT_BGRA, d, n, 1, 4 * n);
    const IMAGE si = Image(bgr ? QV_FORMAT_BGR : QV_FORMAT_BGRA, src + 1, n, 1, static_cast<int32_t>(sb * n));
    // The pack holds the region alpha for three-argument kernels and is empty for title to BGRA,
    // so one body serves both signatures.
    Impl::table[row].pFunction(&di, &si, extra...);
    out.clear();
    for (uint32_t x = 0; x < n; ++x)
        out.push_back({d[4 * x], d[4 * x + 1], d[4 * x + 2], d[4 * x + 3]});
}

// Runs the example through each row this processor supports and demands the exact result in all 37
// pixels, so a wrong head, middle or tail step is reported with its pixel index.
template <class Impl, class... Extra>
void check_example_rows(const Example& e, Extra... extra)
{
    for (size_t row : runnable_rows<Impl>()) {
        std::vector<Pixel> out;
        run_example<Impl>(e, row, out, extra...);
        for (size_t x = 0; x < out.size(); ++x)
            ASSERT_EQ(out[x], e.want) << e.name << ", " << Impl::names[row] << ", pixel " << x;
    }
}

// Feeds each example to the families its operation names. Conversions exist in a temporal and a
// non-temporal family, and both must give the same bytes; each add has a single family.
TEST(TitleExamples, EveryRowGivesTheWorkedResults)
{
    for (const Example& e : kExamples) {
        switch (e.op) {
        case Example::bgra_title:
            check_example_rows<qv_convert_bgra_to_title_temporal_8u_namespace::impl>(e, e.r);
            check_example_rows<qv_convert_bgra_to_title_non_temporal_8u_namespace::impl>(e, e.r);
            break;
        case Example::bgr_title:
            check_example_rows<qv_convert_bgr_to_title_temporal_8u_namespace::impl>(e, e.r);
            check_example_rows<qv_convert_bgr_to_title_non_temporal_8u_namespace::impl>(e, e.r);
            break;
        case Example::add_bgra: check_example_rows<qv_add_bgra_to_title_8u_namespace::impl>(e, e.r); break;
        case Example::add_bgr: check_example_rows<qv_add_bgr_to_title_8u_namespace::impl>(e, e.r); break;
        case Example::to_bgra:
            check_example_rows<qv_convert_title_to_bgra_temporal_8u_namespace::impl>(e);
            check_example_rows<qv_convert_title_to_bgra_non_temporal_8u_namespace::impl>(e);
            break;
        }
    }
}

// (1, 0, 0, 1) back to BGRA: 255 exactly from the reference, 254 or 255
// from a row, as its reciprocal estimate falls.
TEST(TitleExamples, TitleOfAlphaOneComesBackNearFullColour)
{
    // The wanted pixel stays empty because the result may differ between rows; the loop below
    // checks the channels one by one instead.
    const Example e{"alpha 1", Example::to_bgra, {1, 0, 0, 1}, {}, 0, {}};
    for (size_t row : runnable_rows<qv_convert_title_to_bgra_temporal_8u_namespace::impl>()) {
        std::vector<Pixel> out;
        run_example<qv_convert_title_to_bgra_temporal_8u_namespace::impl>(e, row, out);
        for (const Pixel& p : out) {
            if (row == 0)
                EXPECT_EQ(p[0], 255);
            else
                EXPECT_GE(p[0], 254);
            // Only a non-zero colour gets the tolerance. Zero colours must stay 0 and the alpha
            // must come through exactly in every row.
            EXPECT_EQ(p[1], 0);
            EXPECT_EQ(p[3], 1);
        }
    }
}

// In place, through the entries: the same bytes as out of place.
TEST(TitleExamples, InPlaceEqualsOutOfPlace)
{
    // 67 pixels is odd and no multiple of a vector width, so rows also end in a partial step;
    // three rows bring the strides in.
    constexpr uint32_t w = 67, h = 3;
    std::vector<uint8_t> a(w * h * 4);
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<uint8_t>(i * 37 + i / 4);
    // The in-place call destroys its input, so a second copy keeps the source for the out-of-place
    // call.
    std::vector<uint8_t> b = a, out(a.size());
    IMAGE ai = Image(QV_FORMAT_BGRA, a.data(), w, h, w * 4), bi = Image(QV_FORMAT_BGRA, b.data(), w, h, w * 4);
    IMAGE oi = Image(QV_FORMAT_BGRA, out.data(), w, h, w * 4);
    ASSERT_EQ(qvConvertBGRAToTitle(&oi, &bi, 200), QV_STATUS_OK);
    ASSERT_EQ(qvConvertBGRAToTitle(&ai, &ai, 200), QV_STATUS_OK);
    EXPECT_EQ(a, out);
    // Reads the titles the previous in-place call left in a. This call must precede the in-place
    // one below, which overwrites them.
    ASSERT_EQ(qvConvertTitleToBGRA(&oi, &ai), QV_STATUS_OK);
    ASSERT_EQ(qvConvertTitleToBGRA(&ai, &ai), QV_STATUS_OK);
    EXPECT_EQ(a, out);
    // The BGRA add with one image as image and title.
    std::vector<uint8_t> p = {40, 80, 120, 128};
    IMAGE pi = Image(QV_FORMAT_BGRA, p.data(), 1, 1, 4);
    // The kernel reads the image and writes the title in the same bytes, so it must load a pixel
    // fully before storing it. With As 128 and weight 127 * 256 the step is 4161536; colour 40
    // gains 41 steps shifted by 24, which is 10, and alpha gains 63.
    ASSERT_EQ(qvAddBGRAToTitle(&pi, &pi, 255), QV_STATUS_OK);
    EXPECT_EQ(p, (std::vector<uint8_t>{50, 100, 150, 191}));
}

// ---- every row against row 0 over offsets and widths ---------------------------

// A pixel of the inputs the rows meet: hard alphas, colour at, under and
// over alpha.
uint8_t hard_byte(std::mt19937& rng, size_t k)
{
    static constexpr uint8_t alphas[] = {0, 1, 2, 127, 128, 254, 255};
    // One draw supplies everything: bit 0 decides whether an alpha byte takes a listed value, the
    // bits above it pick which, and bits 8 to 15 are the byte otherwise. About half of the alphas
    // therefore sit at the edges, while colours are drawn without regard to alpha.
    const uint32_t v = rng();
    return (k == 3 && (v & 1)) ? alphas[(v >> 1) % 7] : static_cast<uint8_t>(v >> 8);
}

// Runs a row and row 0 on one geometry: widths past every step, destination
// offsets 0..63 from a line, source offsets up to 60, rows both ways up.
// Titles back to BGRA allow one in colour where the alpha is not 0 or 255.
template <class Impl, class... Extra>
void sweep_rows(size_t sourceBytes, bool withinOne, uint32_t maxAlpha)
{
    // Widths sit on and beside powers of two, where a row changes from whole vectors to a
    // remainder. 1922 adds a long line that is itself no multiple of 16.
    const uint32_t widths[] = {1, 2, 3, 4, 5, 7, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129, 255, 256, 257, 1922};
    const size_t sourceOffsets[] = {0, 1, 2, 3, 4, 8, 12, 16, 32, 60};
    // Hard bytes drawn once, of pixels and of BGR: each case copies its buffers from a place
    // of its own in them. Drawing every case's bytes anew was most of the sweep's time under
    // the sanitizers.
    std::mt19937 rng(20261217);
    // Must exceed the largest buffer copied from it. That is the destination at width 1922: two
    // strides of 7752 plus 192, or 15696 bytes. A pool no larger than the request would make the
    // modulus in the lambda below zero.
    constexpr size_t kPool = size_t{1} << 16;
    std::vector<uint8_t> pixelPool(kPool), plainPool(kPool);
    // The first pool keeps alphas at every fourth byte, so a copy has to start in step with the
    // pixels. The second has no alpha positions, as BGR pixels have none.
    for (size_t i = 0; i < kPool; ++i) {
        pixelPool[i] = hard_byte(rng, i % 4);
        plainPool[i] = hard_byte(rng, 0);
    }
    // n bytes from a pool into out, the first of them byte `phase` of a pixel.
    auto take = [&rng](const std::vector<uint8_t>& pool, size_t phase, uint8_t* out, size_t n) {
        // A multiple of 4 plus the phase, so the copied bytes keep their place within a pixel
        // while the start varies. The modulus keeps the last byte read inside the pool.
        const size_t at = 4 * (rng() % ((kPool - n) / 4)) + phase;
        std::memcpy(out, pool.data() + at, n);
    };
    for (size_t row : runnable_rows<Impl>()) {
        // Row 0 is the yardstick the others are compared with, so running it against itself would
        // prove nothing.
        if (row == 0)
            continue;
        // Numbers the geometries afresh for each row and drives direction, region alpha and
        // thinning. It advances before the skip below, so each row meets the same geometries,
        // though the drawn bytes differ.
        size_t k = 0;
        for (uint32_t w : widths)
            for (size_t dOff = 0; dOff < 64; dOff += (w > 129 ? 5 : 1))
                for (size_t sOff : sourceOffsets) {
                    ++k;
                    // Wide cases keep one in three. Since 3 is odd, the kept numbers 3, 6, 9 still
                    // alternate between odd and even, so both directions survive.
                    if (w > 129 && k % 3 != 0)
                        continue;
                    const uint32_t h = 2;
                    // True gives positive strides from the first line in memory; false starts at
                    // the second line with negative strides, which the failure message calls
                    // upwards.
                    const bool up = (k & 1) != 0;
                    // 64 bytes lie between the end of a row's pixels and the next row's start,
                    // enough for a 64-byte store past the end to show as damage to the padding.
                    const size_t dStride = 4 * w + 64, sStride = sourceBytes * w + 64;
                    std::vector<uint8_t> src(sStride * h + 128), d0(dStride * h + 192), d1;
                    // The phase places blue at the source offset. With sOff 1 it is 63 % 4 = 3, so
                    // byte 0 is an alpha and byte 1 starts a pixel. Without it the listed alphas
                    // would land in colour channels.
                    if (sourceBytes == 4)
                        take(pixelPool, (64 - sOff) % 4, src.data(), src.size());
                    else
                        take(plainPool, 0, src.data(), src.size());
                    // Offsets count from a 64-byte line of each destination.
                    auto line = [](std::vector<uint8_t>& v) {
                        return static_cast<size_t>((64 - reinterpret_cast<uintptr_t>(v.data()) % 64) % 64);
                    };
                    // Sized before its address is measured, because resizing may move the storage.
                    // The two buffers can lie differently against a 64-byte line, so each gets its
                    // own base.
                    d1.resize(d0.size());
                    const size_t base0 = line(d0), base1 = line(d1);
                    // The same alignment for the destination, counted from the buffer's start:
                    // with base 0 and dOff 1 the phase is 127 % 4 = 3. An add reads these bytes as
                    // titles.
                    take(pixelPool, (128 - dOff - base0) % 4, d0.data(), d0.size());
                    // Both destinations begin identical from their lines onward, padding included.
                    // Later differences can then come only from the kernels.
                    std::memcpy(d1.data() + base1, d0.data() + base0, d0.size() - 64);
                    // 37 shares no factor with 255, 256 or 257, so successive cases step through
                    // the whole range of region alphas. Case 7 with a maximum of 255 gives 259 %
                    // 256 = 3. A maximum of 0 always gives 0.
                    const uint32_t r = static_cast<uint32_t>(k * 37 % (maxAlpha + 1));
                    auto run = [&](std::vector<uint8_t>& dv, size_t base, size_t which) {
                        // A negative stride needs the pointer at the last line in memory. With two
                        // rows that is one stride in, and row 1 then falls on the first line.
                        uint8_t* d = dv.data() + base + dOff + (up ? 0 : dStride);
                        const uint8_t* s = src.data() + sOff + (up ? 0 : sStride);
                        const IMAGE di = Image(QV_FORMAT_BGRA, d, w, h, up ? int32_t(dStride) : -int32_t(dStride));
                        const IMAGE si = Image(sourceBytes == 3 ? QV_FORMAT_BGR : QV_FORMAT_BGRA, const_cast<uint8_t*>(s), w, h,
                                               up ? int32_t(sStride) : -int32_t(sStride));
                        // Decided at compile time because the two kernel signatures differ; an
                        // ordinary if would have to compile both calls for each family.
                        if constexpr (sizeof...(Extra) == 0)
                            Impl::table[which].pFunction(&di, &si);
                        else
                            Impl::table[which].pFunction(&di, &si, r);
                    };
                    run(d0, base0, 0);
                    run(d1, base1, row);
                    const uint8_t* p0 = d0.data() + base0;
                    const uint8_t* p1 = d1.data() + base1;
                    // Goes over the bytes before, between and after the rows as well as the
                    // pixels, so a store outside the image fails even when all the pixels are
                    // right.
                    for (size_t i = 0, n = d0.size() - 64; i < n; ++i) {
                        // The allowance below finds the channel from the offset: with dOff 5 the
                        // first pixel covers bytes 5 to 8, and byte 8 gives 67 % 4 = 3, its alpha,
                        // which must be exact. Padding bytes get the allowance only where they
                        // fall on colour positions.
                        const int a = p0[i], b = p1[i];
                        if (a == b)
                            continue;
                        // Back to BGRA: colour within one, alpha exact.
                        const bool fine = withinOne && (i + 64 - dOff) % 4 != 3 && std::abs(a - b) <= 1;
                        if (!fine)
                            FAIL() << Impl::family << "/" << Impl::names[row] << " w" << w << " dst+" << dOff << " src+"
                                   << sOff << (up ? "" : " upwards") << " r" << r << ": byte " << i << " reference " << a
                                   << ", row " << b;
                    }
                }
    }
}

// The adds go up to region alpha 256 and the conversions to titles up to 255. Only title to BGRA
// is given the tolerance of one, and it names no extra argument type, which selects the
// two-argument call.
TEST(TitleRows, EveryRowEqualsRowZeroAtEveryOffset)
{
    sweep_rows<qv_convert_bgra_to_title_temporal_8u_namespace::impl, uint32_t>(4, false, 255);
    sweep_rows<qv_convert_bgra_to_title_non_temporal_8u_namespace::impl, uint32_t>(4, false, 255);
    sweep_rows<qv_convert_bgr_to_title_temporal_8u_namespace::impl, uint32_t>(3, false, 255);
    sweep_rows<qv_convert_bgr_to_title_non_temporal_8u_namespace::impl, uint32_t>(3, false, 255);
    sweep_rows<qv_add_bgra_to_title_8u_namespace::impl, uint32_t>(4, false, 256);
    sweep_rows<qv_add_bgr_to_title_8u_namespace::impl, uint32_t>(3, false, 256);
    sweep_rows<qv_convert_title_to_bgra_temporal_8u_namespace::impl>(4, true, 0);
    sweep_rows<qv_convert_title_to_bgra_non_temporal_8u_namespace::impl>(4, true, 0);
}

// In place, row by row: the same bytes as out of place.
TEST(TitleRows, InPlaceEqualsOutOfPlaceInEveryRow)
{
    std::mt19937 rng(7);
    constexpr uint32_t w = 129, h = 2;
    // The images start 4 bytes in, which leaves 4 bytes in front and 60 behind. They belong to the
    // final comparison, so writes outside the pixels are seen there.
    std::vector<uint8_t> base(w * h * 4 + 64);
    for (size_t i = 0; i < base.size(); ++i)
        base[i] = hard_byte(rng, i % 4);
    // The impl object carries only its type into the lambda; the call argument hides whether the
    // kernel takes a region alpha.
    auto check = [&](auto impl, auto call) {
        using Impl = decltype(impl);
        for (size_t row : runnable_rows<Impl>()) {
            // Both start as the base bytes, which matters for the add: out of place, its title
            // must equal its image, as it does when one buffer plays both parts. A blank output
            // buffer would give another sum.
            std::vector<uint8_t> a = base, out = base;
            const IMAGE ai = Image(QV_FORMAT_BGRA, a.data() + 4, w, h, w * 4);
            const IMAGE oi = Image(QV_FORMAT_BGRA, out.data() + 4, w, h, w * 4);
            std::vector<uint8_t> b = base;
            const IMAGE bi = Image(QV_FORMAT_BGRA, b.data() + 4, w, h, w * 4);
            call(Impl::table[row].pFunction, &oi, &bi);
            call(Impl::table[row].pFunction, &ai, &ai);
            EXPECT_EQ(a, out) << Impl::names[row];
        }
    };
    auto three = [](auto f, const IMAGE* d, const IMAGE* s) { f(d, s, 200); };
    auto two = [](auto f, const IMAGE* d, const IMAGE* s) { f(d, s); };
    // The BGR families are not listed: their source has three bytes a pixel and the title four, so
    // one image cannot be both.
    check(qv_convert_bgra_to_title_temporal_8u_namespace::impl{}, three);
    check(qv_convert_bgra_to_title_non_temporal_8u_namespace::impl{}, three);
    check(qv_add_bgra_to_title_8u_namespace::impl{}, three);
    check(qv_convert_title_to_bgra_temporal_8u_namespace::impl{}, two);
    check(qv_convert_title_to_bgra_non_temporal_8u_namespace::impl{}, two);
}

// Every row is code of its own, not row 0 under another name.
TEST(TitleRows, EveryRowIsItsOwnFunction)
{
    // If two entries held the same function, the sweep would still pass while one implementation
    // went unrun. All pairs are compared; a table of 6 rows makes 15 pairs.
    auto distinct = [](auto impl) {
        using Impl = decltype(impl);
        for (size_t i = 0; i < Impl::tableSize; ++i)
            for (size_t j = i + 1; j < Impl::tableSize; ++j)
                EXPECT_NE(reinterpret_cast<const void*>(Impl::table[i].pFunction),
                          reinterpret_cast<const void*>(Impl::table[j].pFunction))
                    << Impl::names[i] << " " << Impl::names[j];
    };
    distinct(qv_convert_bgra_to_title_temporal_8u_namespace::impl{});
    distinct(qv_convert_bgra_to_title_non_temporal_8u_namespace::impl{});
    distinct(qv_convert_bgr_to_title_temporal_8u_namespace::impl{});
    distinct(qv_convert_bgr_to_title_non_temporal_8u_namespace::impl{});
    distinct(qv_add_bgra_to_title_8u_namespace::impl{});
    distinct(qv_add_bgr_to_title_8u_namespace::impl{});
    distinct(qv_convert_title_to_bgra_temporal_8u_namespace::impl{});
    distinct(qv_convert_title_to_bgra_non_temporal_8u_namespace::impl{});
    // The BGRA conversions' AVX2 and AVX-512BW rows join past the four
    // their level names; the add's AVX2 row likewise, and the BGR
    // conversions' and the BGR add's AVX2 rows past their three.
    EXPECT_EQ(qv_convert_bgra_to_title_temporal_8u_namespace::impl::tableSize, 6u);
    EXPECT_EQ(qv_convert_bgra_to_title_non_temporal_8u_namespace::impl::tableSize, 6u);
    EXPECT_EQ(qv_convert_bgr_to_title_temporal_8u_namespace::impl::tableSize, 4u);
    EXPECT_EQ(qv_convert_bgr_to_title_non_temporal_8u_namespace::impl::tableSize, 4u);
    EXPECT_EQ(qv_add_bgra_to_title_8u_namespace::impl::tableSize, 5u);
    EXPECT_EQ(qv_add_bgr_to_title_8u_namespace::impl::tableSize, 4u);
    EXPECT_EQ(qv_convert_title_to_bgra_temporal_8u_namespace::impl::tableSize, 4u);
    EXPECT_EQ(qv_convert_title_to_bgra_non_temporal_8u_namespace::impl::tableSize, 4u);
}

// ---- entries ---------------------------------------------------------------------

struct EntryCase {
    const char* name;
    eColorFormat destination, source;
    uint32_t dw, dh, sw, sh;
    // Either flag passes a null pointer in place of the described image; the other fields then
    // still describe the image that is withheld.
    bool nullDestination, nullSource;
};

// Cases with two errors fix which check comes first. The conversions to titles report a bad format
// before a size mismatch. The adds check the image's format, then the sizes, and only then the
// title's format, so a UYVY title of another height is a bad size. An empty image is a success.
TEST(TitleEntries, ChecksInOrderAndNothingWritten)
{
    enum Entry { convertBgra, convertBgr, addBgra, addBgr, toBgra };
    const struct {
        Entry entry;
        EntryCase c;
        eQvStatus want;
    } cases[] = {
        {convertBgra, {"null title", QV_FORMAT_BGRA, QV_FORMAT_BGRA, 4, 2, 4, 2, true, false}, QV_ERROR_NULL_POINTER},
        {convertBgra, {"null image", QV_FORMAT_BGRA, QV_FORMAT_BGRA, 4, 2, 4, 2, false, true}, QV_ERROR_NULL_POINTER},
        {convertBgra, {"bgr source", QV_FORMAT_BGRA, QV_FORMAT_BGR, 4, 2, 4, 2, false, false}, QV_ERROR_BAD_FORMAT},
        {convertBgra, {"uyvy title", QV_FORMAT_UYVY, QV_FORMAT_BGRA, 4, 2, 4, 2, false, false}, QV_ERROR_BAD_FORMAT},
        {convertBgra, {"width", QV_FORMAT_BGRA, QV_FORMAT_BGRA, 4, 2, 5, 2, false, false}, QV_ERROR_BAD_SIZE},
        {convertBgra, {"height", QV_FORMAT_BGRA, QV_FORMAT_BGRA, 4, 2, 4, 3, false, false}, QV_ERROR_BAD_SIZE},
        {convertBgr, {"bgr title, other height", QV_FORMAT_BGR, QV_FORMAT_BGR, 4, 2, 4, 3, false, false}, QV_ERROR_BAD_FORMAT},
        {convertBgr, {"bgra source", QV_FORMAT_BGRA, QV_FORMAT_BGRA, 4, 2, 4, 2, false, false}, QV_ERROR_BAD_FORMAT},
        {convertBgr, {"height", QV_FORMAT_BGRA, QV_FORMAT_BGR, 4, 2, 4, 3, false, false}, QV_ERROR_BAD_SIZE},
        {addBgra, {"null", QV_FORMAT_BGRA, QV_FORMAT_BGRA, 4, 2, 4, 2, false, true}, QV_ERROR_NULL_POINTER},
        {addBgra, {"bgr image, other size", QV_FORMAT_BGRA, QV_FORMAT_BGR, 4, 2, 5, 2, false, false}, QV_ERROR_BAD_FORMAT},
        {addBgra, {"title format, other height", QV_FORMAT_UYVY, QV_FORMAT_BGRA, 4, 2, 4, 3, false, false}, QV_ERROR_BAD_SIZE},
        {addBgra, {"title format, equal sizes", QV_FORMAT_UYVY, QV_FORMAT_BGRA, 4, 2, 4, 2, false, false}, QV_ERROR_BAD_FORMAT},
        {addBgr, {"bgra image", QV_FORMAT_BGRA, QV_FORMAT_BGRA, 4, 2, 4, 2, false, false}, QV_ERROR_BAD_FORMAT},
        {addBgr, {"title format, other width", QV_FORMAT_BGR, QV_FORMAT_BGR, 4, 2, 3, 2, false, false}, QV_ERROR_BAD_SIZE},
        {addBgr, {"title format, equal sizes", QV_FORMAT_BGR, QV_FORMAT_BGR, 4, 2, 4, 2, false, false}, QV_ERROR_BAD_FORMAT},
        {toBgra, {"null", QV_FORMAT_BGRA, QV_FORMAT_BGRA, 4, 2, 4, 2, true, false}, QV_ERROR_NULL_POINTER},
        {toBgra, {"bgr destination", QV_FORMAT_BGR, QV_FORMAT_BGRA, 4, 2, 4, 2, false, false}, QV_ERROR_BAD_FORMAT},
        {toBgra, {"height", QV_FORMAT_BGRA, QV_FORMAT_BGRA, 4, 2, 4, 1, false, false}, QV_ERROR_BAD_SIZE},
        {convertBgra, {"width 0", QV_FORMAT_BGRA, QV_FORMAT_BGRA, 0, 2, 0, 2, false, false}, QV_STATUS_OK},
        {addBgr, {"height 0", QV_FORMAT_BGRA, QV_FORMAT_BGR, 4, 0, 4, 0, false, false}, QV_STATUS_OK},
        {toBgra, {"height 0", QV_FORMAT_BGRA, QV_FORMAT_BGRA, 4, 0, 4, 0, false, false}, QV_STATUS_OK},
    };
    for (const auto& k : cases) {
        // The destination holds a fixed pattern that must survive each case. This includes the
        // successful ones, since their images have no pixels.
        std::vector<uint8_t> d(256, 0xA5), s(256, 0x77);
        const IMAGE di = Image(k.c.destination, d.data(), k.c.dw, k.c.dh, 32);
        const IMAGE si = Image(k.c.source, s.data(), k.c.sw, k.c.sh, 32);
        const IMAGE* dp = k.c.nullDestination ? nullptr : &di;
        const IMAGE* sp = k.c.nullSource ? nullptr : &si;
        eQvStatus got = QV_STATUS_OK;
        switch (k.entry) {
        case convertBgra: got = qvConvertBGRAToTitle(dp, sp, 255); break;
        case convertBgr: got = qvConvertBGRToTitle(dp, sp, 255); break;
        case addBgra: got = qvAddBGRAToTitle(dp, sp, 255); break;
        case addBgr: got = qvAddBGRToTitle(dp, sp, 255); break;
        case toBgra: got = qvConvertTitleToBGRA(dp, sp); break;
        }
        EXPECT_EQ(got, k.want) << k.c.name;
        EXPECT_EQ(d, std::vector<uint8_t>(256, 0xA5)) << k.c.name << ": written";
    }
}

// Swaps a family's pointer for the length of a test.
template <class Impl>
struct Swapped {
    // The pointer in force before the swap, put back by the destructor.
    typename Impl::function_t saved;
    explicit Swapped(typename Impl::function_t f) : saved(Impl::p.exchange(f)) {}
    ~Swapped() { Impl::p.store(saved); }
};

// These match the kernels with and without a region alpha, and let a test show that the exception
// is turned into a status and does not escape the entry.
void throwing3(const IMAGE*, const IMAGE*, uint32_t) { throw std::runtime_error("kernel"); }
void throwing2(const IMAGE*, const IMAGE*) { throw std::runtime_error("kernel"); }

// Replacing the temporal kernel is enough: a 2 x 2 image moves at most 32 bytes, far below half of
// an L2 cache, and the adds have one family. Each block ends before the next begins, which
// restores the pointer.
TEST(TitleEntries, AnExceptionInAKernelGivesMinusSix)
{
    std::vector<uint8_t> d(64), s(64);
    const IMAGE di = Image(QV_FORMAT_BGRA, d.data(), 2, 2, 16), si = Image(QV_FORMAT_BGRA, s.data(), 2, 2, 16);
    const IMAGE s3 = Image(QV_FORMAT_BGR, s.data(), 2, 2, 16);
    {
        Swapped<qv_convert_bgra_to_title_temporal_8u_namespace::impl> x(&throwing3);
        EXPECT_EQ(qvConvertBGRAToTitle(&di, &si, 255), QV_ERROR_EXCEPTION_OCCURED);
    }
    {
        Swapped<qv_convert_bgr_to_title_temporal_8u_namespace::impl> x(&throwing3);
        EXPECT_EQ(qvConvertBGRToTitle(&di, &s3, 255), QV_ERROR_EXCEPTION_OCCURED);
    }
    {
        Swapped<qv_add_bgra_to_title_8u_namespace::impl> x(&throwing3);
        EXPECT_EQ(qvAddBGRAToTitle(&di, &si, 255), QV_ERROR_EXCEPTION_OCCURED);
    }
    {
        Swapped<qv_add_bgr_to_title_8u_namespace::impl> x(&throwing3);
        EXPECT_EQ(qvAddBGRToTitle(&di, &s3, 255), QV_ERROR_EXCEPTION_OCCURED);
    }
    {
        Swapped<qv_convert_title_to_bgra_temporal_8u_namespace::impl> x(&throwing2);
        EXPECT_EQ(qvConvertTitleToBGRA(&di, &si), QV_ERROR_EXCEPTION_OCCURED);
    }
}

// Shared by the recorders. A temporal call adds 1 and a streaming one 100, so a single number
// tells which ran and how often; each case must reset it.
int g_calls = 0;
void record3(const IMAGE*, const IMAGE*, uint32_t) { ++g_calls; }
void record2(const IMAGE*, const IMAGE*) { ++g_calls; }

TEST(TitleEntries, TemporalWhileTheTrafficFitsHalfTheL2)
{
    // The pixel counts below are rounded down, giving the largest image that still fits. An L2 of
    // 262144 bytes has a half of 131072: that is 16384 BGRA pixels, or 18724 BGR pixels with
    // 131068 bytes, where one more makes 131075.
    const uint32_t half = qvGetCpuL2CacheSize() / 2;
    // Pixels at the threshold: 8 bytes each for BGRA, 7 for BGR.
    const uint32_t bgraPixels = half / 8, bgrPixels = half / 7;
    // Only the addresses matter. The images claim far more pixels than 64 bytes hold, which works
    // because both kernels of the family are replaced before each call.
    uint8_t a[64] = {}, b[64] = {};
    auto run = [&](auto convert, eColorFormat source, uint32_t pixels, bool inPlace) {
        // One row of `pixels` pixels: the kernels are recorders, nothing is touched.
        const IMAGE si = Image(source, a, pixels, 1, 0);
        const IMAGE di = Image(QV_FORMAT_BGRA, inPlace ? a : b, pixels, 1, 0);
        return convert(&di, &si);
    };
    // In place, the two BGRA-sourced conversions stay temporal at four times the threshold. The
    // BGR conversion does not compare the planes, so the same arrangement streams.
    const struct {
        const char* name;
        int family; // 0 BGRA title, 1 BGR title, 2 back to BGRA
        uint32_t pixels;
        bool inPlace, temporal;
    } cases[] = {
        {"bgra at the threshold", 0, bgraPixels, false, true},
        {"bgra one past", 0, bgraPixels + 1, false, false},
        {"bgra in place, any size", 0, 4 * bgraPixels, true, true},
        {"bgr at the threshold", 1, bgrPixels, false, true},
        {"bgr one past", 1, bgrPixels + 1, false, false},
        {"bgr in place is not looked at", 1, 4 * bgrPixels, true, false},
        {"back at the threshold", 2, bgraPixels, false, true},
        {"back one past", 2, bgraPixels + 1, false, false},
        {"back in place", 2, 4 * bgraPixels, true, true},
    };
    // Each branch must replace both pointers before calling the entry. If one were left, a wrong
    // choice of family would run a real kernel over the 64-byte arrays.
    for (const auto& c : cases) {
        int temporal = 0, streaming = 0;
        if (c.family == 0) {
            Swapped<qv_convert_bgra_to_title_temporal_8u_namespace::impl> t(&record3);
            g_calls = 0;
            {
                // The unary plus turns the lambda, which captures nothing, into the plain function
                // pointer that the swap takes.
                Swapped<qv_convert_bgra_to_title_non_temporal_8u_namespace::impl> n(+[](const IMAGE*, const IMAGE*, uint32_t) { g_calls += 100; });
                run([](const IMAGE* d, const IMAGE* s) { return qvConvertBGRAToTitle(d, s, 255); }, QV_FORMAT_BGRA, c.pixels, c.inPlace);
            }
        } else if (c.family == 1) {
            Swapped<qv_convert_bgr_to_title_temporal_8u_namespace::impl> t(&record3);
            g_calls = 0;
            {
                Swapped<qv_convert_bgr_to_title_non_temporal_8u_namespace::impl> n(+[](const IMAGE*, const IMAGE*, uint32_t) { g_calls += 100; });
                run([](const IMAGE* d, const IMAGE* s) { return qvConvertBGRToTitle(d, s, 255); }, QV_FORMAT_BGR, c.pixels, c.inPlace);
            }
        } else {
            Swapped<qv_convert_title_to_bgra_temporal_8u_namespace::impl> t(&record2);
            g_calls = 0;
            {
                Swapped<qv_convert_title_to_bgra_non_temporal_8u_namespace::impl> n(+[](const IMAGE*, const IMAGE*) { g_calls += 100; });
                run([](const IMAGE* d, const IMAGE* s) { return qvConvertTitleToBGRA(d, s); }, QV_FORMAT_BGRA, c.pixels, c.inPlace);
            }
        }
        // Splits the tally: 1 reads as one temporal call, 100 as one streaming call. If both ran,
        // 101 would give a sum of 2 and fail the first check.
        temporal = g_calls % 100;
        streaming = g_calls / 100;
        EXPECT_EQ(temporal + streaming, 1) << c.name;
        EXPECT_EQ(temporal == 1, c.temporal) << c.name;
    }
}

// ---- non-premultiplied titles ---------------------------------------------------

using np_temporal = qv_convert_bgra_to_np_title_temporal_8u_namespace::impl;
using np_streaming = qv_convert_bgra_to_np_title_non_temporal_8u_namespace::impl;

// Every (A, r) with r 0..254 through every row: colour copied whatever it
// is, alpha floor(A (r + 1) / 256). The image puts each A in a column of
// its own, 259 wide so that the rows' every step meets it.
template <class Impl>
void np_closed_form()
{
    // Alpha is x + y cut to a byte, so columns 0 to 255 of any row already hold all 256 alphas.
    // The last columns wrap round: x 258 in row 2 gives 260, stored as 4.
    constexpr uint32_t w = 259, h = 3;
    std::vector<uint8_t> src(w * h * 4), dst(src.size());
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = &src[(y * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 7 + y);
            p[1] = static_cast<uint8_t>(x * 13 + 5 * y);
            p[2] = static_cast<uint8_t>(255 - x);
            p[3] = static_cast<uint8_t>(x + y);
        }
    const IMAGE s = Image(QV_FORMAT_BGRA, src.data(), w, h, w * 4);
    const IMAGE d = Image(QV_FORMAT_BGRA, dst.data(), w, h, w * 4);
    for (size_t row : runnable_rows<Impl>())
        for (uint32_t r = 0; r < 255; ++r) {
            // Filled anew for every region alpha, so that a pixel the row fails to write cannot
            // pass on the result of the previous round.
            std::fill(dst.begin(), dst.end(), 0x5A);
            Impl::table[row].pFunction(&d, &s, r);
            for (size_t i = 0; i < src.size(); i += 4) {
                // Alpha 200 at r 127 becomes 200 * 128 / 256 = 100. The colours are compared with
                // the source unchanged, even where they exceed the new alpha.
                const uint64_t alpha = floor_div(uint64_t{src[i + 3]} * (r + 1), 256);
                if (dst[i] != src[i] || dst[i + 1] != src[i + 1] || dst[i + 2] != src[i + 2] || dst[i + 3] != alpha)
                    FAIL() << Impl::names[row] << " A " << int(src[i + 3]) << " r " << r << " pixel " << i / 4;
            }
        }
}

TEST(NpTitle, EveryRowIsTheClosedFormForEveryAlphaAndRegionAlphaBelow255)
{
    np_closed_form<np_temporal>();
    np_closed_form<np_streaming>();
}

TEST(NpTitle, EveryRowGivesTheWorkedResults)
{
    const struct {
        Pixel image;
        uint32_t r;
        Pixel want;
    } cases[] = {
        {{10, 20, 30, 200}, 127, {10, 20, 30, 100}},
        {{10, 20, 30, 255}, 254, {10, 20, 30, 254}},
        {{200, 100, 50, 128}, 0, {200, 100, 50, 0}},
        {{255, 255, 255, 255}, 0, {255, 255, 255, 0}},
    };
    for (const auto& c : cases) {
        // The operation serves only to give the runner a four-byte source and a zero destination;
        // the kernel comes from the template argument, not from this field.
        const Example e{"np", Example::bgra_title, {}, c.image, c.r, c.want};
        for (auto run : {&run_example<np_temporal, uint32_t>, &run_example<np_streaming, uint32_t>})
            for (size_t row = 0; row < 3; ++row) {
                if ((np_temporal::table[row].requiredCpu & ~qvGetCpuType()) != 0)
                    continue;
                std::vector<Pixel> out;
                run(e, row, out, c.r);
                for (const Pixel& p : out)
                    ASSERT_EQ(p, c.want) << "r " << c.r << " row " << row;
            }
    }
}

// Stops at 254 because the entry handles region alpha 255 as a copy and does not call a row for
// it.
TEST(NpTitle, EveryRowEqualsRowZeroAtEveryOffset)
{
    sweep_rows<np_temporal, uint32_t>(4, false, 254);
    sweep_rows<np_streaming, uint32_t>(4, false, 254);
}

TEST(NpTitle, InPlaceEqualsOutOfPlaceThroughTheEntryAndEveryRow)
{
    constexpr uint32_t w = 131, h = 3;
    // Four guard bytes lie on either side of the image: 131 * 3 * 4 = 1572 bytes of pixels in a
    // buffer of 1580.
    std::vector<uint8_t> base(w * h * 4 + 8);
    std::mt19937 rng(11);
    for (size_t i = 0; i < base.size(); ++i)
        base[i] = hard_byte(rng, i % 4);
    std::vector<uint8_t> a = base, out(base.size());
    const IMAGE ai = Image(QV_FORMAT_BGRA, a.data() + 4, w, h, w * 4);
    const IMAGE bi = Image(QV_FORMAT_BGRA, base.data() + 4, w, h, w * 4);
    const IMAGE oi = Image(QV_FORMAT_BGRA, out.data() + 4, w, h, w * 4);
    ASSERT_EQ(qvConvertBGRAToNPTitle(&oi, &bi, 200), QV_STATUS_OK);
    ASSERT_EQ(qvConvertBGRAToNPTitle(&ai, &ai, 200), QV_STATUS_OK);
    // The guards are left out because they start differently: a copies them from base, while the
    // output buffer begins as zeros.
    EXPECT_TRUE(std::equal(a.begin() + 4, a.end() - 4, out.begin() + 4));
    for (size_t i = 4; i + 4 < a.size(); i += 4) {
        ASSERT_EQ(a[i], base[i]);
        // Region alpha 200 means a factor of 201 / 256, so alpha 128 becomes 25728 >> 8 = 100.
        ASSERT_EQ(a[i + 3], (base[i + 3] * 201u) >> 8);
    }
    for (auto f : {np_temporal::table, np_streaming::table})
        for (const auto& row : f) {
            if ((row.requiredCpu & ~qvGetCpuType()) != 0)
                continue;
            // A fresh copy for each row, as the call overwrites it. Its guards match those of a,
            // so here the whole buffers can be compared.
            std::vector<uint8_t> x = base;
            const IMAGE xi = Image(QV_FORMAT_BGRA, x.data() + 4, w, h, w * 4);
            row.pFunction(&xi, &xi, 200);
            EXPECT_EQ(x, a);
        }
}

// Region alpha 255 copies row by row, each image with its own stride, up
// or down; nothing outside the rows is touched.
TEST(NpTitle, FullRegionAlphaCopiesTheImageWithEachStride)
{
    constexpr uint32_t w = 37, h = 4;
    const struct {
        const char* name;
        int32_t sourceStride, destinationStride;
    } cases[] = {
        {"tight", 4 * w, 4 * w},
        {"padded source", 4 * w + 12, 4 * w},
        {"padded destination", 4 * w, 4 * w + 20},
        {"destination upwards", 4 * w, -int32_t(4 * w + 8)},
        {"both upwards", -int32_t(4 * w + 4), -int32_t(4 * w)},
    };
    std::mt19937 rng(5);
    for (const auto& c : cases) {
        // Sized by the magnitude of the stride, since a negative one covers just as many bytes.
        const size_t sBytes = size_t(std::abs(c.sourceStride)) * h, dBytes = size_t(std::abs(c.destinationStride)) * h;
        std::vector<uint8_t> src(sBytes), dst(dBytes, 0xC3);
        for (auto& b : src)
            b = static_cast<uint8_t>(rng());
        // For a negative stride row 0 is the last block in memory. With stride -152 and 4 rows the
        // buffer has 608 bytes and the pointer starts at byte 456; row 3 then ends up at byte 0.
        uint8_t* s0 = c.sourceStride < 0 ? src.data() + sBytes - std::abs(c.sourceStride) : src.data();
        uint8_t* d0 = c.destinationStride < 0 ? dst.data() + dBytes - std::abs(c.destinationStride) : dst.data();
        const IMAGE si = Image(QV_FORMAT_BGRA, s0, w, h, c.sourceStride);
        const IMAGE di = Image(QV_FORMAT_BGRA, d0, w, h, c.destinationStride);
        ASSERT_EQ(qvConvertBGRAToNPTitle(&di, &si, 255), QV_STATUS_OK) << c.name;
        for (uint32_t y = 0; y < h; ++y) {
            // The stride is widened to a signed type first. Multiplied directly with the unsigned
            // row number, a negative 32-bit stride would turn into a huge positive offset.
            const uint8_t* sr = s0 + ptrdiff_t{c.sourceStride} * y;
            const uint8_t* dr = d0 + ptrdiff_t{c.destinationStride} * y;
            ASSERT_EQ(std::memcmp(sr, dr, 4 * w), 0) << c.name << " row " << y;
            // Checks the bytes between the row's pixels and the end of its stride, which a copy of
            // whole strides would overwrite.
            for (size_t i = 4 * w; i < size_t(std::abs(c.destinationStride)); ++i)
                ASSERT_EQ(dr[i], 0xC3) << c.name << " padding of row " << y;
        }
    }
}

// The same plane 0 at region alpha 255: nothing is written, not even the
// same bytes back (the image lies on a read-only page), whatever the strides.
TEST(NpTitle, FullRegionAlphaOnOnePlaneWritesNothing)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* m = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(m, MAP_FAILED);
    // Has to happen while the page is still writable; after the mprotect below, any store ends the
    // process with a fault.
    std::memset(m, 0x81, page);
    ASSERT_EQ(mprotect(m, page, PROT_READ), 0);
    const IMAGE si = Image(QV_FORMAT_BGRA, m, 16, 8, 64);
    // Same address as the source but twice the stride, so a row-by-row copy would move pixels. The
    // expected result shows that equal plane pointers alone decide. Eight rows of 128 bytes stay
    // within the page.
    const IMAGE di = Image(QV_FORMAT_BGRA, m, 16, 8, 128);
    EXPECT_EQ(qvConvertBGRAToNPTitle(&di, &si, 255), QV_STATUS_OK);
    EXPECT_EQ(qvConvertBGRAToNPTitle(&si, &si, 255), QV_STATUS_OK);
    EXPECT_EQ(static_cast<const uint8_t*>(m)[0], 0x81);
    munmap(m, page);
}

TEST(NpTitle, ChecksInOrderAndNothingWritten)
{
    const struct {
        const char* name;
        eColorFormat destination, source;
        uint32_t dw, dh, sw, sh;
        bool nullDestination, nullSource;
        // Both 255 and smaller values appear, so the checks are shown to come before the copy as
        // well as before the kernels.
        uint32_t r;
        eQvStatus want;
    } cases[] = {
        {"null title", QV_FORMAT_BGRA, QV_FORMAT_BGRA, 4, 2, 4, 2, true, false, 255, QV_ERROR_NULL_POINTER},
        {"null image, other formats", QV_FORMAT_BGR, QV_FORMAT_BGR, 4, 2, 4, 2, false, true, 7, QV_ERROR_NULL_POINTER},
        {"bgr source", QV_FORMAT_BGRA, QV_FORMAT_BGR, 4, 2, 4, 2, false, false, 7, QV_ERROR_BAD_FORMAT},
        {"bgr source, other size", QV_FORMAT_BGRA, QV_FORMAT_BGR, 4, 2, 5, 2, false, false, 255, QV_ERROR_BAD_FORMAT},
        {"uyvy title", QV_FORMAT_UYVY, QV_FORMAT_BGRA, 4, 2, 4, 2, false, false, 7, QV_ERROR_BAD_FORMAT},
        {"width", QV_FORMAT_BGRA, QV_FORMAT_BGRA, 4, 2, 5, 2, false, false, 255, QV_ERROR_BAD_SIZE},
        {"height", QV_FORMAT_BGRA, QV_FORMAT_BGRA, 4, 2, 4, 3, false, false, 7, QV_ERROR_BAD_SIZE},
        {"0 x 2", QV_FORMAT_BGRA, QV_FORMAT_BGRA, 0, 2, 0, 2, false, false, 7, QV_STATUS_OK},
        {"4 x 0 copy", QV_FORMAT_BGRA, QV_FORMAT_BGRA, 4, 0, 4, 0, false, false, 255, QV_STATUS_OK},
    };
    for (const auto& k : cases) {
        std::vector<uint8_t> d(256, 0xA5), s(256, 0x77);
        const IMAGE di = Image(k.destination, d.data(), k.dw, k.dh, 32);
        const IMAGE si = Image(k.source, s.data(), k.sw, k.sh, 32);
        EXPECT_EQ(qvConvertBGRAToNPTitle(k.nullDestination ? nullptr : &di, k.nullSource ? nullptr : &si, k.r), k.want)
            << k.name;
        EXPECT_EQ(d, std::vector<uint8_t>(256, 0xA5)) << k.name << ": written";
    }
    // Through the dispatcher a BGR source is not served at all.
    std::vector<uint8_t> d(256, 0xA5), s(256, 0x77);
    const IMAGE di = Image(QV_FORMAT_BGRA, d.data(), 4, 2, 32), si = Image(QV_FORMAT_BGR, s.data(), 4, 2, 32);
    // The same pair of formats gives a bad-format status when passed to the entry directly, but
    // the dispatcher reports it as unsupported. The destination must stay untouched here too.
    EXPECT_EQ(qvConvertImageToNPTitle(&di, &si, 7), QV_ERROR_UNSUPPORTED);
    EXPECT_EQ(d, std::vector<uint8_t>(256, 0xA5));
}

TEST(NpTitle, TemporalWhileTheTrafficFitsHalfTheL2AndInPlace)
{
    const uint32_t pixels = qvGetCpuL2CacheSize() / 2 / 8;
    uint8_t a[64] = {}, b[64] = {};
    // The two-row case shows that the whole area counts, not the width: half of the pixels plus
    // one in each row is past the threshold. The copying case has height 0 because the copy is not
    // replaced by a recorder and would otherwise run beyond the 64-byte arrays.
    const struct {
        const char* name;
        uint32_t width, height;
        bool inPlace;
        uint32_t r;
        int want; // 1 temporal, 100 streaming, 0 neither
    } cases[] = {
        {"at the threshold", pixels, 1, false, 100, 1},
        {"one past", pixels + 1, 1, false, 100, 100},
        {"one past, in two rows", (pixels + 2) / 2, 2, false, 0, 100},
        {"in place, any size", 4 * pixels, 1, true, 254, 1},
        {"region alpha 255 copies", 4 * pixels, 0, false, 255, 0},
    };
    for (const auto& c : cases) {
        // Both kernels are replaced for the length of one case, and the tally is cleared before
        // the entry is called.
        Swapped<np_temporal> t(&record3);
        Swapped<np_streaming> n(+[](const IMAGE*, const IMAGE*, uint32_t) { g_calls += 100; });
        g_calls = 0;
        const IMAGE si = Image(QV_FORMAT_BGRA, a, c.width, c.height, 0);
        const IMAGE di = Image(QV_FORMAT_BGRA, c.inPlace ? a : b, c.width, c.height, 0);
        EXPECT_EQ(qvConvertBGRAToNPTitle(&di, &si, c.r), QV_STATUS_OK) << c.name;
        EXPECT_EQ(g_calls, c.want) << c.name;
    }
}

// Region alpha 254 reaches the throwing kernel and gives the exception status. At 255 the call
// succeeds with the same kernel installed, which proves that the copy does not go through it.
TEST(NpTitle, AnExceptionInAKernelGivesMinusSix)
{
    std::vector<uint8_t> d(64), s(64);
    const IMAGE di = Image(QV_FORMAT_BGRA, d.data(), 2, 2, 16), si = Image(QV_FORMAT_BGRA, s.data(), 2, 2, 16);
    Swapped<np_temporal> x(&throwing3);
    EXPECT_EQ(qvConvertBGRAToNPTitle(&di, &si, 254), QV_ERROR_EXCEPTION_OCCURED);
    EXPECT_EQ(qvConvertBGRAToNPTitle(&di, &si, 255), QV_STATUS_OK);
}

} // namespace
