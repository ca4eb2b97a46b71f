// Registry lines of the QV10 to 8-bit families, then widths 14 to 34 at
// destinations 64-, 16- and 4-byte aligned and odd.
#include "qv_color_conversion/qv_qv10_to_8bit/qv_qv10_to_8bit_families.h"
#include "qv_color_conversion/tests/qv_conversion_checkers.h"

namespace {

using qv_conversion_tests::image_pairs_checker;
using qv_conversion_tests::merged;
using qv_conversion_tests::packed_pair;

// Wraps the ordinary pair checker and adds small cases at shifted destinations, where the rows
// choose different alignment paths.
struct with_offsets {
    image_pairs_checker pairs;

    template <class Check>
    std::vector<qvts::Workload> workloads(Check& check) const
    {
        // The offset cases add no workloads of their own.
        return pairs.workloads(check);
    }

    template <class Check>
    void operator()(Check& check) const
    {
        pairs(check);
        // The widths sit around the 16- and 32-pixel main steps: 18 and 34 leave a two-pixel tail,
        // while 14 and 30 fall just short.
        for (const qvts::image_pair_checker& pair : pairs.pairs)
            for (const uint32_t w : {14u, 16u, 18u, 30u, 32u, 34u})
                for (const size_t offset : {size_t{0}, size_t{16}, size_t{4}, size_t{1}}) {
                    // Also catches a failure from the ordinary pass above, before any offset case
                    // runs.
                    if (check.failed())
                        return;
                    // Height 2 is the least that gives NV12 a full row pair.
                    const qvts::image_pair_checker::Case c{w, 2, {0, false, offset}, qvts::Values::random, 0, 0, 0};
                    // The flag picks which implementation runs on the case's images.
                    if (!pair.run_case(check, c, [&](const IMAGE* d, const IMAGE* s, bool reference) {
                            (reference ? check.reference : check.row)(d, s);
                        }))
                        return;
                }
    }
};

} // namespace

QVTS_REGISTER_FAMILY(qv_convert_qv10_to_nv12_16u8u_namespace::impl, with_offsets{packed_pair(QV_FORMAT_NV12, QV_FORMAT_QV10, 2, 2)});
// One row function serves three packed orders, selected by destination format, so the family needs
// a pair for each.
QVTS_REGISTER_FAMILY(qv_convert_qv10_to_xyzy_16u8u_namespace::impl,
                     with_offsets{merged({packed_pair(QV_FORMAT_UYVY, QV_FORMAT_QV10), packed_pair(QV_FORMAT_YUY2, QV_FORMAT_QV10),
                                          packed_pair(QV_FORMAT_YVYU, QV_FORMAT_QV10)})});
QVTS_REGISTER_FAMILY(qv_convert_qv10_to_y400_16u8u_namespace::impl, with_offsets{packed_pair(QV_FORMAT_Y400, QV_FORMAT_QV10)});
