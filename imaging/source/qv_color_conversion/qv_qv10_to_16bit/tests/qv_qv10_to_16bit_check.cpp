// Registry lines of the QV10 to 16-bit and V210 families; V210 also at
// widths 2 to 24 on destinations 64-, 16- and 4-byte aligned and odd, whose
// pre-filled words show the bits a partial block keeps.
#include "qv_color_conversion/qv_qv10_to_16bit/qv_qv10_to_16bit_families.h"
#include "qv_color_conversion/tests/qv_conversion_checkers.h"

namespace {

using qv_conversion_tests::image_pairs_checker;
using qv_conversion_tests::merged;
using qv_conversion_tests::packed_pair;

// Registers the three families for checking against their references. P01x and P21x use the
// general image-pair checks alone, while V210 wraps the same checker and then runs a grid of small
// widths and destination offsets, where its vector loops hand over to the scalar tail.
struct v210_widths {
    image_pairs_checker pairs;

    template <class Check>
    std::vector<qvts::Workload> workloads(Check& check) const
    {
        return pairs.workloads(check);
    }

    template <class Check>
    void operator()(Check& check) const
    {
        pairs(check);
        const qvts::image_pair_checker& pair = pairs.pairs.front();
        // Width 8 is the first to take a single vector block and 14 the first to take a pair; 26
        // runs the AVX2 pair loop twice, and 28 leaves four pixels over.
        for (const uint32_t w : {2u, 4u, 6u, 8u, 10u, 12u, 14u, 24u, 26u, 28u})
            for (const size_t offset : {size_t{0}, size_t{16}, size_t{4}, size_t{1}, qvts::kEndAtGuard}) {
                // Ends the grid at the first failure instead of repeating it for each remaining
                // case.
                if (check.failed())
                    return;
                const qvts::image_pair_checker::Case c{w, 2, {0, false, offset}, qvts::Values::random, 0, 0, 0};
                // The same callback runs both sides, with the flag choosing between the reference
                // and the row under check.
                if (!pair.run_case(check, c, [&](const IMAGE* d, const IMAGE* s, bool reference) {
                        (reference ? check.reference : check.row)(d, s);
                    }))
                    return;
            }
    }
};

} // namespace

QVTS_REGISTER_FAMILY(qv_convert_qv10_to_p01x_16u_namespace::impl,
                     merged({packed_pair(QV_FORMAT_P010, QV_FORMAT_QV10, 2, 2), packed_pair(QV_FORMAT_P016, QV_FORMAT_QV10, 2, 2)}));
QVTS_REGISTER_FAMILY(qv_convert_qv10_to_p21x_16u_namespace::impl,
                     merged({packed_pair(QV_FORMAT_P210, QV_FORMAT_QV10), packed_pair(QV_FORMAT_P216, QV_FORMAT_QV10)}));
QVTS_REGISTER_FAMILY(qv_convert_qv10_to_v210_16u_namespace::impl, v210_widths{packed_pair(QV_FORMAT_V210, QV_FORMAT_QV10)});
