// Dispatcher and kernel wrappers of the packed 4:2:2 YVYU source. Where one
// kernel of the YUY2 order serves, the source copy is relabelled YUY2, which
// makes the kernel read V where it expects U; the chroma planes of the
// destination copy are exchanged (or not) to put each back in its place.
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_color_conversion/qv_convert_packed_422.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/cpp/qv_packed_422_forms.h"
#include "qv_color_conversion/qv_board_block/qv_board_block_families.h"
#include "qv_color_conversion/qv_reorder/qv_reorder_families.h"
#include "qv_color_conversion/qv_to_420/qv_to_420_families.h"
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_families.h"

using namespace QuovantSoftware::conversion;

namespace QuovantSoftware {

QV_PACKED_422_SOURCE_WRAPPERS(YVYU, yvyu);

eQvStatus qvConvertYVYUToUYVY_8u(const IMAGE* d, const IMAGE* s)
{
    return reorder_or_grey<qv_convert_yvyu_to_uyvy_8u_namespace::impl::p>(d, s);
}

} // namespace QuovantSoftware

namespace {

using namespace QuovantSoftware;

// The source read as YUY2 (U and V exchanged), then the destination copy
// relabelled As with its chroma planes as Chroma says, then Next.
template <eColorFormat As, planes Chroma, action_t Next>
constexpr action_t as_yuy2 = &source_as<QV_FORMAT_YUY2, planes::kept, &destination_as<As, Chroma, Next>>;

constexpr destination_table kDestinations = make_destination_table({
    {QV_FORMAT_BGR, &qvConvertYVYUToBGR_8u},
    {QV_FORMAT_BGRA, &qvConvertYVYUToBGRX_8u},
    {QV_FORMAT_UYVY, &qvConvertYVYUToUYVY_8u},
    // Exchanging U and V is its own inverse.
    {QV_FORMAT_YUY2, &qvConvertYUY2ToYVYU_8u},
    {QV_FORMAT_YVYU, &copy_or_grey},
    {QV_FORMAT_Y16, &qvConvertYVYUToY16_8u},
    {QV_FORMAT_Y16A, &qvConvertYVYUToY16X_8u},
    {QV_FORMAT_Y422, as_yuy2<QV_FORMAT_Y422, planes::swapped, &qvConvertYUY2ToY422_8u>},
    {QV_FORMAT_I420, as_yuy2<QV_FORMAT_I420, planes::swapped, &qvConvertXYZYToI420_8u>},
    // These hold V in plane 1 already.
    {QV_FORMAT_YV12, as_yuy2<QV_FORMAT_I420, planes::kept, &qvConvertXYZYToI420_8u>},
    {QV_FORMAT_IMC1, as_yuy2<QV_FORMAT_I420, planes::kept, &qvConvertXYZYToI420_8u>},
    {QV_FORMAT_IMC2, as_yuy2<QV_FORMAT_I420, planes::kept, &qvConvertXYZYToI420_8u>},
    {QV_FORMAT_IMC3, as_yuy2<QV_FORMAT_I420, planes::swapped, &qvConvertXYZYToI420_8u>},
    {QV_FORMAT_IMC4, as_yuy2<QV_FORMAT_I420, planes::swapped, &qvConvertXYZYToI420_8u>},
    {QV_FORMAT_NV12, &qvConvertYVYUToNV12_8u},
    {QV_FORMAT_Y400, &qvConvertXYZYToY400_8u},
    // The XYZY kernels below read the YVYU order from the source's own code.
    {QV_FORMAT_Y216, &qvConvertXYZYToY21X_8u16u},
    {QV_FORMAT_Y210, &qvConvertXYZYToY21X_8u16u},
    {QV_FORMAT_QV10, &qvConvertXYZYToQV10_8u16u},
    {QV_FORMAT_V210, &qvConvertXYZYToV210_8u16u},
});

constexpr source_dispatcher kYVYU{QV_FORMAT_YVYU, kDestinations};

} // namespace

eQvStatus qvConvertYVYUImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kYVYU, pDestination, pSource);
}
