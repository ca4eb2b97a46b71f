// The variable-length decoding of one video segment: block headers, the AC
// codes and the redistribution of overflow bits, first inside each
// macroblock, then over the whole segment. All state lives on the stack.
#include "qv_dv/qv_dv_block_decoding.h"
#include "qv_dv/qv_dv_block_families.h"

namespace QuovantSoftware {

eDVDecodeStatus qvDecodeACBlock_DV_16s(DV_BLOCK_CONTEXT* pBlock, DV_STREAM_CONTEXT* pStream)
{
    return qv_decode_ac_dv_16s_namespace::impl::p(pBlock, pStream);
}

namespace {

// The header of a block and, unless it ends there, its AC codes. The
// DVCPRO100 blocks are scanned in the zig-zag whatever their mode bit, which
// is kept as the macroblock's mode.
eDVDecodeStatus start_block(DV_BLOCK_CONTEXT* b, DV_STREAM_CONTEXT* s, bool dv100)
{
    const uint32_t word = (uint32_t{s->pbSource[0]} << 8) | s->pbSource[1];
    s->pbSource += 2;
    s->numAvailableBits = static_cast<uint8_t>(s->numAvailableBits - 16);
    b->psBlock[0] = static_cast<int16_t>(static_cast<int16_t>(word) >> 7);
    b->numRemainBits = 0;
    b->remainBits = 0;
    b->lastIndex = 0;
    const auto mo = static_cast<uint8_t>((word >> 6) & 1);
    b->mo = dv100 ? 0 : mo;
    b->mbmo = dv100 ? mo : 0;
    b->c1c0 = static_cast<uint8_t>((word >> 4) & 3);
    if ((word & 15) == DV_DECODE_EOB)
        return s->numAvailableBits != 0 ? DV_DECODE_BLOCK_FULL : DV_DECODE_BLOCK_FULL_STREAM_EMPTY;
    s->readyBits = word & 15;
    s->numReadyBits = 4;
    s->numAvailableBits = static_cast<uint8_t>(s->numAvailableBits + 4);
    return qvDecodeACBlock_DV_16s(b, s);
}

struct SegmentLayout {
    uint32_t numAreas;
    uint32_t blocksPerMB;
    uint8_t areaStart[8]; // byte in the video block
    uint8_t areaBits[8];
    int8_t slot[8];       // buffer slot of the area's block; -1: room only
    bool dv100;
};

constexpr SegmentLayout kDV = {6, 6, {4, 18, 32, 46, 60, 70}, {112, 112, 112, 112, 80, 80}, {0, 1, 2, 3, 4, 5}, false};
// Areas 1 and 3 carry an empty block; their room starts after its 16 bits.
constexpr SegmentLayout kDVCPRO50 = {
    6, 4, {4, 20, 32, 48, 60, 70}, {112, 96, 112, 96, 80, 80}, {0, -1, 1, -1, 2, 3}, false};
// A macroblock's buffer holds the halves (Y0, Y1, Cr0, Cb0), (Y2, Y3, Cr1, Cb1).
constexpr SegmentLayout kDVCPRO100 = {
    8, 8, {4, 14, 24, 34, 44, 54, 64, 72}, {80, 80, 80, 80, 80, 80, 64, 64}, {0, 1, 4, 5, 2, 6, 3, 7}, true};

constexpr uint32_t kMaxAreas = 8;
constexpr uint32_t kMBs = DV_NUM_MB_IN_VIDEO_SEQ;

// Unfinished blocks fed from areas with room, both in list order; what is
// left of either goes to the next level's lists when given.
void distribute(DV_BLOCK_CONTEXT* const* blocks, uint32_t numBlocks, DV_STREAM_CONTEXT* const* areas,
                uint32_t numAreas, DV_BLOCK_CONTEXT** leftBlocks, uint32_t* numLeftBlocks,
                DV_STREAM_CONTEXT** leftAreas, uint32_t* numLeftAreas)
{
    uint32_t bi = 0, ai = 0;
    while (bi < numBlocks && ai < numAreas) {
        switch (qvDecodeACBlock_DV_16s(blocks[bi], areas[ai])) {
        case DV_DECODE_BLOCK_NOT_FULL: ++ai; break;
        case DV_DECODE_BLOCK_FULL_STREAM_EMPTY: ++bi; ++ai; break;
        case DV_DECODE_BLOCK_FULL: ++bi; break;
        }
    }
    if (!leftBlocks)
        return;
    for (; bi < numBlocks; ++bi)
        leftBlocks[(*numLeftBlocks)++] = blocks[bi];
    for (; ai < numAreas; ++ai)
        leftAreas[(*numLeftAreas)++] = areas[ai];
}

void decode_segment(const SegmentLayout& L, int16_t* psMCU, uint32_t* pNumLevels, const DIF_VIDEO_BLOCK* pSegment)
{
    DV_STREAM_CONTEXT streams[kMBs][kMaxAreas];
    DV_BLOCK_CONTEXT blocks[kMBs][kMaxAreas];
    DV_BLOCK_CONTEXT* unfinished[kMBs][kMaxAreas];
    DV_STREAM_CONTEXT* room[kMBs][kMaxAreas];
    uint32_t numUnfinished[kMBs] = {}, numRoom[kMBs] = {};
    DV_BLOCK_CONTEXT* segUnfinished[kMBs * kMaxAreas];
    DV_STREAM_CONTEXT* segRoom[kMBs * kMaxAreas];
    uint32_t numSegUnfinished = 0, numSegRoom = 0;

    const auto* base = reinterpret_cast<const uint8_t*>(pSegment);
    for (uint32_t j = 0; j < kMBs; ++j) {
        const uint8_t* vb = base + j * DV_DIF_BLOCK_SIZE;
        for (uint32_t a = 0; a < L.numAreas; ++a) {
            DV_STREAM_CONTEXT& s = streams[j][a];
            s = {vb + L.areaStart[a], 0, 0, L.areaBits[a], 0};
            if (L.slot[a] < 0) {
                room[j][numRoom[j]++] = &s;
                continue;
            }
            DV_BLOCK_CONTEXT& b = blocks[j][L.slot[a]];
            b = {};
            b.psBlock = psMCU + (j * L.blocksPerMB + static_cast<uint32_t>(L.slot[a])) * 64;
            switch (start_block(&b, &s, L.dv100)) {
            case DV_DECODE_BLOCK_NOT_FULL: unfinished[j][numUnfinished[j]++] = &b; break;
            case DV_DECODE_BLOCK_FULL: room[j][numRoom[j]++] = &s; break;
            case DV_DECODE_BLOCK_FULL_STREAM_EMPTY: break;
            }
        }
    }
    for (uint32_t j = 0; j < kMBs; ++j)
        distribute(unfinished[j], numUnfinished[j], room[j], numRoom[j], segUnfinished, &numSegUnfinished, segRoom,
                   &numSegRoom);
    distribute(segUnfinished, numSegUnfinished, segRoom, numSegRoom, nullptr, nullptr, nullptr, nullptr);

    for (uint32_t j = 0; j < kMBs; ++j)
        for (uint32_t k = 0; k < L.blocksPerMB; ++k)
            pNumLevels[j * L.blocksPerMB + k] = blocks[j][k].lastIndex + 1u;
}

} // namespace

eDVDecodeStatus qv_decode_block_dv_16s_reference(DV_BLOCK_CONTEXT* pBlock, DV_STREAM_CONTEXT* pStream)
{
    return start_block(pBlock, pStream, false);
}

void qvDecodeMCUVLC_DV_16s(int16_t* psMCU, uint32_t* pNumLevels, const DIF_VIDEO_BLOCK* pSegment)
{
    decode_segment(kDV, psMCU, pNumLevels, pSegment);
}

void qvDecodeMCUVLC_DVCPRO50_16s(int16_t* psMCU, uint32_t* pNumLevels, const DIF_VIDEO_BLOCK* pSegment)
{
    decode_segment(kDVCPRO50, psMCU, pNumLevels, pSegment);
}

void qvDecodeMCUVLC_DVCPRO100_16s(int16_t* psMCU, uint32_t* pNumLevels, const DIF_VIDEO_BLOCK* pSegment)
{
    decode_segment(kDVCPRO100, psMCU, pNumLevels, pSegment);
}

} // namespace QuovantSoftware
