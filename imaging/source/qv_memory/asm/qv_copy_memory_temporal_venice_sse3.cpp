// Row qv_copy_memory_temporal_venice_asm: AMD with SSE3: LDDQU for unaligned sources.
#include "qv_memory/qv_memory_rows.h"

#include "qv_copy_memory_skeleton.h"
#include <pmmintrin.h>

namespace {
// Configures copy_skeleton for a copy through ordinary cached stores. With nonTemporal false, the
// block loop and the closing fence drop out at compile time, and the two schemes are not
// consulted.
struct Policy {
    static constexpr bool nonTemporal = false;
    static constexpr BlockScheme unalignedScheme = BlockScheme::None;
    static constexpr BlockScheme alignedScheme = BlockScheme::None;
    static __m128i unaligned(const unsigned char* s) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(s)); }
    // Reached only after the skeleton has found the source 16-byte aligned.
    static __m128i aligned64(const unsigned char* s) { return load_aligned(s); }
};
} // namespace

namespace qv_copy_memory_temporal_namespace {
void qv_copy_memory_temporal_venice_asm(void* pDst, const void* pSrc, size_t numBytes)
{
    copy_skeleton<Policy>(pDst, pSrc, numBytes);
}
} // namespace qv_copy_memory_temporal_namespace
