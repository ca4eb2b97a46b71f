// Dispatchers of the packed 16-bit 4:2:2 Y210 and Y216 sources.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/cpp/qv_conversion_forms.h"

using namespace QuovantSoftware::conversion;

namespace {

// Destinations come with the kernels of these sources; until then every
// check runs and the answer is QV_ERROR_NOT_IMPLEMENTED.
constexpr source_dispatcher kY210{QV_FORMAT_Y210, nullptr};
constexpr source_dispatcher kY216{QV_FORMAT_Y216, nullptr};

} // namespace

eQvStatus qvConvertY210Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kY210, pDestination, pSource);
}

eQvStatus qvConvertY216Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kY216, pDestination, pSource);
}
