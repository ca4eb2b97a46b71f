// Dispatchers of the low-aligned 4:2:2 S422 source and P422, read as S422.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/cpp/qv_conversion_forms.h"

using namespace QuovantSoftware::conversion;

namespace {

// Destinations come with the kernels of this source; until then every
// check runs and the answer is QV_ERROR_NOT_IMPLEMENTED.
constexpr source_dispatcher kS422{QV_FORMAT_S422, nullptr};

} // namespace

eQvStatus qvConvertS422Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kS422, pDestination, pSource);
}

// The samples of S422 with separate chroma planes.
eQvStatus qvConvertP422Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    static constexpr relabelling_dispatcher form{
        .source = QV_FORMAT_P422,
        .completeFirst = true,
        .relabelAs = QV_FORMAT_S422,
        .chroma = planes::kept,
        .plane0Offset = 0,
        .catchAll = false,
        .target = &qvConvertS422Image,
    };
    return dispatch(form, pDestination, pSource);
}
