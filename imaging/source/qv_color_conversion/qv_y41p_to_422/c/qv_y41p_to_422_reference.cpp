// The Y41P to 4:2:2 references: luma copied, each chroma sample kept on its
// own pixel pair, the pair between two samples given their mean rounded
// half up; the last group of a row has no right neighbour and repeats its
// second sample.
#include "qv_color_conversion/qv_y41p_to_422/qv_y41p_to_422_rows.h"

#include "qv_color_conversion/qv_board_block_layout.h"
#include "qv_color_conversion/qv_packed_422_layout.h"

#include <cstddef>
#include <cstdint>

namespace {

// Byte positions inside a 12-byte group.
constexpr unsigned kU0 = 0, kV0 = 2, kU4 = 4, kV4 = 6;
// Pixels 0 to 3 sit on the odd bytes between the chroma samples and pixels 4 to 7 fill the last
// four bytes, so the step from pixel 3 to pixel 4 is one byte, not two.
constexpr unsigned kLuma[8] = {1, 3, 5, 7, 8, 9, 10, 11};
constexpr size_t kGroupBytes = 12;

// The sum is formed in unsigned, so it cannot wrap at 8 bits: 255 and 254 give 510 >> 1 = 255.
// Ties round up as in the SSE average instructions, which the SIMD rows rely on to match.
uint8_t mean(unsigned a, unsigned b)
{
    return static_cast<uint8_t>((a + b + 1) >> 1);
}

// Both images are walked in the same vertical direction. fn takes its pointers by value, so
// whatever it advances inside a row leaves the row starts used for the stride steps untouched.
template <class RowFn>
void rows(const IMAGE* pDestination, const IMAGE* pSource, RowFn fn)
{
    const uint32_t height = pDestination->format.dimension.height;
    const auto* s = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    auto* d = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    for (uint32_t r = 0; r < height; ++r) {
        fn(d, s);
        s += pSource->planeStride[0];
        d += pDestination->planeStride[0];
    }
}

void to_packed(const IMAGE* pDestination, const IMAGE* pSource, qv_packed_422::order o)
{
    // The division drops a partial group: a width of 20 gives 2 groups and leaves 4 pixels
    // unwritten.
    const uint32_t groups = pDestination->format.dimension.width / 8;
    rows(pDestination, pSource, [&](uint8_t* d, const uint8_t* s) {
        for (uint32_t g = 0; g < groups; ++g, s += kGroupBytes, d += 16) {
            const bool last = g + 1 == groups;
            // U samples 10 and 20 followed by 31 in the next group give 10, 15, 20, 26; in the
            // last group the fourth value is 20. Testing last first keeps the read at byte 12
            // inside the row.
            const uint8_t u[4] = {s[kU0], mean(s[kU0], s[kU4]), s[kU4], last ? s[kU4] : mean(s[kU4], s[kGroupBytes + kU0])};
            const uint8_t v[4] = {s[kV0], mean(s[kV0], s[kV4]), s[kV4], last ? s[kV4] : mean(s[kV4], s[kGroupBytes + kV0])};
            for (unsigned k = 0; k < 4; ++k) {
                // Pair k covers pixels 2k and 2k + 1; for k = 2, source bytes 8 and 9 land in
                // output bytes 8 to 11 at the places o names.
                d[4 * k + o.y0] = s[kLuma[2 * k]];
                d[4 * k + o.y1] = s[kLuma[2 * k + 1]];
                d[4 * k + o.u] = u[k];
                d[4 * k + o.v] = v[k];
            }
        }
    });
}

} // namespace

void qv_convert_y41p_to_uyvy_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    to_packed(pDestination, pSource, qv_packed_422::kUYVY);
}

void qv_convert_y41p_to_yuy2_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    to_packed(pDestination, pSource, qv_packed_422::kYUY2);
}

void qv_convert_y41p_to_yvyu_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    to_packed(pDestination, pSource, qv_packed_422::kYVYU);
}

// Two groups to a block.
void qv_convert_y41p_to_y16_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    using qv_board_block::kY16;
    const uint32_t blocks = pDestination->format.dimension.width / qv_board_block::kPixels;
    rows(pDestination, pSource, [&](uint8_t* d, const uint8_t* s) {
        for (uint32_t b = 0; b < blocks; ++b, s += 2 * kGroupBytes, d += kY16.bytes) {
            const bool last = b + 1 == blocks;
            const uint8_t* t = s + kGroupBytes;
            for (unsigned i = 0; i < 8; ++i) {
                d[kY16.luma + i] = s[kLuma[i]];
                d[kY16.luma + 8 + i] = t[kLuma[i]];
            }
            auto chroma = [&](unsigned first, unsigned second, uint32_t at) {
                const unsigned c0 = s[first], c4 = s[second], d0 = t[first], d4 = t[second];
                // At the row's end the mean of d4 with itself is d4, so the sample repeats without
                // reading beyond the second group.
                const unsigned n0 = last ? d4 : t[kGroupBytes + first];
                const uint8_t out[8] = {static_cast<uint8_t>(c0), mean(c0, c4), static_cast<uint8_t>(c4), mean(c4, d0),
                                        static_cast<uint8_t>(d0), mean(d0, d4), static_cast<uint8_t>(d4), mean(d4, n0)};
                for (unsigned j = 0; j < 8; ++j)
                    d[at + j] = out[j];
            };
            chroma(kU0, kU4, kY16.u);
            chroma(kV0, kV4, kY16.v);
        }
    });
}
