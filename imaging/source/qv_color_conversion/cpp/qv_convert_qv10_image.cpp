// Dispatcher of the packed 10-bit QV10 source.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/cpp/qv_conversion_forms.h"

using namespace QuovantSoftware::conversion;

namespace {

// Destinations come with the kernels of this source; until then every
// check runs and the answer is QV_ERROR_NOT_IMPLEMENTED.
constexpr source_dispatcher kQV10{QV_FORMAT_QV10, nullptr};

} // namespace

eQvStatus qvConvertQV10Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kQV10, pDestination, pSource);
}
