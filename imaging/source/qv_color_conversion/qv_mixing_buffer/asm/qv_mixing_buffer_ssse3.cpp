// The SSSE3 rows of the mixing buffer (packed 4:2:2 and Y21X sources added, moved or blended into
// XYZY and Y216 buffers), 16-byte registers in the main steps. One unit holds an instruction set's
// rows: its name gives them their compiler options.

#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_rows.h"

#include "qv_mixing_buffer_kernels.h"

using MixingRows = qv_mixing::unit_rows<__m128i>;

namespace qv_add_xyzy_to_xyzy_buffer_8u_namespace {
void qv_add_xyzy_to_xyzy_buffer_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    MixingRows::add_xyzy_to_xyzy(pDestination, pSource, regionAlpha);
}
}

namespace qv_add_xyzy_to_y216_buffer_8u16u_namespace {
void qv_add_xyzy_to_y216_buffer_8u16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    MixingRows::to_y216<false, false>(pDestination, pSource, regionAlpha);
}
}

namespace qv_add_y21x_to_y216_buffer_16u_namespace {
void qv_add_y21x_to_y216_buffer_16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    MixingRows::to_y216<false, true>(pDestination, pSource, regionAlpha);
}
}

namespace qv_move_xyzy_to_xyzy_buffer_8u_namespace {
void qv_move_xyzy_to_xyzy_buffer_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    MixingRows::move_xyzy_to_xyzy(pDestination, pSource, regionAlpha);
}
}

namespace qv_move_xyzy_to_y216_buffer_8u16u_namespace {
void qv_move_xyzy_to_y216_buffer_8u16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    MixingRows::to_y216<true, false>(pDestination, pSource, regionAlpha);
}
}

namespace qv_move_y21x_to_y216_buffer_16u_namespace {
void qv_move_y21x_to_y216_buffer_16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    MixingRows::to_y216<true, true>(pDestination, pSource, regionAlpha);
}
}

namespace qv_blend_xyzy_to_xyzy_by_plane_8u_namespace {
void qv_blend_xyzy_to_xyzy_by_plane_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    MixingRows::blend_xyzy_by_plane(pDestination, pSource);
}
}
