// Dispatcher of the planar 4:4:4 Y444 source.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/cpp/qv_conversion_forms.h"

using namespace QuovantSoftware::conversion;

namespace {

// Destinations come with the kernels of this source; until then every
// check runs and the answer is QV_ERROR_NOT_IMPLEMENTED.
constexpr source_dispatcher kY444{QV_FORMAT_Y444, nullptr};

} // namespace

eQvStatus qvConvertY444Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kY444, pDestination, pSource);
}
