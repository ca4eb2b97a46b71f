// The 4x4 CAVLC block decoder as an inline template over a bit window that the
// macroblock parser keeps in registers across all the blocks of a macroblock;
// qvDecodeBlock4x4Coefficients_CAVLC wraps it for single calls.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "qv_h264_decoder/entropy/qv_h264_decode_coeffs_cavlc.h"

namespace QuovantSoftware {

// The unread bits of a reader held from the top of one 64-bit word: peeks are a
// single shift and level_prefix is the word's leading zeros, without the
// "64 - numBits" each needs when the bits sit at the bottom. The n counted bits
// always end on a byte boundary, at p; stored back, the reader stands at the
// same bit of the stream as the plain helpers would, with more or fewer bits
// in its cache.
//
// The window is handed back to the reader it was taken from by Release, where
// its scope ends, and by Fail, which raises the bitstream error (throw int 0)
// from where the window stands. Nothing is stored back on unwinding: a
// destructor would keep the window in memory for its landing pad, and every
// peek and refill would then go through the stack.
struct H264CavlcWindow {
    uint64_t w;
    uint32_t n;
    const uint8_t* p;
    const uint8_t* limit;
    H264_BIT_STREAM* home;

    // A full plain cache (64 bits) counts its last byte as not yet read: the
    // refill's shift by n needs n below 64.
    explicit H264CavlcWindow(H264_BIT_STREAM& bs)
        : w(bs.numBits ? bs.bits << (64 - bs.numBits) : 0), n(bs.numBits < 64 ? bs.numBits : 56),
          p(bs.numBits < 64 ? bs.pbCur : bs.pbCur - 1), limit(bs.pbSrcEnd + SOURCE_SAFE_GUARD), home(&bs) {}
    H264CavlcWindow(const H264CavlcWindow&) = delete;
    H264CavlcWindow& operator=(const H264CavlcWindow&) = delete;

    // Inlined wherever they stand, cold paths included: one out-of-line call
    // taking the window's address keeps the whole window in memory.
    [[gnu::always_inline]] void Release() const { StoreTo(*home, w, n, p); }
    [[noreturn, gnu::always_inline]] void Fail() const { FailAt(home, w, n, p); }

    static void StoreTo(H264_BIT_STREAM& bs, uint64_t w, uint32_t n, const uint8_t* p) {
        bs.pbCur = p;
        bs.bits = n ? w >> (64 - n) : 0;
        bs.numBits = n;
    }
    // Out of line and by value, so that the hot path keeps the window in
    // registers and only this call sees it spelt out.
    [[noreturn, gnu::noinline, gnu::cold]] static void FailAt(H264_BIT_STREAM* home, uint64_t w, uint32_t n,
                                                              const uint8_t* p) {
        StoreTo(*home, w, n, p);
        throw 0;
    }

    // The eight bytes at p, big-endian; as LoadBigEndian32, the bytes beyond
    // the guard read as 0xFF.
    [[gnu::always_inline]] uint64_t Load64() const {
        if (p + 8 <= limit) [[likely]] {
            uint64_t v;
            std::memcpy(&v, p, 8);
            return __builtin_bswap64(v);
        }
        return Load64NearLimit(p, limit);
    }
    [[gnu::noinline, gnu::cold]] static uint64_t Load64NearLimit(const uint8_t* at, const uint8_t* end) noexcept {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v = (v << 8) | (at + i < end ? at[i] : 0xFFu);
        return v;
    }

    // At least 56 bits cached afterwards: the next eight bytes go under the
    // cached bits and the whole ones that fit are counted, so n ends at 56-63.
    // Without a branch, and one refill lasts several codes: a test of n before
    // each code would follow the stream's code lengths and miss often. The bits
    // below the n counted ones are the stream's next bits (or zeros), which a
    // later refill writes again unchanged.
    [[gnu::always_inline]] void Refill() {
        w |= Load64() >> n;
        p += (63 - n) >> 3;
        n |= 56;
    }
    // At least k bits cached afterwards, k <= 56.
    [[gnu::always_inline]] void Ensure(uint32_t k) {
        if (n < k)
            Refill();
    }

    // 1 <= k <= n.
    [[gnu::always_inline]] uint32_t Peek(uint32_t k) const { return uint32_t(w >> (64 - k)); }
    // k < 64, k <= n.
    [[gnu::always_inline]] void Skip(uint32_t k) {
        w <<= k;
        n -= k;
    }
    [[gnu::always_inline]] uint32_t Get(uint32_t k) {
        const uint32_t v = Peek(k);
        Skip(k);
        return v;
    }

    // The zeros up to the next 1, consuming them and the 1, with at least 32 bits
    // cached; a run of 32 zeros or more raises the bitstream error (no code the
    // decoder reads this way is that long), whatever else the cache held.
    [[gnu::always_inline]] uint32_t LeadingZeros() {
        const uint32_t z = uint32_t(std::countl_zero(w));
        if (z >= 32)
            Fail();
        w = (w << z) << 1;
        n -= z + 1;
        return z;
    }

    // The code at the window's top in the chain starting at pTable, as
    // qvH264DecodeTableValue.
    [[gnu::always_inline]] uint32_t TableValue(const H264_CAVLC_TABLE_HEADER* pTable) {
        for (;;) {
            const H264_CAVLC_TABLE_ELEMENT row = pTable->pTable[uint32_t(w >> (64 - pTable->addrLength))];
            if (row.length != 0) {
                Skip(row.length);
                return row.value;
            }
            Skip(pTable->extraBits);
            ++pTable;
        }
    }
};

namespace cavlc_detail {

// The first levels of the luma coeff_token chains (8 bits each), by nC / 2.
inline const H264_CAVLC_TABLE_ELEMENT* const kLumaTrOnesFirstLevel[4] = {
    qvH264LumaTrOnesDecodeTable0.data(),
    qvH264LumaTrOnesDecodeTable3.data(),
    qvH264LumaTrOnesDecodeTable5.data(),
    qvH264LumaTrOnesDecodeTable5.data(),
};

// A conforming stream never has a longer level_prefix; beyond it the suffix
// would not fit the cache and 1 << (level_prefix - 3) would leave 32 bits.
inline constexpr uint32_t kMaxLevelPrefix = 28;

// L is the standard's levelCode plus 2 (always positive): L / 2 and -(L / 2)
// are the level for even and odd L.
template <typename coeff_t>
[[gnu::always_inline]] inline coeff_t LevelOf(int32_t L) {
    const int32_t half = L >> 1;
    // Stored in the coefficient type: the 16-bit decoders keep the low 16 bits.
    return coeff_t(uint32_t((L & 1) ? -half : half));
}

// Trailing-one signs and the remaining levels into level[0 .. totalCoeff-1],
// highest frequency first. level has room for three entries at least: the
// trailing ones are written as three whatever their number, the entries past
// them overwritten or never read.
template <typename coeff_t>
[[gnu::always_inline]] inline void DecodeLevels(H264CavlcWindow& r, coeff_t* level, uint32_t totalCoeff,
                                                uint32_t trailingOnes) {
    {
        const uint32_t top = uint32_t(r.w >> 61);
        level[0] = coeff_t(1 - int32_t((top >> 1) & 2));
        level[1] = coeff_t(1 - int32_t(top & 2));
        level[2] = coeff_t(1 - int32_t((top << 1) & 2));
        r.Skip(trailingOnes);
    }
    if (totalCoeff <= trailingOnes)
        return;

    uint32_t suffixLength = (totalCoeff > 10 && trailingOnes < 3) ? 1 : 0;

    // The first level after the trailing ones, from the refill before
    // coeff_token: that code and the signs take 19 bits at most, so at least 37
    // are left, enough for any prefix LeadingZeros accepts and a suffix of up to
    // 6; an escape's longer suffix is made sure of on its own.
    uint32_t prefix = r.LeadingZeros();
    int32_t L;
    if (prefix <= 13) {
        const uint32_t suffix = suffixLength ? r.Get(suffixLength) : 0;
        L = int32_t(suffix + (prefix << suffixLength) + 2);
    } else {
        if (prefix > kMaxLevelPrefix)
            r.Fail();
        const uint32_t suffixSize = prefix == 14 ? (suffixLength == 0 ? 4 : suffixLength) : prefix - 3;
        r.Ensure(suffixSize);
        const uint32_t suffix = suffixSize ? r.Get(suffixSize) : 0;
        L = int32_t(suffix) + (int32_t(prefix < 15 ? prefix : 15) << suffixLength);
        L += (prefix >= 15 && suffixLength == 0) ? 17 : 2;
        if (prefix >= 16)
            L += (int32_t(1) << (prefix - 3)) - 4096;
    }
    if (trailingOnes < 3)
        L += 2;
    level[trailingOnes] = LevelOf<coeff_t>(L);
    int32_t previous = L >> 1;  // the magnitude, whatever the sign

    suffixLength = suffixLength ? suffixLength : 1;
    for (uint32_t i = trailingOnes + 1; i < totalCoeff; ++i) {
        // Up one once a magnitude passes 3 << (suffixLength - 1), to 6 at most.
        suffixLength += uint32_t(previous > (3 << (suffixLength - 1))) & uint32_t(suffixLength < 6);
        r.Refill();
        const uint32_t z = uint32_t(std::countl_zero(r.w));
        if (z >= r.n)
            r.Fail();
        if (z <= 14) {
            // At least 17 bits are left after a prefix of 14: enough for any suffix
            // length. Prefix, its 1 and the suffix go in one step.
            const uint64_t afterPrefix = (r.w << z) << 1;
            const uint32_t suffix = uint32_t(afterPrefix >> (64 - suffixLength));
            r.w = afterPrefix << suffixLength;
            r.n -= z + 1 + suffixLength;
            L = int32_t(suffix + (z << suffixLength) + 2);
        } else {
            r.w = (r.w << z) << 1;
            r.n -= z + 1;
            if (z > kMaxLevelPrefix)
                r.Fail();
            const uint32_t suffixSize = z - 3;
            r.Ensure(suffixSize);
            L = int32_t(r.Get(suffixSize)) + (int32_t(15) << suffixLength) + 2;
            if (z >= 16)
                L += (int32_t(1) << suffixSize) - 4096;
        }
        level[i] = LevelOf<coeff_t>(L);
        previous = L >> 1;
    }
}

// The next run_before, clamped to the zeros left (0 when none is). One lookup for every
// zerosLeft (row 9 for all above 8): a test of zerosLeft against 6 would
// follow the block's zeros and miss often. Six bits: above 6 zeros left, runs
// 7 to 9 are looked up too, and only runs of 10 and more (rare) take the
// escape.
//
// The caller refills before total_zeros and not again: total_zeros takes 9
// bits at most, a looked-up run_before 3 unless it is 7 or more (up to 6
// bits; a block has one such run at most, as two would leave room for two
// coefficients and one run), so at most 51 of the 56 bits of that refill are
// taken. The escape refills for itself; its run is 10 or more, so at most
// 5 zeros are left after it, for codes of 3 bits.
//
// No zeros left: the row of one zero left is looked up and its code dropped, so
// that the run is 0, nothing is read and the step takes no branch of its own.
[[gnu::always_inline]] inline uint32_t RunBefore(H264CavlcWindow& r, uint32_t zerosLeft) {
    const uint32_t rowIndex = zerosLeft == 0 ? 0 : (zerosLeft < 9 ? zerosLeft : 9) - 1;
    const H264_CAVLC_TABLE_ELEMENT row = qvH264RunBeforeTable[rowIndex][r.Peek(6)];
    const uint32_t keep = zerosLeft == 0 ? 0 : ~0u;
    const uint32_t length = row.length & keep;
    const uint32_t value = row.value & keep;
    r.Skip(length);
    // A looked-up run never exceeds zerosLeft (the table's own check); the
    // escape's count of zeros can, in a damaged block.
    if (value != kH264RunBeforeEscape) [[likely]]
        return value;
    // The escape consumed nothing: the code is its zeros (6 or more) and a 1.
    // 35 zeros or more raise the bitstream error three bits in.
    r.Refill();
    const uint32_t zeros = uint32_t(std::countl_zero(r.w));
    if (zeros >= 35) {
        r.Skip(3);
        r.Fail();
    }
    r.Skip(zeros + 1);
    const uint32_t runBefore = zeros + 4;
    return runBefore < zerosLeft ? runBefore : zerosLeft;
}

}  // namespace cavlc_detail

// One 4x4 block (or a 16-coefficient part of an 8x8 block), as
// qvDecodeBlock4x4Coefficients_CAVLC. Every level is parsed before the first
// store to pDestination; a run_before too long for the cache can still raise
// the error once the placement has begun.
template <typename coeff_t>
[[gnu::always_inline]] inline uint32_t
DecodeBlock4x4CoefficientsCAVLC(H264CavlcWindow& r, coeff_t* pDestination, uint32_t maxNumCoeff, uint32_t nC,
                                const uint8_t* pScanMatrix, bool eraseDestination) {
    using namespace cavlc_detail;
    r.Refill();
    uint32_t totalCoeff;
    uint32_t trailingOnes;
    if (nC < 8) {
        // The first level of every chain peeks 8 bits and holds most tokens: a
        // direct lookup, the chain's walk only for the longer codes. The empty
        // block's "1" under nC 0 and 1 too: a test of it before the lookup would
        // be one more branch near a coin toss, with the test of TotalCoeff after.
        const H264_CAVLC_TABLE_ELEMENT row = kLumaTrOnesFirstLevel[nC / 2][uint32_t(r.w >> 56)];
        uint32_t v;
        if (row.length != 0) [[likely]] {
            r.Skip(row.length);
            v = row.value;
        } else {
            const H264_CAVLC_TABLE_HEADER* chain = qvH264LumaTrOnesDecodeTables[nC / 2];
            r.Skip(chain->extraBits);
            v = r.TableValue(chain + 1);
        }
        totalCoeff = v >> 2;
        trailingOnes = v & 3;
        if (totalCoeff == 0)
            return 0;
    } else {
        const uint32_t code = r.Get(6);
        if (code == 3)
            return 0;
        totalCoeff = (code >> 2) + 1;
        trailingOnes = code & 3;
    }
    if (totalCoeff > maxNumCoeff || trailingOnes > totalCoeff)
        return 0;

    coeff_t level[16];
    DecodeLevels(r, level, totalCoeff, trailingOnes);

    uint32_t zerosLeft = 0;
    if (totalCoeff < maxNumCoeff) {
        r.Refill();
        // One level for every TotalCoeff: the walk of a chain would test each
        // row's length and follow the codes' lengths.
        const H264_CAVLC_FLAT_LEVEL zeros = qvH264LumaTotalZerosLevels[totalCoeff - 1];
        const H264_CAVLC_TABLE_ELEMENT row = qvH264LumaTotalZerosRows[zeros.first + uint32_t(r.w >> zeros.shift)];
        r.Skip(row.length);
        const uint32_t totalZeros = row.value;
        const uint32_t room = maxNumCoeff - totalCoeff;
        zerosLeft = totalZeros < room ? totalZeros : room;
    }

    if (eraseDestination)
        for (int k = 0; k < 16; ++k)
            pDestination[k] = 0;

    // The first level sits zerosLeft places above the lowest position the levels
    // could fill; each run_before (clamped to what is left) moves the next further
    // down, and once no zeros are left the rest follow one another. One loop of
    // totalCoeff - 1 steps, the last level after it: a loop that ended at the last
    // zero would end where the block's bits say and miss about once a block.
    int32_t position = int32_t(16 - maxNumCoeff + totalCoeff - 1 + zerosLeft);
    const uint32_t last = totalCoeff - 1;
    for (uint32_t i = 0; i < last; ++i) {
        pDestination[pScanMatrix[position]] = level[i];
        const uint32_t runBefore = RunBefore(r, zerosLeft);
        position -= int32_t(runBefore) + 1;
        zerosLeft -= runBefore;
    }
    pDestination[pScanMatrix[position]] = level[last];
    return totalCoeff;
}

}  // namespace QuovantSoftware
