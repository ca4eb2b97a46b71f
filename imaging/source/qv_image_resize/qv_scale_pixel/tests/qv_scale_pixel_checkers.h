// Checker of the BGR, BGRA and NV12 chroma families: row 0 and the row under
// test on identical guarded images, over the widths and ratios each family's
// route passes it.
#pragma once

#include "qv_image_resize/qv_resize_plane/tests/qv_resize_plane_checkers.h"
#include "qv_test_system/guarded_image.h"
#include "qv_test_system/kernel_registry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qv_resize_tests {

// Runs row 0 and a row under test from one guarded source into two equal destinations, then
// compares the results. pixel_cases turns a Ratio into the width pairs a family accepts, and
// pixel_checker walks them while one running counter varies layout, height and fill. PixelKind
// settles the image format, the plane that is scaled and the bytes a pixel. Reducers must match
// byte for byte; enlargers may be off by one where a weight is tied.
enum class PixelKind { bgra, bgr, uv };

// (S, D) in pixels (pairs for uv) the family admits: small ones nearly
// exhaustively, then the block boundaries and wide rows at every band.
inline std::vector<Case> pixel_cases(Ratio r)
{
    // Pairs may repeat, for instance 16 to 4 comes from both of the first two loops; a repeat runs
    // at another counter value.
    std::vector<Case> out;
    auto admit = [&](uint32_t S, uint32_t D) {
        if (D == 0 || S == 0 || D == S)
            return;
        // The 3:1 limit is inclusive: with D = 640, S = 1920 passes and S = 1921 does not.
        const bool ok = (r == Ratio::enlarge && D > S) || (r == Ratio::reduce_any && D < S) ||
                        (r == Ratio::reduce_1till3to1 && D < S && S <= 3 * D);
        if (ok)
            out.push_back({S, D});
    };
    // D runs through 1 to 8 singly, then 11, 14 and so on up to 38.
    for (uint32_t S = 1; S <= 40; ++S)
        for (uint32_t D = 1; D <= 40; D += (D < 8 ? 1 : 3))
            admit(S, D);
    // Widths of no block, one block and one past it, at every ratio band.
    for (uint32_t S : {15u, 16u, 17u, 31u, 32u, 33u, 64u, 65u, 66u, 67u, 96u, 127u, 128u, 129u, 1919u, 1920u, 1921u})
        for (uint32_t D : {S / 4, S / 3, S / 3 + 1, S / 2, S * 2 / 3, S - 1, S + 1, S * 3 / 2, S * 2, 2 * S + 3})
            admit(S, D);
    // The sources here are all wider than their targets, so this loop feeds the reducers alone:
    // exactly 2:1 and 3:1, just under 3:1, and the slightest reduction, D + 1 to D.
    for (uint32_t D : {15u, 16u, 17u, 64u, 65u, 639u, 640u, 641u, 960u, 1280u})
        for (uint32_t S : {1920u, 1921u, 2 * D, 3 * D, 3 * D - 1, D + 1})
            admit(S, D);
    // Enlargements from a single pixel, the smallest real interpolation, and 121 to 242, which has
    // a tied weight at pixel 211.
    for (Case c : {Case{1, 2}, Case{1, 17}, Case{1, 65}, Case{2, 3}, Case{121, 242}})
        admit(c.S, c.D);
    return out;
}

struct pixel_checker {
    PixelKind kind;
    Ratio ratio;

    template <class Check>
    void operator()(Check& check) const
    {
        const qvts::PlaneLayout layouts[] = {
            {0, false, 0},  {1, false, 3},  {0, false, qvts::kEndAtGuard}, {17, true, 0},
            {64, false, 13}, {5, true, 61}, {0, true, qvts::kEndAtGuard},  {32, false, 32},
            {2, false, 1},  {4, false, 2}};
        const eColorFormat format =
            kind == PixelKind::bgra ? QV_FORMAT_BGRA : kind == PixelKind::bgr ? QV_FORMAT_BGR : QV_FORMAT_NV12;
        // A case counts chroma pairs for uv, so both luma dimensions double: 5 pairs by 3 chroma
        // rows is a 10x6 NV12 image.
        const uint32_t scaleW = kind == PixelKind::uv ? 2 : 1;
        static constexpr uint32_t kHeights[] = {1, 2, 3, 1, 5, 4, 1, 2};
        // Indexes ten layouts, eight heights and four fills together, so a combination comes back
        // after 40 steps. It advances on a skipped pass too.
        size_t n = 0;
        for (const Case& c : pixel_cases(ratio)) {
            for (uint32_t k = 0; k < 2; ++k, ++n) {
                // Wide rows once, small ones in two layouts.
                if (k == 1 && c.S > 200 && c.D > 200)
                    continue;
                const qvts::PlaneLayout layout = layouts[n % std::size(layouts)];
                const uint32_t rows = kHeights[n % std::size(kHeights)];
                const uint32_t h = rows * scaleW;
                IMAGE_FORMAT sf{format, {c.S * scaleW, h}, 0, 0, {}};
                IMAGE_FORMAT df{format, {c.D * scaleW, h}, 0, 0, {}};
                qvts::GuardedImage src(sf, layout);
                qvts::GuardedImage a(df, layout);
                qvts::GuardedImage b(df, layout);
                const uint32_t pattern = static_cast<uint32_t>(n % 4);
                if (pattern == 1)
                    src.fill(0xff); // the largest sums
                else if (pattern == 2)
                    plane_checker::alternate(src);
                else
                    src.fill_random(check.rng());
                // Both destinations start with the same bytes, so a byte written by one kernel and
                // not by the other shows up, as does a stray write into the luma plane of NV12.
                a.fill(0x5a);
                b.fill(0x5a);
                const std::string geometry = "s" + std::to_string(c.S) + "_d" + std::to_string(c.D) + "_h" +
                                             std::to_string(rows) + "_l" + std::to_string(n % std::size(layouts));
                check.begin_case(geometry);
                check.reference(a.image(), src.image());
                check.row(b.image(), src.image());
                if (ratio == Ratio::enlarge) {
                    if (const std::string d = tie_compare(a, b, c.S, c.D); !d.empty())
                        check.fail(geometry, d);
                } else if (!a.same_pixels(b)) {
                    check.fail(geometry, first_difference(a, b));
                }
                // An enlarger or reducer can produce the right pixels and still write outside
                // them, so this is checked whatever the comparison said.
                if (const std::string d = b.damage(); !d.empty())
                    check.fail(geometry, d);
            }
        }
    }

    size_t plane() const { return kind == PixelKind::uv ? 1 : 0; }
    size_t bytes_per_pixel() const { return kind == PixelKind::bgra ? 4 : kind == PixelKind::bgr ? 3 : 2; }

    // A negative d.y means the plane is equal, and the search goes on to the next one.
    std::string first_difference(const qvts::GuardedImage& a, const qvts::GuardedImage& b) const
    {
        for (size_t p = 0; p < a.planes(); ++p) {
            if (!a.has_plane(p))
                continue;
            const qvts::GuardedPlane::Damage d = a.plane(p).first_difference(b.plane(p));
            if (d.y >= 0)
                return "plane " + std::to_string(p) + " row " + std::to_string(d.y) + " byte " +
                       std::to_string(d.x) + ": " + std::to_string(a.plane(p).row(d.y)[d.x]) + " vs " +
                       std::to_string(b.plane(p).row(d.y)[d.x]);
        }
        return "destination bytes differ from row 0";
    }

    // Equal bytes, except by one in the pixels whose weight product is
    // exactly k + 0.5 with k even: there the vector rows round to even.
    std::string tie_compare(const qvts::GuardedImage& a, const qvts::GuardedImage& b, uint32_t S, uint32_t D) const
    {
        const std::vector<bool> ties = tie_columns(S, D);
        const size_t bpp = bytes_per_pixel();
        for (size_t p = 0; p < a.planes(); ++p) {
            if (!a.has_plane(p))
                continue;
            const qvts::GuardedPlane& pa = a.plane(p);
            const qvts::GuardedPlane& pb = b.plane(p);
            for (size_t y = 0; y < pa.height(); ++y)
                for (size_t x = 0; x < pa.width(); ++x) {
                    // Both bytes are promoted to int, so the difference can be negative.
                    const int d = pa.row(y)[x] - pb.row(y)[x];
                    // The tolerance covers the scaled plane alone. ties is indexed by pixel: for
                    // BGR, bytes 633 to 635 all belong to pixel 211.
                    const bool tie = p == plane() && ties[x / bpp];
                    if (d != 0 && !(tie && (d == 1 || d == -1)))
                        return "plane " + std::to_string(p) + " row " + std::to_string(y) + " byte " +
                               std::to_string(x) + ": " + std::to_string(pa.row(y)[x]) + " vs " +
                               std::to_string(pb.row(y)[x]);
                }
        }
        return {};
    }
};

} // namespace qv_resize_tests
