// The SSSE3 rows of the title compositing (named sse3s, their processor
// mask), each its family's ops on qv_title_row_walk.h, with the stores its
// name gives. One unit holds an instruction set's rows: its name gives them
// their compiler options.

#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_rows.h"

#include "qv_bgra_to_title_ops.h"
#include "qv_bgr_to_title_ops.h"
#include "qv_add_bgra_to_title_ops.h"
#include "qv_add_bgr_to_title_ops.h"

namespace qv_convert_bgra_to_title_temporal_8u_namespace {
// These rows run the same walk as their SSE2 namesakes, with the ops built for Isa::ssse3, so
// head, block and tail handling does not change with the level. The sse3s in a name must match the
// entry in the family ladder, which pairs it with eCpu_sse3s.
void qv_convert_bgra_to_title_temporal_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    walk_title_rows<Stores::temporal>(pDestination, pSource, bgra_to_title_ops<Isa::ssse3>(regionAlpha));
}
}

namespace qv_convert_bgra_to_title_non_temporal_8u_namespace {
void qv_convert_bgra_to_title_non_temporal_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    // The ops must offer steps that return vectors: the walk's static_assert refuses a block16
    // that stores for itself under the streaming policy.
    walk_title_rows<Stores::streaming>(pDestination, pSource, bgra_to_title_ops<Isa::ssse3>(regionAlpha));
}
}

namespace qv_convert_bgr_to_title_temporal_8u_namespace {
void qv_convert_bgr_to_title_temporal_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    walk_title_rows<Stores::temporal>(pDestination, pSource, bgr_to_title_ops<Isa::ssse3>(regionAlpha));
}
}

namespace qv_convert_bgr_to_title_non_temporal_8u_namespace {
void qv_convert_bgr_to_title_non_temporal_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    walk_title_rows<Stores::streaming>(pDestination, pSource, bgr_to_title_ops<Isa::ssse3>(regionAlpha));
}
}

namespace qv_add_bgra_to_title_8u_namespace {
void qv_add_bgra_to_title_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    // The title is both input and output here, so running the add twice on one destination blends
    // the image in twice.
    walk_title_rows<Stores::temporal>(pDestination, pSource, add_bgra_to_title_ops<Isa::ssse3>(regionAlpha));
}
}

namespace qv_add_bgr_to_title_8u_namespace {
void qv_add_bgr_to_title_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    // Nothing is allocated or kept between calls; the ops live until the walk returns.
    walk_title_rows<Stores::temporal>(pDestination, pSource, add_bgr_to_title_ops<Isa::ssse3>(regionAlpha));
}
}
