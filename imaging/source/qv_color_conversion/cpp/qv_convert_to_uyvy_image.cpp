// Target-first dispatcher into UYVY: the action is chosen by the source.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/cpp/qv_packed_422_forms.h"
#include "qv_color_conversion/qv_convert_bgr.h"
#include "qv_color_conversion/qv_convert_board_block.h"
#include "qv_color_conversion/qv_convert_packed_422.h"
#include "qv_color_conversion/qv_convert_planar_420.h"

namespace {

using namespace QuovantSoftware;
using namespace QuovantSoftware::conversion;

constexpr source_table kSources = make_source_table({
    // A destination alpha plane receives BGRA's alpha.
    {QV_FORMAT_BGR, &qvConvertBGRToUYVY_8u},
    {QV_FORMAT_BGRA, &qvConvertBGRXToUYVY_8u},
    {QV_FORMAT_UYVY, &copy_or_grey},
    // Exchanging the bytes of each pair is its own inverse.
    {QV_FORMAT_YUY2, &qvConvertUYVYToYUY2_8u},
    {QV_FORMAT_YVYU, &qvConvertYVYUToUYVY_8u},
    {QV_FORMAT_Y16, &qvConvertY16ToUYVY_8u},
    {QV_FORMAT_Y16A, &qvConvertY16XToUYVY_8u},
    {QV_FORMAT_Y422, &qvConvertY422ToUYVY_8u},
    {QV_FORMAT_I420, &qvConvertI420ToUYVY_8u},
    // V in plane 1; the copy was completed under the source's own layout.
    {QV_FORMAT_YV12, &source_as<QV_FORMAT_I420, planes::swapped, &qvConvertI420ToUYVY_8u>},
    {QV_FORMAT_IMC1, &source_as<QV_FORMAT_I420, planes::swapped, &qvConvertI420ToUYVY_8u>},
    {QV_FORMAT_IMC2, &source_as<QV_FORMAT_I420, planes::swapped, &qvConvertI420ToUYVY_8u>},
    {QV_FORMAT_IMC3, &source_as<QV_FORMAT_I420, planes::kept, &qvConvertI420ToUYVY_8u>},
    {QV_FORMAT_IMC4, &source_as<QV_FORMAT_I420, planes::kept, &qvConvertI420ToUYVY_8u>},
});

constexpr target_dispatcher kToUYVY{QV_FORMAT_UYVY, kSources};

} // namespace

eQvStatus qvConvertToUYVYImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kToUYVY, pDestination, pSource);
}
