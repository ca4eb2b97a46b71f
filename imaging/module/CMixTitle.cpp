// Title RLE compression: the run bookkeeping and the three block encoders.
#include "CMixTitle.h"

#include "qv_basic/qv_color_matrices.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace qvcvi {

namespace {

constexpr unsigned kBlockPixels = 16;
// An encoded block is 16 luma bytes, 16 bytes of 255 - alpha, 8 of Cb and 8 of Cr.
constexpr size_t kBlockBytes = 48;

// Appends blocks to a stream whose state is the caller's two pointers.
class RunWriter {
public:
    // The slot must already hold a valid count, since the first block reads it. A positive count
    // stands for visible blocks, each followed by its 48 bytes; a negative one for transparent
    // blocks, which store no data. From a slot of 0, two visible, three transparent and one
    // visible block leave the counts 2, -3 and 1.
    RunWriter(void** ppOutput, int** ppCount)
        : m_ppOutput(ppOutput), m_ppCount(ppCount), m_out(static_cast<uint8_t*>(*ppOutput)),
          m_slot(reinterpret_cast<uint8_t*>(*ppCount))
    {
    }
    // The caller's pointers change only here, so they are out of date while the writer lives.
    // Handing back the slot as well lets a later call extend the run left open.
    ~RunWriter()
    {
        *m_ppOutput = m_out;
        *m_ppCount = reinterpret_cast<int*>(m_slot);
    }

    void Transparent()
    {
        // A count of 0 belongs to neither kind, so the first block of either kind can claim it
        // without opening a new slot.
        const int32_t h = Load();
        // A full run opens a new one rather than wrap its count.
        if (h > 0 || h == INT32_MIN)
            Open(-1);
        else
            Store(h - 1);
    }

    // Where the visible block's 48 bytes go.
    uint8_t* Visible()
    {
        // Mirrors Transparent: a negative or full count opens a new run, any other grows by one.
        const int32_t h = Load();
        if (h < 0 || h == INT32_MAX)
            Open(1);
        else
            Store(h + 1);
        // Taken after Open, which may have moved m_out past a new slot. The 48 bytes are already
        // counted as written, so the caller has to fill all of them.
        uint8_t* block = m_out;
        m_out += kBlockBytes;
        return block;
    }

private:
    // Slots need not be aligned: the stream is a byte buffer of the caller's.
    int32_t Load() const
    {
        int32_t h;
        std::memcpy(&h, m_slot, sizeof h);
        return h;
    }
    void Store(int32_t h) { std::memcpy(m_slot, &h, sizeof h); }
    void Open(int32_t h)
    {
        // The slot takes the current output position before that moves on, and Store then writes
        // through the new slot.
        m_slot = m_out;
        m_out += sizeof(int32_t);
        Store(h);
    }

    void** m_ppOutput;
    int** m_ppCount;
    uint8_t* m_out;
    // The count of the open run; it can lie far behind m_out, as visible blocks pile up after it.
    uint8_t* m_slot;
};

// The 16 BGRA pixels of the block at x; pixels at or past the width are 0.
void LoadBGRA(uint8_t pixels[64], const uint8_t* row, unsigned x, unsigned width)
{
    // Callers keep x below width, so the subtraction cannot wrap. Width 20 at x = 16 leaves 4
    // valid pixels: 16 bytes are copied, 48 are cleared, and nothing past the row's last pixel is
    // read.
    const unsigned valid = std::min(kBlockPixels, width - x);
    std::memcpy(pixels, row + 4 * static_cast<size_t>(x), 4 * valid);
    std::memset(pixels + 4 * valid, 0, 4 * (kBlockPixels - valid));
}

bool TransparentBGRA(const uint8_t pixels[64])
{
    // The largest alpha decides, so one pixel of alpha 2 makes the whole block visible. The
    // cleared pixels past the width have alpha 0 and never do.
    uint8_t top = 0;
    for (unsigned k = 0; k < kBlockPixels; ++k)
        top = std::max(top, pixels[4 * k + 3]);
    return top <= 1;
}

// BT.601 limited range to three decimals, in units of 1/65536; shifts of
// negative values are arithmetic.
namespace bt601 = QuovantSoftware::color_matrix::bt601_three_decimals;
using QuovantSoftware::color_matrix::in_65536ths;
constexpr int kBForY = in_65536ths(bt601::b_for_y), kGForY = in_65536ths(bt601::g_for_y),
              kRForY = in_65536ths(bt601::r_for_y);
constexpr int kBForU = in_65536ths(bt601::b_for_u), kGForU = in_65536ths(bt601::g_for_u),
              kRForU = in_65536ths(bt601::r_for_u);
constexpr int kBForV = in_65536ths(bt601::b_for_v), kGForV = in_65536ths(bt601::g_for_v),
              kRForV = in_65536ths(bt601::r_for_v);

// These three return values without the 16 or 128 offset, because the encoders differ in how they
// scale it. Adding 32768 rounds to nearest.
inline int LumaOf(int b, int g, int r) { return (kBForY * b + kGForY * g + kRForY * r + 32768) >> 16; }
inline int CbOf(int b, int g, int r) { return (kBForU * b - kGForU * g - kRForU * r + 32768) >> 16; }
inline int CrOf(int b, int g, int r) { return (kRForV * r - kGForV * g - kBForV * b + 32768) >> 16; }

// Premultiplied pixels: only the offsets of luma and chroma are scaled.
void EncodePremultiplied(uint8_t* out, const uint8_t p[64], bool clampChroma)
{
    // The colours already carry their alpha, so only the 16 is scaled: it stays 16 at alpha 255
    // and becomes 2176 / 255 = 8 at alpha 128.
    for (unsigned k = 0; k < kBlockPixels; ++k) {
        const int b = p[4 * k], g = p[4 * k + 1], r = p[4 * k + 2], a = p[4 * k + 3];
        out[k] = static_cast<uint8_t>(LumaOf(b, g, r) + (16 * a + 128) / 255);
        out[16 + k] = static_cast<uint8_t>(255 - a);
    }
    // Chroma is computed on the sum of two neighbouring pixels and then halved. The offset of Cb
    // uses the alpha of the even pixel, that of Cr the alpha of the odd one.
    for (unsigned j = 0; j < 8; ++j) {
        const uint8_t* p0 = p + 8 * j;
        const uint8_t* p1 = p0 + 4;
        const int b = p0[0] + p1[0], g = p0[1] + p1[1], r = p0[2] + p1[2];
        int cb = CbOf(b, g, r) / 2 + (128 * p0[3] + 128) / 255;
        int cr = CrOf(b, g, r) / 2 + (128 * p1[3] + 128) / 255;
        // Without the clamp the cast below would store -1 as 255.
        if (clampChroma) {
            cb = std::max(cb, 0);
            cr = std::max(cr, 0);
        }
        out[32 + j] = static_cast<uint8_t>(cb);
        out[40 + j] = static_cast<uint8_t>(cr);
    }
}

// Straight pixels: the whole sample is scaled by alpha, rounded.
void EncodeStraight(uint8_t* out, const uint8_t p[64])
{
    // The offset goes in before the scaling, unlike in the premultiplied case. Luma 235 is kept at
    // alpha 255 and becomes (30080 + 128) / 255 = 118 at alpha 128.
    for (unsigned k = 0; k < kBlockPixels; ++k) {
        const int b = p[4 * k], g = p[4 * k + 1], r = p[4 * k + 2];
        const unsigned a = p[4 * k + 3];
        const unsigned y = static_cast<unsigned>(LumaOf(b, g, r) + 16);
        out[k] = static_cast<uint8_t>((y * a + 128) / 255);
        out[16 + k] = static_cast<uint8_t>(255 - a);
    }
    for (unsigned j = 0; j < 8; ++j) {
        const uint8_t* p0 = p + 8 * j;
        const uint8_t* p1 = p0 + 4;
        const int b = p0[0] + p1[0], g = p0[1] + p1[1], r = p0[2] + p1[2];
        // Adding 128 first makes the value non-negative, which the unsigned product with alpha
        // relies on.
        const unsigned cb = static_cast<unsigned>(CbOf(b, g, r) / 2 + 128);
        const unsigned cr = static_cast<unsigned>(CrOf(b, g, r) / 2 + 128);
        out[32 + j] = static_cast<uint8_t>((cb * p0[3] + 128) / 255);
        out[40 + j] = static_cast<uint8_t>((cr * p1[3] + 128) / 255);
    }
}

// Y16A: products shifted by 8, so opaque 235 becomes 234.
void EncodeY16A(uint8_t* out, const uint8_t block[48])
{
    const uint8_t* Y = block;
    const uint8_t* A = block + 16;
    const uint8_t* U = block + 32;
    const uint8_t* V = block + 40;
    for (unsigned k = 0; k < kBlockPixels; ++k) {
        out[k] = static_cast<uint8_t>((Y[k] * A[k]) >> 8);
        out[16 + k] = static_cast<uint8_t>(255 - A[k]);
    }
    // Each chroma byte covers two pixels: U takes the alpha of the even one, V that of the odd
    // one. A neutral 128 at alpha 255 becomes 127.
    for (unsigned j = 0; j < 8; ++j) {
        out[32 + j] = static_cast<uint8_t>((U[j] * A[2 * j]) >> 8);
        out[40 + j] = static_cast<uint8_t>((V[j] * A[2 * j + 1]) >> 8);
    }
}

// The sign of step sets the row order and encode the pixel arithmetic. One writer spans all rows,
// so a run may continue across a row end, and a reader has to know the width to find the rows
// again.
template <class Encode>
void CompressBGRARows(void** ppOutput, const uint8_t* first, ptrdiff_t step, unsigned width, unsigned height,
                      int** ppCount, Encode encode)
{
    // Returns before the caller's pointers are read.
    if (height == 0)
        return;
    RunWriter writer(ppOutput, ppCount);
    uint8_t pixels[64];
    for (unsigned row = 0; row < height; ++row) {
        const uint8_t* s = first + static_cast<ptrdiff_t>(row) * step;
        for (unsigned x = 0; x < width; x += kBlockPixels) {
            LoadBGRA(pixels, s, x, width);
            // A transparent block costs no pixel bytes, only a change to the count or a new 4-byte
            // slot.
            if (TransparentBGRA(pixels))
                writer.Transparent();
            else
                encode(writer.Visible(), pixels);
        }
    }
}

}  // namespace

void CMixTitleImpl::CompressBGRAmToMultiplyedRLEBuffer_GPR(void** ppOutput, const void* pSource, unsigned width,
                                                          unsigned height, int stride, int** ppCount)
{
    // Rows are taken in memory order. The chroma clamp is off here and on in the uncompressed
    // variant.
    CompressBGRARows(ppOutput, static_cast<const uint8_t*>(pSource), stride, width, height, ppCount,
                     [](uint8_t* out, const uint8_t* p) { EncodePremultiplied(out, p, false); });
}

void CMixTitleImpl::CompressBGRAToMultiplyedRLEBuffer_GPR(void** ppOutput, const void* pSource, unsigned width,
                                                         unsigned height, int stride, int** ppCount)
{
    // Has to come before the next line, where height - 1 would wrap for 0.
    if (height == 0)
        return;
    // Rows are read from last to first: with height 3 and stride 80 they start at offsets 160, 80
    // and 0.
    const uint8_t* last = static_cast<const uint8_t*>(pSource) + static_cast<ptrdiff_t>(height - 1) * stride;
    CompressBGRARows(ppOutput, last, -static_cast<ptrdiff_t>(stride), width, height, ppCount,
                     [](uint8_t* out, const uint8_t* p) { EncodeStraight(out, p); });
}

void CMixTitleImpl::CompressY16AToMultiplyedRLEBuffer_GPR(void** ppOutput, const void* pSource, unsigned width,
                                                         unsigned height, int stride, int** ppCount)
{
    if (height == 0)
        return;
    RunWriter writer(ppOutput, ppCount);
    uint8_t block[kBlockBytes];
    for (unsigned row = 0; row < height; ++row) {
        const uint8_t* s = static_cast<const uint8_t*>(pSource) + static_cast<ptrdiff_t>(row) * stride;
        // The source advances by whole 48-byte blocks, so a row must hold its last block in full
        // even when the width ends inside it.
        for (unsigned x = 0; x < width; x += kBlockPixels, s += kBlockBytes) {
            // Worked on as a copy, because the alpha of the unused pixels is cleared next and the
            // source must stay as it is.
            std::memcpy(block, s, kBlockBytes);
            const unsigned valid = std::min(kBlockPixels, width - x);
            // Width 20 leaves 4 valid pixels in the second block, so alpha bytes 20 to 31 are
            // cleared. Those pixels then neither make the block visible nor keep any luma.
            std::memset(block + 16 + valid, 0, kBlockPixels - valid);
            const uint8_t top = *std::max_element(block + 16, block + 32);
            if (top <= 1)
                writer.Transparent();
            else
                EncodeY16A(writer.Visible(), block);
        }
    }
}

// Writes 48 bytes for every block, transparent ones included, so the position of a block follows
// from its row and column alone. Both strides are signed byte steps.
void CMixTitleImpl::CompressBGRAmToMultiplyedBuffer_GPR(void* pDestination, const void* pSource, unsigned width,
                                                       unsigned height, int dstStride, int srcStride)
{
    uint8_t pixels[64];
    for (unsigned row = 0; row < height; ++row) {
        const uint8_t* s = static_cast<const uint8_t*>(pSource) + static_cast<ptrdiff_t>(row) * srcStride;
        uint8_t* d = static_cast<uint8_t*>(pDestination) + static_cast<ptrdiff_t>(row) * dstStride;
        for (unsigned x = 0; x < width; x += kBlockPixels, d += kBlockBytes) {
            LoadBGRA(pixels, s, x, width);
            EncodePremultiplied(d, pixels, true);
        }
    }
}

// Expects premultiplied pixels, although the name does not say so;
// CompressBGRAToMultiplyedRLEBuffer is the one for straight alpha. If an exception is swallowed,
// the writer's destructor has still stored how far it got.
void CMixTitle::CompressToMultiplyedRLEBuffer(void** ppOutput, void* pSource, unsigned width, unsigned height,
                                              int stride, int** ppCount)
{
    try {
        CMixTitleImpl::CompressBGRAmToMultiplyedRLEBuffer_GPR(ppOutput, pSource, width, height, stride, ppCount);
    } catch (...) {
        // The compressor reports nothing.
    }
}

// Takes straight alpha and reverses the row order, unlike the other two RLE operations.
void CMixTitle::CompressBGRAToMultiplyedRLEBuffer(void** ppOutput, void* pSource, unsigned width, unsigned height,
                                                  int stride, int** ppCount)
{
    try {
        CMixTitleImpl::CompressBGRAToMultiplyedRLEBuffer_GPR(ppOutput, pSource, width, height, stride, ppCount);
    } catch (...) {
        // The compressor reports nothing.
    }
}

void CMixTitle::CompressY16AToMultiplyedRLEBuffer(void** ppOutput, void* pSource, unsigned width, unsigned height,
                                                  int stride, int** ppCount)
{
    CMixTitleImpl::CompressY16AToMultiplyedRLEBuffer_GPR(ppOutput, pSource, width, height, stride, ppCount);
}

// Also for premultiplied pixels: it forwards to the BGRAm routine, not to the straight-alpha
// encoder.
void CMixTitle::CompressBGRAToMultiplyedBuffer(void* pDestination, void* pSource, unsigned width, unsigned height,
                                               int dstStride, int srcStride)
{
    try {
        CMixTitleImpl::CompressBGRAmToMultiplyedBuffer_GPR(pDestination, pSource, width, height, dstStride,
                                                          srcStride);
    } catch (...) {
        // The compressor reports nothing.
    }
}

}  // namespace qvcvi
