// The SSE4.1 rows of the memory kernels. One unit holds an instruction set's
// rows: its name gives them their compiler options.

#include "qv_memory/qv_memory_rows.h"

#include "qv_copy_memory_skeleton.h"

#include <smmintrin.h>

namespace {
// Intel with SSE4.1: LDDQU for unaligned sources, MOVNTDQA in the
// 64-byte steps of aligned ones.
struct PenrynTemporal {
    static constexpr bool nonTemporal = false;
    static constexpr BlockScheme unalignedScheme = BlockScheme::None;
    static constexpr BlockScheme alignedScheme = BlockScheme::None;
    QV_NO_ICF static __m128i unaligned(const unsigned char* s) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(s)); }
    QV_NO_ICF static __m128i aligned64(const unsigned char* s) { return _mm_stream_load_si128(const_cast<__m128i*>(reinterpret_cast<const __m128i*>(s))); }
};

// Intel with SSE4.1. An aligned source streams
// through a 4 KiB stack buffer with MOVNTDQA; an unaligned one is copied as on
// prescott.
struct PenrynNonTemporal {
    static constexpr bool nonTemporal = true;
    static constexpr BlockScheme unalignedScheme = BlockScheme::TouchForward4K;
    static constexpr BlockScheme alignedScheme = BlockScheme::StreamThrough4K;
    QV_NO_ICF static __m128i unaligned(const unsigned char* s) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(s)); }
    QV_NO_ICF static __m128i aligned64(const unsigned char* s) { return _mm_stream_load_si128(const_cast<__m128i*>(reinterpret_cast<const __m128i*>(s))); }
    QV_NO_ICF static __m128i stream(const unsigned char* s) { return _mm_stream_load_si128(const_cast<__m128i*>(reinterpret_cast<const __m128i*>(s))); }
};
} // namespace

namespace qv_copy_memory_temporal_namespace {
void qv_copy_memory_temporal_penryn_asm(void* pDst, const void* pSrc, size_t numBytes)
{
    copy_skeleton<PenrynTemporal>(pDst, pSrc, numBytes);
}
} // namespace qv_copy_memory_temporal_namespace

namespace qv_copy_memory_non_temporal_namespace {
void qv_copy_memory_non_temporal_penryn_asm(void* pDst, const void* pSrc, size_t numBytes)
{
    copy_skeleton<PenrynNonTemporal>(pDst, pSrc, numBytes);
}
} // namespace qv_copy_memory_non_temporal_namespace
