// Packed 4:2:2 area reduction from 1:1 to 3:1, SSSE3 row: one record per
// destination pixel pair, 8 pixels a step while the windows stay inside the
// source row, 32 pixels at a time written as 64 bytes with streaming stores
// once the row is at a 64-byte boundary; the recurrence finishes the row.
// It keeps a unit of its own: beside the other rows the steps it shares
// with them are inlined otherwise, and the row's code would change.
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_yxyz_1till3to1_body.h"

QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_down_horz_1till3to1_8u_sse3s_asm)
{
    using namespace qv_till3_packed;
    if (pDestination->format.dimension.width > kMaxTableWidth) {
        qv_scale_yxyz_image_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    const PackedCall call(pDestination, pSource);
    if (!call.t.present()) {
        qv_scale_yxyz_image_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    for (uint32_t y = 0; y < call.H; ++y) {
        uint8_t* out = dst_row(pDestination, y);
        const uint8_t* in = src_row(pSource, y);
        uint32_t k = 0, pos = 0;
        call.align(out, in, k, pos);
        if ((reinterpret_cast<uintptr_t>(out + 4 * k) & 63) == 0) {
            alignas(16) uint8_t chunk[64];
            while (2 * k + 32 + call.guardPixels <= call.D) {
                uint8_t* p = out + 4 * k;
                for (int i = 0; i < 4; ++i)
                    call.step8(chunk + 16 * i, in, k, pos);
                for (int i = 0; i < 4; ++i)
                    _mm_stream_si128(reinterpret_cast<__m128i*>(p + 16 * i),
                                     _mm_load_si128(reinterpret_cast<const __m128i*>(chunk + 16 * i)));
            }
        }
        while (2 * k + 8 + call.guardPixels <= call.D)
            call.step8(out + 4 * k, in, k, pos);
        call.finish(out, in, k, pos);
    }
    _mm_sfence();
}
