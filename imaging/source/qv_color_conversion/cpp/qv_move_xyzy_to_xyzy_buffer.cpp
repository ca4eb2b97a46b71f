// Entry point qvMoveXYZYToXYZYBuffer: checks in order, then the pairing of
// source and buffer inside the guard.
#include "qv_color_conversion/qv_mixing_buffer.h"

#include "qv_color_conversion/qv_title_forms.h"

namespace {

using namespace QuovantSoftware;
using title_forms::is;

// Moves a packed 4:2:2 image into a mixing buffer, choosing the wrapper by the pair of formats.
// The entry point refuses null pointers, then foreign buffer formats, then unequal sizes, and only
// then runs move_by_pairing inside guarded, so the pairing code can rely on those checks.
bool is_packed_8u(const IMAGE* image)
{
    return is(image, QV_FORMAT_UYVY) || is(image, QV_FORMAT_YUY2) || is(image, QV_FORMAT_YVYU);
}

eQvStatus move_by_pairing(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    if (is(pDestination, QV_FORMAT_Y216)) {
        if (is_packed_8u(pSource))
            return qvMoveXYZYToY216Buffer_8u16u(pDestination, pSource, regionAlpha);
        if (is(pSource, QV_FORMAT_Y216) || is(pSource, QV_FORMAT_Y210))
            return qvMoveY21XToY216Buffer_16u(pDestination, pSource, regionAlpha);
        if (is(pSource, QV_FORMAT_QV10))
            return qvMoveQV10ToY216Buffer_16u(pDestination, pSource, regionAlpha);
        return QV_ERROR_BAD_FORMAT;
    }
    // Past the Y216 branch the buffer is UYVY or YUY2, the other two the entry point admits. Only
    // 8-bit sources lead there: a Y210 source is accepted for a Y216 buffer but is a bad format
    // for YUY2.
    if (is_packed_8u(pSource))
        return qvMoveXYZYToXYZYBuffer_8u(pDestination, pSource, regionAlpha);
    return QV_ERROR_BAD_FORMAT;
}

} // namespace

eQvStatus qvMoveXYZYToXYZYBuffer(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    if (pDestination == nullptr || pSource == nullptr)
        return QV_ERROR_NULL_POINTER;
    if (!is(pDestination, QV_FORMAT_UYVY) && !is(pDestination, QV_FORMAT_YUY2) && !is(pDestination, QV_FORMAT_Y216))
        return QV_ERROR_BAD_FORMAT;
    if (!title_forms::same_size(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    return title_forms::guarded([&] { return move_by_pairing(pDestination, pSource, regionAlpha); });
}
