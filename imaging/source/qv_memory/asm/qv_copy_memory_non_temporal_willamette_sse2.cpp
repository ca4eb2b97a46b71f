// Row qv_copy_memory_non_temporal_willamette_asm: Intel with SSE2: 4 KiB blocks touched from
// their start, plain unaligned loads.
#include "qv_memory/qv_memory_rows.h"

#include "qv_copy_memory_skeleton.h"

namespace {
struct Policy {
    static constexpr bool nonTemporal = true;
    static constexpr BlockScheme unalignedScheme = BlockScheme::TouchForward4K;
    static constexpr BlockScheme alignedScheme = BlockScheme::TouchForward4K;
    static __m128i unaligned(const unsigned char* s) { return load_unaligned(s); }
    static __m128i aligned64(const unsigned char* s) { return load_aligned(s); }
};
} // namespace

namespace qv_copy_memory_non_temporal_namespace {
void qv_copy_memory_non_temporal_willamette_asm(void* pDst, const void* pSrc, size_t numBytes)
{
    copy_skeleton<Policy>(pDst, pSrc, numBytes);
}
} // namespace qv_copy_memory_non_temporal_namespace
