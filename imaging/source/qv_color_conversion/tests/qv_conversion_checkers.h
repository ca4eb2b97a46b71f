// Checkers of the colour-conversion kernels that read or write several
// formats through one family (the XYZY families take the order from each
// image's code): the ready-made image pair checker once per format pair.
#pragma once

#include "qv_test_system/kernel_registry.h"

#include <utility>
#include <vector>

namespace qv_conversion_tests {

// The placements the vector rows' paths turn on, beyond the registry's
// sweep: a destination 2 bytes past a multiple of 4 (the unaligned path), a
// 6-pixel row at 16n + 4 (the prologue's pair steps alone), strides off 16
// and 32 bytes (row pairs unaligned), and bottom-up rows. Widths are rounded
// up to the family's step, heights to its row step.
struct placement {
    uint32_t width, height;
    qvts::PlaneLayout layout;
};
inline const std::vector<placement>& vector_path_placements()
{
    static const std::vector<placement> kPlacements = {
        {40, 3, {0, false, 2}},    // destination at 2 mod 4
        {130, 2, {0, false, 2}},   // the same past the main steps
        {6, 2, {4, false, 4}},     // 12-byte rows in 16-byte strides, all at 16n + 4
        {6, 1, {4, false, 20}},    // 16n + 4 within a line
        {64, 4, {3, false, 0}},    // strides off 16
        {160, 4, {16, false, 0}},  // strides a multiple of 16 but not of 32
        {194, 4, {5, true, 2}},    // bottom-up, odd padding
        {256, 2, {0, true, 0}},    // bottom-up, aligned
    };
    return kPlacements;
}

struct image_pairs_checker {
    std::vector<qvts::image_pair_checker> pairs;

    template <class Check>
    std::vector<qvts::Workload> workloads(Check& check) const
    {
        return pairs.front().workloads(check);
    }

    template <class Check>
    void operator()(Check& check) const
    {
        for (const qvts::image_pair_checker& pair : pairs) {
            pair(check);
            if (check.failed())
                return;
            for (const placement& p : vector_path_placements()) {
                const uint32_t w = (p.width + pair.widthStep - 1) / pair.widthStep * pair.widthStep;
                const uint32_t h = (p.height + pair.heightStep - 1) / pair.heightStep * pair.heightStep;
                const qvts::image_pair_checker::Case c{w, h, p.layout, qvts::Values::random, 0, 0, 0};
                if (!pair.run_case(check, c, [&](const IMAGE* d, const IMAGE* s, bool reference) {
                        (reference ? check.reference : check.row)(d, s);
                    }))
                    return;
            }
        }
    }
};

// The widening of bare planes: the registry's sweep, then widths 1, 7, 8,
// 31, 32, 33 and 100 at odd, even, 16-byte and 64-byte aligned destinations.
struct expansion_checker {
    qvts::plane_checker sweep;

    template <class Check>
    void operator()(Check& check) const
    {
        sweep(check);
        if (check.failed())
            return;
        for (const uint32_t w : {1u, 7u, 8u, 31u, 32u, 33u, 100u})
            for (const size_t offset : {size_t{1}, size_t{2}, size_t{16}, size_t{0}})
                for (const bool bottomUp : {false, true}) {
                    const qvts::plane_checker::Case c{w, 3, {bottomUp ? 5u : 0u, bottomUp, offset}, qvts::Values::random};
                    if (!sweep.run_case(check, c,
                                        [&](void* d, ptrdiff_t dp, const void* s, ptrdiff_t sp, uint32_t width,
                                            uint32_t height, bool reference) {
                                            (reference ? check.reference : check.row)(d, dp, s, sp, width, height);
                                        }))
                        return;
                }
    }
};

// The packed 4:2:2 sweep: every even width to 160 and the registry's wide
// ones, heights 0 and 1 too.
inline image_pairs_checker packed_pair(eColorFormat destination, eColorFormat source, uint32_t widthStep = 2,
                                            uint32_t heightStep = 1)
{
    qvts::image_pair_checker c;
    c.destination = destination;
    c.source = source;
    c.widthStep = widthStep;
    c.heightStep = heightStep;
    c.vectorStep = 80;
    return image_pairs_checker{{c}};
}

// One checker over several format pairs of one family.
inline image_pairs_checker merged(std::initializer_list<image_pairs_checker> parts)
{
    image_pairs_checker all;
    for (const image_pairs_checker& part : parts)
        all.pairs.insert(all.pairs.end(), part.pairs.begin(), part.pairs.end());
    return all;
}

} // namespace qv_conversion_tests
