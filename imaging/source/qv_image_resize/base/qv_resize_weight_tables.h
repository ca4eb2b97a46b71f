// Weight tables of the table-driven 1:1 to 3:1 area reducers. Within a 3:1
// ratio a destination sample draws on at most four source samples, so one
// 64-byte record per BGRA pixel (or per pair of NV12 chroma or packed 4:2:2
// destination samples) holds the byte shuffles that pick them out of one
// 16-byte source window and their 16-bit weights; a signed byte per record
// says how far the window moves on. A table depends only on the two widths
// (and the packed layout), so one serves every row of a call.
//
// A record is four const_t: [0] the shuffle of terms 0 and 1, [1] that of
// terms 2 and 3, [2] and [3] their weights. Shuffling the window with [0]
// gives eight 16-bit lanes (shuffle byte 2k names the window byte, byte
// 2k + 1 is 0xFF); multiply-adding them with [2] pairwise, the same with [1]
// and [3], and adding gives the four (acc - carry) sums of the area
// recurrence in destination byte order. Weights lie in 0 ... D, so tables
// exist for D <= 32767 only.
#pragma once

#include "qv_basic/qv_image_types.h"
#include "qv_vm/qv_alloc_guard.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace sse3s {

using shuffle_t = int8_t[16];
using multiplication_t = int16_t[8];

union alignas(16) const_t {
    shuffle_t shuffle;
    multiplication_t mul;
};
static_assert(sizeof(const_t) == 16);

// Bytes of one record.
inline constexpr size_t kRecordBytes = 4 * sizeof(const_t);

// The packed builder's running state: what a destination sample covers (S),
// what a source sample weighs (D) and the carried weights of the luma and
// chroma streams (D at the start of a row).
struct CTX {
    uint32_t dstWeight;
    uint32_t srcWeight;
    uint32_t srcSampleWeightL;
    uint32_t srcSampleWeightC;
};

// The next packed record (QV_FORMAT_UYVY or QV_FORMAT_YUY2 layout) of a
// row; writes its increment and carries both streams' weights on in ctx.
template <eColorFormat Format>
const std::array<const_t, 4> GetNextConstant(int8_t& srcInc, CTX& ctx);

// floor(D / 2) packed records and increments for D destination and S source
// luma samples: QV_FORMAT_UYVY gives the UYVY layout, any other format the
// YUY2 one (U and V share their weights, so YVYU reads as YUY2). Nothing for
// D < 2.
void FillConstants(int8_t* pSrcInc, const_t* pConstants, size_t dstWidth, size_t srcWidth,
                   eColorFormat colorFormat);

namespace bgra {
// D records and increments, one per destination pixel; nothing for D = 0.
void FillConstants(int8_t* pSrcInc, const_t* pConstants, size_t dstWidth, size_t srcWidth);
} // namespace bgra

namespace nv12 {
// floor(D / 2) chroma records, widths in U/V pairs: one record gives two
// destination pairs from 8 source pairs; an odd D leaves the last pair to
// the per-pair recurrence.
void FillConstants(int8_t* pSrcInc, const_t* pConstants, size_t dstWidth, size_t srcWidth);
} // namespace nv12

} // namespace sse3s

namespace avx2 {
// Re-lays BGRA records for 256-bit loads: for each whole group of 8 records
// r ... r + 7 of the remain records at pSrc, 512 bytes at pDst: for k = 0 ... 3
// four 32-byte entries (rec[0] ... rec[3]) whose low half is from record
// r + k and whose high half is from record r + k + 4.
void RepackConstants(size_t remain, const sse3s::const_t* pSrc, sse3s::const_t* pDst);
} // namespace avx2

namespace avx512bw {
// Re-lays packed or BGRA records for 512-bit loads: for each whole group of
// 16 records r ... r + 15, 1024 bytes at pDst: for k = 0 ... 3 four 64-byte
// entries (rec[0] ... rec[3]) whose quarter q is from record r + k + 4q.
void RepackConstants(size_t remain, const sse3s::const_t* pSrc, sse3s::const_t* pDst);
} // namespace avx512bw

namespace QuovantSoftware {

// numItems records (64 bytes each) in a guarded block, the data aligned to
// align (64 and up): numItems x 64 + 64 + 48 bytes from a non-throwing
// allocation, the guard header before the data and a guard word after it.
// Null when memory is short; freed by qvFree or the deallocator.
template <class T>
T* qvAlloc(size_t numItems, size_t align);
extern template sse3s::const_t* qvAlloc<sse3s::const_t>(size_t numItems, size_t align);

// Frees what qvAlloc returned; null is left alone.
void qvFree(void* pMem);

using const_table_t = std::unique_ptr<sse3s::const_t, deallocator>;

} // namespace QuovantSoftware
