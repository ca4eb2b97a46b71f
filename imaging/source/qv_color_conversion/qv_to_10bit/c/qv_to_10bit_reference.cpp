// Reference rows of the 10-bit and 16-bit packed 4:2:2 families, one pixel
// pair (or V210 block) at a time; words go through byte stores or memcpy,
// so no row depends on the alignment of its planes.
#include "qv_color_conversion/qv_to_10bit/qv_to_10bit_rows.h"

#include "qv_color_conversion/qv_packed_422_layout.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Whole V210 blocks are stored as the host's words.
static_assert(std::endian::native == std::endian::little);

namespace {

// The offset is formed in ptrdiff_t, so row number times stride is not cut to 32 bits.
const unsigned char* source_row(const IMAGE* image, uint32_t y)
{
    return static_cast<const unsigned char*>(image->pvPlane[0]) + ptrdiff_t{y} * image->planeStride[0];
}

// The const covers the IMAGE descriptor only; the pixels behind pvPlane stay writable.
unsigned char* destination_row(const IMAGE* image, uint32_t y)
{
    return static_cast<unsigned char*>(image->pvPlane[0]) + ptrdiff_t{y} * image->planeStride[0];
}

// Writes exactly the given number of bytes, lowest first, and drops the higher bits of value: 5
// for a QV10 group, 4 for a V210 word.
void store_le(unsigned char* p, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Each byte is widened to uint32_t before its shift; a plain p[3] << 24 would be done in signed
// int.
uint32_t load_le32(const unsigned char* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint32_t load_le16(const unsigned char* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8;
}

// The QV10 group of one pair of 10-bit samples.
uint64_t qv10_group(uint32_t u, uint32_t y0, uint32_t v, uint32_t y1)
{
    return uint64_t{u} | uint64_t{y0} << 10 | uint64_t{v} << 20 | uint64_t{y1} << 30;
}

// Takes 8-bit samples and puts each, times four, into a 10-bit field starting at bit 0, 10 or 20;
// bits 30-31 stay 0. Samples 0x1C, 0x1D, 0x1E give 0x0781D070. An argument above 255 would run
// into the next field.
uint32_t v210_word(uint32_t a, uint32_t b, uint32_t c)
{
    return a << 2 | b << 12 | c << 22;
}

} // namespace

void qv_convert_xyzy_to_qv10_8u16u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const qv_packed_422::order from = qv_packed_422::order_of(pSource->format.colorFormat);
    const uint32_t width = pDestination->format.dimension.width, height = pDestination->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* in = source_row(pSource, y);
        unsigned char* out = destination_row(pDestination, y);
        // The shift fills with zeros, so 0xFF becomes 0x3FC and not 0x3FF. The loop moves by whole
        // pairs and expects an even width.
        for (uint32_t x = 0; x < width; x += 2, in += 4, out += 5)
            store_le(out, qv10_group(in[from.u] << 2, in[from.y0] << 2, in[from.v] << 2, in[from.y1] << 2), 5);
    }
}

void qv_convert_xyzy_to_y21x_8u16u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const qv_packed_422::order from = qv_packed_422::order_of(pSource->format.colorFormat);
    const uint32_t width = pDestination->format.dimension.width, height = pDestination->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* in = source_row(pSource, y);
        unsigned char* out = destination_row(pDestination, y);
        for (uint32_t x = 0; x < width; x += 2, in += 4, out += 8) {
            const unsigned char samples[4] = {in[from.y0], in[from.u], in[from.y1], in[from.v]};
            for (int i = 0; i < 4; ++i) {
                // The sample is the high byte over a zero low byte: 0xEB is stored as 0xEB00.
                out[2 * i] = 0;
                out[2 * i + 1] = samples[i];
            }
        }
    }
}

void qv_convert_y21x_to_qv10_16u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t width = pDestination->format.dimension.width, height = pDestination->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* in = source_row(pSource, y);
        unsigned char* out = destination_row(pDestination, y);
        for (uint32_t x = 0; x < width; x += 2, in += 8, out += 5) {
            // The shift truncates without rounding: the word 0x103F gives 0x040, the same as
            // 0x1000.
            const uint32_t y0 = load_le16(in) >> 6, u = load_le16(in + 2) >> 6;
            const uint32_t y1 = load_le16(in + 4) >> 6, v = load_le16(in + 6) >> 6;
            store_le(out, qv10_group(u, y0, v, y1), 5);
        }
    }
}

namespace {

// One V210 row in the order From; whole blocks go as four words at once.
template <qv_packed_422::order From>
void v210_row(unsigned char* out, const unsigned char* in, uint32_t width)
{
    uint32_t x = 0;
    // Six pixels are three pairs: 12 source bytes become twelve samples, three to a word. Both
    // pointers move with x, so after the loop they stand at the partial block; a width below 6
    // goes straight there.
    for (; x + 6 <= width; x += 6, in += 12, out += 16) {
        const uint32_t words[4] = {
            v210_word(in[From.u], in[From.y0], in[From.v]),
            v210_word(in[From.y1], in[4 + From.u], in[4 + From.y0]),
            v210_word(in[4 + From.v], in[4 + From.y1], in[8 + From.u]),
            v210_word(in[8 + From.y0], in[8 + From.v], in[8 + From.y1]),
        };
        std::memcpy(out, words, sizeof words);
    }
    // Only the pairs that exist are read: 2 * width bytes a row.
    if (const uint32_t left = width - x; left != 0) {
        // With an even width, left is 2 or 4. Either way the first pair fills word 0 and its Y1
        // opens word 1.
        store_le(out, v210_word(in[From.u], in[From.y0], in[From.v]), 4);
        if (left == 4) {
            store_le(out + 4, v210_word(in[From.y1], in[4 + From.u], in[4 + From.y0]), 4);
            const uint32_t w2 = v210_word(in[4 + From.v], in[4 + From.y1], 0);
            // V and Y1 of the second pair take the two low fields; the mask keeps the
            // destination's bits 20-29. Word 3 is not touched.
            store_le(out + 8, (load_le32(out + 8) & 0x3FF00000u) | w2, 4);
        } else {
            // Only the lowest field is new; the mask keeps the destination's bits 10-29, so these
            // four bytes have to be read before they are written.
            store_le(out + 4, (load_le32(out + 4) & 0x3FFFFC00u) | v210_word(in[From.y1], 0, 0), 4);
        }
    }
}

} // namespace

void qv_convert_xyzy_to_v210_8u16u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t code = pSource->format.colorFormat;
    // The order is a template argument, so it is chosen once per image rather than per sample. Any
    // code other than UYVY and YVYU is read as YUY2.
    const auto row = code == QV_FORMAT_UYVY   ? &v210_row<qv_packed_422::kUYVY>
                     : code == QV_FORMAT_YVYU ? &v210_row<qv_packed_422::kYVYU>
                                              : &v210_row<qv_packed_422::kYUY2>;
    const uint32_t width = pDestination->format.dimension.width, height = pDestination->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y)
        row(destination_row(pDestination, y), source_row(pSource, y), width);
}
