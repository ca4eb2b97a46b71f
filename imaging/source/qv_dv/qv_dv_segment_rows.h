// The walk of one segment's areas by the AC decoder of a block and a stream
// context: each block's header and codes from its own area, then the
// unfinished blocks fed from the areas with room, inside each macroblock
// and then over the segment. Plain types and internal linkage only: the
// reference row of the segment decoder and the fused rows (which fall back
// on it) each compile their own copy with their own AC decoder.
#pragma once

#include "qv_dv/qv_dv_decode_types.h"

#include <cstdint>

namespace {

// Which segment layout a call of the segment decoder walks.
enum DvSegmentKind : uint32_t { kDvSegment25 = 0, kDvSegment50 = 1, kDvSegment100 = 2 };

struct DvSegmentLayout {
    uint32_t numAreas;
    uint32_t blocksPerMB;
    uint8_t areaStart[8]; // byte in the video block
    uint8_t areaBits[8];
    int8_t slot[8];       // buffer slot of the area's block; -1: room only
    bool dv100;
};

constexpr DvSegmentLayout kDvLayout25 = {
    6, 6, {4, 18, 32, 46, 60, 70}, {112, 112, 112, 112, 80, 80}, {0, 1, 2, 3, 4, 5}, false};
// Areas 1 and 3 carry an empty block; their room starts after its 16 bits.
constexpr DvSegmentLayout kDvLayout50 = {
    6, 4, {4, 20, 32, 48, 60, 70}, {112, 96, 112, 96, 80, 80}, {0, -1, 1, -1, 2, 3}, false};
// A macroblock's buffer holds the halves (Y0, Y1, Cr0, Cb0), (Y2, Y3, Cr1, Cb1).
constexpr DvSegmentLayout kDvLayout100 = {
    8, 8, {4, 14, 24, 34, 44, 54, 64, 72}, {80, 80, 80, 80, 80, 80, 64, 64}, {0, 1, 4, 5, 2, 6, 3, 7}, true};

inline const DvSegmentLayout& dv_segment_layout(uint32_t kind)
{
    return kind == kDvSegment100 ? kDvLayout100 : kind == kDvSegment50 ? kDvLayout50 : kDvLayout25;
}

constexpr uint32_t kDvSegmentMBs = 5;
constexpr uint32_t kDvMaxAreas = 8;
constexpr uint32_t kDvVideoBlockBytes = 80;

// The header of a block and, unless it ends there, its AC codes. The
// DVCPRO100 blocks are scanned in the zig-zag whatever their mode bit, which
// is kept as the macroblock's mode.
template <class Ac>
QuovantSoftware::eDVDecodeStatus dv_start_block(QuovantSoftware::DV_BLOCK_CONTEXT* b,
                                                QuovantSoftware::DV_STREAM_CONTEXT* s, bool dv100, Ac ac)
{
    using namespace QuovantSoftware;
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
    if ((word & 15) == QuovantSoftware::DV_DECODE_EOB)
        return s->numAvailableBits != 0 ? DV_DECODE_BLOCK_FULL : DV_DECODE_BLOCK_FULL_STREAM_EMPTY;
    s->readyBits = word & 15;
    s->numReadyBits = 4;
    s->numAvailableBits = static_cast<uint8_t>(s->numAvailableBits + 4);
    return ac(b, s);
}

// Unfinished blocks fed from areas with room, both in list order; what is
// left of either goes to the next level's lists when given.
template <class Ac>
void dv_distribute(QuovantSoftware::DV_BLOCK_CONTEXT* const* blocks, uint32_t numBlocks,
                   QuovantSoftware::DV_STREAM_CONTEXT* const* areas, uint32_t numAreas,
                   QuovantSoftware::DV_BLOCK_CONTEXT** leftBlocks, uint32_t* numLeftBlocks,
                   QuovantSoftware::DV_STREAM_CONTEXT** leftAreas, uint32_t* numLeftAreas, Ac ac)
{
    using namespace QuovantSoftware;
    uint32_t bi = 0, ai = 0;
    while (bi < numBlocks && ai < numAreas) {
        switch (ac(blocks[bi], areas[ai])) {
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

template <class Ac>
void dv_decode_segment_walk(const DvSegmentLayout& L, int16_t* psMCU, uint32_t* pNumLevels, const uint8_t* base,
                            Ac ac)
{
    using namespace QuovantSoftware;
    constexpr uint32_t kMBs = kDvSegmentMBs;
    DV_STREAM_CONTEXT streams[kMBs][kDvMaxAreas];
    DV_BLOCK_CONTEXT blocks[kMBs][kDvMaxAreas];
    DV_BLOCK_CONTEXT* unfinished[kMBs][kDvMaxAreas];
    DV_STREAM_CONTEXT* room[kMBs][kDvMaxAreas];
    uint32_t numUnfinished[kMBs] = {}, numRoom[kMBs] = {};
    DV_BLOCK_CONTEXT* segUnfinished[kMBs * kDvMaxAreas];
    DV_STREAM_CONTEXT* segRoom[kMBs * kDvMaxAreas];
    uint32_t numSegUnfinished = 0, numSegRoom = 0;

    for (uint32_t j = 0; j < kMBs; ++j) {
        const uint8_t* vb = base + j * kDvVideoBlockBytes;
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
            switch (dv_start_block(&b, &s, L.dv100, ac)) {
            case DV_DECODE_BLOCK_NOT_FULL: unfinished[j][numUnfinished[j]++] = &b; break;
            case DV_DECODE_BLOCK_FULL: room[j][numRoom[j]++] = &s; break;
            case DV_DECODE_BLOCK_FULL_STREAM_EMPTY: break;
            }
        }
    }
    for (uint32_t j = 0; j < kMBs; ++j)
        dv_distribute(unfinished[j], numUnfinished[j], room[j], numRoom[j], segUnfinished, &numSegUnfinished,
                      segRoom, &numSegRoom, ac);
    dv_distribute(segUnfinished, numSegUnfinished, segRoom, numSegRoom, nullptr, nullptr, nullptr, nullptr, ac);

    for (uint32_t j = 0; j < kMBs; ++j)
        for (uint32_t k = 0; k < L.blocksPerMB; ++k)
            pNumLevels[j * L.blocksPerMB + k] = blocks[j][k].lastIndex + 1u;
}

} // namespace
