// The SSE2 rows of the title compositing, each its family's ops on
// qv_title_row_walk.h, with the stores its name gives. One unit holds an
// instruction set's rows: its name gives them their compiler options.

#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_rows.h"

#include "qv_bgra_to_title_ops.h"
#include "qv_bgra_to_np_title_ops.h"
#include "qv_bgr_to_title_ops.h"
#include "qv_add_bgra_to_title_ops.h"
#include "qv_add_bgr_to_title_ops.h"
#include "qv_title_to_bgra_ops.h"

namespace qv_convert_bgra_to_title_temporal_8u_namespace {
// Each function pairs one conversion's arithmetic with a store policy and hands both to the shared
// row walk. The walk takes width and height from the destination, so the source must cover at
// least that area. The ops object is built once per call, from regionAlpha where the conversion
// has one, and serves every row of the image.
void qv_convert_bgra_to_title_temporal_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    walk_title_rows<Stores::temporal>(pDestination, pSource, bgra_to_title_ops<Isa::sse2>(regionAlpha));
}
}

namespace qv_convert_bgra_to_title_non_temporal_8u_namespace {
void qv_convert_bgra_to_title_non_temporal_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    // Streaming applies to the 16-pixel blocks on whole 64-byte lines; heads, tails and rows off a
    // 4-byte boundary still use ordinary stores. A 100-pixel row starting 16 bytes past a line
    // stores 12 pixels, streams 80 and stores the last 8. The walk's closing sfence orders the
    // streamed lines before whatever the caller stores next.
    walk_title_rows<Stores::streaming>(pDestination, pSource, bgra_to_title_ops<Isa::sse2>(regionAlpha));
}
}

namespace qv_convert_bgra_to_np_title_temporal_8u_namespace {
void qv_convert_bgra_to_np_title_temporal_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource,
                                                     uint32_t regionAlpha)
{
    walk_title_rows<Stores::temporal>(pDestination, pSource, bgra_to_np_title_ops<NpIsa::sse2>(regionAlpha));
}
}

namespace qv_convert_bgra_to_np_title_non_temporal_8u_namespace {
void qv_convert_bgra_to_np_title_non_temporal_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource,
                                                     uint32_t regionAlpha)
{
    walk_title_rows<Stores::streaming>(pDestination, pSource, bgra_to_np_title_ops<NpIsa::sse2>(regionAlpha));
}
}

namespace qv_convert_bgr_to_title_temporal_8u_namespace {
void qv_convert_bgr_to_title_temporal_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    walk_title_rows<Stores::temporal>(pDestination, pSource, bgr_to_title_ops<Isa::sse2>(regionAlpha));
}
}

namespace qv_convert_bgr_to_title_non_temporal_8u_namespace {
void qv_convert_bgr_to_title_non_temporal_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    walk_title_rows<Stores::streaming>(pDestination, pSource, bgr_to_title_ops<Isa::sse2>(regionAlpha));
}
}

namespace qv_add_bgra_to_title_8u_namespace {
void qv_add_bgra_to_title_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    // An add needs the title's present bytes, so the destination lines are read before they are
    // written, and the temporal policy's prefetch of the destination serves that read too.
    walk_title_rows<Stores::temporal>(pDestination, pSource, add_bgra_to_title_ops<Isa::sse2>(regionAlpha));
}
}

namespace qv_add_bgr_to_title_8u_namespace {
void qv_add_bgr_to_title_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    walk_title_rows<Stores::temporal>(pDestination, pSource, add_bgr_to_title_ops<Isa::sse2>(regionAlpha));
}
}

namespace qv_convert_title_to_bgra_temporal_8u_namespace {
void qv_convert_title_to_bgra_temporal_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    // Below SSE4.1 the ops spread the multipliers with unpacks and word shuffles, and merge alpha
    // with and/andnot/or, since pshufb and pblendvb are not in SSE2.
    walk_title_rows<Stores::temporal>(pDestination, pSource, title_to_bgra_ops<Isa::sse2>());
}
}

namespace qv_convert_title_to_bgra_non_temporal_8u_namespace {
void qv_convert_title_to_bgra_non_temporal_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    walk_title_rows<Stores::streaming>(pDestination, pSource, title_to_bgra_ops<Isa::sse2>());
}
}
