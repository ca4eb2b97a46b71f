// Where each sample of each YUV layout lies.
#include "qv_test_system/pixel_access.h"

#include "qv_basic/qv_basic_image.h"

#include <stdexcept>
#include <string>

namespace qvts {

namespace {

// Finds, reads and writes single samples in an image of any supported YUV layout, slowly but one
// at a time and by plain arithmetic. PixelAccess keeps its own completed descriptor, while the
// pixels stay the caller's. locate turns a sample and a pixel position into a byte address, a
// storage kind and a bit shift, and get and set decode or encode by that kind. Positions are given
// in luma pixels for chroma too, so neighbours share a chroma sample. Nothing checks a position
// against the image size.
enum Kind : uint8_t { kByte, kWord, kQV10, kV210 };

// Byte offsets inside one pixel pair of the packed 4:2:2 orders: the order
// follows the format code, UYVY and YVYU by name and any other as YUY2.
struct PairOrder {
    uint8_t y0, y1, u, v;
};
// In UYVY the bytes run U, Y0, V, Y1, which gives luma at 1 and 3, U at 0 and V at 2.
constexpr PairOrder OrderOf(eColorFormat format)
{
    if (format == QV_FORMAT_UYVY)
        return {1, 3, 0, 2};
    if (format == QV_FORMAT_YVYU)
        return {0, 2, 3, 1};
    return {0, 2, 1, 3};
}

// Components of a V210 block of six pixels: word and bit offset.
struct V210Field {
    uint8_t word, shift;
};
// Three fields of 10 bits fill a 32-bit word up to bit 29, so the shifts are 0, 10 or 20. Luma has
// an entry per pixel, chroma one per pair: pixel 4 has its luma in word 3 at bit 0 and its Cb,
// entry 2, in word 2 at bit 20.
constexpr V210Field kV210Luma[6] = {{0, 10}, {1, 0}, {1, 20}, {2, 10}, {3, 0}, {3, 20}};
constexpr V210Field kV210Cb[3] = {{0, 0}, {1, 10}, {2, 20}};
constexpr V210Field kV210Cr[3] = {{0, 20}, {2, 0}, {3, 10}};

// Has to agree with the switch in locate: a format accepted here without a case there ends in its
// logic_error.
bool IsKnown(eColorFormat f)
{
    switch (f) {
    case QV_FORMAT_UYVY: case QV_FORMAT_YUY2: case QV_FORMAT_YVYU:
    case QV_FORMAT_Y422: case QV_FORMAT_Y444: case QV_FORMAT_Y400: case QV_FORMAT_Y41P:
    case QV_FORMAT_Y16: case QV_FORMAT_Y16A: case QV_FORMAT_Y32: case QV_FORMAT_Y32_2:
    case QV_FORMAT_Y32A: case QV_FORMAT_Y32A_2:
    case QV_FORMAT_I420: case QV_FORMAT_YV12: case QV_FORMAT_IMC1: case QV_FORMAT_IMC2:
    case QV_FORMAT_IMC3: case QV_FORMAT_IMC4: case QV_FORMAT_NV12: case QV_FORMAT_DV12:
    case QV_FORMAT_S400: case QV_FORMAT_S420: case QV_FORMAT_S422: case QV_FORMAT_P420: case QV_FORMAT_P422:
    case QV_FORMAT_P010: case QV_FORMAT_P016: case QV_FORMAT_P210: case QV_FORMAT_P216:
    case QV_FORMAT_Y210: case QV_FORMAT_Y216: case QV_FORMAT_QV10: case QV_FORMAT_V210:
        return true;
    default:
        return false;
    }
}

bool HasChroma(eColorFormat f)
{
    return f != QV_FORMAT_Y400 && f != QV_FORMAT_S400;
}

// The formats whose alpha lies inside the 16-pixel blocks instead of in a plane of its own.
bool HasBlockAlpha(eColorFormat f)
{
    return f == QV_FORMAT_Y16A || f == QV_FORMAT_Y32A;
}

// The planar formats whose plane 1 holds V and plane 2 holds U.
bool IsVFirst(eColorFormat f)
{
    return f == QV_FORMAT_YV12 || f == QV_FORMAT_IMC1 || f == QV_FORMAT_IMC2;
}

} // namespace

// Throws invalid_argument for a format without a known layout or a descriptor that cannot be
// completed, so an object that exists can be used for locating. The completion changes the member,
// not the caller's descriptor.
PixelAccess::PixelAccess(const IMAGE& image) : m_image(image)
{
    if (!IsKnown(image.format.colorFormat))
        throw std::invalid_argument("no sample layout for colour format " +
                                    std::to_string(image.format.colorFormat));
    if (qvFixUpImage(&m_image) != QV_STATUS_OK)
        throw std::invalid_argument("the descriptor cannot be completed");
}

bool PixelAccess::has(Sample sample) const
{
    const eColorFormat f = m_image.format.colorFormat;
    switch (sample) {
    case Sample::Y:
        return true;
    case Sample::U:
    case Sample::V:
        return HasChroma(f);
    case Sample::A:
        if (HasBlockAlpha(f))
            return true;
        // Y32A_2 counts as having no alpha, even with an alpha plane present. Ask here before
        // locating alpha, because locate takes the alpha plane for granted.
        return f != QV_FORMAT_Y32A_2 && m_image.pvPlane[ALPHA_PLANE] != nullptr;
    }
    return false;
}

// The largest value the storage takes for a sample. P010 and Y210 give 65535, not 1023, since
// their samples are handled as whole 16-bit words. Alpha is 8 bits in every layout.
uint32_t PixelAccess::max_value(Sample sample) const
{
    switch (m_image.format.colorFormat) {
    case QV_FORMAT_QV10:
    case QV_FORMAT_V210:
        return sample == Sample::A ? 255 : 1023;
    case QV_FORMAT_P010: case QV_FORMAT_P016: case QV_FORMAT_P210: case QV_FORMAT_P216:
    case QV_FORMAT_Y210: case QV_FORMAT_Y216:
        return sample == Sample::A ? 255 : 65535;
    case QV_FORMAT_S400: case QV_FORMAT_S420: case QV_FORMAT_S422: case QV_FORMAT_P420: case QV_FORMAT_P422: {
        if (sample == Sample::A)
            return 255;
        // Luma and chroma may differ in depth. A bitDepthMinus8 of 4 means 12 bits and a maximum
        // of 4095; 16 and above is capped at what a word holds.
        const unsigned depth =
            8u + (sample == Sample::Y ? m_image.format.bitDepthMinus8 : m_image.format.bitDepthChromaMinus8);
        return depth >= 16 ? 65535u : (1u << depth) - 1;
    }
    default:
        return 255;
    }
}

// The row number is made signed and pointer-wide before the multiplication, so large images do not
// overflow and a negative stride steps backwards.
uint8_t* PixelAccess::row(unsigned plane, uint32_t y) const
{
    return static_cast<uint8_t*>(m_image.pvPlane[plane]) + static_cast<ptrdiff_t>(y) * m_image.planeStride[plane];
}

PixelAccess::Location PixelAccess::locate(Sample sample, uint32_t x, uint32_t y) const
{
    const eColorFormat f = m_image.format.colorFormat;
    // Alpha in a plane of its own is one byte per pixel whatever the colour format. Settling it
    // first leaves the cases below with Y, U and V, apart from the two block-alpha formats.
    if (sample == Sample::A && !HasBlockAlpha(f))
        return {row(ALPHA_PLANE, y) + x, kByte, 0};
    const bool u = sample == Sample::U;
    const bool luma = sample == Sample::Y;

    switch (f) {
    case QV_FORMAT_UYVY:
    case QV_FORMAT_YUY2:
    case QV_FORMAT_YVYU: {
        const PairOrder o = OrderOf(f);
        // Two pixels take 4 bytes. For x = 5 in UYVY the pair starts at byte 8 and the odd luma
        // lies at 11.
        uint8_t* pair = row(0, y) + 4 * (x / 2);
        return {pair + (luma ? ((x & 1) ? o.y1 : o.y0) : (u ? o.u : o.v)), kByte, 0};
    }
    case QV_FORMAT_Y444:
    case QV_FORMAT_Y400:
        return {row(luma ? 0 : u ? 1 : 2, y) + x, kByte, 0};
    case QV_FORMAT_Y422:
        return luma ? Location{row(0, y) + x, kByte, 0} : Location{row(u ? 1 : 2, y) + x / 2, kByte, 0};
    case QV_FORMAT_Y41P: {
        // Eight pixels take 12 bytes, and four neighbours share one U and one V. For x = 13 the
        // group starts at 12 and the pixel is number 5 in it: luma at 21, U at 16, V at 18.
        constexpr uint8_t lumaAt[8] = {1, 3, 5, 7, 8, 9, 10, 11};
        uint8_t* group = row(0, y) + 12 * (x / 8);
        const unsigned i = x % 8;
        if (luma)
            return {group + lumaAt[i], kByte, 0};
        return {group + (i < 4 ? 0 : 4) + (u ? 0 : 2), kByte, 0};
    }
    case QV_FORMAT_Y16:
    case QV_FORMAT_Y16A:
    case QV_FORMAT_Y32:
    case QV_FORMAT_Y32_2:
    case QV_FORMAT_Y32A:
    case QV_FORMAT_Y32A_2: {
        // Offsets inside a block of 16 pixels: luma, alpha, U; V follows U by 8.
        struct Block {
            uint8_t size, y, a, u;
        };
        // For x = 20 in Y16 the block starts at byte 32 and the pixel is number 4 in it: luma at
        // 36, U at 32 + 16 + 2 = 50 and V at 58. Formats without block alpha carry 0 for a, which
        // is not read for them.
        const Block b = f == QV_FORMAT_Y16    ? Block{32, 0, 0, 16}
                        : f == QV_FORMAT_Y16A ? Block{48, 0, 16, 32}
                        : f == QV_FORMAT_Y32  ? Block{64, 0, 0, 32}
                        : f == QV_FORMAT_Y32_2 ? Block{64, 16, 0, 48}
                        : f == QV_FORMAT_Y32A  ? Block{80, 0, 32, 48}
                                               : Block{80, 16, 0, 64};
        uint8_t* block = row(0, y) + b.size * (x / 16);
        const unsigned i = x % 16;
        if (luma)
            return {block + b.y + i, kByte, 0};
        if (sample == Sample::A)
            return {block + b.a + i, kByte, 0};
        return {block + b.u + (u ? 0 : 8) + i / 2, kByte, 0};
    }
    case QV_FORMAT_I420:
    case QV_FORMAT_YV12:
    case QV_FORMAT_IMC1:
    case QV_FORMAT_IMC2:
    case QV_FORMAT_IMC3:
    case QV_FORMAT_IMC4: {
        if (luma)
            return {row(0, y) + x, kByte, 0};
        // U goes to plane 1 and V to plane 2, and the comparison swaps them for V-first formats:
        // for U in YV12 both sides are true, which gives plane 2.
        const unsigned plane = (u != IsVFirst(f)) ? 1 : 2;
        return {row(plane, y / 2) + x / 2, kByte, 0};
    }
    case QV_FORMAT_NV12:
    case QV_FORMAT_DV12:
        // U and V alternate in plane 1 at half height. Pixels 4 and 5 share the pair at bytes 4
        // and 5, U first.
        return luma ? Location{row(0, y) + x, kByte, 0} : Location{row(1, y / 2) + 2 * (x / 2) + (u ? 0 : 1), kByte, 0};
    case QV_FORMAT_S400:
        return {row(0, y) + 2 * x, kWord, 0};
    case QV_FORMAT_S420:
    case QV_FORMAT_P420:
    case QV_FORMAT_S422:
    case QV_FORMAT_P422: {
        if (luma)
            return {row(0, y) + 2 * x, kWord, 0};
        const bool half = f == QV_FORMAT_S420 || f == QV_FORMAT_P420;
        return {row(u ? 1 : 2, half ? y / 2 : y) + 2 * (x / 2), kWord, 0};
    }
    case QV_FORMAT_P010:
    case QV_FORMAT_P016:
    case QV_FORMAT_P210:
    case QV_FORMAT_P216: {
        if (luma)
            return {row(0, y) + 2 * x, kWord, 0};
        const bool half = f == QV_FORMAT_P010 || f == QV_FORMAT_P016;
        // Interleaved words, so a chroma pair takes 4 bytes: for x = 5, U is at byte 8 and V at
        // 10. The P210 and P216 formats keep full chroma height.
        return {row(1, half ? y / 2 : y) + 4 * (x / 2) + (u ? 0 : 2), kWord, 0};
    }
    case QV_FORMAT_Y210:
    case QV_FORMAT_Y216: {
        // Two pixels take four words in the order Y0, U, Y1, V. For x = 3 the pair starts at byte
        // 8 and the luma lies at 12.
        uint8_t* pair = row(0, y) + 8 * (x / 2);
        return {pair + (luma ? 4 * (x & 1) : u ? 2 : 6), kWord, 0};
    }
    case QV_FORMAT_QV10: {
        // Two pixels take 40 bits: U at bit 0, Y0 at 10, V at 20, Y1 at 30. A field may cross
        // bytes, so the address is that of the whole group and the shift finds the field.
        uint8_t* group = row(0, y) + 5 * (x / 2);
        return {group, kQV10, static_cast<uint8_t>(luma ? ((x & 1) ? 30 : 10) : u ? 0 : 20)};
    }
    case QV_FORMAT_V210: {
        // Six pixels take 16 bytes. For x = 8 the block starts at 16 and the pixel is number 2 in
        // it: luma in word 1 at bit 20, so the address is byte 20.
        uint8_t* block = row(0, y) + 16 * (x / 6);
        const unsigned k = x % 6;
        const V210Field field = luma ? kV210Luma[k] : u ? kV210Cb[k / 2] : kV210Cr[k / 2];
        return {block + 4 * field.word, kV210, field.shift};
    }
    default:
        break;
    }
    throw std::logic_error("unreachable sample layout");
}

// Words and groups are put together byte by byte, lowest byte first, so the result depends neither
// on the alignment of the address nor on the byte order of the machine.
uint32_t PixelAccess::get(Sample sample, uint32_t x, uint32_t y) const
{
    const Location at = locate(sample, x, y);
    switch (at.kind) {
    case kByte:
        return at.p[0];
    case kWord:
        return at.p[0] | uint32_t{at.p[1]} << 8;
    case kQV10: {
        uint64_t group = 0;
        for (int i = 4; i >= 0; --i)
            group = group << 8 | at.p[i];
        return static_cast<uint32_t>(group >> at.shift) & 0x3FF;
    }
    // Stands for kV210, the one kind left.
    default: {
        const uint32_t word = at.p[0] | uint32_t{at.p[1]} << 8 | uint32_t{at.p[2]} << 16 | uint32_t{at.p[3]} << 24;
        return (word >> at.shift) & 0x3FF;
    }
    }
}

// Const because only the pixels change, not the descriptor. Values are not clamped: surplus high
// bits are dropped, so 256 stored in a byte becomes 0. Writing chroma changes it for the
// neighbouring pixels that share the sample.
void PixelAccess::set(Sample sample, uint32_t x, uint32_t y, uint32_t value) const
{
    const Location at = locate(sample, x, y);
    switch (at.kind) {
    case kByte:
        at.p[0] = static_cast<uint8_t>(value);
        return;
    case kWord:
        at.p[0] = static_cast<uint8_t>(value);
        at.p[1] = static_cast<uint8_t>(value >> 8);
        return;
    case kQV10: {
        uint64_t group = 0;
        for (int i = 4; i >= 0; --i)
            group = group << 8 | at.p[i];
        // Clears the 10 bits of this field and puts in the new ones, leaving the other three
        // samples of the group as they were.
        group = (group & ~(uint64_t{0x3FF} << at.shift)) | uint64_t{value & 0x3FFu} << at.shift;
        for (int i = 0; i < 5; ++i)
            at.p[i] = static_cast<uint8_t>(group >> (8 * i));
        return;
    }
    default: {
        uint32_t word = at.p[0] | uint32_t{at.p[1]} << 8 | uint32_t{at.p[2]} << 16 | uint32_t{at.p[3]} << 24;
        // Besides replacing the field, this clears the top two bits of the word, which no V210
        // component uses.
        word = (word & ~(0x3FFu << at.shift) & 0x3FFFFFFFu) | (value & 0x3FFu) << at.shift;
        for (int i = 0; i < 4; ++i)
            at.p[i] = static_cast<uint8_t>(word >> (8 * i));
        return;
    }
    }
}

// Builds a PixelAccess per call and so repeats its checks and may throw the same exceptions. For a
// loop over many samples, keep one object instead.
uint32_t read_sample(const IMAGE& image, Sample sample, uint32_t x, uint32_t y)
{
    return PixelAccess(image).get(sample, x, y);
}

void write_sample(const IMAGE& image, Sample sample, uint32_t x, uint32_t y, uint32_t value)
{
    PixelAccess(image).set(sample, x, y, value);
}

} // namespace qvts
