// The scalar edge walks of the H.264 loop filter (ITU-T H.264 8.7.2.3 and 8.7.2.4), shared by the
// reference rows and the plain filters of both sample types. A line is one row across a vertical
// edge or one column across a horizontal one; every term is taken from the samples as they were
// before the line was touched.
#pragma once

#include "qv_h264_functions/qv_h264_deblocking_records.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qv_deblocking_detail {

// Clip1 of the 8-bit filters goes through the table; the 16-bit ones compare with their depth.
struct clip_8u {
    int operator()(int v) const { return ClampTbl[v + 256]; }
};
struct clip_depth {
    int maxValue;
    int operator()(int v) const { return v < 0 ? 0 : v > maxValue ? maxValue : v; }
};

inline int absolute(int v) { return v < 0 ? -v : v; }
inline int clip3(int low, int high, int v) { return v < low ? low : v > high ? high : v; }

inline uint32_t edge_word(const uint8_t* strengths, int first) {
    uint32_t w;
    std::memcpy(&w, strengths + first, 4);
    return w;
}
inline constexpr uint32_t kAllStrong = 0x04040404u;

// s points at q0; step leads from q0 to q1, so p0 is at -step.
template <class T, class Clip>
inline void luma_line(T* s, ptrdiff_t step, bool strong, int alpha, int beta, int tc0, Clip clip) {
    const int p0 = s[-step], p1 = s[-2 * step], q0 = s[0], q1 = s[step];
    if (!(absolute(p0 - q0) < alpha && absolute(p1 - p0) < beta && absolute(q1 - q0) < beta))
        return;
    const int p2 = s[-3 * step], q2 = s[2 * step];
    const bool ap = absolute(p2 - p0) < beta, aq = absolute(q2 - q0) < beta;
    if (strong) {
        const bool near = absolute(p0 - q0) < (alpha >> 2) + 2;
        if (ap && near) {
            const int p3 = s[-4 * step];
            s[-step] = T((p2 + 2 * p1 + 2 * p0 + 2 * q0 + q1 + 4) >> 3);
            s[-2 * step] = T((p2 + p1 + p0 + q0 + 2) >> 2);
            s[-3 * step] = T((2 * p3 + 3 * p2 + p1 + p0 + q0 + 4) >> 3);
        } else {
            s[-step] = T((2 * p1 + p0 + q1 + 2) >> 2);
        }
        if (aq && near) {
            const int q3 = s[3 * step];
            s[0] = T((p1 + 2 * p0 + 2 * q0 + 2 * q1 + q2 + 4) >> 3);
            s[step] = T((p0 + q0 + q1 + q2 + 2) >> 2);
            s[2 * step] = T((2 * q3 + 3 * q2 + q1 + q0 + p0 + 4) >> 3);
        } else {
            s[0] = T((2 * q1 + q0 + p1 + 2) >> 2);
        }
        return;
    }
    const int tc = tc0 + int(ap) + int(aq);
    const int delta = clip3(-tc, tc, (((q0 - p0) * 4) + (p1 - q1) + 4) >> 3);
    s[-step] = T(clip(p0 + delta));
    s[0] = T(clip(q0 - delta));
    if (ap)
        s[-2 * step] = T(p1 + clip3(-tc0, tc0, (p2 + ((p0 + q0 + 1) >> 1) - 2 * p1) >> 1));
    if (aq)
        s[step] = T(q1 + clip3(-tc0, tc0, (q2 + ((p0 + q0 + 1) >> 1) - 2 * q1) >> 1));
}

// Chroma lines change p0 and q0 only.
template <class T, class Clip>
inline void chroma_line(T* s, ptrdiff_t step, bool strong, int alpha, int beta, int tc0, Clip clip) {
    const int p0 = s[-step], p1 = s[-2 * step], q0 = s[0], q1 = s[step];
    if (!(absolute(p0 - q0) < alpha && absolute(p1 - p0) < beta && absolute(q1 - q0) < beta))
        return;
    if (strong) {
        s[-step] = T((2 * p1 + p0 + q1 + 2) >> 2);
        s[0] = T((2 * q1 + q0 + p1 + 2) >> 2);
        return;
    }
    const int tc = tc0 + 1;
    const int delta = clip3(-tc, tc, (((q0 - p0) * 4) + (p1 - q1) + 4) >> 3);
    s[-step] = T(clip(p0 + delta));
    s[0] = T(clip(q0 - delta));
}

// Four vertical luma edges, 16 rows; the strong filter per segment of bS 4.
template <class T, class Clip>
inline void luma_vertical(T* plane, ptrdiff_t pitch, const T* alpha, const T* beta, const T* thresholds,
                          const uint8_t* bs, Clip clip) {
    for (int e = 0; e < 4; ++e) {
        if (edge_word(bs, 4 * e) == 0)
            continue;
        const int a = alpha[e ? 1 : 0], b = beta[e ? 1 : 0];
        for (int r = 0; r < 16; ++r) {
            const int k = 4 * e + r / 4;
            if (bs[k] != 0)
                luma_line(plane + r * pitch + 4 * e, 1, bs[k] == 4, a, b, thresholds[k], clip);
        }
    }
}

// Four horizontal luma edges, 16 columns; the strong filter only on an edge of four 4s.
template <class T, class Clip>
inline void luma_horizontal(T* plane, ptrdiff_t pitch, const T* alpha, const T* beta, const T* thresholds,
                            const uint8_t* bs, Clip clip) {
    for (int e = 0; e < 4; ++e) {
        const uint32_t word = edge_word(bs, 4 * e);
        if (word == 0)
            continue;
        const int a = alpha[e ? 1 : 0], b = beta[e ? 1 : 0];
        T* row = plane + 4 * e * pitch;
        for (int c = 0; c < 16; ++c) {
            const int k = 4 * e + c / 4;
            if (word == kAllStrong)
                luma_line(row + c, pitch, true, a, b, 0, clip);
            else if (bs[k] != 0)
                luma_line(row + c, pitch, false, a, b, thresholds[k], clip);
        }
    }
}

// The left macroblock edge over eight rows, pitch apart; two rows per strength.
template <class T, class Clip>
inline void luma_mbaff(T* plane, ptrdiff_t pitch, int alpha, int beta, const T* thresholds, const uint8_t* bs,
                       Clip clip) {
    if (alpha == 0 || edge_word(bs, 0) == 0)
        return;
    for (int r = 0; r < 8; ++r)
        if (bs[r >> 1] != 0)
            luma_line(plane + r * pitch, 1, bs[r >> 1] == 4, alpha, beta, thresholds[r >> 1], clip);
}

// Chroma edges at columns 0 and 4 on luma edges 0 and 2; rows is 8 (4:2:0) or 16 (4:2:2).
// thresholds holds edge 0's four tC0, then edge 2's.
template <class T, class Clip>
inline void chroma_vertical(T* plane, ptrdiff_t pitch, int rows, const T* alpha, const T* beta, const T* thresholds,
                            const uint8_t* bs, Clip clip) {
    const int perSegment = rows / 4;
    for (int j = 0; j < 2; ++j) {
        if (edge_word(bs, 8 * j) == 0)
            continue;
        for (int r = 0; r < rows; ++r) {
            const int seg = r / perSegment;
            const int strength = bs[8 * j + seg];
            if (strength != 0)
                chroma_line(plane + r * pitch + 4 * j, 1, strength == 4, alpha[j], beta[j], thresholds[4 * j + seg],
                            clip);
        }
    }
}

// One horizontal chroma edge of eight columns: strengths and thresholds of its four segments,
// two columns each. strongFirst: byte 0 of 4 makes the whole edge strong.
template <class T, class Clip>
inline void chroma_horizontal_edge(T* row, ptrdiff_t pitch, bool strongFirst, int alpha, int beta,
                                   const T* thresholds, const uint8_t* bs, Clip clip) {
    if (edge_word(bs, 0) == 0)
        return;
    const bool strong = strongFirst && bs[0] == 4;
    for (int c = 0; c < 8; ++c) {
        if (strong)
            chroma_line(row + c, pitch, true, alpha, beta, 0, clip);
        else if (bs[c / 2] != 0)
            chroma_line(row + c, pitch, false, alpha, beta, thresholds[c / 2], clip);
    }
}

// 4:2:0 horizontal: rows 0 and 4; the inner edge never takes the strong filter.
template <class T, class Clip>
inline void chroma_horizontal_420(T* plane, ptrdiff_t pitch, const T* alpha, const T* beta, const T* thresholds,
                                  const uint8_t* bs, Clip clip) {
    chroma_horizontal_edge(plane, pitch, true, alpha[0], beta[0], thresholds, bs, clip);
    chroma_horizontal_edge(plane + 4 * pitch, pitch, false, alpha[1], beta[1], thresholds + 4, bs + 8, clip);
}

// 4:2:2 horizontal: rows 0, 4, 8 and 12, one per luma edge, each strong when its first byte is 4.
template <class T, class Clip>
inline void chroma_horizontal_422(T* plane, ptrdiff_t pitch, const T* alpha, const T* beta, const T* thresholds,
                                  const uint8_t* bs, Clip clip) {
    for (int e = 0; e < 4; ++e)
        chroma_horizontal_edge(plane + 4 * e * pitch, pitch, true, alpha[e ? 1 : 0], beta[e ? 1 : 0],
                               thresholds + 4 * e, bs + 4 * e, clip);
}

// The left chroma edge of an MBAFF half: rows 4 (4:2:0) or 8 (4:2:2), pitch apart.
template <class T, class Clip>
inline void chroma_mbaff(T* plane, ptrdiff_t pitch, int rows, int alpha, int beta, const T* thresholds,
                         const uint8_t* bs, Clip clip) {
    if (alpha == 0 || edge_word(bs, 0) == 0)
        return;
    for (int r = 0; r < rows; ++r) {
        const int seg = r * 4 / rows;
        if (bs[seg] != 0)
            chroma_line(plane + r * pitch, 1, bs[seg] == 4, alpha, beta, thresholds[seg], clip);
    }
}

}  // namespace qv_deblocking_detail
