// Dispatchers of the high-aligned 4:2:2 P210 and P216 sources.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/cpp/qv_conversion_forms.h"

using namespace QuovantSoftware::conversion;

namespace {

// Destinations come with the kernels of these sources; until then every
// check runs and the answer is QV_ERROR_NOT_IMPLEMENTED.
constexpr source_dispatcher kP210{QV_FORMAT_P210, nullptr};
constexpr source_dispatcher kP216{QV_FORMAT_P216, nullptr};

} // namespace

eQvStatus qvConvertP210Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kP210, pDestination, pSource);
}

eQvStatus qvConvertP216Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kP216, pDestination, pSource);
}
