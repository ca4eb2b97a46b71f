// What the packed 4:2:2 1:1 to 3:1 reducer rows share: one call's records,
// the 8-pixel steps (four records, one 16-byte store) and the area
// recurrence that finishes a row from the next record's carried weights.
// Each unit includes it under its own flags; everything sits in an unnamed
// namespace.
#pragma once

#include "qv_image_resize/qv_scale_pixel/asm/qv_scale_1till3to1_body.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <cstdint>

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

    // The layout is the destination's unless given (a packed source into
    // NV12 gives its own).
    PackedCall(const IMAGE* d, const IMAGE* s, eColorFormat layout = QV_FORMAT_NONE)
        : D(d->format.dimension.width), S(s->format.dimension.width), H(d->format.dimension.height),
          uyvy((layout == QV_FORMAT_NONE ? d->format.colorFormat : layout) == QV_FORMAT_UYVY), lo(uyvy ? 1 : 0), co(uyvy ? 0 : 1), pairs(D / 2),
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

    // One pair, one 4-byte store.
    void single(uint8_t* out, const uint8_t* in, uint32_t& k, uint32_t& pos) const
    {
        qv_till3::store4(out + 4 * k, qv_till3::bytes4(qv_till3::record(in + pos, rec(k), _mm_set1_ps(scale))));
        pos += static_cast<uint8_t>(t.inc[k]);
        ++k;
    }

    // Single pairs until the destination reaches a 64-byte boundary (at most
    // 15, never past the guard), when its rows start on 4-byte boundaries and
    // are wide enough for streaming to pay.
    void align(uint8_t* out, const uint8_t* in, uint32_t& k, uint32_t& pos) const
    {
        if ((reinterpret_cast<uintptr_t>(out) & 3) != 0 || D <= 31)
            return;
        while ((reinterpret_cast<uintptr_t>(out + 4 * k) & 63) != 0 && 2 * k + 2 + guardPixels <= D)
            single(out, in, k, pos);
    }

    // The reference's recurrence from pair k on, its state taken from record
    // k: the carried weights of its first luma and chroma terms, the window
    // pair holding the chroma term and the luma sample chosen as the records
    // choose it. Hands each pair's four integer sums (luma A, luma B, U, V in
    // the layout's chroma order) to out(q, sums).
    template <class Out>
    void tail_sums(const uint8_t* in, uint32_t k, uint32_t pos, Out&& out) const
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
            int sums[4];
            for (uint32_t j = 0; j < 2; ++j) {
                int sum = static_cast<int>(cl) * in[2 * li + lo];
                uint32_t acc = cl;
                while (acc < S) {
                    ++li;
                    acc += D;
                    sum += static_cast<int>(D) * in[2 * li + lo];
                }
                cl = acc - S;
                sums[j] = sum - static_cast<int>(cl) * in[2 * li + lo];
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
            sums[2] = us - static_cast<int>(cc) * in[4 * cp + co];
            sums[3] = vs - static_cast<int>(cc) * in[4 * cp + co + 2];
            out(q, sums);
        }
    }

    void finish(uint8_t* out, const uint8_t* in, uint32_t k, uint32_t pos) const
    {
        tail_sums(in, k, pos, [&](uint32_t q, const int* sums) {
            out[4 * q + lo] = byte(sums[0]);
            out[4 * q + 2 + lo] = byte(sums[1]);
            out[4 * q + co] = byte(sums[2]);
            out[4 * q + co + 2] = byte(sums[3]);
        });
    }

    uint8_t byte(int v) const
    {
        const float f = static_cast<float>(v) * scale;
        const int r = static_cast<int>(f + 0.5f);
        return static_cast<uint8_t>(r >= 256 ? 255 : r);
    }
};

// Re-laid tables of one call, one per starting pair 0 ... 15 (the pairs the
// alignment steps can leave), each built when a row first needs it; a slot
// that could not be had stays empty and a later row tries again.
template <uint32_t kPairsPerBlock, void (*Repack)(size_t, const sse3s::const_t*, sse3s::const_t*)>
struct RelaidTables {
    sse3s::const_t* slot[16] = {};
    RelaidTables() = default;
    ~RelaidTables()
    {
        for (sse3s::const_t* p : slot)
            QuovantSoftware::qvFree(p);
    }
    RelaidTables(const RelaidTables&) = delete;
    RelaidTables& operator=(const RelaidTables&) = delete;

    const sse3s::const_t* get(const PackedCall& c, uint32_t k)
    {
        if (k >= 16)
            return nullptr;
        if (!slot[k]) {
            const uint32_t records = (c.pairs - k) / kPairsPerBlock * kPairsPerBlock;
            if (records == 0)
                return nullptr;
            slot[k] = QuovantSoftware::qvAlloc<sse3s::const_t>(records, 64);
            if (slot[k])
                Repack(records, c.rec(k), slot[k]);
        }
        return slot[k];
    }
};

// The row of a wide variant: alignment steps, the row kernel on a table for
// the pair they left, then 8-pixel steps and the recurrence.
template <class Tables, class RowKernel>
void wide_row(const PackedCall& call, Tables& tables, RowKernel kernel, uint32_t blockPixels, uint8_t* out,
              const uint8_t* in)
{
    uint32_t k = 0, pos = 0;
    call.align(out, in, k, pos);
    if (2 * k + call.guardPixels < call.D) {
        const uint32_t count = call.D - call.guardPixels - 2 * k;
        if (count >= blockPixels) {
            if (const sse3s::const_t* table = tables.get(call, k)) {
                const uint8_t* w = in + pos;
                const uint32_t done = kernel(reinterpret_cast<uint16_t*>(out + 4 * k), w, call.S, count,
                                             call.t.inc + k, table);
                k += done / 2;
                pos = static_cast<uint32_t>(w - in);
            }
        }
    }
    while (2 * k + 8 + call.guardPixels <= call.D)
        call.step8(out + 4 * k, in, k, pos);
    call.finish(out, in, k, pos);
}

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
