// References of QV10 into NV12, packed 4:2:2 and Y400: the top eight bits
// of each 10-bit sample, NV12 chroma the rounded mean of two rows.
#include "qv_color_conversion/qv_qv10_to_8bit/qv_qv10_to_8bit_rows.h"

#include "qv_color_conversion/qv_deep_colour_layout.h"
#include "qv_color_conversion/qv_packed_422_layout.h"

#include <cstddef>
#include <cstdint>

namespace {

const uint8_t* src_row(const IMAGE* image, uint32_t y)
{
    // Widening y first keeps the offset calculation signed and pointer-sized instead of 32-bit
    // unsigned.
    return static_cast<const uint8_t*>(image->pvPlane[0]) + ptrdiff_t{y} * image->planeStride[0];
}

uint8_t* dst_row(const IMAGE* image, size_t plane, uint32_t y)
{
    return static_cast<uint8_t*>(image->pvPlane[plane]) + ptrdiff_t{y} * image->planeStride[plane];
}

struct bytes8 {
    uint8_t u, y0, v, y1;
};

// Drops the two low bits without rounding, so 0x3AC becomes 0xEB and the largest sample, 0x3FF,
// still fits a byte.
bytes8 top_bits(const uint8_t* g)
{
    const qv_qv10::group s = qv_qv10::unpack(g);
    return {static_cast<uint8_t>(s.u >> 2), static_cast<uint8_t>(s.y0 >> 2), static_cast<uint8_t>(s.v >> 2),
            static_cast<uint8_t>(s.y1 >> 2)};
}

} // namespace

void qv_convert_qv10_to_xyzy_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    // The order holds the position of each sample within the four output bytes, so one loop serves
    // all the packed formats. For UYVY the worked group is written as U, Y0, V, Y1.
    const qv_packed_422::order to = qv_packed_422::order_of(pDestination->format.colorFormat);
    const uint32_t pairs = pDestination->format.dimension.width / 2;
    for (uint32_t y = 0; y < pDestination->format.dimension.height; ++y) {
        // Both pointers are recomputed for each row, so stride padding is skipped however far the
        // inner loop moved them.
        const uint8_t* in = src_row(pSource, y);
        uint8_t* out = dst_row(pDestination, 0, y);
        for (uint32_t j = 0; j < pairs; ++j, in += qv_qv10::kGroupBytes, out += 4) {
            const bytes8 b = top_bits(in);
            out[to.u] = b.u, out[to.y0] = b.y0, out[to.v] = b.v, out[to.y1] = b.y1;
        }
    }
}

void qv_convert_qv10_to_y400_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t pairs = pDestination->format.dimension.width / 2;
    for (uint32_t y = 0; y < pDestination->format.dimension.height; ++y) {
        const uint8_t* in = src_row(pSource, y);
        uint8_t* out = dst_row(pDestination, 0, y);
        for (uint32_t j = 0; j < pairs; ++j, in += qv_qv10::kGroupBytes, out += 2) {
            // The group is unpacked whole, but its U and V are discarded.
            const bytes8 b = top_bits(in);
            out[0] = b.y0, out[1] = b.y1;
        }
    }
}

void qv_convert_qv10_to_nv12_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t pairs = pDestination->format.dimension.width / 2;
    // k counts row pairs: luma rows 2k and 2k + 1 share chroma row k, so k = 1 reads rows 2 and 3
    // and writes chroma row 1.
    for (uint32_t k = 0; k < pDestination->format.dimension.height / 2; ++k) {
        const uint8_t *a = src_row(pSource, 2 * k), *b = src_row(pSource, 2 * k + 1);
        uint8_t *la = dst_row(pDestination, 0, 2 * k), *lb = dst_row(pDestination, 0, 2 * k + 1);
        uint8_t* c = dst_row(pDestination, 1, k);
        for (uint32_t j = 0; j < pairs; ++j) {
            const bytes8 top = top_bits(a + j * qv_qv10::kGroupBytes), bottom = top_bits(b + j * qv_qv10::kGroupBytes);
            la[2 * j] = top.y0, la[2 * j + 1] = top.y1;
            lb[2 * j] = bottom.y0, lb[2 * j + 1] = bottom.y1;
            // The mean is taken after truncation, as in the vector row, and swapping the two
            // changes results. Samples 0 and 4 truncate to 0 and 1 and give 1, while averaging at
            // 10 bits first would give 2, then 0.
            c[2 * j] = static_cast<uint8_t>((top.u + bottom.u + 1) >> 1);
            c[2 * j + 1] = static_cast<uint8_t>((top.v + bottom.v + 1) >> 1);
        }
    }
}
