// Test-side synthetic macroblocks for the deblocking tests: partitions as the standard sees them
// (intra, coefficients per transform block, reference pictures and vectors per partition), the
// H264_MB_INFO record the row decoders would leave for them, and a slow model of ITU-T H.264
// 8.7.2.1 that derives bS from the partitions, never from the records.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>

#include "qv_h264_decoder/headers/qv_h264_decoder_types.h"

namespace h264test {

// One 4x4 block as the standard sees it.
struct Block {
    bool coded;     // non-zero coefficients in its transform block (4x4, or its 8x8 under the 8x8 transform)
    int pics[2];    // the picture each used list refers to, -1 when the list is unused
    int mv[2][2];   // (x, y) per list, quarter samples
};

struct MbModel {
    bool intra;
    bool bSlice;    // the macroblock belongs to a B slice
    bool transform8x8;
    eH264DivBlockType div;
    Block b[16];    // raster order
};

constexpr uint8_t kDecodingBit[16] = {1, 2, 5, 6, 3, 4, 7, 8, 9, 10, 13, 14, 11, 12, 15, 16};

// The record the row decoders would leave for the model's macroblock. Under CAVLC the counts of
// its 4x4 blocks are kept too, and an 8x8 transform block without coefficients may still hold
// its four lumaCBP bits (sent as four empty parts).
inline H264_MB_INFO Record(const MbModel& m, std::mt19937& rng, bool cavlc = false) {
    H264_MB_INFO r;
    std::memset(&r, 0, sizeof(r));
    r.mb_type = m.intra ? I_4x4 : m.bSlice ? B_8x8 : P_8x8;
    if (!m.intra && m.div == Div_16x16)
        r.mb_type = m.bSlice ? B_16x16 : P_16x16;
    r.mbDivType = m.div;
    r.transform_size_8x8_flag = m.transform8x8;
    r.QPy = int32_t(rng() % 52);
    r.lumaCBP = rng() & 1;  // bit 0 means nothing here
    for (int i = 0; i < 16; ++i) {
        const Block& b = m.b[i];
        if (b.coded)
            r.lumaCBP |= 1u << kDecodingBit[i];
        if (m.intra)
            continue;
        r.predType[i] = uint8_t((b.pics[0] >= 0 ? 1 : 0) | (b.pics[1] >= 0 ? 2 : 0));
        for (int l = 0; l < 2; ++l) {
            // An unused list's number is whatever the record held; its vector is cleared.
            r.refNum[l][i] = b.pics[l] >= 0 ? uint8_t(b.pics[l]) : uint8_t(rng() % 4);
            r.mv[l][i].x = int16_t(b.pics[l] >= 0 ? b.mv[l][0] : 0);
            r.mv[l][i].y = int16_t(b.pics[l] >= 0 ? b.mv[l][1] : 0);
        }
    }
    if (cavlc) {
        for (int i = 0; i < 16; ++i)
            if (m.b[i].coded)
                r.numCoeffs[i] = m.transform8x8 && rng() % 2 ? 0 : uint8_t(1 + rng() % 16);
        for (uint32_t q = 0; m.transform8x8 && q < 4; ++q) {
            uint8_t* nc = r.numCoeffs + 8 * (q >> 1) + 2 * (q & 1);
            if (m.b[8 * (q >> 1) + 2 * (q & 1)].coded) {
                if ((nc[0] | nc[1] | nc[4] | nc[5]) == 0)
                    nc[rng() % 2 + 4 * (rng() % 2)] = 1;
            } else if (rng() % 2) {
                r.lumaCBP |= 0x1Eu << (4 * q);
            }
        }
    }
    return r;
}

// Table 8-15 of ITU-T H.264 with qPI clipped to -QpBdOffsetC..51: QPc of a luma QP and offset.
inline int QPc(int qpy, int offset, int bitDepthC) {
    static constexpr int kQPc30[22] = {29, 30, 31, 32, 32, 33, 34, 34, 35, 35, 36, 36, 37, 37, 37, 38, 38, 38, 39, 39, 39, 39};
    const int qpi = std::clamp(qpy + offset, -6 * (bitDepthC - 8), 51);
    return qpi < 30 ? qpi : kQPc30[qpi - 30];
}

inline int RandomVector(std::mt19937& rng, int base) {
    static constexpr int kSteps[] = {0, 0, 0, 1, -1, 2, -2, 3, -3, 4, -4, 7, -9};
    return base + kSteps[rng() % std::size(kSteps)];
}

// A macroblock of the given kind: partitions with one reference per 8x8 block and list, one
// prediction direction per 8x8 block, vectors per 4x4 block inside sub-partitions.
inline MbModel RandomMb(std::mt19937& rng, bool intra, bool bSlice, int baseX, int baseY) {
    MbModel m{};
    m.intra = intra;
    m.bSlice = bSlice;
    static constexpr eH264DivBlockType kDivs[] = {Div_16x16, Div_16x8, Div_8x16, Div_8x8, Div_8x8};
    m.div = intra ? Div_16x16 : kDivs[rng() % std::size(kDivs)];
    const bool sub8x8 = m.div == Div_8x8 && rng() % 2 == 0;
    m.transform8x8 = !sub8x8 && rng() % 3 == 0;
    bool coded8x8[4];
    for (bool& c : coded8x8)
        c = rng() % 3 == 0;
    // Partition of a raster 4x4 block: 0 for 16x16, the half or the 8x8 quadrant otherwise.
    auto partition = [&](int i) {
        const int x = i % 4, y = i / 4;
        switch (m.div) {
            case Div_16x16: return 0;
            case Div_16x8: return y / 2;
            case Div_8x16: return x / 2;
            default: return (y / 2) * 2 + x / 2;
        }
    };
    int pics[4][2];
    int mvs[4][2][2];
    for (int p = 0; p < 4; ++p) {
        const int pred = bSlice ? 1 + int(rng() % 3) : 1;
        for (int l = 0; l < 2; ++l) {
            pics[p][l] = (pred >> l) & 1 ? int(rng() % 3) : -1;
            mvs[p][l][0] = RandomVector(rng, baseX);
            mvs[p][l][1] = RandomVector(rng, baseY);
        }
    }
    for (int i = 0; i < 16; ++i) {
        Block& b = m.b[i];
        const int q8 = (i / 8) * 2 + (i % 4) / 2;
        b.coded = m.transform8x8 ? coded8x8[q8] : rng() % 4 == 0;
        const int p = partition(i);
        for (int l = 0; l < 2; ++l) {
            b.pics[l] = pics[p][l];
            b.mv[l][0] = mvs[p][l][0];
            b.mv[l][1] = mvs[p][l][1];
            if (sub8x8 && b.pics[l] >= 0 && rng() % 2 == 0) {  // a sub-partition with its own vector
                b.mv[l][0] = RandomVector(rng, baseX);
                b.mv[l][1] = RandomVector(rng, baseY);
            }
        }
    }
    return m;
}

// 8.7.2.1 for frame or field pictures (no MBAFF): bS of the edge between p (block of mp) and q
// (block of mq), macroblock edge or not.
inline int ModelStrength(const MbModel& mp, int pi, const MbModel& mq, int qi, bool mbEdge, bool vertical, bool field) {
    if (mbEdge && (mp.intra || mq.intra))
        return field && !vertical ? 3 : 4;
    if (mp.intra || mq.intra)
        return 3;
    const Block& p = mp.b[pi];
    const Block& q = mq.b[qi];
    if (p.coded || q.coded)
        return 2;
    const int maxVer = field ? 2 : 4;
    auto differ = [&](const int* v, const int* w) { return std::abs(v[0] - w[0]) >= 4 || std::abs(v[1] - w[1]) >= maxVer; };
    const int np = (p.pics[0] >= 0) + (p.pics[1] >= 0), nq = (q.pics[0] >= 0) + (q.pics[1] >= 0);
    if (np != nq)
        return 1;
    if (np == 1) {
        const int lp = p.pics[0] >= 0 ? 0 : 1, lq = q.pics[0] >= 0 ? 0 : 1;
        if (p.pics[lp] != q.pics[lq])
            return 1;
        return differ(p.mv[lp], q.mv[lq]) ? 1 : 0;
    }
    // Two vectors each: the same two pictures, as a multiset.
    const bool samePictures = (p.pics[0] == q.pics[0] && p.pics[1] == q.pics[1]) ||
                              (p.pics[0] == q.pics[1] && p.pics[1] == q.pics[0]);
    if (!samePictures)
        return 1;
    if (p.pics[0] != p.pics[1]) {
        // Vectors for the same picture are compared.
        const int lq0 = q.pics[0] == p.pics[0] ? 0 : 1;
        return differ(p.mv[0], q.mv[lq0]) || differ(p.mv[1], q.mv[1 - lq0]) ? 1 : 0;
    }
    const bool straight = differ(p.mv[0], q.mv[0]) || differ(p.mv[1], q.mv[1]);
    const bool crossed = differ(p.mv[0], q.mv[1]) || differ(p.mv[1], q.mv[0]);
    return straight && crossed ? 1 : 0;
}

}  // namespace h264test
