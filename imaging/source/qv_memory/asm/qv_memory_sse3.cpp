// The SSE3 rows of the memory kernels. One unit holds an instruction set's
// rows: its name gives them their compiler options.

#include "qv_memory/qv_memory_rows.h"

#include "qv_copy_memory_skeleton.h"

#include <pmmintrin.h>

namespace {
// Intel with SSE3: LDDQU for unaligned sources.
struct PrescottTemporal {
    static constexpr bool nonTemporal = false;
    static constexpr BlockScheme unalignedScheme = BlockScheme::None;
    static constexpr BlockScheme alignedScheme = BlockScheme::None;
    QV_NO_ICF static __m128i unaligned(const unsigned char* s) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(s)); }
    QV_NO_ICF static __m128i aligned64(const unsigned char* s) { return load_aligned(s); }
};

// Intel with SSE3: 4 KiB blocks touched from
// their start, LDDQU loads.
struct PrescottNonTemporal {
    static constexpr bool nonTemporal = true;
    static constexpr BlockScheme unalignedScheme = BlockScheme::TouchForward4K;
    static constexpr BlockScheme alignedScheme = BlockScheme::TouchForward4K;
    QV_NO_ICF static __m128i unaligned(const unsigned char* s) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(s)); }
    QV_NO_ICF static __m128i aligned64(const unsigned char* s) { return load_aligned(s); }
};

// AMD with SSE3: LDDQU for unaligned sources.
struct VeniceTemporal {
    static constexpr bool nonTemporal = false;
    static constexpr BlockScheme unalignedScheme = BlockScheme::None;
    static constexpr BlockScheme alignedScheme = BlockScheme::None;
    QV_NO_ICF static __m128i unaligned(const unsigned char* s) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(s)); }
    QV_NO_ICF static __m128i aligned64(const unsigned char* s) { return load_aligned(s); }
};

// AMD with SSE3: 8 KiB blocks touched from their end,
// LDDQU loads.
struct VeniceNonTemporal {
    static constexpr bool nonTemporal = true;
    static constexpr BlockScheme unalignedScheme = BlockScheme::TouchBackward8K;
    static constexpr BlockScheme alignedScheme = BlockScheme::TouchBackward8K;
    QV_NO_ICF static __m128i unaligned(const unsigned char* s) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(s)); }
    QV_NO_ICF static __m128i aligned64(const unsigned char* s) { return load_aligned(s); }
};
} // namespace

namespace qv_copy_memory_temporal_namespace {
void qv_copy_memory_temporal_prescott_asm(void* pDst, const void* pSrc, size_t numBytes)
{
    copy_skeleton<PrescottTemporal>(pDst, pSrc, numBytes);
}

void qv_copy_memory_temporal_venice_asm(void* pDst, const void* pSrc, size_t numBytes)
{
    copy_skeleton<VeniceTemporal>(pDst, pSrc, numBytes);
}
} // namespace qv_copy_memory_temporal_namespace

namespace qv_copy_memory_non_temporal_namespace {
void qv_copy_memory_non_temporal_prescott_asm(void* pDst, const void* pSrc, size_t numBytes)
{
    copy_skeleton<PrescottNonTemporal>(pDst, pSrc, numBytes);
}

void qv_copy_memory_non_temporal_venice_asm(void* pDst, const void* pSrc, size_t numBytes)
{
    copy_skeleton<VeniceNonTemporal>(pDst, pSrc, numBytes);
}
} // namespace qv_copy_memory_non_temporal_namespace
