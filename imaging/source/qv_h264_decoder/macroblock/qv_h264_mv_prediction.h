// The common motion-vector predictor (ITU-T H.264 clause 8.4.1.3) over neighbour candidates,
// shared by the frame walk and the MBAFF walk, whose candidates are scaled between frame and
// field units first.
#pragma once

#include <algorithm>
#include <cstdint>

#include "qv_h264_decoder/headers/qv_h264_decoder_types.h"

namespace QuovantSoftware::mvprediction {

// One neighbour as prediction sees it: present (its record exists), whether it uses the list,
// its reference index and vector (0, 0 when it does not use the list).
struct Candidate {
    bool present = false;
    bool uses = false;
    uint8_t refIdx = 0;
    H264_VECTOR mv{};
};

inline Candidate Fetch(const H264_MB_INFO* p, uint32_t block, eH264PredType predType) {
    Candidate c;
    if (p == nullptr)
        return c;
    c.present = true;
    if ((p->predType[block] & predType) == 0)
        return c;
    const uint32_t l = predType - 1;
    c.uses = true;
    c.refIdx = p->refIdx[l][block];
    c.mv = p->mv[l][block];
    return c;
}

inline bool Matches(const Candidate& n, uint8_t refIdx) { return n.uses && n.refIdx == refIdx; }

inline int16_t Median(int16_t a, int16_t b, int16_t c) {
    return int16_t(std::min(a, b) ^ std::min(a, c) ^ std::min(b, c));
}

// Rules 2-5 of the common predictor: C falls back to D, A alone without B and C, the one match,
// else the median.
inline H264_VECTOR Combine(const Candidate& a, const Candidate& b, Candidate c, const Candidate& d, uint8_t refIdx) {
    if (!c.present)
        c = d;
    if (!b.present && !c.present)
        return a.mv;
    const int matches = int(Matches(a, refIdx)) + int(Matches(b, refIdx)) + int(Matches(c, refIdx));
    if (matches == 1) {
        if (Matches(a, refIdx))
            return a.mv;
        return Matches(b, refIdx) ? b.mv : c.mv;
    }
    H264_VECTOR r;
    r.x = Median(a.mv.x, b.mv.x, c.mv.x);
    r.y = Median(a.mv.y, b.mv.y, c.mv.y);
    return r;
}

}  // namespace QuovantSoftware::mvprediction
