// The descale step of the whole-factor down-conversion: two buffer rows of
// 16-bit sums into two NV12 luma rows and one chroma row, by a shift for
// power-of-two totals and by a single-precision reciprocal otherwise (built
// without contraction: the float steps decide the bytes).
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <cstdint>

namespace {

inline uint8_t Saturate(uint32_t v) { return static_cast<uint8_t>(v > 255 ? 255 : v); }

// Adding a half before truncating rounds to nearest: with a scaling of 9, a luma sum of 100
// becomes 11.11 and is stored as 11.
inline uint8_t multiply(uint32_t value, float invDivisor)
{
    const float f = static_cast<float>(value) * invDivisor;
    return Saturate(static_cast<uint32_t>(f + 0.5f));
}

inline uint8_t descale(uint32_t value, uint32_t round, uint32_t scale) { return Saturate((value + round) >> scale); }

// Floor of the base-2 logarithm: 8 gives 3, while 0 and 1 give 0. The shift matches a division by
// s only when s is a power of two.
uint32_t log2(uint32_t s)
{
    uint32_t l = 0;
    while (s > 1) {
        s >>= 1;
        ++l;
    }
    return l;
}

// Each pixel pair of a buffer row is four 16-bit sums, luma at 0 and 2, chroma at 1 and 3. Chroma
// is added over both rows before its single descale, so the chroma functor has to divide by twice
// the luma total.
template <class Luma, class Chroma>
void convert(IMAGE* pDestination, IMAGE* pSource, Luma luma, Chroma chroma)
{
    const uint32_t dstW = pDestination->format.Dimension(0).width;
    const uint16_t* r0 = static_cast<const uint16_t*>(pSource->pvPlane[0]);
    // Strides count bytes, so the step goes through a byte pointer.
    const uint16_t* r1 = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(r0) +
                                                           pSource->planeStride[0]);
    uint8_t* l0 = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    uint8_t* l1 = l0 + pDestination->planeStride[0];
    uint8_t* c = static_cast<uint8_t*>(pDestination->pvPlane[1]);
    for (uint32_t x = 0; x + 1 < dstW; x += 2) {
        const uint16_t* a = r0 + 2 * x;
        const uint16_t* b = r1 + 2 * x;
        l0[x] = luma(a[0]);
        l0[x + 1] = luma(a[2]);
        l1[x] = luma(b[0]);
        l1[x + 1] = luma(b[2]);
        c[x] = chroma(static_cast<uint32_t>(a[1]) + b[1]);
        c[x + 1] = chroma(static_cast<uint32_t>(a[3]) + b[3]);
    }
    // The caller's plane pointers move past the rows just handled, so a following call with the
    // same images continues below them.
    pSource->pvPlane[0] = static_cast<uint8_t*>(pSource->pvPlane[0]) + 2 * pSource->planeStride[0];
    pDestination->pvPlane[0] = l0 + 2 * pDestination->planeStride[0];
    pDestination->pvPlane[1] = c + pDestination->planeStride[1];
}

} // namespace

void qv_convert_buffer_to_nv12_descale_16u8u_reference(IMAGE* pDestination, IMAGE* pSource, uint32_t scaling)
{
    const float divisorL = 1.0f / static_cast<float>(scaling);
    const float divisorC = 0.5f / static_cast<float>(scaling);
    convert(
        pDestination, pSource, [=](uint32_t v) { return multiply(v, divisorL); },
        [=](uint32_t v) { return multiply(v, divisorC); });
}

void qv_convert_buffer_to_nv12_descale_log2_16u8u_reference(IMAGE* pDestination, IMAGE* pSource, uint32_t scaling)
{
    // For a scaling of 8, luma adds 4 and shifts by 3; chroma, the sum of two rows, adds 8 and
    // shifts by 4.
    const uint32_t scale = log2(scaling);
    const uint32_t round = scaling >> 1;
    convert(
        pDestination, pSource, [=](uint32_t v) { return descale(v, round, scale); },
        [=](uint32_t v) { return descale(v, 2 * round, scale + 1); });
}
