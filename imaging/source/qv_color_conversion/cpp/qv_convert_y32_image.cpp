// Dispatchers and kernel wrappers of the Y32 and Y32A board-block sources
// and their second sample sets.
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_color_conversion/qv_convert_board_block.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_families.h"
#include "qv_color_conversion/qv_board_block_layout.h"

#include <cstdint>

using namespace QuovantSoftware::conversion;

namespace QuovantSoftware {

eQvStatus qvConvertY32ToBGR_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16, qv_convert_y32_to_bgr_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertY32ToBGRX_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16, qv_convert_y32_to_bgrx_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertY32AToBGRA_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16, qv_convert_y32a_to_bgra_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertY32XToBGR_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16, qv_convert_y32x_to_bgr_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertY32XToBGRX_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16, qv_convert_y32x_to_bgrx_8u_namespace::impl::p>(d, s);
}

} // namespace QuovantSoftware

namespace {

using namespace QuovantSoftware;

constexpr destination_table kY32Destinations = make_destination_table({
    {QV_FORMAT_BGR, &qvConvertY32ToBGR_8u},
    {QV_FORMAT_BGRA, &qvConvertY32ToBGRX_8u},
    {QV_FORMAT_Y32, &qvCopyImage_8u},
});
constexpr source_dispatcher kY32{QV_FORMAT_Y32, kY32Destinations};

constexpr destination_table kY32ADestinations = make_destination_table({
    {QV_FORMAT_BGR, &qvConvertY32XToBGR_8u},
    {QV_FORMAT_BGRA, &qvConvertY32AToBGRA_8u},
    {QV_FORMAT_Y32A, &qvCopyImage_8u},
});
constexpr source_dispatcher kY32A{QV_FORMAT_Y32A, kY32ADestinations};

// The second set read as the first set of blocks seen 16 bytes on. As an
// address, not a pointer step: the size-zero probe hands in a placeholder
// plane that points at no object.
IMAGE second_set_as(IMAGE image, eColorFormat as)
{
    image.format.colorFormat = as;
    if (image.pvPlane[0])
        image.pvPlane[0] = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(image.pvPlane[0]) +
                                                   qv_board_block::kSecondSet);
    return image;
}

eQvStatus second_set_to_bgr(const IMAGE* pDestination, const IMAGE* pSource)
{
    const IMAGE source = second_set_as(*pSource, QV_FORMAT_Y32A);
    return qvConvertY32XToBGR_8u(pDestination, &source);
}

constexpr destination_table kY32A_2Destinations = make_destination_table({
    {QV_FORMAT_BGR, &second_set_to_bgr},
    // The family finds the second set itself.
    {QV_FORMAT_BGRA, &qvConvertY32XToBGRX_8u},
    // Whole rows: both sets move together.
    {QV_FORMAT_Y32A, &qvCopyImage_8u},
});
constexpr source_dispatcher kY32A_2{QV_FORMAT_Y32A_2, kY32A_2Destinations};

// A Y32_2 image into Y32 copies its rows as they are: seen 16 bytes on, a
// row's copy would run past its end and shift every block.
constexpr destination_table kY32_2Copy = make_destination_table({
    {QV_FORMAT_Y32, &qvCopyImage_8u},
});
constexpr source_dispatcher kY32_2Rows{QV_FORMAT_Y32_2, kY32_2Copy};

} // namespace

eQvStatus qvConvertY32Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kY32, pDestination, pSource);
}

// The second sample set is the first set of the blocks seen 16 bytes on.
eQvStatus qvConvertY32_2Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    static constexpr relabelling_dispatcher form{
        .source = QV_FORMAT_Y32_2,
        .completeFirst = false,
        .relabelAs = QV_FORMAT_Y32,
        .chroma = planes::kept,
        .plane0Offset = qv_board_block::kSecondSet,
        .catchAll = true,
        .target = &qvConvertY32Image,
    };
    if (pDestination && pSource && pSource->format.colorFormat == QV_FORMAT_Y32_2 &&
        pDestination->format.colorFormat == QV_FORMAT_Y32)
        return dispatch(kY32_2Rows, pDestination, pSource);
    return dispatch(form, pDestination, pSource);
}

eQvStatus qvConvertY32AImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kY32A, pDestination, pSource);
}

eQvStatus qvConvertY32A_2Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kY32A_2, pDestination, pSource);
}
