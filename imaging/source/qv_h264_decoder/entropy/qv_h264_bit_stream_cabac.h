// The CABAC arithmetic decoding engine: context-coded, bypass and terminating bins, the hand-over
// to the plain reader around I_PCM samples, and the context index offsets of the syntax elements.
#pragma once

#include <cstring>

#include "qv_h264_decoder/headers/qv_h264_bit_stream.h"

namespace QuovantSoftware {

namespace h264_cabac_detail {
// Table 9-44: codIRangeLPS by pStateIdx and qCodIRangeIdx.
inline constexpr uint8_t kRangeLPS[64][4] = {
    {128, 176, 208, 240}, {128, 167, 197, 227}, {128, 158, 187, 216}, {123, 150, 178, 205}, {116, 142, 169, 195},
    {111, 135, 160, 185}, {105, 128, 152, 175}, {100, 122, 144, 166}, {95, 116, 137, 158},  {90, 110, 130, 150},
    {85, 104, 123, 142},  {81, 99, 117, 135},   {77, 94, 111, 128},   {73, 89, 105, 122},   {69, 85, 100, 116},
    {66, 80, 95, 110},    {62, 76, 90, 104},    {59, 72, 86, 99},     {56, 69, 81, 94},     {53, 65, 77, 89},
    {51, 62, 73, 85},     {48, 59, 69, 80},     {46, 56, 66, 76},     {43, 53, 63, 72},     {41, 50, 59, 69},
    {39, 48, 56, 65},     {37, 45, 54, 62},     {35, 43, 51, 59},     {33, 41, 48, 56},     {32, 39, 46, 53},
    {30, 37, 43, 50},     {29, 35, 41, 48},     {27, 33, 39, 45},     {26, 31, 37, 43},     {24, 30, 35, 41},
    {23, 28, 33, 39},     {22, 27, 32, 37},     {21, 26, 30, 35},     {20, 24, 29, 33},     {19, 23, 27, 31},
    {18, 22, 26, 30},     {17, 21, 25, 28},     {16, 20, 23, 27},     {15, 19, 22, 25},     {14, 18, 21, 24},
    {14, 17, 20, 23},     {13, 16, 19, 22},     {12, 15, 18, 21},     {12, 14, 17, 20},     {11, 14, 16, 19},
    {11, 13, 15, 18},     {10, 12, 15, 17},     {10, 12, 14, 16},     {9, 11, 13, 15},      {9, 11, 12, 14},
    {8, 10, 12, 14},      {8, 9, 11, 13},       {7, 9, 11, 12},       {7, 9, 10, 12},       {7, 8, 10, 11},
    {6, 8, 9, 11},        {6, 7, 9, 10},        {6, 7, 8, 9},         {2, 2, 2, 2},
};

// Table 9-45: transIdxLPS by pStateIdx (transIdxMPS is min(p + 1, 62), 63 staying 63).
inline constexpr uint8_t kTransLPS[64] = {
    0,  0,  1,  2,  2,  4,  4,  5,  6,  7,  8,  9,  9,  11, 11, 12, 13, 13, 15, 15, 16, 16,
    18, 18, 19, 19, 21, 21, 22, 22, 23, 24, 24, 25, 26, 26, 27, 27, 28, 29, 29, 30, 30, 30,
    31, 32, 32, 33, 33, 33, 34, 34, 35, 35, 35, 36, 36, 36, 37, 37, 37, 38, 38, 63,
};

struct Tables {
    uint8_t range[128][4];
    uint8_t mps[128];
    uint8_t lps[128];
    uint8_t shift[128];
};

consteval Tables Build() {
    Tables t{};
    for (uint32_t s = 0; s < 128; ++s) {
        const uint32_t p = s >> 1;
        const uint32_t v = s & 1;
        for (uint32_t q = 0; q < 4; ++q)
            t.range[s][q] = kRangeLPS[p][q];
        t.mps[s] = uint8_t(p == 63 ? s : 2 * (p + 1 < 62 ? p + 1 : 62) + v);
        t.lps[s] = uint8_t(p == 63 ? s : p == 0 ? 2 * kTransLPS[p] + (1 - v) : 2 * kTransLPS[p] + v);
        uint32_t k = 0;
        if (s == 0) {
            k = 7;
        } else {
            uint32_t log2 = 0;
            while ((s >> (log2 + 1)) != 0)
                ++log2;
            k = 6 - log2;
        }
        t.shift[s] = uint8_t(k);
    }
    return t;
}

inline constexpr Tables kTables = Build();

// The four codIRangeLPS of a context byte in one word, qCodIRangeIdx q in bits 8q to 8q + 7.
// The word depends on the context alone, so its load is issued while the previous bin is still
// deciding; codIRange then selects its byte with shifts, which is shorter than a load indexed
// by codIRange on the path from one bin's codIRange to the next.
struct LpsPacked {
    uint32_t word[128];
};
consteval LpsPacked BuildLpsPacked()
{
    LpsPacked t{};
    for (uint32_t s = 0; s < 128; ++s)
        for (uint32_t q = 0; q < 4; ++q)
            t.word[s] |= uint32_t(kTables.range[s][q]) << (8 * q);
    return t;
}
inline constexpr LpsPacked kLpsPacked = BuildLpsPacked();

// codIRangeLPS of context byte s at codIRange (256 to 510).
[[gnu::always_inline]] constexpr uint32_t RangeLps(uint32_t s, uint32_t range)
{
    return (kLpsPacked.word[s] >> ((range >> 3) & 24)) & 0xFF;
}

// transIdxMPS without a load: pStateIdx + 1 up to 62, pStateIdx 63 staying.
[[gnu::always_inline]] constexpr uint32_t NextStateMps(uint32_t s) { return s + (s < 124 ? 2u : 0u); }

consteval bool ShortFormsMatchTables()
{
    for (uint32_t s = 0; s < 128; ++s) {
        if (NextStateMps(s) != kTables.mps[s])
            return false;
        for (uint32_t range = 256; range < 512; ++range)
            if (RangeLps(s, range) != kTables.range[s][(range >> 6) - 4])
                return false;
    }
    return true;
}
static_assert(ShortFormsMatchTables(), "the engine's short forms are the tables' values");
}  // namespace h264_cabac_detail

// Indexed by the context byte (pStateIdx * 2 + valMPS), then qCodIRangeIdx: rows 2p and 2p + 1
// are Table 9-44's row p.
inline constexpr const uint8_t (&rangeTabLPS)[128][4] = h264_cabac_detail::kTables.range;
// The context byte after a most or least probable symbol; the valMPS flip of pStateIdx 0 is part
// of transIdxLPS.
inline constexpr const uint8_t (&transIdxMPS)[128] = h264_cabac_detail::kTables.mps;
inline constexpr const uint8_t (&transIdxLPS)[128] = h264_cabac_detail::kTables.lps;
// Renormalisation shifts by codIRange >> 2: the left shifts that bring codIRange to 256 or more.
inline constexpr const uint8_t (&BitsToUpdateTab)[128] = h264_cabac_detail::kTables.shift;

// Context offsets of the macroblock-layer syntax elements (ctxIdxOffset).
enum : uint32_t {
    I_MB_TYPE_CTX = 3,
    P_MB_SKIP_FLAG_CTX = 11,
    P_MB_TYPE_CTX = 14,
    P_SUB_MB_TYPE_CTX = 21,
    B_MB_SKIP_FLAG_CTX = 24,
    B_MB_TYPE_CTX = 27,
    B_SUB_MB_TYPE_CTX = 36,
    MVD_LX_X_CXT = 40,
    MVD_LX_Y_CXT = 47,
    REF_IDX_LX_CTX = 54,
    MB_QP_DELTA_CTX = 60,
    CHROMA_PRED_MODE_CXT = 64,
    LUMA_4X4_PRED_MODE_FLAG_CXT = 68,
    LUMA_8X8_PRED_MODE_FLAG_CXT = 68,
    LUMA_4X4_PRED_MODE_CXT = 69,
    LUMA_8X8_PRED_MODE_CXT = 69,
    MB_FIELD_PAIR_FLAG_CTX = 70,
    LUMA_CBP_CTX = 73,
    CHROMA_CBP_CTX = 77,
    TRANSFORM_SIZE_8X8_FLAG_CTX = 399,
};

// Syntax elements of a residual block: the columns of the residual tables.
enum : uint32_t {
    CODED_BLOCK_FLAG = 0,
    SIGNIFICANT_COEFF_FLAG = 1,
    LAST_SIGNIFICANT_COEFF_FLAG = 2,
    COEFF_ABS_LEVEL_MINUS1 = 3,
    SYNTAX_ELEMENT_NUMBER = 4,
};

// ctxBlockCat.
enum : uint32_t {
    LUMA_DC_LEVELS = 0,
    LUMA_AC_LEVELS = 1,
    LUMA_LEVELS = 2,
    CHROMA_DC_LEVELS = 3,
    CHROMA_AC_LEVELS = 4,
    LUMA_8X8_AC_LEVELS = 5,
    BLOCK_CATEGORY_NUMBER = 6,
};

// Row 0 frame-coded, row 1 field-coded macroblocks.
inline constexpr uint32_t ctxIdxOffset4x4[2][SYNTAX_ELEMENT_NUMBER] = {{85, 105, 166, 227}, {85, 277, 338, 227}};
inline constexpr uint32_t ctxIdxOffset8x8[2][SYNTAX_ELEMENT_NUMBER] = {{85, 402, 417, 426}, {85, 436, 451, 426}};
inline constexpr uint32_t ctxIdxBlockCatOffset[BLOCK_CATEGORY_NUMBER][SYNTAX_ELEMENT_NUMBER] = {
    {0, 0, 0, 0}, {4, 15, 15, 10}, {8, 29, 29, 20}, {12, 44, 44, 30}, {16, 47, 47, 39}, {0, 0, 0, 0},
};

// The context byte of one (m, n) initialisation pair at SliceQPY (clause 9.3.1.1): a negative
// SliceQPY counts as 0, preCtxState is clipped to 1..126, and the byte is pStateIdx * 2 + valMPS.
constexpr uint8_t InitializeContext(int32_t m, int32_t n, int32_t sliceQPy) {
    const int32_t qp = sliceQPy < 0 ? 0 : sliceQPy;
    int32_t pre = ((m * qp) >> 4) + n;  // arithmetic shift of the signed product
    pre = pre < 1 ? 1 : pre > 126 ? 126 : pre;
    return pre <= 63 ? uint8_t(2 * (63 - pre)) : uint8_t(2 * pre - 127);
}

// Every context byte a slice type reads, from the (m, n) values at SliceQPY (not clipped by the
// caller). The inter form takes cabac_init_idc 0 to 2.
void InitializeCABACContextIntra(H264_BIT_STREAM_CABAC& bitStream, int32_t sliceQPy);
void InitializeCABACContextInter(H264_BIT_STREAM_CABAC& bitStream, int32_t sliceQPy, uint32_t cabac_init_idc);

// The refill after a renormalisation by k bits. Past the end of the padding the stream reads as
// 1 bits and pbCur stays at that end, so a damaged slice can never make the engine leave its
// buffer; the callers' end tests see it as past the data.
inline void LoadCABACBits(cabac_t& offset, const uint8_t*& pbCur, uint32_t& numBits, uint32_t k,
                          const uint8_t* pbLimit) {
    const int32_t remainBits = int32_t(numBits) - int32_t(k);
    if (remainBits >= 0) {
        numBits = uint32_t(remainBits);
        return;
    }
    uint32_t word;
    if (pbLimit - pbCur >= 4) [[likely]] {
        std::memcpy(&word, pbCur, 4);
        word = __builtin_bswap32(word);
        pbCur += 4;
    } else {
        word = 0;
        for (int32_t j = 0; j < 4; ++j)
            word = (word << 8) | (pbCur < pbLimit ? *pbCur++ : 0xFFu);
    }
    offset |= cabac_t(word) << -remainBits;
    numBits = uint32_t(remainBits + 32);
}

inline const uint8_t* CabacLimit(const H264_BIT_STREAM_CABAC& bs) { return bs.pbSrcEnd + SOURCE_SAFE_GUARD; }

// The steps of CabacLocalEngine::BinOnState on the record: the compare on the offset's integer
// part, and a most probable symbol's renormalisation without the table.
inline uint32_t DecodeCABACBin(H264_BIT_STREAM_CABAC& bs, size_t ctxIdx) {
    const uint32_t s = bs.context[ctxIdx];
    const uint32_t rLps = h264_cabac_detail::RangeLps(s, uint32_t(bs.codIRange));
    const uint32_t range = uint32_t(bs.codIRange) - rLps;
    cabac_t offset = bs.codIOffset;
    uint32_t bin = s & 1u;
    uint32_t k;
    if (uint32_t(offset >> CABAC_EXTRA_BITS) < range) {
        bs.context[ctxIdx] = uint8_t(h264_cabac_detail::NextStateMps(s));
        k = 1u - (range >> 8);
        bs.codIRange = range << k;
    } else {
        bin ^= 1u;
        offset -= cabac_t(range) << CABAC_EXTRA_BITS;
        bs.context[ctxIdx] = transIdxLPS[s];
        k = BitsToUpdateTab[rLps >> 2];
        bs.codIRange = rLps << k;
    }
    bs.codIOffset = offset << k;
    LoadCABACBits(bs.codIOffset, bs.pbCur, bs.numBits, k, CabacLimit(bs));
    return bin;
}

// The engine's registers held in locals over a run of bins (a residual block, say): the context
// stores are bytes, which may alias anything, so with the record's fields they would force a
// reload and a store of every register around each bin. The destructor hands the registers
// back, also when a damaged block throws. The record must not be used while one is alive.
class CabacLocalEngine {
public:
    explicit CabacLocalEngine(H264_BIT_STREAM_CABAC& bs)
        : m_bs(bs), m_offset(bs.codIOffset), m_cur(bs.pbCur), m_limit(CabacLimit(bs)), m_context(bs.context),
          m_range(uint32_t(bs.codIRange)), m_bits(int32_t(bs.numBits))
    {
    }
    CabacLocalEngine(const CabacLocalEngine&) = delete;
    CabacLocalEngine& operator=(const CabacLocalEngine&) = delete;
    ~CabacLocalEngine()
    {
        m_bs.codIRange = m_range;
        m_bs.codIOffset = m_offset;
        m_bs.pbCur = m_cur;
        m_bs.numBits = uint32_t(m_bits);
    }

    // The context bytes, for callers that address a block's contexts through one pointer.
    uint8_t* Contexts() const { return m_context; }

    [[gnu::always_inline]] uint32_t Bin(size_t ctxIdx) { return BinAt(m_context + ctxIdx); }

    [[gnu::always_inline]] uint32_t BinAt(uint8_t* context)
    {
        uint32_t s = *context;
        const uint32_t bin = BinOnState(s);
        *context = uint8_t(s);
        return bin;
    }

    // One bin on a context byte held in a register: a run of bins of one context (a level's
    // unary prefix) then never waits for its own store to come back from memory.
    [[gnu::always_inline]] uint32_t BinOnState(uint32_t& s)
    {
        const uint32_t rLps = h264_cabac_detail::RangeLps(s, m_range);
        m_range -= rLps;
        const cabac_t scaled = cabac_t(m_range) << CABAC_EXTRA_BITS;
        const uint32_t v = s & 1u;
        // Compared on the offset's integer part, whose shift needs the offset alone: the branch
        // waits for codIRange only, so that a mispredicted symbol is found two steps sooner.
        if (uint32_t(m_offset >> CABAC_EXTRA_BITS) < m_range) {
            s = h264_cabac_detail::NextStateMps(s);
            // A most probable symbol leaves codIRange at 128 or more: one bit at most, shifted
            // without a branch on whether it is needed.
            const uint32_t k = 1u - (m_range >> 8);
            m_range <<= k;
            m_offset <<= k;
            Consume(k);
            return v;
        }
        s = transIdxLPS[s];
        const uint32_t k = BitsToUpdateTab[rLps >> 2];
        m_range = rLps << k;
        m_offset = (m_offset - scaled) << k;
        Consume(k);
        return 1u - v;
    }

    uint32_t Context(size_t ctxIdx) const { return m_context[ctxIdx]; }
    void SetContext(size_t ctxIdx, uint32_t s) { m_context[ctxIdx] = uint8_t(s); }

    // Without a branch: bypass bins (signs, suffixes) are even odds, so a branch on one would
    // miss every other time.
    [[gnu::always_inline]] uint32_t Bypass()
    {
        m_offset <<= 1;
        Consume(1);
        const cabac_t scaled = cabac_t(m_range) << CABAC_EXTRA_BITS;
        const cabac_t one = cabac_t(0) - cabac_t(m_offset >= scaled); // all ones for a 1
        m_offset -= scaled & one;
        return uint32_t(one) & 1u;
    }

    // The number of consecutive bypass 1 bins, the terminating 0 consumed; more than maxOnes
    // raises the bitstream error (throw int 0), as DecodeCABACBypassBins.
    uint32_t BypassOnes(uint32_t maxOnes)
    {
        uint32_t count = 0;
        while (Bypass()) {
            if (++count > maxOnes)
                throw 0;
        }
        return count;
    }

private:
    // The read-ahead bits after a shift by k, as LoadCABACBits, with the count kept signed in
    // place so that the common case is one subtraction and a branch.
    [[gnu::always_inline]] void Consume(uint32_t k)
    {
        m_bits -= int32_t(k);
        if (m_bits < 0) [[unlikely]]
            Refill();
    }
    void Refill()
    {
        uint32_t word;
        if (m_limit - m_cur >= 4) [[likely]] {
            std::memcpy(&word, m_cur, 4);
            word = __builtin_bswap32(word);
            m_cur += 4;
        } else {
            word = 0;
            for (int32_t j = 0; j < 4; ++j)
                word = (word << 8) | (m_cur < m_limit ? *m_cur++ : 0xFFu);
        }
        m_offset |= cabac_t(word) << -m_bits;
        m_bits += 32;
    }

    H264_BIT_STREAM_CABAC& m_bs;
    cabac_t m_offset;
    const uint8_t* m_cur;
    const uint8_t* m_limit;
    uint8_t* m_context;
    uint32_t m_range;
    int32_t m_bits;
};

// Without a branch, as CabacLocalEngine::Bypass.
inline uint32_t DecodeCABACBypassBin(H264_BIT_STREAM_CABAC& bs) {
    bs.codIOffset <<= 1;
    LoadCABACBits(bs.codIOffset, bs.pbCur, bs.numBits, 1, CabacLimit(bs));
    const cabac_t scaledRange = bs.codIRange << CABAC_EXTRA_BITS;
    const cabac_t one = cabac_t(0) - cabac_t(bs.codIOffset >= scaledRange); // all ones for a 1
    bs.codIOffset -= scaledRange & one;
    return uint32_t(one) & 1u;
}

inline uint32_t DecodeCABACSymbolEnd(H264_BIT_STREAM_CABAC& bs) {
    const cabac_t r = bs.codIRange - 2;
    if (bs.codIOffset >= (r << CABAC_EXTRA_BITS))
        return 1;
    bs.codIRange = r;
    if (r < 256) {
        bs.codIRange <<= 1;
        bs.codIOffset <<= 1;
        LoadCABACBits(bs.codIOffset, bs.pbCur, bs.numBits, 1, CabacLimit(bs));
    }
    return 0;
}

// The number of consecutive bypass 1 bins, the terminating 0 consumed. A run longer than
// maxOnes, which no conforming stream holds where the caller reads it, raises the bitstream
// error (throw int 0).
inline uint32_t DecodeCABACBypassBins(H264_BIT_STREAM_CABAC& bs, uint32_t maxOnes) {
    uint32_t count = 0;
    while (DecodeCABACBypassBin(bs)) {
        if (++count > maxOnes)
            throw 0;
    }
    return count;
}

// A run of bins with one context, while they are 1 and binIdx stays within the 14 bins of the
// truncated unary prefix; returns the last bin.
inline uint32_t DecodeCABACBins(H264_BIT_STREAM_CABAC& bs, uint32_t ctxIdx, uint32_t& binIdx) {
    uint32_t bin;
    do {
        ++binIdx;
        bin = DecodeCABACBin(bs, ctxIdx);
    } while (bin && binIdx <= 13);
    return bin;
}

// Starts arithmetic decoding at the next byte boundary of the plain reader.
inline void InitializeCABACDecoding(H264_BIT_STREAM_CABAC& bs) {
    bs.codIRange = 510;
    bs.numBits &= ~7u;
    bs.codIOffset = cabac_t(GetBits(bs, 9)) << CABAC_EXTRA_BITS;
    const uint32_t m = bs.numBits & 31;
    bs.codIOffset |= cabac_t(GetBits(bs, m)) << (32 - m);
    bs.pbCur -= bs.numBits / 8;
    bs.numBits = m;
}

// Hands the read-ahead bits back to the plain reader, which continues with the first bit after
// the arithmetic decoder's 9-bit register.
inline void TerminateCABACDecoding(H264_BIT_STREAM_CABAC& bs) {
    constexpr cabac_t extraBitMask = 0xFFFFFFFFu;
    bs.bits = bs.numBits ? (bs.codIOffset & extraBitMask) >> (32 - bs.numBits) : 0;
    bs.codIOffset &= ~extraBitMask;
}

}  // namespace QuovantSoftware
