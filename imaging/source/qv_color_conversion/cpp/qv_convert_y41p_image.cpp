// Dispatcher of the packed 4:1:1 Y41P source.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/cpp/qv_conversion_forms.h"

using namespace QuovantSoftware::conversion;

namespace {

// Destinations come with the kernels of this source; until then every
// check runs and the answer is QV_ERROR_NOT_IMPLEMENTED.
constexpr source_dispatcher kY41P{QV_FORMAT_Y41P, nullptr};

} // namespace

eQvStatus qvConvertY41PImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kY41P, pDestination, pSource);
}
