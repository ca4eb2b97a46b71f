// The CAVLC block decoders (ITU-T H.264 clause 9.2): coeff_token, trailing-one
// signs, levels with the adaptive suffix length, total_zeros and run_before,
// then placement through a scan.
#include "qv_h264_decoder/entropy/qv_h264_decode_coeffs_cavlc.h"

namespace QuovantSoftware {

namespace {

// (level_prefix << suffixLength) + 2 for level_prefix 0..14: the standard's
// levelCode carried plus 2, so that L / 2 and -(L / 2) give the level for even
// and odd L.
constexpr auto H264LevelCodeAdding = [] {
    std::array<std::array<uint16_t, 16>, 7> t{};
    for (uint32_t s = 0; s < 7; ++s)
        for (uint32_t p = 0; p < 15; ++p)
            t[s][p] = uint16_t((p << s) + 2);
    return t;
}();

// 3 << (suffixLength - 1): a level above it moves the suffix length up.
constexpr int32_t H264MaxLevelForSuffix[6] = {0, 3, 6, 12, 24, 48};

// A conforming stream never has a longer level_prefix; beyond it the suffix
// would not fit the cache and 1 << (level_prefix - 3) would leave 32 bits.
constexpr uint32_t kMaxLevelPrefix = 28;

// Makes sure n more bits are cached, loading one word when fewer are left. The
// caller keeps n <= 32 and the cache at 32 bits or less, so nothing is pushed
// out.
inline void EnsureCachedBits(H264_BIT_STREAM& bs, uint32_t n) {
    if (bs.numBits < n) {
        bs.bits = (bs.bits << 32) | PeekNextBits(bs);
        bs.pbCur += 4;
        bs.numBits += 32;
    }
}

// The first levels of the luma coeff_token chains (8 bits each), by nC / 2.
const H264_CAVLC_TABLE_ELEMENT* const kLumaTrOnesFirstLevel[4] = {
    qvH264LumaTrOnesDecodeTable0.data(),
    qvH264LumaTrOnesDecodeTable3.data(),
    qvH264LumaTrOnesDecodeTable5.data(),
    qvH264LumaTrOnesDecodeTable5.data(),
};

// The reader a block decoder works on: a copy of the caller's, written back
// once when the block ends, by return or by the bitstream error. Kept local
// (with the helpers below inlined) it stays in registers: through the caller's
// reference every store of a run or level byte could alias it, and each would
// reload the cache and its count.
class LocalReader {
public:
    explicit LocalReader(H264_BIT_STREAM& caller) : m_caller(caller), bs(caller) {}
    LocalReader(const LocalReader&) = delete;
    LocalReader& operator=(const LocalReader&) = delete;
    ~LocalReader() {
        m_caller.pbCur = bs.pbCur;
        m_caller.bits = bs.bits;
        m_caller.numBits = bs.numBits;
    }

private:
    H264_BIT_STREAM& m_caller;

public:
    H264_BIT_STREAM bs;
};

template <typename coeff_t>
inline coeff_t LevelOf(int64_t L) {
    const int64_t half = L / 2;
    // Stored in the coefficient type: the 16-bit decoders keep the low 16 bits.
    return coeff_t(uint32_t((L & 1) ? -half : half));
}

// Trailing-one signs and the remaining levels into level[0 .. totalCoeff-1],
// highest frequency first.
template <typename coeff_t>
[[gnu::always_inline]] inline void DecodeLevels(H264_BIT_STREAM& bs, coeff_t* level, uint32_t totalCoeff,
                                                uint32_t trailingOnes) {
    if (trailingOnes) {
        const uint32_t signs = GetCachedBits(bs, trailingOnes);
        for (uint32_t j = 0; j < trailingOnes; ++j)
            level[j] = (signs >> (trailingOnes - 1 - j)) & 1 ? coeff_t(-1) : coeff_t(1);
    }
    if (totalCoeff <= trailingOnes)
        return;

    uint32_t suffixLength = (totalCoeff > 10 && trailingOnes < 3) ? 1 : 0;

    // The first level after the trailing ones.
    CacheBits(bs);
    uint32_t prefix = GetLeadingZerosSafe(bs);
    int64_t L;
    if (prefix <= 13) {
        const uint32_t suffix = suffixLength ? GetCachedBits(bs, suffixLength) : 0;
        L = int64_t(suffix) + H264LevelCodeAdding[suffixLength][prefix];
    } else {
        if (prefix > kMaxLevelPrefix)
            throw 0;
        const uint32_t suffixSize = prefix == 14 ? (suffixLength == 0 ? 4 : suffixLength) : prefix - 3;
        EnsureCachedBits(bs, suffixSize);
        const uint32_t suffix = suffixSize ? GetCachedBits(bs, suffixSize) : 0;
        L = int64_t(suffix) + (int64_t(prefix < 15 ? prefix : 15) << suffixLength);
        L += (prefix >= 15 && suffixLength == 0) ? 17 : 2;
        if (prefix >= 16)
            L += (int64_t(1) << (prefix - 3)) - 4096;
    }
    if (trailingOnes < 3)
        L += 2;
    level[trailingOnes] = LevelOf<coeff_t>(L);
    int64_t previous = L / 2;  // the magnitude, whatever the sign

    suffixLength = suffixLength ? suffixLength : 1;
    for (uint32_t i = trailingOnes + 1; i < totalCoeff; ++i) {
        if (suffixLength <= 5 && previous > H264MaxLevelForSuffix[suffixLength])
            ++suffixLength;
        CacheBits(bs);
        prefix = GetLeadingZerosSafe(bs);
        if (prefix <= 14) {
            // At least 17 bits are left after a prefix of 14: enough for any suffix
            // length.
            L = int64_t(GetCachedBits(bs, suffixLength)) + H264LevelCodeAdding[suffixLength][prefix];
        } else {
            if (prefix > kMaxLevelPrefix)
                throw 0;
            const uint32_t suffixSize = prefix - 3;
            EnsureCachedBits(bs, suffixSize);
            L = int64_t(GetCachedBits(bs, suffixSize)) + (int64_t(15) << suffixLength) + 2;
            if (prefix >= 16)
                L += (int64_t(1) << suffixSize) - 4096;
        }
        level[i] = LevelOf<coeff_t>(L);
        previous = L / 2;
    }
}

// run_before of zerosLeft 7 or more: 3 bits, and a run of zeros after "000".
[[gnu::always_inline]] inline uint32_t DecodeLongRunBefore(H264_BIT_STREAM& bs) {
    const uint32_t b = GetCachedBits(bs, 3);
    if (b)
        return 7 - b;
    CacheBits(bs);
    return 7 + GetLeadingZerosSafe(bs);
}

// The scan position of each level, position[0 .. totalCoeff-1], highest
// frequency first: the first sits zerosLeft places above the lowest the levels
// could fill (lowest + totalCoeff - 1), and each run_before (clamped to what is
// left) moves the next further down. Positions rather than runs leave the
// placement with independent stores instead of a running sum.
[[gnu::always_inline]] inline void DecodePositions(H264_BIT_STREAM& bs, uint8_t* position, uint32_t totalCoeff,
                                                   int32_t lowest, uint32_t zerosLeft) {
    int32_t current = lowest + int32_t(totalCoeff - 1 + zerosLeft);
    uint32_t i = 0;
    for (; i + 1 < totalCoeff && zerosLeft > 0; ++i) {
        CacheBits(bs);
        uint32_t runBefore;
        if (zerosLeft <= 6) {
            const H264_CAVLC_TABLE_ELEMENT row = qvH264RunBeforeTable[zerosLeft - 1][PeekCachedBits(bs, 3)];
            SkipCachedBits(bs, row.length);
            runBefore = row.value;
        } else {
            runBefore = DecodeLongRunBefore(bs);
        }
        runBefore = runBefore < zerosLeft ? runBefore : zerosLeft;
        position[i] = uint8_t(current);
        current -= int32_t(runBefore) + 1;
        zerosLeft -= runBefore;
    }
    // The rest follow one another: no zeros are left, or only the lowest level is.
    for (; i < totalCoeff; ++i)
        position[i] = uint8_t(current--);
}

template <typename coeff_t>
uint32_t qv_decode_block_4x4_coefficients_cavlc(coeff_t* pDestination, H264_BIT_STREAM& caller, uint32_t maxNumCoeff,
                                                uint32_t nC, const uint8_t* pScanMatrix, uint32_t eraseDestination) {
    LocalReader reader(caller);
    H264_BIT_STREAM& bs = reader.bs;
    CacheBits(bs);
    uint32_t totalCoeff;
    uint32_t trailingOnes;
    if (nC < 8) {
        if (nC < 2 && PeekCachedBits(bs, 1)) {
            SkipCachedBits(bs, 1);
            return 0;
        }
        // The first level of every chain peeks 8 bits and holds most tokens: a
        // direct lookup, the chain's walk only for the longer codes.
        const uint32_t next8 = uint32_t(bs.bits >> (bs.numBits - 8)) & 0xFF;
        const H264_CAVLC_TABLE_ELEMENT row = kLumaTrOnesFirstLevel[nC / 2][next8];
        uint32_t v;
        if (row.length != 0) [[likely]] {
            SkipCachedBits(bs, row.length);
            v = row.value;
        } else {
            const H264_CAVLC_TABLE_HEADER* chain = qvH264LumaTrOnesDecodeTables[nC / 2];
            SkipCachedBits(bs, chain->extraBits);
            v = qvH264DecodeTableValue(bs, chain + 1);
        }
        totalCoeff = v >> 2;
        trailingOnes = v & 3;
        if (totalCoeff == 0)
            return 0;
    } else {
        const uint32_t code = GetCachedBits(bs, 6);
        if (code == 3)
            return 0;
        totalCoeff = (code >> 2) + 1;
        trailingOnes = code & 3;
    }
    if (totalCoeff > maxNumCoeff || trailingOnes > totalCoeff)
        return 0;

    coeff_t level[16];
    DecodeLevels(bs, level, totalCoeff, trailingOnes);

    const int32_t lowest = 16 - int32_t(maxNumCoeff);
    uint8_t position[16];
    if (totalCoeff < maxNumCoeff) {
        CacheBits(bs);
        const uint32_t totalZeros = qvH264DecodeTableValue(bs, qvH264LumaTotalZerosDecodeTables[totalCoeff - 1]);
        const uint32_t room = maxNumCoeff - totalCoeff;
        DecodePositions(bs, position, totalCoeff, lowest, totalZeros < room ? totalZeros : room);
    } else {
        for (uint32_t i = 0; i < totalCoeff; ++i)
            position[i] = uint8_t(15 - i);
    }

    if (eraseDestination)
        for (int k = 0; k < 16; ++k)
            pDestination[k] = 0;
    for (uint32_t i = 0; i < totalCoeff; ++i)
        pDestination[pScanMatrix[position[i]]] = level[i];
    return totalCoeff;
}

// Chroma DC of ChromaArrayType 1 (maxNumCoeff 4) or 2 (maxNumCoeff 8).
template <typename coeff_t, uint32_t kMaxNumCoeff>
uint32_t qv_decode_chroma_dc_coefficients_cavlc(coeff_t* pDestination, H264_BIT_STREAM& caller) {
    LocalReader reader(caller);
    H264_BIT_STREAM& bs = reader.bs;
    constexpr bool k420 = kMaxNumCoeff == 4;
    auto place = [pDestination](uint32_t position, coeff_t value) {
        pDestination[k420 ? position : Block2x4ScanMatrix[position]] = value;
    };
    auto totalZerosRow = [&bs](uint32_t totalCoeff) {
        return k420 ? qvH264Chroma420TotalZerosDecodeTable[totalCoeff - 1][PeekCachedBits(bs, 3)]
                    : qvH264Chroma422TotalZerosDecodeTable[totalCoeff - 1][PeekCachedBits(bs, 5)];
    };

    CacheBits(bs);
    // The two shortest tokens: a single trailing one, and no coefficient.
    const uint32_t head = PeekCachedBits(bs, 2);
    if (k420 ? head >= 2 : head == 1) {
        const uint32_t sign = k420 ? head & 1 : PeekCachedBits(bs, 3) & 1;
        SkipCachedBits(bs, k420 ? 2 : 3);
        CacheBits(bs);
        const H264_CAVLC_TABLE_ELEMENT row = totalZerosRow(1);
        SkipCachedBits(bs, row.length);
        for (uint32_t k = 0; k < kMaxNumCoeff; ++k)
            pDestination[k] = 0;
        place(row.value, sign ? coeff_t(-1) : coeff_t(1));
        return 1;
    }
    if (k420 ? head == 1 : head >= 2) {
        SkipCachedBits(bs, k420 ? 2 : 1);
        return 0;
    }
    const uint32_t v = qvH264DecodeTableValue(bs, qvH264ChromaTrOnesDecodeTables[k420 ? 0 : 1]);
    const uint32_t totalCoeff = v >> 2;
    const uint32_t trailingOnes = v & 3;
    if (totalCoeff > kMaxNumCoeff || trailingOnes > totalCoeff || totalCoeff == 0)
        return 0;

    coeff_t level[kMaxNumCoeff];
    DecodeLevels(bs, level, totalCoeff, trailingOnes);

    uint8_t position[kMaxNumCoeff];
    if (totalCoeff < kMaxNumCoeff) {
        CacheBits(bs);
        const H264_CAVLC_TABLE_ELEMENT row = totalZerosRow(totalCoeff);
        SkipCachedBits(bs, row.length);
        const uint32_t room = kMaxNumCoeff - totalCoeff;
        DecodePositions(bs, position, totalCoeff, 0, row.value < room ? row.value : room);
    } else {
        for (uint32_t i = 0; i < totalCoeff; ++i)
            position[i] = uint8_t(kMaxNumCoeff - 1 - i);
    }

    for (uint32_t k = 0; k < kMaxNumCoeff; ++k)
        pDestination[k] = 0;
    for (uint32_t i = 0; i < totalCoeff; ++i)
        place(position[i], level[i]);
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
