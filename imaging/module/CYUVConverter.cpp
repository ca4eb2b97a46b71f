// Y16 and Y16A block images to BGRA, BT.601 in double precision.
#include "CYUVConverter.h"

#include "qv_basic/qv_color_matrices.h"

#include <cstddef>

namespace qvcvi {

namespace {

// Limits before casting, because converting an out-of-range double to uint8_t is undefined. The
// cast cuts off the fraction; the 0.5 added in StorePixel makes that rounding to nearest.
inline uint8_t ToByte(double value)
{
    if (value > 255.0)
        return 255;
    if (value < 0.0)
        return 0;
    return static_cast<uint8_t>(value);
}

// Written in exactly this order of operations: the results are compared
// byte for byte with the boards' own conversion.
inline void StorePixel(uint8_t* out, int y, double u, double v, uint8_t alpha)
{
    namespace m = QuovantSoftware::color_matrix::bt601_three_decimals;
    // With u = v = 128 the chroma terms vanish and all three channels get the same grey; y = 16
    // then leaves 0.5, stored as 0.
    const double b = (u - 128) * m::u_for_b + (y - 16) * m::y + 0.5;
    const double g = (y - 16) * m::y - (u - 128) * m::u_for_g - (v - 128) * m::v_for_g + 0.5;
    const double r = (v - 128) * m::v_for_r + (y - 16) * m::y + 0.5;
    out[0] = ToByte(b);
    out[1] = ToByte(g);
    out[2] = ToByte(r);
    out[3] = alpha;
}

// alphaOffset < 0: every alpha 255.
void ConvertComb(uint8_t* dst, int32_t alphaOffset, int32_t chromaOffset, int32_t blockSize, const uint8_t* src,
                 uint32_t width, uint32_t height, int32_t dstPitch, int32_t srcPitch)
{
    // Only whole blocks are converted: width 40 gives 2 blocks, and the last 8 destination columns
    // are left as they were.
    const uint32_t blocks = width / 16;
    if (blocks == 0)
        return;
    for (uint32_t row = 0; row < height; ++row) {
        const uint8_t* s = src + static_cast<ptrdiff_t>(row) * srcPitch;
        // Turns the picture upside down: with height 480, source row 0 lands in destination row
        // 479.
        uint8_t* d = dst + static_cast<ptrdiff_t>(height - 1 - row) * dstPitch;
        // One block of 16 pixels fills 64 destination bytes, 4 a pixel, while the source advances
        // by the block's own size.
        for (uint32_t block = 0; block < blocks; ++block, s += blockSize, d += 64) {
            const uint8_t* Y = s;
            const uint8_t* U = s + chromaOffset;
            // A block holds 8 U bytes directly followed by 8 V bytes, each pair serving two
            // pixels.
            const uint8_t* V = U + 8;
            const uint8_t* A = alphaOffset >= 0 ? s + alphaOffset : nullptr;
            const bool last = block + 1 == blocks;
            for (int k = 0; k < 8; ++k) {
                int un, vn;
                if (k < 7) {
                    un = U[k + 1];
                    vn = V[k + 1];
                } else if (!last) {
                    // The chroma to the right of the block's last pair is the first of the next
                    // block. U[8] would already be V[0], hence the step by blockSize.
                    un = U[blockSize];
                    vn = V[blockSize];
                } else {
                    // The row's last block has no right neighbour, so its own last chroma is
                    // repeated and nothing past the row is read.
                    un = U[7];
                    vn = V[7];
                }
                // The even pixel takes the chroma pair as stored.
                StorePixel(d + 8 * k, Y[2 * k], U[k], V[k], A ? A[2 * k] : 255);
                // The odd pixel lies between two chroma samples and takes their mean, kept as a
                // fraction: 100 and 103 give 101.5, with no rounding before the final byte.
                StorePixel(d + 8 * k + 4, Y[2 * k + 1], (U[k] + un) * 0.5, (V[k] + vn) * 0.5, A ? A[2 * k + 1] : 255);
            }
        }
    }
}

}  // namespace

void CYUVConverterImpl::ConvertYUVCombToBGR0(void* dst, int32_t chromaOffset, int32_t blockSize, void* src,
                                             uint32_t width, uint32_t height, int32_t dstPitch, int32_t srcPitch)
{
    try {
        ConvertComb(static_cast<uint8_t*>(dst), -1, chromaOffset, blockSize, static_cast<const uint8_t*>(src), width,
                    height, dstPitch, srcPitch);
    } catch (...) {
        // A block conversion reports nothing.
    }
}

void CYUVConverterImpl::ConvertYUVCombToBGRA(void* dst, int32_t alphaOffset, int32_t chromaOffset, int32_t blockSize,
                                             void* src, uint32_t width, uint32_t height, int32_t dstPitch,
                                             int32_t srcPitch)
{
    try {
        ConvertComb(static_cast<uint8_t*>(dst), alphaOffset, chromaOffset, blockSize,
                    static_cast<const uint8_t*>(src), width, height, dstPitch, srcPitch);
    } catch (...) {
        // A block conversion reports nothing.
    }
}

void CYUVConverter::ConvertY16ToBGRA(void* dst, void* src, uint32_t width, uint32_t height, int32_t dstPitch,
                                     int32_t srcPitch)
{
    // Block layout of 32 bytes: luma at 0..15, U at 16..23, V at 24..31.
    CYUVConverterImpl::ConvertYUVCombToBGR0(dst, 16, 32, src, width, height, dstPitch, srcPitch);
}

void CYUVConverter::ConvertY16AToBGRA(void* dst, void* src, uint32_t width, uint32_t height, int32_t dstPitch,
                                      int32_t srcPitch)
{
    // Block layout of 48 bytes: luma at 0..15, alpha at 16..31, U at 32..39, V at 40..47.
    CYUVConverterImpl::ConvertYUVCombToBGRA(dst, 16, 32, 48, src, width, height, dstPitch, srcPitch);
}

}  // namespace qvcvi
