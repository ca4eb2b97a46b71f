// Row qv_copy_memory_temporal_willamette_asm: Intel with SSE2: plain unaligned loads.
#include "qv_memory/qv_memory_rows.h"

#include "qv_copy_memory_skeleton.h"

namespace {
// Configures copy_skeleton for a cached copy using SSE2 loads alone. For 200 bytes to an address 5
// past a 64-byte boundary, the skeleton moves 11 bytes, three 16-byte steps, two 64-byte steps,
// then 13 bytes.
struct Policy {
    static constexpr bool nonTemporal = false;
    static constexpr BlockScheme unalignedScheme = BlockScheme::None;
    static constexpr BlockScheme alignedScheme = BlockScheme::None;
    static __m128i unaligned(const unsigned char* s) { return load_unaligned(s); }
    static __m128i aligned64(const unsigned char* s) { return load_aligned(s); }
};
} // namespace

namespace qv_copy_memory_temporal_namespace {
void qv_copy_memory_temporal_willamette_asm(void* pDst, const void* pSrc, size_t numBytes)
{
    copy_skeleton<Policy>(pDst, pSrc, numBytes);
}
} // namespace qv_copy_memory_temporal_namespace
