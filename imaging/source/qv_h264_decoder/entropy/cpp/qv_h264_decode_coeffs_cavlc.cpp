// The CAVLC block decoders (ITU-T H.264 clause 9.2): coeff_token, trailing-one
// signs, levels with the adaptive suffix length, total_zeros and run_before,
// then placement through a scan.
#include "qv_h264_decoder/entropy/qv_h264_cavlc_block_decoder.h"

namespace QuovantSoftware {

namespace {

template <typename coeff_t>
uint32_t qv_decode_block_4x4_coefficients_cavlc(coeff_t* pDestination, H264_BIT_STREAM& caller, uint32_t maxNumCoeff,
                                                uint32_t nC, const uint8_t* pScanMatrix, uint32_t eraseDestination) {
    // The window is opened on the caller's stream, and Release follows the last read. The value
    // returned is the TotalCoeff that the block decoder reports, and any non-zero eraseDestination
    // counts as true.
    H264CavlcWindow r(caller);
    const uint32_t totalCoeff =
        DecodeBlock4x4CoefficientsCAVLC(r, pDestination, maxNumCoeff, nC, pScanMatrix, eraseDestination != 0);
    r.Release();
    return totalCoeff;
}

// Chroma DC of ChromaArrayType 1 (maxNumCoeff 4) or 2 (maxNumCoeff 8).
template <typename coeff_t, uint32_t kMaxNumCoeff>
[[gnu::always_inline]] inline uint32_t decode_chroma_dc(H264CavlcWindow& r, coeff_t* pDestination) {
    constexpr bool k420 = kMaxNumCoeff == 4;
    auto place = [pDestination](uint32_t position, coeff_t value) {
        // 4:2:0 positions are already raster indices, while 4:2:2 positions go through the 2x4
        // scan.
        pDestination[k420 ? position : Block2x4ScanMatrix[position]] = value;
    };
    // Valid for totalCoeff from 1 to kMaxNumCoeff - 1 only: the tables have 3 and 7 rows, none for
    // a full block. It peeks without consuming, so the caller must skip row.length.
    auto totalZerosRow = [&r](uint32_t totalCoeff) {
        return k420 ? qvH264Chroma420TotalZerosDecodeTable[totalCoeff - 1][r.Peek(3)]
                    : qvH264Chroma422TotalZerosDecodeTable[totalCoeff - 1][r.Peek(5)];
    };

    r.Refill();
    // The two shortest tokens: a single trailing one, and no coefficient.
    const uint32_t head = r.Peek(2);
    // In 4:2:0 the token is "1" and the second peeked bit is already the sign; in 4:2:2 it is "01"
    // and the sign is the third bit. Token and sign are skipped together.
    if (k420 ? head >= 2 : head == 1) {
        const uint32_t sign = k420 ? head & 1 : r.Peek(3) & 1;
        r.Skip(k420 ? 2 : 3);
        r.Refill();
        const H264_CAVLC_TABLE_ELEMENT row = totalZerosRow(1);
        r.Skip(row.length);
        for (uint32_t k = 0; k < kMaxNumCoeff; ++k)
            pDestination[k] = 0;
        // With one coefficient total_zeros is its position. For 4:2:0, bits 1 0 001 give sign 0
        // and total_zeros 2, so position 2 becomes 1 and the others stay 0.
        place(row.value, sign ? coeff_t(-1) : coeff_t(1));
        return 1;
    }
    // TotalCoeff 0 is "01" in 4:2:0 and "1" in 4:2:2. pDestination is not cleared here, so a
    // caller must go by the returned 0.
    if (k420 ? head == 1 : head >= 2) {
        r.Skip(k420 ? 2 : 1);
        return 0;
    }
    const uint32_t v = r.TableValue(qvH264ChromaTrOnesDecodeTables[k420 ? 0 : 1]);
    // The value is Token(totalCoeff, trailingOnes): 4:2:0 bits 000101 give 15, which splits into 3
    // and 3.
    const uint32_t totalCoeff = v >> 2;
    const uint32_t trailingOnes = v & 3;
    // Must come before DecodeLevels, as level and position have only kMaxNumCoeff entries. Table
    // rows that no code reaches hold value 0 and so end here, with pDestination untouched.
    if (totalCoeff > kMaxNumCoeff || trailingOnes > totalCoeff || totalCoeff == 0)
        return 0;

    coeff_t level[kMaxNumCoeff];
    cavlc_detail::DecodeLevels(r, level, totalCoeff, trailingOnes);

    // Positions as the 4x4 blocks find them, gathered first: the DC array is
    // written only once the block has parsed.
    uint8_t position[kMaxNumCoeff];
    // Stays 0 for a full block, which has no room for zeros and carries no total_zeros code.
    uint32_t zerosLeft = 0;
    if (totalCoeff < kMaxNumCoeff) {
        r.Refill();
        const H264_CAVLC_TABLE_ELEMENT row = totalZerosRow(totalCoeff);
        r.Skip(row.length);
        const uint32_t room = kMaxNumCoeff - totalCoeff;
        // The bound keeps the first position at or below kMaxNumCoeff - 1.
        zerosLeft = row.value < room ? row.value : room;
    }
    int32_t current = int32_t(totalCoeff - 1 + zerosLeft);
    uint32_t i = 0;
    // Before each pass current equals the coefficients still to place plus zerosLeft, minus 1;
    // this needs runBefore to be no larger than zerosLeft. With 3 coefficients, 3 zeros and runs 1
    // and 0, the positions are 5, 3 and then 2 from the loop below.
    for (; i + 1 < totalCoeff && zerosLeft > 0; ++i) {
        const uint32_t runBefore = cavlc_detail::RunBefore(r, zerosLeft);
        position[i] = uint8_t(current);
        current -= int32_t(runBefore) + 1;
        zerosLeft -= runBefore;
    }
    // Reached with no zeros left, when the rest are adjacent down to position 0, or with one
    // coefficient left, which has no run_before because the remaining zeros all lie below it.
    for (; i < totalCoeff; ++i)
        position[i] = uint8_t(current--);

    for (uint32_t k = 0; k < kMaxNumCoeff; ++k)
        pDestination[k] = 0;
    for (uint32_t i = 0; i < totalCoeff; ++i)
        place(position[i], level[i]);
    return totalCoeff;
}

template <typename coeff_t, uint32_t kMaxNumCoeff>
uint32_t qv_decode_chroma_dc_coefficients_cavlc(coeff_t* pDestination, H264_BIT_STREAM& caller) {
    // The early returns of decode_chroma_dc come back here, so Release runs after each of them
    // too.
    H264CavlcWindow r(caller);
    const uint32_t totalCoeff = decode_chroma_dc<coeff_t, kMaxNumCoeff>(r, pDestination);
    r.Release();
    return totalCoeff;
}

}  // namespace

uint32_t qvDecodeBlock4x4Coefficients_CAVLC(int16_t* pDestination, H264_BIT_STREAM& bitStream, uint32_t maxNumCoeff,
                                            uint32_t decodeContext, const uint8_t* pScanMatrix,
                                            uint32_t eraseDestination) {
    return qv_decode_block_4x4_coefficients_cavlc(pDestination, bitStream, maxNumCoeff, decodeContext, pScanMatrix,
                                                  eraseDestination);
}

uint32_t qvDecodeBlock4x4Coefficients_CAVLC(int32_t* pDestination, H264_BIT_STREAM& bitStream, uint32_t maxNumCoeff,
                                            uint32_t decodeContext, const uint8_t* pScanMatrix,
                                            uint32_t eraseDestination) {
    return qv_decode_block_4x4_coefficients_cavlc(pDestination, bitStream, maxNumCoeff, decodeContext, pScanMatrix,
                                                  eraseDestination);
}

uint32_t qvDecodeChroma420DCCoefficients_CAVLC(int16_t* pDestination, H264_BIT_STREAM& bitStream) {
    return qv_decode_chroma_dc_coefficients_cavlc<int16_t, 4>(pDestination, bitStream);
}

uint32_t qvDecodeChroma420DCCoefficients_CAVLC(int32_t* pDestination, H264_BIT_STREAM& bitStream) {
    return qv_decode_chroma_dc_coefficients_cavlc<int32_t, 4>(pDestination, bitStream);
}

uint32_t qvDecodeChroma422DCCoefficients_CAVLC(int16_t* pDestination, H264_BIT_STREAM& bitStream) {
    return qv_decode_chroma_dc_coefficients_cavlc<int16_t, 8>(pDestination, bitStream);
}

uint32_t qvDecodeChroma422DCCoefficients_CAVLC(int32_t* pDestination, H264_BIT_STREAM& bitStream) {
    return qv_decode_chroma_dc_coefficients_cavlc<int32_t, 8>(pDestination, bitStream);
}

}  // namespace QuovantSoftware
