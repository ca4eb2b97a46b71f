// Dispatchers of the packed 16-bit 4:2:2 Y210 and Y216 sources.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_convert_deep_colour.h"

using namespace QuovantSoftware::conversion;

namespace {

using namespace QuovantSoftware;

// QV10 alone; the source is one plane, so only the destination is completed.
constexpr destination_table kDestinations = make_destination_table({
    {QV_FORMAT_QV10, &qvConvertY21xToQV10_16u},
});

constexpr source_dispatcher kY210{QV_FORMAT_Y210, kDestinations};
constexpr source_dispatcher kY216{QV_FORMAT_Y216, kDestinations};

} // namespace

eQvStatus qvConvertY210Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kY210, pDestination, pSource);
}

eQvStatus qvConvertY216Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kY216, pDestination, pSource);
}
