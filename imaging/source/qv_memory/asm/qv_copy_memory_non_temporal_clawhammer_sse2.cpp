// Row qv_copy_memory_non_temporal_clawhammer_asm: AMD with SSE2: 8 KiB blocks touched from their
// end, plain unaligned loads.
#include "qv_memory/qv_memory_rows.h"

#include "qv_copy_memory_skeleton.h"

namespace {
struct Policy {
    static constexpr bool nonTemporal = true;
    static constexpr BlockScheme unalignedScheme = BlockScheme::TouchBackward8K;
    static constexpr BlockScheme alignedScheme = BlockScheme::TouchBackward8K;
    static __m128i unaligned(const unsigned char* s) { return load_unaligned(s); }
    static __m128i aligned64(const unsigned char* s) { return load_aligned(s); }
};
} // namespace

namespace qv_copy_memory_non_temporal_namespace {
void qv_copy_memory_non_temporal_clawhammer_asm(void* pDst, const void* pSrc, size_t numBytes)
{
    copy_skeleton<Policy>(pDst, pSrc, numBytes);
}
} // namespace qv_copy_memory_non_temporal_namespace
