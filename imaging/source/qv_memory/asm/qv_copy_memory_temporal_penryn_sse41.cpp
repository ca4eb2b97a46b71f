// Row qv_copy_memory_temporal_penryn_asm: Intel with SSE4.1: LDDQU for unaligned sources, MOVNTDQA in the
// 64-byte steps of aligned ones.
#include "qv_memory/qv_memory_rows.h"

#include "qv_copy_memory_skeleton.h"
#include <smmintrin.h>

namespace {
struct Policy {
    static constexpr bool nonTemporal = false;
    static constexpr BlockScheme unalignedScheme = BlockScheme::None;
    static constexpr BlockScheme alignedScheme = BlockScheme::None;
    static __m128i unaligned(const unsigned char* s) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(s)); }
    static __m128i aligned64(const unsigned char* s) { return _mm_stream_load_si128(const_cast<__m128i*>(reinterpret_cast<const __m128i*>(s))); }
};
} // namespace

namespace qv_copy_memory_temporal_namespace {
void qv_copy_memory_temporal_penryn_asm(void* pDst, const void* pSrc, size_t numBytes)
{
    copy_skeleton<Policy>(pDst, pSrc, numBytes);
}
} // namespace qv_copy_memory_temporal_namespace
