// Fuzz target: the CABAC engine on arbitrary bytes at the very end of a size + 1024 allocation,
// with I_PCM hand-overs, capped bypass runs and the residual block decoders (every shape, frame
// and field offsets, 16- and 32-bit rows, each block in its own exact-size allocation), until
// the data and its padding are used up.
#include <cstring>
#include <memory>

#include "qv_h264_decoder/qv_h264_bit_stream_cabac.h"
#include "qv_h264_decoder/qv_h264_decode_cabac.h"
#include "qv_h264_decoder/qv_h264_decompressor.h"

using namespace QuovantSoftware;

namespace {

// One residual block of shape 0 (4x4, maxNumCoeff 16), 1 (AC, 15), 2 (4:2:0 DC), 3 (4:2:2 DC)
// or 4 (8x8).
template <typename coeff_t>
void DecodeResidualBlockAs(H264_BIT_STREAM_CABAC& bs, uint32_t shape, uint32_t state) {
    const uint32_t field = (state >> 4) & 1;
    const uint32_t* base = ctxIdxOffset4x4[field];
    const uint8_t* scan = Block4x4ScanMatrices[field];
    const bool alt = (state >> 5) & 1;
    const size_t n = shape == 2 ? 4 : shape == 3 ? 8 : shape == 4 ? 64 : 16;
    std::unique_ptr<coeff_t[]> out(new coeff_t[n]);
    switch (shape) {
        case 0: qvDecodeBlock4x4Coefficients_CABAC(out.get(), bs, 16, base, alt ? LUMA_DC_LEVELS : LUMA_LEVELS, scan); break;
        case 1: qvDecodeBlock4x4Coefficients_CABAC(out.get(), bs, 15, base, alt ? LUMA_AC_LEVELS : CHROMA_AC_LEVELS, scan); break;
        case 2: qvDecodeChroma420DCCoefficients_CABAC(out.get(), bs, base); break;
        case 3: qvDecodeChroma422DCCoefficients_CABAC(out.get(), bs, base); break;
        default:
            qvDecodeBlock8x8Coefficients_CABAC(out.get(), bs, ctxIdxOffset8x8[field], ctxIdxIncSignificantCoeffFlag[field],
                                               Block8x8ScanMatrixCABAC[field]);
            break;
    }
}

void DecodeResidualBlock(H264_BIT_STREAM_CABAC& bs, uint32_t shape, uint32_t state) {
    if ((state >> 7) & 1)
        DecodeResidualBlockAs<int32_t>(bs, shape, state);
    else
        DecodeResidualBlockAs<int16_t>(bs, shape, state);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> buf(new uint8_t[size + SOURCE_SAFE_GUARD]);
    if (size)
        std::memcpy(buf.get(), data, size);
    std::memset(buf.get() + size, 0xFF, SOURCE_SAFE_GUARD);
    H264_BIT_STREAM_CABAC bs;
    std::memset(&bs, 0, sizeof(bs));
    InitializeBitStream(bs, buf.get(), buf.get() + size);
    for (size_t i = 0; i < CABAC_CONTEXT_NUMBER; ++i)
        bs.context[i] = uint8_t(size ? data[i % size] % 126 : 0);
    // The operations follow from the data, so every input takes its own path.
    uint32_t state = 0x9E3779B9u ^ uint32_t(size);
    try {
        InitializeCABACDecoding(bs);
        for (int step = 0; step < 200000 && !IsPastEnd(bs); ++step) {
            state = state * 1664525u + 1013904223u;
            const uint32_t op = (state >> 24) % 21;
            if (op < 9) {
                DecodeCABACBin(bs, (state >> 8) % CABAC_CONTEXT_NUMBER);
            } else if (op < 12) {
                DecodeCABACBypassBin(bs);
            } else if (op == 12) {
                DecodeCABACBypassBins(bs, 30);
            } else if (op == 13) {
                uint32_t binIdx = 1;
                DecodeCABACBins(bs, (state >> 8) % CABAC_CONTEXT_NUMBER, binIdx);
            } else if (op >= 16) {
                DecodeResidualBlock(bs, op - 16, state);
            } else if (DecodeCABACSymbolEnd(bs)) {
                if (op == 14)
                    break;  // end_of_slice_flag
                TerminateCABACDecoding(bs);
                AlignBitStream(bs);
                for (int s = 0; s < 384; ++s)
                    GetBits(bs, 8);
                InitializeCABACDecoding(bs);
            }
        }
    } catch (int) {
        // The bitstream error of a capped run: the row decoders conceal the rest of the slice.
    }
    return 0;
}
