// Dispatchers of the planar 4:2:0 sources: I420 and the layouts read as I420.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_convert_planar_420.h"

using namespace QuovantSoftware::conversion;

namespace {

using namespace QuovantSoftware;

// The chroma planes of a V-first destination are exchanged, those of a
// YVYU destination are reached by exchanging the source's.
constexpr destination_table kDestinations = make_destination_table({
    {QV_FORMAT_BGR, &qvConvertI420ToBGR_8u},
    {QV_FORMAT_BGRA, &qvConvertI420ToBGRX_8u},
    {QV_FORMAT_UYVY, &qvConvertI420ToUYVY_8u},
    {QV_FORMAT_YUY2, &qvConvertI420ToYUY2_8u},
    {QV_FORMAT_YVYU, &source_as<QV_FORMAT_I420, planes::swapped, &destination_as<QV_FORMAT_YUY2, planes::kept, &qvConvertI420ToYUY2_8u>>},
    {QV_FORMAT_Y16, &qvConvertI420ToY16_8u},
    {QV_FORMAT_Y16A, &qvConvertI420ToY16X_8u},
    {QV_FORMAT_Y422, &qvConvertI420ToY422_8u},
    {QV_FORMAT_I420, &qvCopyImage_8u},
    {QV_FORMAT_YV12, &destination_as<QV_FORMAT_I420, planes::swapped, &qvCopyImage_8u>},
    {QV_FORMAT_IMC1, &destination_as<QV_FORMAT_I420, planes::swapped, &qvCopyImage_8u>},
    {QV_FORMAT_IMC2, &destination_as<QV_FORMAT_I420, planes::swapped, &qvCopyImage_8u>},
    {QV_FORMAT_IMC3, &destination_as<QV_FORMAT_I420, planes::kept, &qvCopyImage_8u>},
    {QV_FORMAT_IMC4, &destination_as<QV_FORMAT_I420, planes::kept, &qvCopyImage_8u>},
    {QV_FORMAT_NV12, &qvConvertI420ToNV12_8u},
    // The luma plane alone.
    {QV_FORMAT_Y400, &source_as<QV_FORMAT_Y400, planes::kept, &qvCopyImage_8u>},
    {QV_FORMAT_S420, &qvConvertI420ToS420_8u16u},
    {QV_FORMAT_S422, &qvConvertI420ToS422_8u16u},
    {QV_FORMAT_P010, &qvConvertI420ToP01X_8u16u},
    {QV_FORMAT_P016, &qvConvertI420ToP01X_8u16u},
});

constexpr source_dispatcher kI420{QV_FORMAT_I420, kDestinations};

} // namespace

eQvStatus qvConvertI420Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kI420, pDestination, pSource);
}

namespace {

// A 4:2:0 layout read as I420: its missing planes placed by its own layout
// first, with a handler of its own.
constexpr relabelling_dispatcher as_i420(eColorFormat source, planes chroma)
{
    return {
        .source = source,
        .completeFirst = true,
        .relabelAs = QV_FORMAT_I420,
        .chroma = chroma,
        .plane0Offset = 0,
        .catchAll = true,
        .target = &qvConvertI420Image,
    };
}

} // namespace

// V lies in plane 1.
eQvStatus qvConvertYV12Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    static constexpr relabelling_dispatcher form = as_i420(QV_FORMAT_YV12, planes::swapped);
    return dispatch(form, pDestination, pSource);
}

// V lies in plane 1; chroma lines have the luma stride.
eQvStatus qvConvertIMC1Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    static constexpr relabelling_dispatcher form = as_i420(QV_FORMAT_IMC1, planes::swapped);
    return dispatch(form, pDestination, pSource);
}

// V and U share lines of the luma stride, V first.
eQvStatus qvConvertIMC2Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    static constexpr relabelling_dispatcher form = as_i420(QV_FORMAT_IMC2, planes::swapped);
    return dispatch(form, pDestination, pSource);
}

// Chroma lines have the luma stride.
eQvStatus qvConvertIMC3Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    static constexpr relabelling_dispatcher form = as_i420(QV_FORMAT_IMC3, planes::kept);
    return dispatch(form, pDestination, pSource);
}

// U and V share lines of the luma stride, U first.
eQvStatus qvConvertIMC4Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    static constexpr relabelling_dispatcher form = as_i420(QV_FORMAT_IMC4, planes::kept);
    return dispatch(form, pDestination, pSource);
}
