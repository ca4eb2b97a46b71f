// BGRA area reduction from 1:1 to 3:1, SSSE3 row: one record per destination
// pixel, 16 pixels a step written as 64 bytes with streaming stores once the
// row is at a 64-byte boundary; the recurrence finishes each row.
#include "qv_image_resize/qv_scale_pixel/asm/qv_scale_bgra_1till3to1_body.h"

QV_SCALE_PIXEL_ROW(qv_scale_bgra_image_down_horz_1till3to1_8u_sse3s_asm)
{
    using namespace qv_till3;
    if (!table_path(pDestination, pSource)) {
        qv_scale_bgra_image_down_horz_1till3to1_8u_reference(pDestination, pSource);
        return;
    }
    const BgraCall call(pDestination, pSource);
    if (!call.t.present()) {
        qv_scale_bgra_image_down_horz_1till3to1_8u_reference(pDestination, pSource);
        return;
    }
    for (uint32_t y = 0; y < call.H; ++y) {
        uint8_t* out = dst_row(pDestination, y);
        const uint8_t* w = src_row(pSource, y);
        uint32_t x = 0;
        call.singles(out, w, x, call.head(out));
        if ((reinterpret_cast<uintptr_t>(out + 4 * x) & 63) == 0)
            call.blocks(out, w, x);
        call.singles(out, w, x, call.limit);
        call.finish(out, w, x);
    }
    _mm_sfence();
}
