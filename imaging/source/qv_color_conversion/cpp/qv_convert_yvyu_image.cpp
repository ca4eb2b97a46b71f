// Dispatcher of the packed 4:2:2 YVYU source.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/cpp/qv_conversion_forms.h"

using namespace QuovantSoftware::conversion;

namespace {

// Destinations come with the kernels of this source; until then every
// check runs and the answer is QV_ERROR_NOT_IMPLEMENTED.
constexpr source_dispatcher kYVYU{QV_FORMAT_YVYU, nullptr};

} // namespace

eQvStatus qvConvertYVYUImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kYVYU, pDestination, pSource);
}
