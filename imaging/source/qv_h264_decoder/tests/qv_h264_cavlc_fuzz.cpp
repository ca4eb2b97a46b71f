// Fuzz target: the three CAVLC block decoders on arbitrary bytes at the very
// end of a size + 1024 allocation, with nC, block size, scan, erase flag and
// coefficient width taken from the data, until the data and its padding are
// used up; also the four interleaved parts of an 8x8 block, each through its
// run of the frame or field scan into one exact-size 64-value block, without
// erasing.
#include <cstring>
#include <memory>

#include "qv_h264_decoder/entropy/qv_h264_decode_coeffs_cavlc.h"

using namespace QuovantSoftware;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> buf(new uint8_t[size + SOURCE_SAFE_GUARD]);
    if (size)
        std::memcpy(buf.get(), data, size);
    std::memset(buf.get() + size, 0xFF, SOURCE_SAFE_GUARD);
    H264_BIT_STREAM bs;
    std::memset(&bs, 0, sizeof(bs));
    InitializeBitStream(bs, buf.get(), buf.get() + size);

    // A scan: a permutation of 0..15 shuffled by the data.
    uint8_t scan[16];
    for (int i = 0; i < 16; ++i)
        scan[i] = uint8_t(i);
    uint32_t state = 0x9E3779B9u ^ uint32_t(size);
    for (size_t i = 0; i < size && i < 16; ++i) {
        const int j = data[i] % 16;
        const uint8_t t = scan[i];
        scan[i] = scan[j];
        scan[j] = t;
    }
    int16_t c16[16];
    int32_t c32[16];
    std::unique_ptr<int16_t[]> b16(new int16_t[64]);
    std::unique_ptr<int32_t[]> b32(new int32_t[64]);
    try {
        for (int step = 0; step < 100000 && !IsPastEnd(bs); ++step) {
            state = state * 1664525u + 1013904223u;
            const uint32_t nC = (state >> 8) % 20;  // 17, 18: the two chroma DC kernels; 19: 8x8
            const bool wide = (state >> 16) & 1;
            const uint32_t maxNumCoeff = (state >> 17) & 1 ? 16 : 15;
            const uint32_t erase = (state >> 18) & 1;
            uint32_t tc;
            if (nC == 17)
                tc = wide ? qvDecodeChroma420DCCoefficients_CAVLC(c32, bs)
                          : qvDecodeChroma420DCCoefficients_CAVLC(c16, bs);
            else if (nC == 18)
                tc = wide ? qvDecodeChroma422DCCoefficients_CAVLC(c32, bs)
                          : qvDecodeChroma422DCCoefficients_CAVLC(c16, bs);
            else if (nC == 19) {
                const uint32_t ncPart = (state >> 19) % 17;
                const uint8_t* run = Block8x8ScanMatrixCAVLC[(state >> 24) & 1] + 16 * ((state >> 25) & 3);
                tc = wide ? qvDecodeBlock4x4Coefficients_CAVLC(b32.get(), bs, 16, ncPart, run, 0)
                          : qvDecodeBlock4x4Coefficients_CAVLC(b16.get(), bs, 16, ncPart, run, 0);
            } else
                tc = wide ? qvDecodeBlock4x4Coefficients_CAVLC(c32, bs, maxNumCoeff, nC, scan, erase)
                          : qvDecodeBlock4x4Coefficients_CAVLC(c16, bs, maxNumCoeff, nC, scan, erase);
            if (tc > 16)
                __builtin_trap();
        }
    } catch (int) {
        // The bitstream error of an over-long zero run: the row decoders conceal
        // the slice.
    }
    return 0;
}
