// References of QV10 into P01X, P21X and V210.
#include "qv_color_conversion/qv_qv10_to_16bit/qv_qv10_to_16bit_rows.h"

#include "qv_color_conversion/qv_deep_colour_layout.h"
#include "qv_color_conversion/qv_qv10_to_16bit/qv_v210_blocks.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Scalar conversions that define the result for the vector rows. P21x and P01x walk a row one
// two-pixel group at a time: group_at unpacks it, luma_row writes its two luma samples, and the
// caller's own loop writes the chroma. V210 has no loop over groups and hands each whole row to
// qv_v210::finish_row.
const uint8_t* src_row(const IMAGE* image, uint32_t y)
{
    return static_cast<const uint8_t*>(image->pvPlane[0]) + ptrdiff_t{y} * image->planeStride[0];
}

uint8_t* dst_row(const IMAGE* image, size_t plane, uint32_t y)
{
    return static_cast<uint8_t*>(image->pvPlane[plane]) + ptrdiff_t{y} * image->planeStride[plane];
}

// Keeps the low 16 bits of v; the memcpy lets p have any alignment.
void put(uint8_t* p, uint32_t v)
{
    const auto w = static_cast<uint16_t>(v);
    std::memcpy(p, &w, 2);
}

qv_qv10::group group_at(const uint8_t* row, uint32_t j)
{
    return qv_qv10::unpack(row + qv_qv10::kGroupBytes * j);
}

// A pair fills 4 bytes of luma, and the shift by 6 puts the ten bits at the top of the word, so
// 0x3FF becomes 0xFFC0.
void luma_row(uint8_t* out, const uint8_t* in, uint32_t pairs)
{
    for (uint32_t j = 0; j < pairs; ++j) {
        const qv_qv10::group g = group_at(in, j);
        put(out + 4 * j, g.y0 << 6);
        put(out + 4 * j + 2, g.y1 << 6);
    }
}

} // namespace

void qv_convert_qv10_to_p21x_16u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    // Rounds down, so the last column of an odd width is not written.
    const uint32_t pairs = pDestination->format.dimension.width / 2;
    for (uint32_t y = 0; y < pDestination->format.dimension.height; ++y) {
        const uint8_t* in = src_row(pSource, y);
        luma_row(dst_row(pDestination, 0, y), in, pairs);
        uint8_t* c = dst_row(pDestination, 1, y);
        for (uint32_t j = 0; j < pairs; ++j) {
            const qv_qv10::group g = group_at(in, j);
            put(c + 4 * j, g.u << 6);
            put(c + 4 * j + 2, g.v << 6);
        }
    }
}

void qv_convert_qv10_to_p01x_16u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    // P010 keeps the mean's ten bits; P016 keeps the sum's eleventh.
    const uint32_t m = pDestination->format.colorFormat == QV_FORMAT_P016 ? 0xFFE0u : 0xFFC0u;
    const uint32_t pairs = pDestination->format.dimension.width / 2;
    // One chroma row serves two source rows; with an odd height the last row is not converted.
    for (uint32_t k = 0; k < pDestination->format.dimension.height / 2; ++k) {
        const uint8_t *a = src_row(pSource, 2 * k), *b = src_row(pSource, 2 * k + 1);
        luma_row(dst_row(pDestination, 0, 2 * k), a, pairs);
        luma_row(dst_row(pDestination, 0, 2 * k + 1), b, pairs);
        uint8_t* c = dst_row(pDestination, 1, k);
        for (uint32_t j = 0; j < pairs; ++j) {
            const qv_qv10::group top = group_at(a, j), bottom = group_at(b, j);
            // The sum shifted by 5 equals the mean shifted by 6 without losing the half. The
            // largest sum, 0x7FE, gives 0xFFC0 and still fits 16 bits.
            put(c + 4 * j, ((top.u + bottom.u) << 5) & m);
            put(c + 4 * j + 2, ((top.v + bottom.v) << 5) & m);
        }
    }
}

void qv_convert_qv10_to_v210_16u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t width = pDestination->format.dimension.width;
    // Starting at block 0 sends whole blocks through the scalar code too, where the vector rows
    // pass the first block they left undone.
    for (uint32_t y = 0; y < pDestination->format.dimension.height; ++y)
        qv_v210::finish_row(dst_row(pDestination, 0, y), src_row(pSource, y), 0, width);
}
