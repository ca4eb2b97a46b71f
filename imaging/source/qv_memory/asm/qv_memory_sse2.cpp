// The SSE2 rows of the memory kernels. One unit holds an instruction set's
// rows: its name gives them their compiler options.

#include "qv_memory/qv_memory_rows.h"

#include "qv_copy_memory_skeleton.h"
#include "qv_set_memory_skeleton.h"

#include <emmintrin.h>

// qv_copy_128bytes_memory_sse2: eight aligned 16-byte moves.
namespace qv_copy_128bytes_memory_namespace {
// Provides fixed-size and variable-size copies and byte, word and dword fills. The 128-byte copy
// is written out here and needs both pointers 16-byte aligned. The other functions are thin entry
// points: each picks a policy or template arguments at compile time and leaves the work to
// copy_skeleton or fill_sse2.
void qv_copy_128bytes_memory_sse2_asm(void* pDst, const void* pSrc)
{
    auto* d = static_cast<__m128i*>(pDst);
    const auto* s = static_cast<const __m128i*>(pSrc);
    // All 128 bytes are in registers before the first store, so overlapping source and destination
    // still copy correctly. Interleaving loads with stores would lose that.
    const __m128i a = _mm_load_si128(s), b = _mm_load_si128(s + 1), c = _mm_load_si128(s + 2),
                  e = _mm_load_si128(s + 3), f = _mm_load_si128(s + 4), g = _mm_load_si128(s + 5),
                  h = _mm_load_si128(s + 6), i = _mm_load_si128(s + 7);
    _mm_store_si128(d, a);
    _mm_store_si128(d + 1, b);
    _mm_store_si128(d + 2, c);
    _mm_store_si128(d + 3, e);
    _mm_store_si128(d + 4, f);
    _mm_store_si128(d + 5, g);
    _mm_store_si128(d + 6, h);
    _mm_store_si128(d + 7, i);
}
} // namespace qv_copy_128bytes_memory_namespace

namespace {
// Intel with SSE2: plain unaligned loads.
struct WillametteTemporal {
    // False selects ordinary stores and compiles out both the block loop and the closing fence, so
    // the two schemes below have no effect.
    static constexpr bool nonTemporal = false;
    static constexpr BlockScheme unalignedScheme = BlockScheme::None;
    static constexpr BlockScheme alignedScheme = BlockScheme::None;
    // Serves the steps that align the destination as well as the unaligned-source path, so it must
    // not assume any alignment.
    QV_NO_ICF static __m128i unaligned(const unsigned char* s) { return load_unaligned(s); }
    QV_NO_ICF static __m128i aligned64(const unsigned char* s) { return load_aligned(s); }
};

// Intel with SSE2: 4 KiB blocks touched from
// their start, plain unaligned loads.
struct WillametteNonTemporal {
    static constexpr bool nonTemporal = true;
    // With 10000 bytes left and the destination on a 64-byte boundary, two 4096-byte blocks go
    // first. The remaining 1808 bytes take 28 streamed 64-byte steps and one 16-byte step.
    static constexpr BlockScheme unalignedScheme = BlockScheme::TouchForward4K;
    static constexpr BlockScheme alignedScheme = BlockScheme::TouchForward4K;
    QV_NO_ICF static __m128i unaligned(const unsigned char* s) { return load_unaligned(s); }
    QV_NO_ICF static __m128i aligned64(const unsigned char* s) { return load_aligned(s); }
};

// AMD with SSE2: plain unaligned loads.
struct ClawhammerTemporal {
    static constexpr bool nonTemporal = false;
    static constexpr BlockScheme unalignedScheme = BlockScheme::None;
    static constexpr BlockScheme alignedScheme = BlockScheme::None;
    QV_NO_ICF static __m128i unaligned(const unsigned char* s) { return load_unaligned(s); }
    QV_NO_ICF static __m128i aligned64(const unsigned char* s) { return load_aligned(s); }
};

// AMD with SSE2: 8 KiB blocks touched from their
// end, plain unaligned loads.
struct ClawhammerNonTemporal {
    static constexpr bool nonTemporal = true;
    // Less than 8192 bytes never enters the block loop but is still streamed: 6000 bytes on an
    // aligned destination take 93 steps of 64, then three ordinary 16-byte stores.
    static constexpr BlockScheme unalignedScheme = BlockScheme::TouchBackward8K;
    static constexpr BlockScheme alignedScheme = BlockScheme::TouchBackward8K;
    QV_NO_ICF static __m128i unaligned(const unsigned char* s) { return load_unaligned(s); }
    QV_NO_ICF static __m128i aligned64(const unsigned char* s) { return load_aligned(s); }
};
} // namespace

namespace qv_copy_memory_temporal_namespace {
void qv_copy_memory_temporal_willamette_asm(void* pDst, const void* pSrc, size_t numBytes)
{
    copy_skeleton<WillametteTemporal>(pDst, pSrc, numBytes);
}

// ClawhammerTemporal matches WillametteTemporal in its settings and loads, so both rows copy the
// same way; a change to one policy does not reach the other.
void qv_copy_memory_temporal_clawhammer_asm(void* pDst, const void* pSrc, size_t numBytes)
{
    copy_skeleton<ClawhammerTemporal>(pDst, pSrc, numBytes);
}
} // namespace qv_copy_memory_temporal_namespace

namespace qv_copy_memory_non_temporal_namespace {
// The skeleton ends with a store fence, which orders the streamed stores before any later store by
// this thread.
void qv_copy_memory_non_temporal_willamette_asm(void* pDst, const void* pSrc, size_t numBytes)
{
    copy_skeleton<WillametteNonTemporal>(pDst, pSrc, numBytes);
}

// A zero numBytes passes through every loop without copying and still reaches the fence.
void qv_copy_memory_non_temporal_clawhammer_asm(void* pDst, const void* pSrc, size_t numBytes)
{
    copy_skeleton<ClawhammerNonTemporal>(pDst, pSrc, numBytes);
}
} // namespace qv_copy_memory_non_temporal_namespace

namespace qv_set_memory_byte_temporal_namespace {
// The value arrives as 32 bits for every element size, so the template's type argument is what
// tells fill_sse2 the element width.
void qv_set_memory_byte_temporal_sse2_asm(void* pDst, uint32_t value, size_t count)
{
    fill_sse2<uint8_t, false>(pDst, value, count);
}
} // namespace qv_set_memory_byte_temporal_namespace

namespace qv_set_memory_byte_non_temporal_namespace {
// Differs from the temporal byte row only in the second template argument, as do the word and
// dword pairs.
void qv_set_memory_byte_non_temporal_sse2_asm(void* pDst, uint32_t value, size_t count)
{
    fill_sse2<uint8_t, true>(pDst, value, count);
}
} // namespace qv_set_memory_byte_non_temporal_namespace

namespace qv_set_memory_word_temporal_namespace {
void qv_set_memory_word_temporal_sse2_asm(void* pDst, uint32_t value, size_t count)
{
    fill_sse2<uint16_t, false>(pDst, value, count);
}
} // namespace qv_set_memory_word_temporal_namespace

namespace qv_set_memory_word_non_temporal_namespace {
void qv_set_memory_word_non_temporal_sse2_asm(void* pDst, uint32_t value, size_t count)
{
    fill_sse2<uint16_t, true>(pDst, value, count);
}
} // namespace qv_set_memory_word_non_temporal_namespace

namespace qv_set_memory_dword_temporal_namespace {
void qv_set_memory_dword_temporal_sse2_asm(void* pDst, uint32_t value, size_t count)
{
    fill_sse2<uint32_t, false>(pDst, value, count);
}
} // namespace qv_set_memory_dword_temporal_namespace

namespace qv_set_memory_dword_non_temporal_namespace {
void qv_set_memory_dword_non_temporal_sse2_asm(void* pDst, uint32_t value, size_t count)
{
    fill_sse2<uint32_t, true>(pDst, value, count);
}
} // namespace qv_set_memory_dword_non_temporal_namespace
