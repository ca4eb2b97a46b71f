// Checkers of the plane resampling families: row 0 and the row under test
// on identical guarded planes, over the sizes each family's callers pass.
#pragma once

#include "qv_test_system/guarded_image.h"
#include "qv_test_system/kernel_registry.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace qv_resize_tests {

// Names the dimension that changes, and thereby which of the two kernel signatures the checker
// calls.
enum class Direction { width, height };
// Limits the size pairs to those a family accepts; the kernels do not check sizes themselves.
enum class Ratio { reduce_any, reduce_2to1, reduce_1till3to1, enlarge };

// Source and destination extent along the resized direction; the other dimension is chosen
// separately.
struct Case {
    uint32_t S;
    uint32_t D;
};

// (S, D) pairs the family admits, small ones exhaustively, then wide rows.
inline std::vector<Case> cases_for(Ratio r, bool wide)
{
    std::vector<Case> out;
    // Filters one candidate pair. Equal sizes are dropped first, since no family here is asked to
    // copy.
    auto admit = [&](uint32_t S, uint32_t D) {
        if (D == 0 || S == 0 || D == S)
            return;
        switch (r) {
        case Ratio::reduce_any:
            if (D < S)
                out.push_back({S, D});
            break;
        case Ratio::reduce_2to1:
            // An odd source never passes: 1921 / 2 gives 960, and 2 × 960 is 1920.
            if (S == 2 * D)
                out.push_back({S, D});
            break;
        case Ratio::reduce_1till3to1:
            // Three to one itself is included: S = 40 admits D = 14 (40 ≤ 42) but not D = 11 (40 >
            // 33).
            if (D < S && S <= 3 * D)
                out.push_back({S, D});
            break;
        case Ratio::enlarge:
            if (D > S)
                out.push_back({S, D});
            break;
        }
    };
    // D runs through 1 to 8 and then every third value up to 38, which keeps the count down.
    for (uint32_t S = 1; S <= 40; ++S)
        for (uint32_t D = 1; D <= 40; D += (D < 8 ? 1 : 3))
            admit(S, D);
    if (wide) {
        // Sizes one below, at and one above 64, 128 and 1920 leave different remainders after
        // whole vectors. The products divide last, so 64 × 2 / 3 is 42.
        for (uint32_t S : {63u, 64u, 65u, 127u, 128u, 129u, 1919u, 1920u, 1921u})
            for (uint32_t D : {S / 2, S / 3, S * 2 / 3, S - 1, S + 1, S * 3 / 2, S * 2})
                admit(S, D);
    }
    return out;
}

// Columns of a D-sample linear enlargement of S samples whose weight
// product float(r) × (32768 / (D - 1)) is exactly k + 0.5 with k even.
inline std::vector<bool> tie_columns(uint32_t S, uint32_t D)
{
    std::vector<bool> ties(D, false);
    // With a single sample on either side there is nothing to interpolate, and D - 1 could be zero
    // below.
    if (D < 2 || S < 2)
        return ties;
    const uint32_t last = D - 1;
    const float f = 32768.0f / static_cast<float>(last);
    // Numerator of the left sample's weight over D - 1. It stays within 1 to D - 1: for S = 2, D =
    // 4 it runs 3, 2, 1, 3. The walk expects D > S.
    uint32_t remainWeight = last;
    for (uint32_t j = 0; j < D; ++j) {
        // A full weight means the output sits on a source sample, so no rounding is in question.
        if (remainWeight != last) {
            // volatile forces the product to be rounded to float before it is examined; extra
            // precision would hide or invent ties.
            volatile float product = static_cast<float>(remainWeight) * f;
            const float whole = static_cast<float>(static_cast<int64_t>(product));
            // Only an even k tells the two roundings apart: 30728.5 becomes 30729 when halves go
            // up and 30728 when they go to even. For odd k both give k + 1.
            ties[j] = product - whole == 0.5f && static_cast<int64_t>(whole) % 2 == 0;
        }
        // Subtracting S - 1 would reach zero or less, so the walk moves to the next source sample:
        // adding D - S equals taking S - 1 and giving back D - 1.
        if (S - 1 >= remainWeight) {
            remainWeight += D - S;
        } else {
            remainWeight -= S - 1;
        }
    }
    return ties;
}

// Runs the reference and the row under test on the same source, each into its own destination,
// then compares pixels and looks for damage around the second one.
struct plane_checker {
    Direction direction;
    Ratio ratio;
    bool sixteen;

    template <class Check>
    void operator()(Check& check) const
    {
        const eColorFormat format = sixteen ? QV_FORMAT_S400 : QV_FORMAT_Y400;
        const uint32_t bytes = sixteen ? 2 : 1;
        const qvts::PlaneLayout layouts[] = {
            {0, false, 0}, {1, false, 3}, {17, true, 0}, {64, false, 13}, {0, false, qvts::kEndAtGuard},
            {5, true, 61}, {32, false, 32}, {0, true, qvts::kEndAtGuard}};
        // Widths for the height kernels, mostly around multiples of 16, so that both full vectors
        // and leftovers occur.
        static constexpr uint32_t kWidths[] = {1, 3, 8, 15, 16, 17, 31, 33, 40, 63, 64, 65, 127, 128, 129, 1919, 1921};
        // Counts runs across all cases without restarting, so layouts, patterns and widths keep
        // rotating from case to case.
        size_t n = 0;
        std::vector<Case> all = cases_for(ratio, direction == Direction::width);
        // 128 rows of 255 sum to 32640, but 129 give 32895, above the signed 16-bit maximum of
        // 32767. These cases put at least 128.5 source rows into each output row.
        if (direction == Direction::height && ratio == Ratio::reduce_any)
            for (Case c : {Case{200, 1}, Case{129, 1}, Case{257, 2}, Case{1080, 7}})
                all.push_back(c); // past the 16-bit column sums
        for (const Case& c : all) {
            for (uint32_t k = 0; k < 2; ++k, ++n) {
                // 7 shares no factor with the 17 widths, so the pick wanders through the whole
                // table. Width kernels get 1 to 3 rows instead.
                const uint32_t other = direction == Direction::height ? kWidths[(n * 7 + k) % std::size(kWidths)]
                                                                      : 1 + static_cast<uint32_t>(n % 3);
                qvts::PlaneLayout layout = layouts[n % std::size(layouts)];
                if (sixteen) {
                    // Samples of 16 bits stay on their natural alignment.
                    layout.padding &= ~size_t{1};
                    // kEndAtGuard is a marker and not a distance, so it must not be masked.
                    if (layout.offset != qvts::kEndAtGuard)
                        layout.offset &= ~size_t{1};
                }
                IMAGE_FORMAT sf{format, {c.S, other}, 0, 0, {}};
                IMAGE_FORMAT df{format, {c.D, other}, 0, 0, {}};
                // The resized extent moves to the height, and the free one becomes the row width.
                if (direction == Direction::height) {
                    sf.dimension = {other, c.S};
                    df.dimension = {other, c.D};
                }
                qvts::GuardedImage src(sf, layout);
                qvts::GuardedImage a(df, layout);
                qvts::GuardedImage b(df, layout);
                const uint32_t pattern = static_cast<uint32_t>(n % 4);
                if (pattern == 1)
                    src.fill(0xff); // the largest sums
                else if (pattern == 2)
                    alternate(src);
                else
                    src.fill_random(check.rng());
                // An equal starting value in both destinations makes a sample that only one of the
                // rows writes show up as a difference.
                a.fill(0x5a);
                b.fill(0x5a);
                if (direction == Direction::width) {
                    call_width(check.reference, a.image(), src.image());
                    call_width(check.row, b.image(), src.image());
                } else {
                    call_height(check.reference, a.image(), src.image(), other);
                    call_height(check.row, b.image(), src.image(), other);
                }
                const std::string geometry = "s" + std::to_string(c.S) + "_d" + std::to_string(c.D) + "_o" +
                                             std::to_string(other) + "_b" + std::to_string(bytes) + "_l" +
                                             std::to_string(n % std::size(layouts));
                // Everything else must match exactly; a wider tolerance would hide real errors in
                // the other families.
                if (direction == Direction::width && ratio == Ratio::enlarge && !sixteen) {
                    if (const std::string d = tie_compare(a, b, c.S, c.D); !d.empty())
                        check.fail(geometry, d);
                } else if (!a.same_pixels(b)) {
                    check.fail(geometry, "destination bytes differ from row 0");
                }
                // Tested apart from the pixels, because a row can give the right picture and still
                // write outside it.
                if (const std::string d = b.damage(); !d.empty())
                    check.fail(geometry, d);
            }
        }
    }

    // Equal bytes, except by one where the weight's product is exactly
    // k + 0.5 with k even: there the vector rows round to even.
    static std::string tie_compare(const qvts::GuardedImage& a, const qvts::GuardedImage& b, uint32_t S, uint32_t D)
    {
        // Ties depend on the column alone, so one list serves all rows of the plane.
        const std::vector<bool> ties = tie_columns(S, D);
        const qvts::GuardedPlane& pa = a.plane(0);
        const qvts::GuardedPlane& pb = b.plane(0);
        for (size_t y = 0; y < pa.height(); ++y)
            for (size_t x = 0; x < pa.width(); ++x) {
                // Bytes promote to int, so the difference keeps its sign.
                const int d = pa.row(y)[x] - pb.row(y)[x];
                if (d != 0 && !(ties[x] && (d == 1 || d == -1)))
                    return "row " + std::to_string(y) + " column " + std::to_string(x) + ": " +
                           std::to_string(pa.row(y)[x]) + " vs " + std::to_string(pb.row(y)[x]);
            }
        return {};
    }

    // 0 and 255 in turn: the largest differences between neighbours.
    static void alternate(qvts::GuardedImage& image)
    {
        // Using x + y makes vertical neighbours differ as well, so the pattern strains both
        // directions.
        const qvts::GuardedPlane& p = image.plane(0);
        for (size_t y = 0; y < p.height(); ++y)
            for (size_t x = 0; x < p.width(); ++x)
                p.row(y)[x] = ((x + y) & 1) ? 0xff : 0x00;
    }

    template <class F>
    static void call_width(F f, const IMAGE* d, const IMAGE* s)
    {
        // The direction is a runtime value, so both calls are compiled for every family. Without
        // this test a height kernel would fail to compile here; with it, a mismatched signature
        // compiles to no call at all.
        if constexpr (requires { f(d, s, 0u); })
            f(d, s, 0u);
    }
    template <class F>
    static void call_height(F f, const IMAGE* d, const IMAGE* s, uint32_t w)
    {
        // The same guard for the four-argument signature; w is the row length in samples.
        if constexpr (requires { f(d, s, w, 0u); })
            f(d, s, w, 0u);
    }
};

} // namespace qv_resize_tests
