// Test-side MBAFF frames for the deblocking tests: macroblock pairs as the standard sees them
// (ITU-T H.264 6.4.1 and 8.7 with MbaffFrameFlag 1), the macroblock and 4x4 block that hold a
// luma or chroma sample of the frame, and bS (8.7.2.1) of an edge line from the macroblocks that
// hold its p0 and q0. Nothing here looks at how the deblocker picks its neighbours.
#pragma once

#include <algorithm>
#include <vector>

#include "h264_deblocking_records.h"

namespace h264test::mbaff {

// A frame of w x h macroblock pairs. Models and records are kept by pair and position in the
// pair (top 0, bottom 1); the records' own layout is the test harness's business.
struct PairFrame {
    int w = 0, h = 0;
    int chromaHeight = 8;  // of one macroblock: 8 in 4:2:0, 16 in 4:2:2
    std::vector<bool> field;                 // per pair
    std::vector<MbModel> mbs;                // 2 * pair + position
    std::vector<H264_MB_INFO> records;       // 2 * pair + position

    const MbModel& Model(int pair, int t) const { return mbs[size_t(2 * pair + t)]; }
    const H264_MB_INFO& RecordOf(int pair, int t) const { return records[size_t(2 * pair + t)]; }
};

// A sample of a macroblock: its pair, position, and row and column inside the macroblock (field
// rows for a field macroblock).
struct Where {
    int pair, t, row, col;
};

// 6.4.1 inverted: the macroblock holding frame sample (x, y) of a plane whose macroblocks are
// mbW x mbH samples.
inline Where At(const PairFrame& f, int x, int y, int mbW, int mbH) {
    const int pair = (y / (2 * mbH)) * f.w + x / mbW;
    const int yy = y % (2 * mbH);
    if (f.field[size_t(pair)])
        return {pair, yy % 2, yy / 2, x % mbW};
    return {pair, yy / mbH, yy % mbH, x % mbW};
}
inline Where LumaAt(const PairFrame& f, int x, int y) { return At(f, x, y, 16, 16); }
inline Where ChromaAt(const PairFrame& f, int x, int y) { return At(f, x, y, 8, f.chromaHeight); }

// The frame row of row `row` of a macroblock whose pair's macroblocks are mbH rows high.
inline int FrameRow(const PairFrame& f, int pair, int t, int row, int mbH) {
    const int top = (pair / f.w) * 2 * mbH;
    return f.field[size_t(pair)] ? top + t + 2 * row : top + t * mbH + row;
}

// The luma row, inside the same macroblock, of the luma samples of chroma row j: the same field
// of the frame (SubHeightC 2 in 4:2:0, 1 in 4:2:2). For a frame macroblock in 4:2:0 chroma row
// 2k + p lies in field p, whose luma rows of that chroma row are frame rows 4k + p.
inline int LumaRowOfChroma(const PairFrame& f, int pair, int j) {
    if (f.chromaHeight == 16)
        return j;
    return f.field[size_t(pair)] ? 2 * j : 4 * (j / 2) + j % 2;
}

// 8.7.2.1: bS of the line whose p0 and q0 lie in the luma samples p and q.
inline int Strength(const PairFrame& f, const Where& p, const Where& q, bool vertical, bool mbEdge) {
    const MbModel& mp = f.Model(p.pair, p.t);
    const MbModel& mq = f.Model(q.pair, q.t);
    const bool fp = f.field[size_t(p.pair)], fq = f.field[size_t(q.pair)];
    const bool mixedModeEdgeFlag = p.pair != q.pair && fp != fq;
    if (mp.intra || mq.intra) {
        if (mbEdge && !fp && !fq)
            return 4;  // both frame macroblocks
        if (mbEdge && vertical)
            return 4;  // MbaffFrameFlag 1: vertical macroblock edges stay strong
        return 3;
    }
    const int pi = (p.row / 4) * 4 + p.col / 4, qi = (q.row / 4) * 4 + q.col / 4;
    if (mp.b[pi].coded || mq.b[qi].coded)
        return 2;
    if (mixedModeEdgeFlag)
        return 1;
    // Same kind on both sides: vectors in field units for field macroblocks.
    return ModelStrength(mp, pi, mq, qi, mbEdge, vertical, fq);
}

// A random frame: pair kinds, macroblocks of the slice type, their records with isField; under
// CAVLC an 8x8 block may be coded without coefficients.
inline PairFrame RandomFrame(std::mt19937& rng, int w, int h, bool c422, bool high, eH264SliceType type, int depth,
                             bool cavlc) {
    PairFrame f;
    f.w = w;
    f.h = h;
    f.chromaHeight = c422 ? 16 : 8;
    const int low = -6 * (depth - 8);
    const int bx = int(rng() % 3), by = int(rng() % 3);
    for (int pair = 0; pair < w * h; ++pair) {
        const bool field = rng() % 2 == 0;
        f.field.push_back(field);
        for (int t = 0; t < 2; ++t) {
            const bool intra = type == I_SLICE || rng() % 5 == 0;
            MbModel m = RandomMb(rng, intra, type == B_SLICE, bx, by);
            if (!high)
                m.transform8x8 = false;
            H264_MB_INFO r = Record(m, rng, cavlc);
            r.isField = field ? 1 : 0;
            // Mostly quantisers that filter; some anywhere down to -QpBdOffsetY, and 0 as I_PCM has.
            r.QPy = rng() % 4 == 0 ? low + int(rng() % uint32_t(52 - low)) : rng() % 16 == 0 ? 0 : int(20 + rng() % 32);
            f.mbs.push_back(m);
            f.records.push_back(r);
        }
    }
    return f;
}

}  // namespace h264test::mbaff
