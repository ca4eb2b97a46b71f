// Dispatcher of the Y16 board-block source.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/cpp/qv_conversion_forms.h"

using namespace QuovantSoftware::conversion;

namespace {

// Destinations come with the kernels of this source; until then every
// check runs and the answer is QV_ERROR_NOT_IMPLEMENTED.
constexpr source_dispatcher kY16{QV_FORMAT_Y16, nullptr};

} // namespace

eQvStatus qvConvertY16Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kY16, pDestination, pSource);
}
