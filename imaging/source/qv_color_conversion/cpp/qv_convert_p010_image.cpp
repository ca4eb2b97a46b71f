// Dispatchers of the high-aligned 4:2:0 P010 and P016 sources.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/cpp/qv_conversion_forms.h"

using namespace QuovantSoftware::conversion;

namespace {

// Destinations come with the kernels of these sources; until then every
// check runs and the answer is QV_ERROR_NOT_IMPLEMENTED.
constexpr source_dispatcher kP010{QV_FORMAT_P010, nullptr};
constexpr source_dispatcher kP016{QV_FORMAT_P016, nullptr};

} // namespace

eQvStatus qvConvertP010Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kP010, pDestination, pSource);
}

eQvStatus qvConvertP016Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kP016, pDestination, pSource);
}
