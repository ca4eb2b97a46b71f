// A per-line model of the H.264 edge filters (ITU-T H.264 8.7.2.3 and 8.7.2.4) and of which
// strength, threshold and filter each entry point applies to each line, written from the clause
// and the entry points' descriptions rather than from the kernels' walks. Shared by the filter
// test and the differential fuzz target.
#pragma once

#include "qv_h264_functions/qv_h264_deblocking.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace h264_deblocking_model {

// Table 8-16 and Table 8-17 (tC0 for bS 1, 2, 3) of ITU-T H.264, indexed by indexA / indexB.
inline constexpr uint8_t kAlpha[52] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,   0,   0,   0,   0,   0,   0,   4,   4,
                                       5,  6,  7,  8,  9,  10, 12, 13, 15, 17,  20,  22,  25,  28,  32,  36,  40,  45,
                                       50, 56, 63, 71, 80, 90, 101, 113, 127, 144, 162, 182, 203, 226, 255, 255};
inline constexpr uint8_t kBeta[52] = {0, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0,  0,  0,  0,  0,  0,  2,  2,
                                      2, 3, 3, 3, 3, 4, 4, 4,  6,  6,  7,  7,  8,  8,  9,  9,  10, 10,
                                      11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 18, 18};
inline constexpr uint8_t kTc0[52][3] = {
    {0, 0, 0},   {0, 0, 0},   {0, 0, 0},   {0, 0, 0},    {0, 0, 0},    {0, 0, 0},    {0, 0, 0},    {0, 0, 0},
    {0, 0, 0},   {0, 0, 0},   {0, 0, 0},   {0, 0, 0},    {0, 0, 0},    {0, 0, 0},    {0, 0, 0},    {0, 0, 0},
    {0, 0, 0},   {0, 0, 1},   {0, 0, 1},   {0, 0, 1},    {0, 0, 1},    {0, 1, 1},    {0, 1, 1},    {1, 1, 1},
    {1, 1, 1},   {1, 1, 1},   {1, 1, 1},   {1, 1, 2},    {1, 1, 2},    {1, 1, 2},    {1, 1, 2},    {1, 2, 3},
    {1, 2, 3},   {2, 2, 3},   {2, 2, 4},   {2, 3, 4},    {2, 3, 4},    {3, 3, 5},    {3, 4, 6},    {3, 4, 6},
    {4, 5, 7},   {4, 5, 8},   {4, 6, 9},   {5, 7, 10},   {6, 8, 11},   {6, 8, 13},   {7, 10, 14},  {8, 11, 16},
    {9, 12, 18}, {10, 13, 20}, {11, 15, 23}, {13, 17, 25}};

inline int Clip3(int x, int y, int z) { return z < x ? x : z > y ? y : z; }

// One line across an edge, p[0] and q[0] nearest to it; chromaStyleFilteringFlag as chroma.
inline void FilterLine(int p[4], int q[4], bool chroma, int bS, int alpha, int beta, int tC0, int bitDepth) {
    const int maxValue = (1 << bitDepth) - 1;
    const bool filterSamplesFlag =
        bS != 0 && std::abs(p[0] - q[0]) < alpha && std::abs(p[1] - p[0]) < beta && std::abs(q[1] - q[0]) < beta;
    if (!filterSamplesFlag)
        return;
    const int ap = std::abs(p[2] - p[0]), aq = std::abs(q[2] - q[0]);
    int pf[3] = {p[0], p[1], p[2]}, qf[3] = {q[0], q[1], q[2]};
    if (bS < 4) {
        const int tC = chroma ? tC0 + 1 : tC0 + (ap < beta) + (aq < beta);
        const int delta = Clip3(-tC, tC, ((q[0] - p[0]) * 4 + (p[1] - q[1]) + 4) >> 3);
        pf[0] = Clip3(0, maxValue, p[0] + delta);
        qf[0] = Clip3(0, maxValue, q[0] - delta);
        if (!chroma && ap < beta)
            pf[1] = p[1] + Clip3(-tC0, tC0, (p[2] + ((p[0] + q[0] + 1) >> 1) - 2 * p[1]) >> 1);
        if (!chroma && aq < beta)
            qf[1] = q[1] + Clip3(-tC0, tC0, (q[2] + ((p[0] + q[0] + 1) >> 1) - 2 * q[1]) >> 1);
    } else {
        const bool small = std::abs(p[0] - q[0]) < ((alpha >> 2) + 2);
        if (!chroma && ap < beta && small) {
            pf[0] = (p[2] + 2 * p[1] + 2 * p[0] + 2 * q[0] + q[1] + 4) >> 3;
            pf[1] = (p[2] + p[1] + p[0] + q[0] + 2) >> 2;
            pf[2] = (2 * p[3] + 3 * p[2] + p[1] + p[0] + q[0] + 4) >> 3;
        } else {
            pf[0] = (2 * p[1] + p[0] + q[1] + 2) >> 2;
        }
        if (!chroma && aq < beta && small) {
            qf[0] = (p[1] + 2 * p[0] + 2 * q[0] + 2 * q[1] + q[2] + 4) >> 3;
            qf[1] = (p[0] + q[0] + q[1] + q[2] + 2) >> 2;
            qf[2] = (2 * q[3] + 3 * q[2] + q[1] + q[0] + p[0] + 4) >> 3;
        } else {
            qf[0] = (2 * q[1] + q[0] + p[1] + 2) >> 2;
        }
    }
    for (int i = 0; i < 3; ++i) {
        p[i] = pf[i];
        q[i] = qf[i];
    }
}

enum class Kind { LumaV, LumaH, LumaMbaff, C420V, C420H, C420Mbaff, C422V, C422H, C422Mbaff };

// Where an entry point's edges lie and how its lines map to luma samples along them.
struct Geometry {
    bool vertical;
    bool luma;
    bool mbaff;
    int lines;         // along each edge
    int edges;
    int lumaEdge[4];   // the luma edge whose strengths and tC0 each edge takes
    int lumaPerLine;   // luma samples along the edge per line (non-MBAFF)
};

inline Geometry GeometryOf(Kind k) {
    switch (k) {
        case Kind::LumaV: return {true, true, false, 16, 4, {0, 1, 2, 3}, 1};
        case Kind::LumaH: return {false, true, false, 16, 4, {0, 1, 2, 3}, 1};
        case Kind::LumaMbaff: return {true, true, true, 8, 1, {0}, 0};
        case Kind::C420V: return {true, false, false, 8, 2, {0, 2}, 2};
        case Kind::C420H: return {false, false, false, 8, 2, {0, 2}, 2};
        case Kind::C420Mbaff: return {true, false, true, 4, 1, {0}, 0};
        case Kind::C422V: return {true, false, false, 16, 2, {0, 2}, 1};
        case Kind::C422H: return {false, false, false, 8, 4, {0, 1, 2, 3}, 2};
        case Kind::C422Mbaff: return {true, false, true, 8, 1, {0}, 0};
    }
    return {};
}

// Every entry point with the kind of edges it filters.
template <class T>
struct Entry {
    const char* name;
    Kind kind;
    void (*fn)(const QV_DEBLOCKING_FILTER_PARAMETERS_H264<T>&);
};

inline const Entry<uint8_t> kEntries8[] = {
    {"luma_vert_8u", Kind::LumaV, qvDoDeblockingLumaVertEdge_H264_8u},
    {"luma_horz_8u", Kind::LumaH, qvDoDeblockingLumaHorzEdge_H264_8u},
    {"luma_mbaff_8u", Kind::LumaMbaff, qvDoDeblockingLumaVertEdge_H264_MBAFF_8u},
    {"c420_vert_8u", Kind::C420V, qvDoDeblockingChroma420VertEdge_H264_8u},
    {"c420_horz_8u", Kind::C420H, qvDoDeblockingChroma420HorzEdge_H264_8u},
    {"c420_mbaff_8u", Kind::C420Mbaff, qvDoDeblockingChroma420VertEdge_H264_MBAFF_8u},
    {"c422_vert_8u", Kind::C422V, qvDoDeblockingChroma422VertEdge_H264_8u},
    {"c422_horz_8u", Kind::C422H, qvDoDeblockingChroma422HorzEdge_H264_8u},
    {"c422_mbaff_8u", Kind::C422Mbaff, qvDoDeblockingChroma422VertEdge_H264_MBAFF_8u},
};

inline const Entry<uint16_t> kEntries16[] = {
    {"luma_vert_16u", Kind::LumaV, qvDoDeblockingLumaVertEdge_H264_16u},
    {"luma_horz_16u", Kind::LumaH, qvDoDeblockingLumaHorzEdge_H264_16u},
    {"luma_mbaff_16u", Kind::LumaMbaff, qvDoDeblockingLumaVertEdge_H264_MBAFF_16u},
    {"c420_vert_16u", Kind::C420V, qvDoDeblockingChroma420VertEdge_H264_16u},
    {"c420_horz_16u", Kind::C420H, qvDoDeblockingChroma420HorzEdge_H264_16u},
    {"c420_mbaff_16u", Kind::C420Mbaff, qvDoDeblockingChroma420VertEdge_H264_MBAFF_16u},
    {"c422_vert_16u", Kind::C422V, qvDoDeblockingChroma422VertEdge_H264_16u},
    {"c422_horz_16u", Kind::C422H, qvDoDeblockingChroma422HorzEdge_H264_16u},
    {"c422_mbaff_16u", Kind::C422Mbaff, qvDoDeblockingChroma422VertEdge_H264_MBAFF_16u},
};

inline int LinesOf(Kind k) {
    const Geometry g = GeometryOf(k);
    return g.lines * g.edges;
}

// The plane every case uses: the macroblock at row 4, column 16 of 64 x 24 samples, on a
// 32-byte boundary with a row distance of a multiple of 64 bytes, as the SIMD rows require.
inline constexpr int kWidth = 64, kHeight = 24, kTop = 4, kLeft = 16;

struct Case {
    int depth;
    int alpha[2], beta[2], clip[16];
    uint8_t strengths[16];
    uint32_t recordDepth;  // what an 8-bit record says: its entry points must not care
    std::vector<int> plane;
};

template <class T>
struct Plane {
    std::vector<T> storage;
    T* s;  // the first sample, 64-byte aligned
    explicit Plane(const std::vector<int>& v) : storage(v.size() + 64) {
        const uintptr_t a = reinterpret_cast<uintptr_t>(storage.data());
        s = storage.data() + ((64 - a % 64) % 64) / sizeof(T);
        const int* in = v.data();
        for (size_t i = 0, n = v.size(); i < n; ++i)
            s[i] = T(in[i]);
    }
    Plane(const Plane&) = delete;
    T* origin() { return s + kTop * kWidth + kLeft; }
    int FirstDifference(const Plane& o) const {
        if (std::memcmp(s, o.s, sizeof(T) * size_t(kWidth * kHeight)) == 0)
            return -1;
        for (size_t i = 0; i < size_t(kWidth * kHeight); ++i)
            if (s[i] != o.s[i])
                return int(i);
        return -1;
    }
};

template <class T>
QV_DEBLOCKING_FILTER_PARAMETERS_H264<T> MakeRecord(const Case& c, T* origin) {
    QV_DEBLOCKING_FILTER_PARAMETERS_H264<T> r;
    std::memset(&r, 0, sizeof(r));
    r.pPlane = origin;
    r.planePitch = kWidth;
    for (int i = 0; i < 2; ++i) {
        r.alpha[i] = T(c.alpha[i]);
        r.beta[i] = T(c.beta[i]);
    }
    for (int i = 0; i < 16; ++i)
        r.clipValues[i] = T(c.clip[i]);
    const uint8_t* sp = c.strengths;
    std::memcpy(reinterpret_cast<char*>(&r) + offsetof(QV_DEBLOCKING_FILTER_PARAMETERS_H264<T>, strengths), &sp,
                sizeof(sp));
    r.bitDepth = sizeof(T) == 2 ? uint32_t(c.depth) : c.recordDepth;
    return r;
}

// Applies the entry point of kind k as described to the plane; returns the lines whose samples
// the filter may change (filterSamplesFlag held).
template <class T>
int ModelEntry(Kind k, const Case& c, Plane<T>& plane) {
    const Geometry g = GeometryOf(k);
    T* o = plane.origin();
    int filtered = 0;
    for (int e = 0; e < g.edges; ++e) {
        const int le = g.lumaEdge[e];
        const uint8_t* bs = c.strengths + 4 * le;
        if (bs[0] == 0 && bs[1] == 0 && bs[2] == 0 && bs[3] == 0)
            continue;
        const int ai = g.mbaff || le == 0 ? 0 : 1;
        if (g.mbaff && c.alpha[0] == 0)
            continue;
        // Horizontal edges decide strong or normal once per edge: luma on four 4s, chroma on
        // the first byte, except the 4:2:0 inner chroma edge, which is never strong.
        const bool horizontalStrong = k == Kind::LumaH ? (bs[0] == 4 && bs[1] == 4 && bs[2] == 4 && bs[3] == 4)
                                      : k == Kind::C420H ? (le == 0 && bs[0] == 4)
                                      : k == Kind::C422H ? bs[0] == 4
                                                         : false;
        const int across = 4 * e;  // edge e lies 4e samples in
        for (int i = 0; i < g.lines; ++i) {
            const int seg = g.mbaff ? i * 4 / g.lines : i * g.lumaPerLine / 4;
            int bS = bs[seg];
            if (!g.vertical) {
                if (horizontalStrong)
                    bS = 4;
                else if (bS == 4)
                    bS = 3;  // normal filter; tC0 still from the segment's clip value
            }
            int p[4], q[4];
            auto at = [&](int j) -> T& {  // j >= 0: q_j, j < 0: p_(-j-1)
                return g.vertical ? o[i * kWidth + across + j] : o[(across + j) * kWidth + i];
            };
            for (int j = 0; j < 4; ++j) {
                q[j] = at(j);
                p[j] = at(-j - 1);
            }
            const int depth = sizeof(T) == 1 ? 8 : c.depth;
            const bool passes = bS != 0 && std::abs(p[0] - q[0]) < c.alpha[ai] && std::abs(p[1] - p[0]) < c.beta[ai] &&
                                std::abs(q[1] - q[0]) < c.beta[ai];
            FilterLine(p, q, !g.luma, bS, c.alpha[ai], c.beta[ai], c.clip[4 * le + seg], depth);
            filtered += passes;
            for (int j = 0; j < 3; ++j) {
                at(j) = T(q[j]);
                at(-j - 1) = T(p[j]);
            }
        }
    }
    return filtered;
}

// Step content: a base per 4x4 cell within about alpha of the plane's base, noise within about
// beta, so that about half the lines pass the threshold tests.
inline void StepContent(Case& c, std::mt19937_64& rng, int cellSpread, int noise) {
    const int maxValue = (1 << c.depth) - 1;
    const int base = int(rng() % uint64_t(maxValue + 1));
    int cells[(kWidth / 4) * (kHeight / 4)];
    for (int& v : cells)
        v = base + int(rng() % uint64_t(2 * cellSpread + 1)) - cellSpread;
    c.plane.assign(size_t(kWidth * kHeight), 0);
    // Through plain pointers: a case's 1,536 samples are most of a check's time under the
    // sanitizers' unoptimised build.
    int* out = c.plane.data();
    const uint64_t noiseValues = uint64_t(2 * noise + 1);
    for (int y = 0; y < kHeight; ++y) {
        const int* cellRow = cells + (y / 4) * (kWidth / 4);
        for (int x = 0; x < kWidth; ++x)
            *out++ = Clip3(0, maxValue, cellRow[x / 4] + int(rng() % noiseValues) - noise);
    }
}

// Content and thresholds under which nearly every line passes, for the fixed shapes.
inline void SmoothContent(Case& c, std::mt19937_64& rng) {
    const int s = c.depth - 8;
    for (int i = 0; i < 2; ++i) {
        if (c.alpha[i] != 0)
            c.alpha[i] = 255 << s;
        c.beta[i] = 18 << s;
    }
    for (int& v : c.clip)
        v = int(rng() % 8) << s;
    StepContent(c, rng, 12 << s, 2 << s);
}

// standardOnly: the strength shapes the standard's derivation gives and table thresholds only,
// the domain in which the SIMD rows must equal the reference.
inline Case RandomCase(std::mt19937_64& rng, Kind, int depth, bool standardOnly = false) {
    Case c{};
    c.depth = depth;
    const int s = depth - 8;
    auto pick = [&](int n) { return int(rng() % uint64_t(n)); };
    int indexA[2];
    for (int i = 0; i < 2; ++i) {
        indexA[i] = 16 + pick(36);
        const int indexB = pick(4) == 0 ? pick(52) : 16 + pick(36);
        c.alpha[i] = kAlpha[indexA[i]] << s;
        c.beta[i] = kBeta[indexB] << s;
        if (!standardOnly && pick(8) == 0)  // values no table holds; the plain filters take them as they come
            c.alpha[i] = pick((255 << s) + 1);
        if (!standardOnly && pick(8) == 0)
            c.beta[i] = pick((18 << s) + 1);
    }
    const int shape = standardOnly ? 1 + pick(2) : pick(3);
    for (int e = 0; e < 4; ++e) {
        const bool allFour = e == 0 && pick(2) == 0;
        const bool zeroEdge = pick(6) == 0;
        for (int seg = 0; seg < 4; ++seg) {
            uint8_t v;
            if (zeroEdge)
                v = 0;
            else if (shape == 0)  // odd shapes: any strength anywhere
                v = uint8_t(pick(5));
            else if (allFour)
                v = 4;
            else
                v = uint8_t(pick(4));
            c.strengths[4 * e + seg] = v;
            const int bS = v == 0 ? 0 : v > 3 ? 3 : v;
            c.clip[4 * e + seg] = !standardOnly && pick(10) == 0 ? pick((25 << s) + 1)
                                  : bS == 0 ? pick(3) << s
                                            : kTc0[indexA[e ? 1 : 0]][bS - 1] << s;
        }
    }
    c.recordDepth = uint32_t(pick(64));
    const int spread = (c.alpha[0] > c.alpha[1] ? c.alpha[0] : c.alpha[1]) / 2 + 1;
    StepContent(c, rng, spread, (c.beta[0] > c.beta[1] ? c.beta[0] : c.beta[1]) / 2 + 1);
    return c;
}

inline std::string Describe(const Case& c) {
    std::ostringstream o;
    o << "alpha " << c.alpha[0] << "," << c.alpha[1] << " beta " << c.beta[0] << "," << c.beta[1] << " bS";
    for (uint8_t v : c.strengths)
        o << ' ' << int(v);
    o << " tC0";
    for (int v : c.clip)
        o << ' ' << v;
    return o.str();
}

}  // namespace h264_deblocking_model
