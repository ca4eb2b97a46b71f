// CABAC residual blocks (clauses 7.3.5.3.3 and 9.3.2.3, 9.3.3.1.3).
#include "qv_h264_decoder/entropy/qv_h264_decode_cabac.h"

#include "qv_h264_decoder/entropy/qv_h264_decode_coeffs_cavlc.h"
#include "qv_h264_decoder/headers/qv_h264_param_sets.h"

namespace QuovantSoftware {

namespace {

constexpr bool SameScan(const uint8_t* a, const uint8_t* b) {
    for (int i = 0; i < 64; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}
static_assert(SameScan(Block8x8ScanMatrixCABAC[0], Block8x8ScanMatrix), "one 8x8 zig-zag scan");

// ctxIdxInc of last_significant_coeff_flag in 8x8 blocks by scan position (Table 9-43), frame
// and field alike; entry 63 is never read.
constexpr uint8_t ctxIdxIncLast[64] = {
    0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
    3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8,
};

// ctxIdxInc of the first bin of coeff_abs_level_minus1 by numDecodAbsLevelEq1 and whether
// numDecodAbsLevelGt1 is non-zero.
constexpr auto BuildCtxIdxIncTable() {
    struct T {
        uint8_t v[64][2];
    } t{};
    for (uint32_t i = 0; i < 64; ++i) {
        t.v[i][0] = uint8_t(1 + i < 4 ? 1 + i : 4);
        t.v[i][1] = 0;
    }
    return t;
}
constexpr auto ctxIdxIncTable = BuildCtxIdxIncTable();

// Clears a block of coefficients with 16-byte stores; the compiler turns a plain loop or a
// memset of this size into a string store, whose start-up costs more than the clear itself.
template <size_t kBytes>
[[gnu::always_inline]] inline void ClearBlock(void* p)
{
    static_assert(kBytes % 16 == 0);
    using Chunk = long long __attribute__((vector_size(16), may_alias, aligned(1)));
    Chunk* q = static_cast<Chunk*>(p);
    const Chunk zero = {0, 0};
#pragma GCC unroll 16
    for (size_t k = 0; k < kBytes / 16; ++k)
        q[k] = zero;
}

// A conforming level of bit depths up to 14 needs at most 20 1-bins in the unary part of its
// Exp-Golomb suffix; a longer run is a damaged stream.
constexpr uint32_t kMaxLevelSuffixOnes = 20;

// coeff_abs_level_minus1 (UEG0, uCoff 14) and coeff_sign_flag.
// Inlined into every block decoder, so that the engine's registers stay registers.
[[gnu::always_inline]] inline int32_t DecodeCABACSignedLevel(CabacLocalEngine& e, uint32_t ctxIdxOffset,
                                                             uint32_t& numDecodAbsLevelEq1,
                                                             uint32_t& numDecodAbsLevelGt1, uint32_t max_value)
{
    uint32_t firstCtx;
    uint32_t restCtx;
    if (numDecodAbsLevelGt1 + 5 < max_value) {
        firstCtx = ctxIdxOffset +
                   ctxIdxIncTable.v[numDecodAbsLevelEq1 < 64 ? numDecodAbsLevelEq1 : 63][numDecodAbsLevelGt1 != 0];
        restCtx = ctxIdxOffset + 5 + numDecodAbsLevelGt1;
    } else {
        firstCtx = ctxIdxOffset;
        restCtx = ctxIdxOffset + max_value;
    }
    uint32_t absLevel = 1;
    if (e.Bin(firstCtx) == 0) {
        ++numDecodAbsLevelEq1;
    } else {
        // The rest of the truncated unary prefix: up to 13 more bins of one context, whose byte
        // stays in a register over the run.
        uint32_t binIdx = 1;
        uint32_t bin;
        uint32_t state = e.Context(restCtx);
        do {
            ++binIdx;
            bin = e.BinOnState(state);
        } while (bin && binIdx <= 13);
        e.SetContext(restCtx, state);
        if (bin == 0) {
            absLevel = binIdx;
        } else {
            const uint32_t k = e.BypassOnes(kMaxLevelSuffixOnes);
            uint32_t codeNum = 1;
            for (uint32_t i = 0; i < k; ++i)
                codeNum = (codeNum << 1) | e.Bypass();
            absLevel = 14 + codeNum;
        }
        ++numDecodAbsLevelGt1;
    }
    // coeff_sign_flag applied without a branch: (v ^ -1) + 1 is -v.
    const int32_t sign = -int32_t(e.Bypass());
    return (int32_t(absLevel) ^ sign) - sign;
}

// The only coefficient of a block: both counters 0.
[[gnu::always_inline]] inline int32_t DecodeCABACSignedLevel(CabacLocalEngine& e, uint32_t ctxIdxOffset)
{
    uint32_t eq1 = 0;
    uint32_t gt1 = 0;
    return DecodeCABACSignedLevel(e, ctxIdxOffset, eq1, gt1, 9);
}

// The significance map over kN positions with increments sig(i) and last(i): the positions, in
// increasing order, into runs; returns their count. The two context runs are addressed from
// their own pointers, so that each bin's context is one add away from the position.
template <uint32_t kN, class SigInc, class LastInc>
[[gnu::always_inline]] inline uint32_t DecodeSignificanceMap(CabacLocalEngine& e, uint32_t sigBase, uint32_t lastBase,
                                                             uint8_t* runs, SigInc sig, LastInc last)
{
    uint8_t* const sigCtx = e.Contexts() + sigBase;
    uint8_t* const lastCtx = e.Contexts() + lastBase;
    uint32_t count = 0;
    for (uint32_t i = 0; i + 1 < kN; ++i) {
        if (e.BinAt(sigCtx + sig(i))) {
            runs[count++] = uint8_t(i);
            if (e.BinAt(lastCtx + last(i)))
                return count;
        }
    }
    runs[count++] = uint8_t(kN - 1);
    return count;
}

// The levels of the positions in runs, last first, through the scan into a cleared block.
template <typename coeff_t>
[[gnu::always_inline]] inline void DecodeLevels(CabacLocalEngine& e, coeff_t* pDestination, const uint8_t* runs,
                                                uint32_t count, uint32_t levelBase, uint32_t maxValue,
                                                const uint8_t* scan)
{
    if (count == 1) {
        pDestination[scan[runs[0]]] = coeff_t(DecodeCABACSignedLevel(e, levelBase));
        return;
    }
    uint32_t eq1 = 0;
    uint32_t gt1 = 0;
    for (uint32_t k = count; k-- > 0;)
        pDestination[scan[runs[k]]] = coeff_t(DecodeCABACSignedLevel(e, levelBase, eq1, gt1, maxValue));
}

// kN 15 for the AC blocks (Intra 16x16 AC, chroma AC, and luma under maxNumCoeff 15), 16 for
// the rest.
template <typename coeff_t, uint32_t kN>
void qv_decode_block4x4_coefficients_cabac(coeff_t* pDestination, H264_BIT_STREAM_CABAC& bs, const uint32_t* ctxIdxBase,
                                           uint32_t cat, const uint8_t* pScanMatrix) {
    auto same = [](uint32_t i) { return i; };
    CabacLocalEngine e(bs);
    uint8_t runs[16];
    const uint32_t count = DecodeSignificanceMap<kN>(e, ctxIdxBase[1] + ctxIdxBlockCatOffset[cat][1],
                                                     ctxIdxBase[2] + ctxIdxBlockCatOffset[cat][2], runs, same, same);
    ClearBlock<16 * sizeof(coeff_t)>(pDestination);
    DecodeLevels(e, pDestination, runs, count, ctxIdxBase[3] + ctxIdxBlockCatOffset[cat][3], 9,
                 pScanMatrix + (16 - kN));
}

template <typename coeff_t>
void qv_decode_block4x4_coefficients_cabac(coeff_t* pDestination, H264_BIT_STREAM_CABAC& bs, uint32_t maxNumCoeff,
                                           const uint32_t* ctxIdxBase, uint32_t ctxBlockCat, const uint8_t* pScanMatrix) {
    const uint32_t cat = ctxBlockCat < BLOCK_CATEGORY_NUMBER ? ctxBlockCat : LUMA_LEVELS;
    if (maxNumCoeff == 15)
        qv_decode_block4x4_coefficients_cabac<coeff_t, 15>(pDestination, bs, ctxIdxBase, cat, pScanMatrix);
    else
        qv_decode_block4x4_coefficients_cabac<coeff_t, 16>(pDestination, bs, ctxIdxBase, cat, pScanMatrix);
}

template <typename coeff_t>
void qv_decode_block8x8_coefficients_cabac(coeff_t* pDestination, H264_BIT_STREAM_CABAC& bs, const uint32_t* ctxIdxBase,
                                           const uint8_t* ctxIdxIncSignificant, const uint8_t* pScanMatrix) {
    CabacLocalEngine e(bs);
    uint8_t runs[64];
    const uint32_t count = DecodeSignificanceMap<64>(
        e, ctxIdxBase[1] + ctxIdxBlockCatOffset[LUMA_8X8_AC_LEVELS][1],
        ctxIdxBase[2] + ctxIdxBlockCatOffset[LUMA_8X8_AC_LEVELS][2], runs,
        [ctxIdxIncSignificant](uint32_t i) { return ctxIdxIncSignificant[i]; },
        [](uint32_t i) { return ctxIdxIncLast[i]; });
    ClearBlock<64 * sizeof(coeff_t)>(pDestination);
    DecodeLevels(e, pDestination, runs, count, ctxIdxBase[3] + ctxIdxBlockCatOffset[LUMA_8X8_AC_LEVELS][3], 9,
                 pScanMatrix);
}

template <typename coeff_t, uint32_t kN>
void qv_decode_chroma_dc_coefficients_cabac(coeff_t* pDestination, H264_BIT_STREAM_CABAC& bs,
                                            const uint32_t* ctxIdxBase) {
    auto inc = [](uint32_t i) {
        if constexpr (kN == 4)
            return i;
        else
            return (i >> 1) < 2 ? i >> 1 : 2u;
    };
    // Raster order: the identity for 4:2:0.
    static constexpr uint8_t kIdentity[4] = {0, 1, 2, 3};
    CabacLocalEngine e(bs);
    uint8_t runs[kN];
    const uint32_t count =
        DecodeSignificanceMap<kN>(e, ctxIdxBase[1] + ctxIdxBlockCatOffset[CHROMA_DC_LEVELS][1],
                                  ctxIdxBase[2] + ctxIdxBlockCatOffset[CHROMA_DC_LEVELS][2], runs, inc, inc);
    for (uint32_t k = 0; k < kN; ++k)
        pDestination[k] = 0;
    const uint32_t levelBase = ctxIdxBase[3] + ctxIdxBlockCatOffset[CHROMA_DC_LEVELS][3];
    uint32_t eq1 = 0;
    uint32_t gt1 = 0;
    const uint8_t* scan = kN == 4 ? kIdentity : Block2x4ScanMatrix;
    for (uint32_t k = count; k-- > 0;)
        pDestination[scan[runs[k]]] = coeff_t(DecodeCABACSignedLevel(e, levelBase, eq1, gt1, 8));
}

// A conforming ref_idx is at most 31 (num_ref_idx_active is at most 32).
constexpr uint32_t kMaxReferenceIndex = 31;
// |mvd| of the standard's vector range is at most 32768 quarter samples: 9 + an order-3
// Exp-Golomb suffix whose unary part has at most 11 1-bins.
constexpr uint32_t kMaxMvdSuffixOnes = 11;

} // namespace

uint32_t qvDecodeReferenceIndex_CABAC(H264_BIT_STREAM_CABAC& bitStream, uint32_t ctxIdxInc) {
    if (DecodeCABACBin(bitStream, REF_IDX_LX_CTX + ctxIdxInc) == 0)
        return 0;
    if (DecodeCABACBin(bitStream, REF_IDX_LX_CTX + 4) == 0)
        return 1;
    uint32_t value = 2;
    while (DecodeCABACBin(bitStream, REF_IDX_LX_CTX + 5)) {
        if (++value > kMaxReferenceIndex)
            throw 0;
    }
    return value;
}

int32_t qvDecodeMotionVectorComponent_CABAC(H264_BIT_STREAM_CABAC& bitStream, uint32_t ctxIdxOffset,
                                            uint32_t ctxIdxInc) {
    if (DecodeCABACBin(bitStream, ctxIdxOffset + ctxIdxInc) == 0)
        return 0;
    // ctxIdxInc of prefix bins 1 to 8.
    static constexpr uint8_t kPrefixInc[9] = {0, 3, 4, 5, 6, 6, 6, 6, 6};
    uint32_t absValue = 1;
    while (absValue < 9 && DecodeCABACBin(bitStream, ctxIdxOffset + kPrefixInc[absValue]))
        ++absValue;
    if (absValue == 9) {
        const uint32_t ones = DecodeCABACBypassBins(bitStream, kMaxMvdSuffixOnes);
        uint32_t suffix = 8 * ((1u << ones) - 1);
        uint32_t bits = 0;
        for (uint32_t i = 0; i < 3 + ones; ++i)
            bits = (bits << 1) | DecodeCABACBypassBin(bitStream);
        absValue += suffix + bits;
    }
    return DecodeCABACBypassBin(bitStream) ? -int32_t(absValue) : int32_t(absValue);
}

void qvDecodeBlock4x4Coefficients_CABAC(int16_t* pDestination, H264_BIT_STREAM_CABAC& bitStream, uint32_t maxNumCoeff,
                                        const uint32_t* ctxIdxBase, uint32_t ctxBlockCat, const uint8_t* pScanMatrix) {
    qv_decode_block4x4_coefficients_cabac(pDestination, bitStream, maxNumCoeff, ctxIdxBase, ctxBlockCat, pScanMatrix);
}

void qvDecodeBlock4x4Coefficients_CABAC(int32_t* pDestination, H264_BIT_STREAM_CABAC& bitStream, uint32_t maxNumCoeff,
                                        const uint32_t* ctxIdxBase, uint32_t ctxBlockCat, const uint8_t* pScanMatrix) {
    qv_decode_block4x4_coefficients_cabac(pDestination, bitStream, maxNumCoeff, ctxIdxBase, ctxBlockCat, pScanMatrix);
}

void qvDecodeBlock8x8Coefficients_CABAC(int16_t* pDestination, H264_BIT_STREAM_CABAC& bitStream,
                                        const uint32_t* ctxIdxBase, const uint8_t* ctxIdxIncSignificant,
                                        const uint8_t* pScanMatrix) {
    qv_decode_block8x8_coefficients_cabac(pDestination, bitStream, ctxIdxBase, ctxIdxIncSignificant, pScanMatrix);
}

void qvDecodeBlock8x8Coefficients_CABAC(int32_t* pDestination, H264_BIT_STREAM_CABAC& bitStream,
                                        const uint32_t* ctxIdxBase, const uint8_t* ctxIdxIncSignificant,
                                        const uint8_t* pScanMatrix) {
    qv_decode_block8x8_coefficients_cabac(pDestination, bitStream, ctxIdxBase, ctxIdxIncSignificant, pScanMatrix);
}

void qvDecodeChroma420DCCoefficients_CABAC(int16_t* pDestination, H264_BIT_STREAM_CABAC& bitStream,
                                           const uint32_t* ctxIdxBase) {
    qv_decode_chroma_dc_coefficients_cabac<int16_t, 4>(pDestination, bitStream, ctxIdxBase);
}

void qvDecodeChroma420DCCoefficients_CABAC(int32_t* pDestination, H264_BIT_STREAM_CABAC& bitStream,
                                           const uint32_t* ctxIdxBase) {
    qv_decode_chroma_dc_coefficients_cabac<int32_t, 4>(pDestination, bitStream, ctxIdxBase);
}

void qvDecodeChroma422DCCoefficients_CABAC(int16_t* pDestination, H264_BIT_STREAM_CABAC& bitStream,
                                           const uint32_t* ctxIdxBase) {
    qv_decode_chroma_dc_coefficients_cabac<int16_t, 8>(pDestination, bitStream, ctxIdxBase);
}

void qvDecodeChroma422DCCoefficients_CABAC(int32_t* pDestination, H264_BIT_STREAM_CABAC& bitStream,
                                           const uint32_t* ctxIdxBase) {
    qv_decode_chroma_dc_coefficients_cabac<int32_t, 8>(pDestination, bitStream, ctxIdxBase);
}

} // namespace QuovantSoftware
