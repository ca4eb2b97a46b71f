// Dispatcher of the BGR source.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/cpp/qv_conversion_forms.h"

using namespace QuovantSoftware::conversion;

namespace {

// Destinations come with the kernels of this source; until then every
// check runs and the answer is QV_ERROR_NOT_IMPLEMENTED.
constexpr source_dispatcher kBGR{QV_FORMAT_BGR, nullptr};

} // namespace

eQvStatus qvConvertBGRImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kBGR, pDestination, pSource);
}
