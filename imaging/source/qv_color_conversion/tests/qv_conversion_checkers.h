// Checkers of the colour-conversion kernels that read or write several
// formats through one family (the XYZY families take the order from each
// image's code): the ready-made image pair checker once per format pair.
#pragma once

#include "qv_test_system/kernel_registry.h"

#include <utility>
#include <vector>

namespace qv_conversion_tests {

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
        }
    }
};

// The packed 4:2:2 sweep: every even width to 160 and the registry's wide
// ones, heights 0 and 1 too.
inline qvts::image_pair_checker packed_pair(eColorFormat destination, eColorFormat source, uint32_t widthStep = 2,
                                            uint32_t heightStep = 1)
{
    qvts::image_pair_checker c;
    c.destination = destination;
    c.source = source;
    c.widthStep = widthStep;
    c.heightStep = heightStep;
    c.vectorStep = 80;
    return c;
}

} // namespace qv_conversion_tests
