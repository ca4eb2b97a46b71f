// Dispatchers of the Y32 and Y32A board-block sources and their second sample sets.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/cpp/qv_conversion_forms.h"

using namespace QuovantSoftware::conversion;

namespace {

// Destinations come with the kernels of these sources; until then every
// check runs and the answer is QV_ERROR_NOT_IMPLEMENTED.
constexpr source_dispatcher kY32{QV_FORMAT_Y32, nullptr};
constexpr source_dispatcher kY32A{QV_FORMAT_Y32A, nullptr};
constexpr source_dispatcher kY32A_2{QV_FORMAT_Y32A_2, nullptr};

} // namespace

eQvStatus qvConvertY32Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kY32, pDestination, pSource);
}

// The second sample set is the first set of the blocks seen 16 bytes on.
eQvStatus qvConvertY32_2Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    static constexpr relabelling_dispatcher form{
        .source = QV_FORMAT_Y32_2,
        .completeFirst = false,
        .relabelAs = QV_FORMAT_Y32,
        .chroma = planes::kept,
        .plane0Offset = 16,
        .catchAll = true,
        .target = &qvConvertY32Image,
    };
    return dispatch(form, pDestination, pSource);
}

eQvStatus qvConvertY32AImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kY32A, pDestination, pSource);
}

eQvStatus qvConvertY32A_2Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kY32A_2, pDestination, pSource);
}
