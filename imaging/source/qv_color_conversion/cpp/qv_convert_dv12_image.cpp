// Dispatcher of the semi-planar 4:2:0 DV12 source.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/cpp/qv_conversion_forms.h"

using namespace QuovantSoftware::conversion;

namespace {

// Destinations come with the kernels of this source; until then every
// check runs and the answer is QV_ERROR_NOT_IMPLEMENTED.
constexpr source_dispatcher kDV12{QV_FORMAT_DV12, nullptr};

} // namespace

eQvStatus qvConvertDV12Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kDV12, pDestination, pSource);
}
