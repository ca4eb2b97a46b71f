// Dispatchers of the low-aligned 4:2:0 S420 source and P420, read as S420.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/cpp/qv_conversion_forms.h"

using namespace QuovantSoftware::conversion;

namespace {

// Destinations come with the kernels of this source; until then every
// check runs and the answer is QV_ERROR_NOT_IMPLEMENTED.
constexpr source_dispatcher kS420{QV_FORMAT_S420, nullptr};

} // namespace

eQvStatus qvConvertS420Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kS420, pDestination, pSource);
}

// The samples of S420 with separate chroma planes.
eQvStatus qvConvertP420Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    static constexpr relabelling_dispatcher form{
        .source = QV_FORMAT_P420,
        .completeFirst = true,
        .relabelAs = QV_FORMAT_S420,
        .chroma = planes::kept,
        .plane0Offset = 0,
        .catchAll = false,
        .target = &qvConvertS420Image,
    };
    return dispatch(form, pDestination, pSource);
}
