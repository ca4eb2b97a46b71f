// Row qv_copy_memory_non_temporal_venice_asm: AMD with SSE3: 8 KiB blocks touched from their end,
// LDDQU loads.
#include "qv_memory/qv_memory_rows.h"

#include "qv_copy_memory_skeleton.h"
#include <pmmintrin.h>

namespace {
// Supplies copy_skeleton with the loads and block loop for a streaming copy. Both source paths use
// the same scheme, so source alignment changes only the load instruction.
struct Policy {
    static constexpr bool nonTemporal = true;
    static constexpr BlockScheme unalignedScheme = BlockScheme::TouchBackward8K;
    static constexpr BlockScheme alignedScheme = BlockScheme::TouchBackward8K;
    // Also used while the destination is being aligned, before the source's alignment is tested,
    // so it must accept any address.
    static __m128i unaligned(const unsigned char* s) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(s)); }
    static __m128i aligned64(const unsigned char* s) { return load_aligned(s); }
};
} // namespace

namespace qv_copy_memory_non_temporal_namespace {
void qv_copy_memory_non_temporal_venice_asm(void* pDst, const void* pSrc, size_t numBytes)
{
    copy_skeleton<Policy>(pDst, pSrc, numBytes);
}
} // namespace qv_copy_memory_non_temporal_namespace
