// Dispatcher of the packed 4:2:2 UYVY source.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/cpp/qv_conversion_forms.h"

using namespace QuovantSoftware::conversion;

namespace {

// Destinations come with the kernels of this source; until then every
// check runs and the answer is QV_ERROR_NOT_IMPLEMENTED.
constexpr source_dispatcher kUYVY{QV_FORMAT_UYVY, nullptr};

} // namespace

eQvStatus qvConvertUYVYImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kUYVY, pDestination, pSource);
}
