// Reference join of a finished JPEG stream behind a partly filled byte:
// every source byte is shifted across two output bytes and re-stuffed.
#include "qv_codec/vlc/qv_codec_vlc_rows.h"

void qv_copy_bit_stream_jpeg_reference(uint8_t** ppDst, uint32_t* pFirstDstByteFreeBitsRight, const uint8_t* pSrc,
                                       size_t srcSize, uint32_t lastSrcByteValidBitsLeft)
{
    const uint32_t f = *pFirstDstByteFreeBitsRight;
    uint8_t* out = *ppDst;
    uint32_t carry = *out;
    for (size_t i = 0; i < srcSize; ++i) {
        const uint32_t b = pSrc[i];
        if (b == 0xFF)
            ++i; // the source's own stuffing
        out[1] = 0;
        const uint32_t byte = (carry | (b >> (8 - f))) & 0xFF;
        out[0] = static_cast<uint8_t>(byte);
        out += byte == 0xFF ? 2 : 1;
        carry = (b << f) & 0xFF;
    }
    out[0] = static_cast<uint8_t>(carry);
    out[1] = out[2] = out[3] = 0;
    *ppDst = lastSrcByteValidBitsLeft < f ? out - 1 : out;
    *pFirstDstByteFreeBitsRight = ((f - lastSrcByteValidBitsLeft - 1) & 7) + 1;
}
