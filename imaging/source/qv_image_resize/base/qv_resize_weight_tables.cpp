// The record builders of the table-driven reducers, the 256-bit re-lay and
// the guarded allocation the tables live in.
#include "qv_image_resize/base/qv_resize_weight_tables.h"

#include <cstring>
#include <limits>

namespace {

using sse3s::const_t;

// One destination sample's terms: term 0 is the sample on which the previous
// one ended, with the carried weight; every further term weighs D while the
// running sum stays below S; the last is cut by the overshoot, which is the
// next carried weight. The weights add up to S.
struct Terms {
    uint32_t weight[4] = {0, 0, 0, 0};
    uint32_t last = 0; // index of the last term
    uint32_t over = 0; // carried on to the next destination sample
};

Terms terms_from(uint32_t carried, uint32_t D, uint32_t S)
{
    Terms t;
    t.weight[0] = carried;
    uint32_t sum = carried;
    uint32_t j = 0;
    while (sum < S && j < 3) {
        ++j;
        t.weight[j] = D;
        sum += D;
    }
    // Inside 3:1 the loop ends by the sum; the bound only keeps a call
    // outside the ratio from writing past the record.
    t.over = sum >= S ? sum - S : 0;
    if (j > 0)
        t.weight[j] = D - t.over;
    else
        t.weight[0] = S; // one term covering the whole span
    t.last = j;
    return t;
}

inline void lane(const_t* rec, uint32_t half, uint32_t k, int8_t index, uint32_t weight)
{
    rec[half].shuffle[2 * k] = index;
    rec[half].shuffle[2 * k + 1] = -1;
    rec[half + 2].mul[k] = static_cast<int16_t>(weight);
}

void clear(const_t* rec)
{
    for (uint32_t h = 0; h < 2; ++h) {
        std::memset(rec[h].shuffle, 0xff, sizeof rec[h].shuffle);
        std::memset(rec[h + 2].mul, 0, sizeof rec[h + 2].mul);
    }
}

// Packed records: the stream's term j of a destination sample in lane slot
// (half j / 2, lane 2 * slot + j % 2).
template <bool kUyvy>
std::array<const_t, 4> packed_record(int8_t& srcInc, sse3s::CTX& ctx)
{
    std::array<const_t, 4> rec;
    clear(rec.data());
    const uint32_t S = ctx.dstWeight;
    const uint32_t D = ctx.srcWeight;
    const uint32_t q = 2 * ctx.srcSampleWeightC < D ? 1 : 0;
    const Terms a = terms_from(ctx.srcSampleWeightL, D, S);
    const Terms b = terms_from(a.over, D, S);
    const Terms c = terms_from(ctx.srcSampleWeightC, D, S);
    // Lane slots: UYVY sums U, Y_A, V, Y_B; YUY2 sums Y_A, U, Y_B, V.
    const uint32_t slotU = kUyvy ? 0 : 1, slotA = kUyvy ? 1 : 0, slotV = kUyvy ? 2 : 3, slotB = kUyvy ? 3 : 2;
    auto luma = [](uint32_t qq) { return static_cast<int8_t>(kUyvy ? 2 * qq + 1 : 2 * qq); };
    for (uint32_t j = 0; j < 4; ++j) {
        const uint32_t half = j / 2, odd = j % 2;
        if (j <= c.last) {
            lane(rec.data(), half, 2 * slotU + odd, static_cast<int8_t>(kUyvy ? 4 * j : 4 * j + 1), c.weight[j]);
            lane(rec.data(), half, 2 * slotV + odd, static_cast<int8_t>(kUyvy ? 4 * j + 2 : 4 * j + 3), c.weight[j]);
        }
        if (j <= a.last)
            lane(rec.data(), half, 2 * slotA + odd, luma(q + j), a.weight[j]);
        if (j <= b.last)
            lane(rec.data(), half, 2 * slotB + odd, luma(q + a.last + j), b.weight[j]);
    }
    ctx.srcSampleWeightL = b.over;
    ctx.srcSampleWeightC = c.over;
    srcInc = static_cast<int8_t>(4 * c.last);
    return rec;
}

} // namespace

namespace sse3s {

template <>
const std::array<const_t, 4> GetNextConstant<QV_FORMAT_UYVY>(int8_t& srcInc, CTX& ctx)
{
    return packed_record<true>(srcInc, ctx);
}

template <>
const std::array<const_t, 4> GetNextConstant<QV_FORMAT_YUY2>(int8_t& srcInc, CTX& ctx)
{
    return packed_record<false>(srcInc, ctx);
}

void FillConstants(int8_t* pSrcInc, const_t* pConstants, size_t dstWidth, size_t srcWidth, eColorFormat colorFormat)
{
    CTX ctx{static_cast<uint32_t>(srcWidth), static_cast<uint32_t>(dstWidth), static_cast<uint32_t>(dstWidth),
            static_cast<uint32_t>(dstWidth)};
    for (size_t x = 0; x + 2 <= dstWidth; x += 2) {
        const std::array<const_t, 4> rec = colorFormat == QV_FORMAT_UYVY
                                               ? GetNextConstant<QV_FORMAT_UYVY>(pSrcInc[x / 2], ctx)
                                               : GetNextConstant<QV_FORMAT_YUY2>(pSrcInc[x / 2], ctx);
        std::memcpy(pConstants + 4 * (x / 2), rec.data(), sizeof rec);
    }
}

namespace bgra {

void FillConstants(int8_t* pSrcInc, const_t* pConstants, size_t dstWidth, size_t srcWidth)
{
    const uint32_t D = static_cast<uint32_t>(dstWidth);
    const uint32_t S = static_cast<uint32_t>(srcWidth);
    uint32_t carried = D;
    for (uint32_t x = 0; x < D; ++x) {
        const_t* rec = pConstants + 4 * size_t{x};
        clear(rec);
        const Terms t = terms_from(carried, D, S);
        for (uint32_t j = 0; j < 4; ++j) {
            const uint32_t half = j / 2, odd = j % 2;
            for (uint32_t ch = 0; ch < 4; ++ch) {
                // An unused term names window pixel -1: bytes 0xFC ... 0xFF.
                const int8_t index = static_cast<int8_t>(j <= t.last ? 4 * j + ch : 0xfc + ch);
                lane(rec, half, 2 * ch + odd, index, j <= t.last ? t.weight[j] : 0);
            }
        }
        pSrcInc[x] = static_cast<int8_t>(4 * t.last);
        carried = t.over;
    }
}

} // namespace bgra

namespace nv12 {

void FillConstants(int8_t* pSrcInc, const_t* pConstants, size_t dstWidth, size_t srcWidth)
{
    const uint32_t D = static_cast<uint32_t>(dstWidth);
    const uint32_t S = static_cast<uint32_t>(srcWidth);
    uint32_t carried = D;
    for (uint32_t r = 0; r < D / 2; ++r) {
        const_t* rec = pConstants + 4 * size_t{r};
        clear(rec);
        const Terms a = terms_from(carried, D, S);
        const Terms b = terms_from(a.over, D, S);
        for (uint32_t j = 0; j < 4; ++j) {
            const uint32_t half = j / 2, odd = j % 2;
            // Lanes: A.U, A.V, B.U, B.V; an unused term gives 0 (0xFE, 0xFF).
            const bool ua = j <= a.last, ub = j <= b.last;
            const int8_t pa = static_cast<int8_t>(2 * j), pb = static_cast<int8_t>(2 * (a.last + j));
            lane(rec, half, 0 + odd, ua ? pa : int8_t(-2), ua ? a.weight[j] : 0);
            lane(rec, half, 2 + odd, ua ? int8_t(pa + 1) : int8_t(-2), ua ? a.weight[j] : 0);
            lane(rec, half, 4 + odd, ub ? pb : int8_t(-2), ub ? b.weight[j] : 0);
            lane(rec, half, 6 + odd, ub ? int8_t(pb + 1) : int8_t(-2), ub ? b.weight[j] : 0);
        }
        pSrcInc[r] = static_cast<int8_t>(2 * (a.last + b.last));
        carried = b.over;
    }
}

} // namespace nv12

} // namespace sse3s

namespace avx2 {

void RepackConstants(size_t remain, const sse3s::const_t* pSrc, sse3s::const_t* pDst)
{
    for (size_t g = 0; g < remain / 8; ++g)
        for (size_t k = 0; k < 4; ++k)
            for (size_t e = 0; e < 4; ++e) {
                sse3s::const_t* entry = pDst + g * 32 + k * 8 + e * 2;
                entry[0] = pSrc[(g * 8 + k) * 4 + e];
                entry[1] = pSrc[(g * 8 + k + 4) * 4 + e];
            }
}

} // namespace avx2

namespace avx512bw {

void RepackConstants(size_t remain, const sse3s::const_t* pSrc, sse3s::const_t* pDst)
{
    for (size_t g = 0; g < remain / 16; ++g)
        for (size_t k = 0; k < 4; ++k)
            for (size_t e = 0; e < 4; ++e)
                for (size_t q = 0; q < 4; ++q)
                    pDst[g * 64 + k * 16 + e * 4 + q] = pSrc[(g * 16 + k + 4 * q) * 4 + e];
}

} // namespace avx512bw

namespace QuovantSoftware {

template <class T>
T* qvAlloc(size_t numItems, size_t align)
{
    if (numItems > std::numeric_limits<size_t>::max() / sse3s::kRecordBytes)
        return nullptr;
    return static_cast<T*>(qvAllocGuarded(numItems * sse3s::kRecordBytes, align));
}

template sse3s::const_t* qvAlloc<sse3s::const_t>(size_t numItems, size_t align);

void qvFree(void* pMem)
{
    qvFreeGuarded(pMem);
}

} // namespace QuovantSoftware
