// Registry lines of the to 420 families; the packed rows under both store
// kinds.
#include "qv_color_conversion/base/qv_store_choice.h"
#include "qv_color_conversion/qv_to_420/qv_to_420_families.h"
#include "qv_color_conversion/tests/qv_conversion_checkers.h"

using qv_conversion_tests::image_pairs_checker;
using qv_conversion_tests::merged;
using qv_conversion_tests::packed_pair;

namespace {

// The packed rows store temporally or streaming by the call's size, and the
// check's pictures are all small: every case again with every call
// streaming.
struct both_store_kinds {
    // Used for both passes, so the ordinary and the streaming stores face the same checker.
    image_pairs_checker inner;

    template <class Check>
    std::vector<qvts::Workload> workloads(Check& check) const
    {
        return inner.workloads(check);
    }

    template <class Check>
    void operator()(Check& check) const
    {
        inner(check);
        // A failure in the first pass returns before the limit is changed, so nothing needs
        // restoring on this path.
        if (check.failed())
            return;
        // The setter hands back the limit it replaces. It is put back after the second pass;
        // otherwise the families checked later would run with every call streaming too.
        const size_t kept = qv_set_conversion_stream_limit(0);
        inner(check);
        qv_set_conversion_stream_limit(kept);
    }
};

} // namespace

QVTS_REGISTER_FAMILY(qv_convert_uyvy_to_nv12_8u_namespace::impl,
                     (both_store_kinds{packed_pair(QV_FORMAT_NV12, QV_FORMAT_UYVY, 2, 2)}));
QVTS_REGISTER_FAMILY(qv_convert_yuy2_to_nv12_8u_namespace::impl,
                     (both_store_kinds{packed_pair(QV_FORMAT_NV12, QV_FORMAT_YUY2, 2, 2)}));
QVTS_REGISTER_FAMILY(qv_convert_yvyu_to_nv12_8u_namespace::impl,
                     (both_store_kinds{packed_pair(QV_FORMAT_NV12, QV_FORMAT_YVYU, 2, 2)}));
// This family reads the order from the source's format, so the cases of all three orders are
// merged into one registration.
QVTS_REGISTER_FAMILY(qv_convert_xyzy_to_i420_8u_namespace::impl,
                     (both_store_kinds{merged({packed_pair(QV_FORMAT_I420, QV_FORMAT_UYVY, 2, 2),
                                               packed_pair(QV_FORMAT_I420, QV_FORMAT_YUY2, 2, 2),
                                               packed_pair(QV_FORMAT_I420, QV_FORMAT_YVYU, 2, 2)})}));
// Registered without both_store_kinds: the family has the reference row alone, and that row has a
// single way of storing. The 16 agrees with its loop over whole 16-pixel blocks, the 2 with its
// row pairs.
QVTS_REGISTER_FAMILY(qv_convert_y16_to_i420_8u_namespace::impl, packed_pair(QV_FORMAT_I420, QV_FORMAT_Y16, 16, 2));
QVTS_REGISTER_FAMILY(qv_convert_y16x_to_i420_8u_namespace::impl, packed_pair(QV_FORMAT_I420, QV_FORMAT_Y16A, 16, 2));
QVTS_REGISTER_FAMILY(qv_convert_y422_to_i420_chroma_8u_namespace::impl, packed_pair(QV_FORMAT_I420, QV_FORMAT_Y422, 2, 2));
