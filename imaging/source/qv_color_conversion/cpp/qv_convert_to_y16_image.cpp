// Target-first dispatcher into Y16 board blocks: the action is chosen by
// the source.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_convert_bgr.h"
#include "qv_color_conversion/qv_convert_board_block.h"
#include "qv_color_conversion/qv_convert_packed_422.h"
#include "qv_color_conversion/qv_convert_planar_420.h"

namespace {

using namespace QuovantSoftware;
using namespace QuovantSoftware::conversion;

constexpr source_table kSources = make_source_table({
    {QV_FORMAT_BGR, &qvConvertBGRToY16_8u},
    {QV_FORMAT_BGRA, &qvConvertBGRXToY16_8u},
    {QV_FORMAT_UYVY, &qvConvertUYVYToY16_8u},
    {QV_FORMAT_YUY2, &qvConvertYUY2ToY16_8u},
    {QV_FORMAT_YVYU, &qvConvertYVYUToY16_8u},
    {QV_FORMAT_Y16, &qvCopyImage_8u},
    {QV_FORMAT_Y16A, &qvConvertY16XToY16_8u},
    {QV_FORMAT_Y422, &qvConvertY422ToY16_8u},
    {QV_FORMAT_I420, &qvConvertI420ToY16_8u},
    // V in plane 1; the copy was completed under the source's own layout.
    {QV_FORMAT_YV12, &source_as<QV_FORMAT_I420, planes::swapped, &qvConvertI420ToY16_8u>},
    {QV_FORMAT_IMC1, &source_as<QV_FORMAT_I420, planes::swapped, &qvConvertI420ToY16_8u>},
    {QV_FORMAT_IMC2, &source_as<QV_FORMAT_I420, planes::swapped, &qvConvertI420ToY16_8u>},
    {QV_FORMAT_IMC3, &source_as<QV_FORMAT_I420, planes::kept, &qvConvertI420ToY16_8u>},
    {QV_FORMAT_IMC4, &source_as<QV_FORMAT_I420, planes::kept, &qvConvertI420ToY16_8u>},
    {QV_FORMAT_NV12, &qvConvertNV12ToY16_8u},
    {QV_FORMAT_Y41P, &qvConvertY41PToY16_8u},
});

constexpr target_dispatcher kToY16{QV_FORMAT_Y16, kSources};

} // namespace

eQvStatus qvConvertToY16Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kToY16, pDestination, pSource);
}
