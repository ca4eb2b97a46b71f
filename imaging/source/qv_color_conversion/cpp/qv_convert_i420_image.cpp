// Dispatchers of the planar 4:2:0 sources: I420 and the layouts read as I420.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/cpp/qv_conversion_forms.h"

using namespace QuovantSoftware::conversion;

namespace {

// Destinations come with the kernels of this source; until then every
// check runs and the answer is QV_ERROR_NOT_IMPLEMENTED.
constexpr source_dispatcher kI420{QV_FORMAT_I420, nullptr};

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
