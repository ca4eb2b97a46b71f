// What the packed 4:2:2 1:1 to 3:1 reducer rows share: one call's records,
// the 8-pixel steps (four records, one 16-byte store) and the area
// recurrence that finishes a row from the next record's carried weights.
// Each unit includes it under its own flags; everything sits in an unnamed
// namespace.
#pragma once

#include "qv_image_resize/asm/qv_scale_1till3to1_body.h"
#include "qv_image_resize/qv_scale_packed_rows.h"

namespace {
namespace qv_till3_packed {

using qv_till3::Tables;

// 16-bit weight lanes hold D up to 32767.
constexpr uint32_t kMaxTableWidth = 32767;

struct PackedCall {
    uint32_t D, S, H;
    bool uyvy;
    uint32_t lo, co;
    uint32_t pairs;
    uint32_t guardPixels;
    float scale;
    Tables t;

    PackedCall(const IMAGE* d, const IMAGE* s)
        : D(d->format.dimension.width), S(s->format.dimension.width), H(d->format.dimension.height),
          uyvy(d->format.colorFormat == QV_FORMAT_UYVY), lo(uyvy ? 1 : 0), co(uyvy ? 0 : 1), pairs(D / 2),
          guardPixels((S + 6 * D) / S), scale(1.0f / static_cast<float>(S)), t(pairs)
    {
        if (t.present())
            sse3s::FillConstants(t.inc, t.rec, D, S, uyvy ? QV_FORMAT_UYVY : QV_FORMAT_YUY2);
    }

    const sse3s::const_t* rec(uint32_t pair) const { return t.rec + 4 * pair; }

    // Four pairs (8 pixels) from pair k on; pos is the window's byte offset.
    void step8(uint8_t* out, const uint8_t* in, uint32_t& k, uint32_t& pos) const
    {
        __m128i v[4];
        for (int i = 0; i < 4; ++i, ++k) {
            v[i] = qv_till3::record(in + pos, rec(k), _mm_set1_ps(scale));
            pos += static_cast<uint8_t>(t.inc[k]);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), qv_till3::bytes16(v[0], v[1], v[2], v[3]));
    }

    // The reference's recurrence from pair k on, its state taken from record
    // k: the carried weights of its first luma and chroma terms, the window
    // pair holding the chroma term and the luma sample chosen as the records
    // choose it.
    void finish(uint8_t* out, const uint8_t* in, uint32_t k, uint32_t pos) const
    {
        if (k >= pairs)
            return;
        const uint32_t slotU = uyvy ? 0 : 1, slotA = uyvy ? 1 : 0;
        const sse3s::const_t* r = rec(k);
        uint32_t cl = static_cast<uint16_t>(r[2].mul[2 * slotA]);
        uint32_t cc = static_cast<uint16_t>(r[2].mul[2 * slotU]);
        uint32_t cp = pos / 4;
        uint32_t li = 2 * cp + (2 * cc < D ? 1 : 0);
        for (uint32_t q = k; q < pairs; ++q) {
            for (uint32_t j = 0; j < 2; ++j) {
                int sum = static_cast<int>(cl) * in[2 * li + lo];
                uint32_t acc = cl;
                while (acc < S) {
                    ++li;
                    acc += D;
                    sum += static_cast<int>(D) * in[2 * li + lo];
                }
                cl = acc - S;
                out[4 * q + 2 * j + lo] = byte(sum - static_cast<int>(cl) * in[2 * li + lo]);
            }
            int us = static_cast<int>(cc) * in[4 * cp + co];
            int vs = static_cast<int>(cc) * in[4 * cp + co + 2];
            uint32_t acc = cc;
            while (acc < S) {
                ++cp;
                acc += D;
                us += static_cast<int>(D) * in[4 * cp + co];
                vs += static_cast<int>(D) * in[4 * cp + co + 2];
            }
            cc = acc - S;
            out[4 * q + co] = byte(us - static_cast<int>(cc) * in[4 * cp + co]);
            out[4 * q + co + 2] = byte(vs - static_cast<int>(cc) * in[4 * cp + co + 2]);
        }
    }

    uint8_t byte(int v) const
    {
        const float f = static_cast<float>(v) * scale;
        const int r = static_cast<int>(f + 0.5f);
        return static_cast<uint8_t>(r >= 256 ? 255 : r);
    }
};

inline uint8_t* dst_row(const IMAGE* d, uint32_t y)
{
    return static_cast<uint8_t*>(d->pvPlane[0]) + static_cast<ptrdiff_t>(y) * d->planeStride[0];
}

inline const uint8_t* src_row(const IMAGE* s, uint32_t y)
{
    return static_cast<const uint8_t*>(s->pvPlane[0]) + static_cast<ptrdiff_t>(y) * s->planeStride[0];
}

} // namespace qv_till3_packed
} // namespace
