// Signatures and rows of the memory kernel families. Declarations only:
// the instruction-set units include this and nothing that instantiates code.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv_copy_memory_temporal_namespace {
using signature_t = void(void* pDst, const void* pSrc, size_t numBytes);
using function_t = signature_t*;
// Plain memcpy; the fallback when no vendor row applies.
signature_t qv_copy_memory_temporal_reference;
signature_t qv_copy_memory_temporal_willamette_asm;
signature_t qv_copy_memory_temporal_clawhammer_asm;
// Loads unaligned sources with LDDQU and aligned ones with ordinary aligned loads, without
// splitting the copy into blocks.
signature_t qv_copy_memory_temporal_prescott_asm;
// Uses the same loads and block scheme as the prescott row; the two differ only in the processors
// they are listed for.
signature_t qv_copy_memory_temporal_venice_asm;
// Differs from prescott in the 64-byte steps of aligned sources, which load with MOVNTDQA and so
// need SSE4.1.
signature_t qv_copy_memory_temporal_penryn_asm;
} // namespace qv_copy_memory_temporal_namespace

namespace qv_copy_memory_non_temporal_namespace {
using signature_t = void(void* pDst, const void* pSrc, size_t numBytes);
using function_t = signature_t*;
// Also memcpy, so on this row the non-temporal entry point gives no promise about the cache.
signature_t qv_copy_memory_non_temporal_reference;
signature_t qv_copy_memory_non_temporal_willamette_asm;
signature_t qv_copy_memory_non_temporal_clawhammer_asm;
// Touches each 4 KiB block of the source from its start before copying it out.
signature_t qv_copy_memory_non_temporal_prescott_asm;
// Touches 8 KiB blocks from their end downwards, where prescott goes forwards through 4 KiB.
signature_t qv_copy_memory_non_temporal_venice_asm;
// Sends aligned sources through a 4 KiB stack buffer; unaligned ones follow the prescott scheme.
signature_t qv_copy_memory_non_temporal_penryn_asm;
signature_t qv_copy_memory_non_temporal_erms_asm;
} // namespace qv_copy_memory_non_temporal_namespace

// Fills take the value in the low bits and the count in elements.
namespace qv_set_memory_byte_temporal_namespace {
using signature_t = void(void* pDst, uint32_t value, size_t count);
using function_t = signature_t*;
// Uses memset with the value cut to its low 8 bits.
signature_t qv_set_memory_byte_temporal_reference;
signature_t qv_set_memory_byte_temporal_sse2_asm;
} // namespace qv_set_memory_byte_temporal_namespace

namespace qv_set_memory_word_temporal_namespace {
using signature_t = void(void* pDst, uint32_t value, size_t count);
using function_t = signature_t*;
// Stores an odd first word alone and the rest as pairs: 5 words become one 2-byte and two 4-byte
// stores.
signature_t qv_set_memory_word_temporal_reference;
signature_t qv_set_memory_word_temporal_sse2_asm;
} // namespace qv_set_memory_word_temporal_namespace

namespace qv_set_memory_dword_temporal_namespace {
using signature_t = void(void* pDst, uint32_t value, size_t count);
using function_t = signature_t*;
// Works as the word reference does, with 8-byte pairs.
signature_t qv_set_memory_dword_temporal_reference;
signature_t qv_set_memory_dword_temporal_sse2_asm;
} // namespace qv_set_memory_dword_temporal_namespace

namespace qv_set_memory_byte_non_temporal_namespace {
using signature_t = void(void* pDst, uint32_t value, size_t count);
using function_t = signature_t*;
signature_t qv_set_memory_byte_non_temporal_reference;
signature_t qv_set_memory_byte_non_temporal_sse2_asm;
signature_t qv_set_memory_byte_non_temporal_erms_asm;
} // namespace qv_set_memory_byte_non_temporal_namespace

namespace qv_set_memory_word_non_temporal_namespace {
using signature_t = void(void* pDst, uint32_t value, size_t count);
using function_t = signature_t*;
signature_t qv_set_memory_word_non_temporal_reference;
signature_t qv_set_memory_word_non_temporal_sse2_asm;
// Aligns to a 64-byte line only when the address is a multiple of 2 and at least 32 words are to
// be stored.
signature_t qv_set_memory_word_non_temporal_erms_asm;
} // namespace qv_set_memory_word_non_temporal_namespace

namespace qv_set_memory_dword_non_temporal_namespace {
using signature_t = void(void* pDst, uint32_t value, size_t count);
using function_t = signature_t*;
signature_t qv_set_memory_dword_non_temporal_reference;
signature_t qv_set_memory_dword_non_temporal_sse2_asm;
signature_t qv_set_memory_dword_non_temporal_erms_asm;
} // namespace qv_set_memory_dword_non_temporal_namespace

namespace qv_zero_64byte_memory_namespace {
using signature_t = void(void* pDst, uint32_t numChunks);
using function_t = signature_t*;
// Widens the chunk count to size_t before multiplying by 64, so on a 64-bit build large counts do
// not wrap.
signature_t qv_zero_64byte_memory_reference;
signature_t qv_zero_64byte_memory_sse_asm;
// Clears the upper register halves before it returns, as later SSE code would otherwise slow down.
signature_t qv_zero_64byte_memory_avx_asm;
// Needs only AVX-512F, and stores unaligned, so any destination will do.
signature_t qv_zero_64byte_memory_avx512f_asm;
} // namespace qv_zero_64byte_memory_namespace

// Both addresses 32-byte aligned.
namespace qv_copy_128bytes_memory_namespace {
using signature_t = void(void* pDst, const void* pSrc);
using function_t = signature_t*;
// Accepts any alignment itself, but callers must still keep to 32 bytes, since another row may be
// the one chosen.
signature_t qv_copy_128bytes_memory_reference;
signature_t qv_copy_128bytes_memory_sse2_asm;
signature_t qv_copy_128bytes_memory_avx_asm;
} // namespace qv_copy_128bytes_memory_namespace
