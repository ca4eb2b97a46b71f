// Dispatcher of the semi-planar 4:2:0 NV12 source.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/cpp/qv_conversion_forms.h"

using namespace QuovantSoftware::conversion;

namespace {

// Destinations come with the kernels of this source; until then every
// check runs and the answer is QV_ERROR_NOT_IMPLEMENTED.
constexpr source_dispatcher kNV12{QV_FORMAT_NV12, nullptr};

} // namespace

eQvStatus qvConvertNV12Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kNV12, pDestination, pSource);
}
