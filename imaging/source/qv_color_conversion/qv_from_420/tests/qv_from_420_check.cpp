// Registry lines of the 4:2:0 source families: the row-pair rows at heights
// 2, 4 and tall through the sweep, and the placements that misalign one row
// of a pair; the packed rows under both store kinds.
#include "qv_color_conversion/base/qv_store_choice.h"
#include "qv_color_conversion/qv_from_420/qv_from_420_families.h"
#include "qv_color_conversion/tests/qv_conversion_checkers.h"

using qv_conversion_tests::packed_pair;

namespace {

// The packed rows store temporally or streaming by the call's size, and the
// check's pictures are all small: every case again with every call
// streaming.
struct both_store_kinds {
    qv_conversion_tests::image_pairs_checker inner;

    template <class Check>
    std::vector<qvts::Workload> workloads(Check& check) const
    {
        return inner.workloads(check);
    }

    template <class Check>
    void operator()(Check& check) const
    {
        inner(check);
        if (check.failed())
            return;
        const size_t kept = qv_set_conversion_stream_limit(0);
        inner(check);
        qv_set_conversion_stream_limit(kept);
    }
};

both_store_kinds packed_pair_both_stores(eColorFormat destination, eColorFormat source)
{
    return {packed_pair(destination, source, 2, 2)};
}

} // namespace

QVTS_REGISTER_FAMILY(qv_convert_nv12_to_uyvy_8u_namespace::impl, packed_pair_both_stores(QV_FORMAT_UYVY, QV_FORMAT_NV12));
QVTS_REGISTER_FAMILY(qv_convert_nv12_to_yuy2_8u_namespace::impl, packed_pair_both_stores(QV_FORMAT_YUY2, QV_FORMAT_NV12));
QVTS_REGISTER_FAMILY(qv_convert_nv12_to_yvyu_8u_namespace::impl, packed_pair(QV_FORMAT_YVYU, QV_FORMAT_NV12, 2, 2));
QVTS_REGISTER_FAMILY(qv_convert_nv12_to_y16_8u_namespace::impl, packed_pair(QV_FORMAT_Y16, QV_FORMAT_NV12, 16, 2));
QVTS_REGISTER_FAMILY(qv_convert_i420_to_uyvy_8u_namespace::impl, packed_pair_both_stores(QV_FORMAT_UYVY, QV_FORMAT_I420));
QVTS_REGISTER_FAMILY(qv_convert_i420_to_yuy2_8u_namespace::impl, packed_pair_both_stores(QV_FORMAT_YUY2, QV_FORMAT_I420));
QVTS_REGISTER_FAMILY(qv_convert_i420_to_y16_8u_namespace::impl, packed_pair(QV_FORMAT_Y16, QV_FORMAT_I420, 16, 2));
QVTS_REGISTER_FAMILY(qv_convert_i420_to_y16x_8u_namespace::impl, packed_pair(QV_FORMAT_Y16A, QV_FORMAT_I420, 16, 2));
QVTS_REGISTER_FAMILY(qv_convert_dv12_to_uyvy_8u_namespace::impl, packed_pair(QV_FORMAT_UYVY, QV_FORMAT_DV12, 16, 2));
QVTS_REGISTER_FAMILY(qv_convert_dv12_to_yuy2_8u_namespace::impl, packed_pair(QV_FORMAT_YUY2, QV_FORMAT_DV12, 16, 2));
QVTS_REGISTER_FAMILY(qv_convert_dv12_to_yvyu_8u_namespace::impl, packed_pair(QV_FORMAT_YVYU, QV_FORMAT_DV12, 16, 2));
QVTS_REGISTER_FAMILY(qv_convert_dv12_to_y16_8u_namespace::impl, packed_pair(QV_FORMAT_Y16, QV_FORMAT_DV12, 16, 2));
QVTS_REGISTER_FAMILY(qv_convert_nv12_to_i420_chroma_8u_namespace::impl, packed_pair(QV_FORMAT_I420, QV_FORMAT_NV12, 2, 2));
QVTS_REGISTER_FAMILY(qv_convert_i420_to_nv12_chroma_8u_namespace::impl, packed_pair(QV_FORMAT_NV12, QV_FORMAT_I420, 2, 2));
QVTS_REGISTER_FAMILY(qv_convert_i420_to_p01x_chroma_8u16u_namespace::impl, qv_conversion_tests::merged({packed_pair(QV_FORMAT_P010, QV_FORMAT_I420, 2, 2), packed_pair(QV_FORMAT_P016, QV_FORMAT_I420, 2, 2)}));
