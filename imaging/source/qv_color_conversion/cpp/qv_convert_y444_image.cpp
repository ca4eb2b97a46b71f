// Dispatcher of the planar 4:4:4 Y444 source.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_convert_planar_420.h"

using namespace QuovantSoftware::conversion;

namespace {

using namespace QuovantSoftware;

// Routes a Y444 image to BGR, BGRA, Y444 or Y400, as the destination's format says, through a
// table handed to dispatch. The row for Y444 itself is a plane copy, and no row leads to a
// chroma-subsampled destination.
constexpr destination_table kDestinations = make_destination_table({
    {QV_FORMAT_BGR, &qvConvertY444ToBGR_8u},
    {QV_FORMAT_BGRA, &qvConvertY444ToBGRX_8u},
    {QV_FORMAT_Y444, &qvCopyImage_8u},
    {QV_FORMAT_Y400, &qvConvertY444ToY400_8u},
});

constexpr source_dispatcher kY444{QV_FORMAT_Y444, kDestinations};

} // namespace

eQvStatus qvConvertY444Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kY444, pDestination, pSource);
}
