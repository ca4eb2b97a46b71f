// The DV block encoders: weighting through the dispatched rows, the 2-4-8
// reorder, exact coded sizes, and the segment writers, which code each
// block into its own scratch area and then move the overflow bits, first
// inside each macroblock, then over the whole segment. No heap memory.
#include "qv_dv/qv_dv_block_encoding.h"
#include "qv_dv/qv_dv_encode_families.h"
#include "qv_dv/qv_dv_tables.h"

#include <bit>
#include <cstring>

namespace QuovantSoftware {

void qvWeightBlock15Bits_DV_16s(int16_t* psBlock, uint32_t* pMaxAbsACLevel, eDVBlockMode mode)
{
    qv_weight_block_15bits_dv_16s_namespace::impl::p(psBlock, pMaxAbsACLevel, mode);
}

void qvWeightBlock15Bits_DV100_16s(int16_t* psBlocks, uint32_t* pMaxAbsACLevels, eDV100WeightingType type,
                                   uint32_t numBlocks)
{
    qv_weight_block_15bits_dv100_16s_namespace::impl::p(psBlocks, pMaxAbsACLevels, type, numBlocks);
}

void qvReorderBlock2x4x8To8x8_DV_16s(int16_t* psBlock)
{
    int16_t in[64];
    std::memcpy(in, psBlock, sizeof in);
    for (int p = 0; p < 64; ++p)
        psBlock[p] = in[DVReorderTable[2][p]];
}

// The quantiser search sizes every block several times a segment, and most
// of a quantised block is zeros in no predictable order: a test and branch
// per scan position mispredicted on every other one. So the non-zero scan
// positions are gathered into a mask without a branch first, and only they
// are visited, each with the run since the one before.
void qvGetBlockSizeVLC_DV_16s(uint32_t* pBlockSize, const int16_t* psBlock, const DV_BLOCK_HEADER& header)
{
    uint32_t size = 16;
    const uint32_t numLevels = header.numLevels < 64 ? header.numLevels : 64;
    uint64_t nonZero = 0;
    for (uint32_t i = 1; i < numLevels; ++i)
        nonZero |= uint64_t{psBlock[DVReorderTable[0][i]] != 0} << i;
    uint32_t last = 0;
    for (; nonZero != 0; nonZero &= nonZero - 1) {
        const auto i = static_cast<uint32_t>(std::countr_zero(nonZero));
        const uint32_t run = i - last - 1;
        last = i;
        const int32_t v = psBlock[DVReorderTable[0][i]];
        uint32_t m = static_cast<uint32_t>(v < 0 ? -v : v);
        if (m > DV_MAX_ENCODE_AMP)
            m = DV_MAX_ENCODE_AMP;
        if (m <= DVMaxAmp[run])
            size += DVRunAmpCodes[m][run].length;
        else
            size += DVRunCodes[run].length + (m > 22 ? 16u : DVRunAmpCodes[m][0].length);
    }
    *pBlockSize = size;
}

namespace {

const DV_BLOCK_HEADER& block_header(const DV_MBLOCK_HEADER& h, uint32_t k, uint32_t numLuma)
{
    return k < numLuma ? h.luma[k] : h.chroma[k - numLuma];
}

uint32_t mb_size(const int16_t* psBlocks, const DV_MBLOCK_HEADER& header, uint32_t numBlocks, uint32_t numLuma)
{
    uint32_t total = 0;
    for (uint32_t k = 0; k < numBlocks; ++k) {
        uint32_t s;
        qvGetBlockSizeVLC_DV_16s(&s, psBlocks + 64 * k, block_header(header, k, numLuma));
        total += s;
    }
    return total;
}

} // namespace

void qvGetMBSizeVLC_DV_16s(uint32_t* pMBSize, const int16_t* psBlocks, const DV_MBLOCK_HEADER& header)
{
    *pMBSize = mb_size(psBlocks, header, 6, 4);
}

void qvGetMBSizeVLC_DVCPRO50_16s(uint32_t* pMBSize, const int16_t* psBlocks, const DV_MBLOCK_HEADER& header)
{
    *pMBSize = mb_size(psBlocks, header, 4, 2) + 32;
}

void qvGetMBSizeVLC_DVCPRO100_16s(uint32_t* pMBSize, uint32_t* pBlockSizes, const int16_t* psBlocks,
                                  const DV_MBLOCK_HEADER& header)
{
    // Header order Y0 Y1 Y2 Y3 Cr0 Cr1 Cb0 Cb1 from the halves
    // Y0 Y1 Cr0 Cb0, Y2 Y3 Cr1 Cb1.
    constexpr uint32_t kSlot[8] = {0, 1, 4, 5, 2, 6, 3, 7};
    uint32_t total = 0;
    for (uint32_t k = 0; k < 8; ++k) {
        qvGetBlockSizeVLC_DV_16s(&pBlockSizes[k], psBlocks + 64 * kSlot[k], block_header(header, k, 4));
        total += pBlockSizes[k];
    }
    *pMBSize = total;
}

eDVEncodeStatus qv_encode_block_vlc_dv_16s_reference(DV_STREAM_ENC_CONTEXT* s, const DV_BLOCK_ENC_CONTEXT* b)
{
    const auto dc = static_cast<uint32_t>(static_cast<uint16_t>(b->psBlock[0]));
    const uint32_t tail = (uint32_t{b->mo & 1u} << 6) | (uint32_t{b->c1c0 & 3u} << 4);
    if (b->numLevels < 2) {
        s->pbDestination[0] = static_cast<uint8_t>(dc >> 1);
        s->pbDestination[1] = static_cast<uint8_t>(((dc & 1) << 7) | tail | DV_EOB_CODE);
        s->pbDestination += 2;
        s->numAvailableBits = static_cast<int16_t>(s->numAvailableBits - 16);
        s->readyBits = 0;
        s->numReadyBits = 32;
        return DV_ENCODE_STREAM_NOT_FULL;
    }
    s->readyBits = ((dc & 0x1FF) << 23) | (tail << 16);
    s->numReadyBits = 20;
    s->numAvailableBits = static_cast<int16_t>(s->numAvailableBits - 12);
    return qv_encode_ac_vlc_dv_16s_namespace::impl::p(s, b);
}

eDVEncodeStatus qvCopyACBits_DV_8u(DV_STREAM_ENC_CONTEXT* pRecipient, DV_STREAM_ENC_CONTEXT* pDonor)
{
    return qv_copy_ac_bits_vlc_dv_8u_namespace::impl::p(pRecipient, pDonor);
}

void qv_flush_ac_bits_vlc_dv_8u(DV_STREAM_ENC_CONTEXT* s)
{
    qvStoreReadyBits_DV(s);
    if (s->numAvailableBits > 0)
        std::memset(s->pbDestination, 0, static_cast<size_t>(s->numAvailableBits) / 8);
}

namespace {

constexpr uint32_t kMBs = DV_NUM_MB_IN_VIDEO_SEQ;
constexpr uint32_t kMaxAreas = 8;

struct WriterLayout {
    uint32_t numAreas;
    uint32_t numBlocks; // per macroblock, in the blocks array and the headers
    uint32_t numLuma;
    uint8_t areaBits[kMaxAreas];
    int8_t block[kMaxAreas]; // block coded into the area; -1: an empty block
    uint8_t areaStart[kMaxAreas];
    bool dv100;
};

constexpr WriterLayout kDV = {6, 6, 4, {112, 112, 112, 112, 80, 80}, {0, 1, 2, 3, 4, 5}, {4, 18, 32, 46, 60, 70}, false};
constexpr WriterLayout kDVCPRO50 = {
    6, 4, 2, {112, 96, 112, 96, 80, 80}, {0, -1, 1, -1, 2, 3}, {4, 18, 32, 46, 60, 70}, false};
constexpr WriterLayout kDVCPRO100 = {
    8, 8, 4, {80, 80, 80, 80, 80, 80, 64, 64}, {0, 1, 2, 3, 4, 5, 6, 7}, {4, 14, 24, 34, 44, 54, 64, 72}, true};

// Pairs takers and givers in list order; what is left of either goes to
// the segment's lists when given, else takers are finished with zeros and
// givers' bits dropped.
void pair_up(DV_STREAM_ENC_CONTEXT* const* takers, uint32_t numTakers, DV_STREAM_ENC_CONTEXT* const* givers,
             uint32_t numGivers, DV_STREAM_ENC_CONTEXT** leftTakers, uint32_t* numLeftTakers,
             DV_STREAM_ENC_CONTEXT** leftGivers, uint32_t* numLeftGivers)
{
    uint32_t t = 0, g = 0;
    while (t < numTakers && g < numGivers) {
        const eDVEncodeStatus r = qvCopyACBits_DV_8u(takers[t], givers[g]);
        if (r != DV_ENCODE_STREAM_FULL)
            ++g;
        if (r != DV_ENCODE_STREAM_NOT_FULL)
            ++t;
    }
    if (!leftTakers) {
        for (; t < numTakers; ++t)
            qv_flush_ac_bits_vlc_dv_8u(takers[t]);
        return;
    }
    for (; t < numTakers; ++t)
        leftTakers[(*numLeftTakers)++] = takers[t];
    for (; g < numGivers; ++g)
        leftGivers[(*numLeftGivers)++] = givers[g];
}

void encode_segment(const WriterLayout& L, uint8_t* pSegment, const int16_t* psBlocks,
                    const DV_MBLOCK_HEADER (&headers)[5])
{
    alignas(16) uint8_t scratch[kMBs][kMaxAreas][DV_BLOCK_BUFFER_SIZE];
    DV_STREAM_ENC_CONTEXT streams[kMBs][kMaxAreas];
    DV_STREAM_ENC_CONTEXT* takers[kMBs][kMaxAreas + 1];
    DV_STREAM_ENC_CONTEXT* givers[kMBs][kMaxAreas + 1];
    uint32_t numTakers[kMBs] = {}, numGivers[kMBs] = {};
    DV_STREAM_ENC_CONTEXT* segTakers[kMBs * kMaxAreas];
    DV_STREAM_ENC_CONTEXT* segGivers[kMBs * kMaxAreas];
    uint32_t numSegTakers = 0, numSegGivers = 0;

    for (uint32_t j = 0; j < kMBs; ++j) {
        const DV_MBLOCK_HEADER& h = headers[j];
        for (uint32_t a = 0; a < L.numAreas; ++a) {
            DV_STREAM_ENC_CONTEXT& s = streams[j][a];
            s = {scratch[j][a], 0, 32, 0, static_cast<int16_t>(L.areaBits[a])};
            if (L.block[a] < 0) {
                // An empty block: DC 0, 8-8, class 0, end of block.
                s.readyBits = 0x00060000;
                s.numReadyBits = 16;
                s.numAvailableBits = static_cast<int16_t>(L.areaBits[a]);
                takers[j][numTakers[j]++] = &s;
                continue;
            }
            const auto k = static_cast<uint32_t>(L.block[a]);
            const DV_BLOCK_HEADER& bh = block_header(h, k, L.numLuma);
            DV_BLOCK_ENC_CONTEXT b{};
            b.psBlock = psBlocks + (j * L.numBlocks + k) * 64;
            b.numLevels = static_cast<uint8_t>(bh.numLevels < 64 ? bh.numLevels : 64);
            b.mo = L.dv100 ? (k == 0 ? h.mbmo : 1) : bh.mo;
            b.c1c0 = bh.c1c0;
            switch (qv_encode_block_vlc_dv_16s_reference(&s, &b)) {
            case DV_ENCODE_STREAM_NOT_FULL: takers[j][numTakers[j]++] = &s; break;
            case DV_ENCODE_STREAM_FULL: givers[j][numGivers[j]++] = &s; break;
            case DV_ENCODE_STREAM_FULL_STREAM_EMPTY: break;
            }
        }
    }
    for (uint32_t j = 0; j < kMBs; ++j)
        pair_up(takers[j], numTakers[j], givers[j], numGivers[j], segTakers, &numSegTakers, segGivers, &numSegGivers);
    pair_up(segTakers, numSegTakers, segGivers, numSegGivers, nullptr, nullptr, nullptr, nullptr);

    for (uint32_t j = 0; j < kMBs; ++j) {
        uint8_t* vb = pSegment + j * DV_DIF_BLOCK_SIZE;
        vb[3] = static_cast<uint8_t>(headers[j].qno & 0x0F);
        for (uint32_t a = 0; a < L.numAreas; ++a)
            std::memcpy(vb + L.areaStart[a], scratch[j][a], L.areaBits[a] / 8u + (L.block[a] < 0 ? 2u : 0u));
    }
}

} // namespace

void qvEncodeMCUVLC_DV_16s(DIF_VIDEO_BLOCK (&segment)[5], const int16_t* psBlocks, const DV_MBLOCK_HEADER (&headers)[5])
{
    encode_segment(kDV, reinterpret_cast<uint8_t*>(segment), psBlocks, headers);
}

void qvEncodeMCUVLC_DVCPRO50_16s(DIF_VIDEO_BLOCK (&segment)[5], const int16_t* psBlocks,
                                 const DV_MBLOCK_HEADER (&headers)[5])
{
    encode_segment(kDVCPRO50, reinterpret_cast<uint8_t*>(segment), psBlocks, headers);
}

void qvEncodeMCUVLC_DVCPRO100_16s(DIF_VIDEO_BLOCK_DV100 (&segment)[5], const int16_t* psBlocks,
                                  const DV_MBLOCK_HEADER (&headers)[5])
{
    encode_segment(kDVCPRO100, reinterpret_cast<uint8_t*>(segment), psBlocks, headers);
}

} // namespace QuovantSoftware
