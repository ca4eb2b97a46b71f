// The SSSE3 rows of the mixing buffer (packed 4:2:2 and Y21X sources added, moved or blended into
// XYZY and Y216 buffers), 16-byte registers in the main steps. One unit holds an instruction set's
// rows: its name gives them their compiler options.

#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_rows.h"

#include "qv_mixing_buffer_kernels.h"

namespace qv_add_xyzy_to_xyzy_buffer_8u_namespace {
void qv_add_xyzy_to_xyzy_buffer_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using V = __m128i;
    const auto kernel = qv_mixing::xyzy_to_xyzy<V, false>(pDestination, pSource, regionAlpha);
    qv_mixing::walker<decltype(kernel)>::rows(kernel, pDestination, pSource, false);
}
}

namespace qv_add_xyzy_to_y216_buffer_8u16u_namespace {
void qv_add_xyzy_to_y216_buffer_8u16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using V = __m128i;
    const auto kernel = qv_mixing::into_y216<V, false, false>(pSource, regionAlpha);
    qv_mixing::walker<decltype(kernel)>::rows(kernel, pDestination, pSource, false);
    // Streaming stores (and the Y216 rows' ordinary ones) are visible on return.
    _mm_sfence();
}
}

namespace qv_add_y21x_to_y216_buffer_16u_namespace {
void qv_add_y21x_to_y216_buffer_16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using V = __m128i;
    const auto kernel = qv_mixing::into_y216<V, false, true>(pSource, regionAlpha);
    qv_mixing::walker<decltype(kernel)>::rows(kernel, pDestination, pSource, false);
    // Streaming stores (and the Y216 rows' ordinary ones) are visible on return.
    _mm_sfence();
}
}

namespace qv_move_xyzy_to_xyzy_buffer_8u_namespace {
void qv_move_xyzy_to_xyzy_buffer_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    qv_mixing::move_rows<__m128i>(pDestination, pSource, regionAlpha);
    // Streaming stores, where the buffer took them, are visible on return.
    _mm_sfence();
}
}

namespace qv_move_xyzy_to_y216_buffer_8u16u_namespace {
void qv_move_xyzy_to_y216_buffer_8u16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using V = __m128i;
    const auto kernel = qv_mixing::into_y216<V, true, false>(pSource, regionAlpha);
    qv_mixing::walker<decltype(kernel)>::rows(kernel, pDestination, pSource, false);
    // Streaming stores (and the Y216 rows' ordinary ones) are visible on return.
    _mm_sfence();
}
}

namespace qv_move_y21x_to_y216_buffer_16u_namespace {
void qv_move_y21x_to_y216_buffer_16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using V = __m128i;
    const auto kernel = qv_mixing::into_y216<V, true, true>(pSource, regionAlpha);
    qv_mixing::walker<decltype(kernel)>::rows(kernel, pDestination, pSource, false);
    // Streaming stores (and the Y216 rows' ordinary ones) are visible on return.
    _mm_sfence();
}
}

namespace qv_blend_xyzy_to_xyzy_by_plane_8u_namespace {
void qv_blend_xyzy_to_xyzy_by_plane_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using V = __m128i;
    const auto kernel = qv_mixing::xyzy_to_xyzy_by_plane<V>(pDestination, pSource);
    qv_mixing::walker<decltype(kernel)>::rows(kernel, pDestination, pSource, true);
}
}
