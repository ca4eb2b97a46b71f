// Dispatcher of the packed 4:2:2 YUY2 source.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/cpp/qv_conversion_forms.h"

using namespace QuovantSoftware::conversion;

namespace {

// Destinations come with the kernels of this source; until then every
// check runs and the answer is QV_ERROR_NOT_IMPLEMENTED.
constexpr source_dispatcher kYUY2{QV_FORMAT_YUY2, nullptr};

} // namespace

eQvStatus qvConvertYUY2Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kYUY2, pDestination, pSource);
}
