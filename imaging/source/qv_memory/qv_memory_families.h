// The ladders of the memory kernel families; callers call impl::p.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_memory/qv_memory_rows.h"

// Vendor rows: another vendor's processor takes the reference, memcpy.
QV_KERNEL_FAMILY(qv_copy_memory_temporal, function_t,
    QV_KERNEL_VARIANT(qv_copy_memory_temporal_reference,      eCpu_plain),
    QV_KERNEL_VARIANT(qv_copy_memory_temporal_willamette_asm, eCpu_willamette),
    QV_KERNEL_VARIANT(qv_copy_memory_temporal_clawhammer_asm, eCpu_clawhammer),
    QV_KERNEL_VARIANT(qv_copy_memory_temporal_prescott_asm,   eCpu_prescott),
    QV_KERNEL_VARIANT(qv_copy_memory_temporal_venice_asm,     eCpu_venice),
    QV_KERNEL_VARIANT(qv_copy_memory_temporal_penryn_asm,     eCpu_penryn));

// The order is the preference: a later row wins over an earlier one the processor also supports. A
// new row therefore has to be placed by rank, not just appended.
QV_KERNEL_FAMILY(qv_copy_memory_non_temporal, function_t,
    QV_KERNEL_VARIANT(qv_copy_memory_non_temporal_reference,      eCpu_plain),
    QV_KERNEL_VARIANT(qv_copy_memory_non_temporal_willamette_asm, eCpu_willamette),
    QV_KERNEL_VARIANT(qv_copy_memory_non_temporal_clawhammer_asm, eCpu_clawhammer),
    QV_KERNEL_VARIANT(qv_copy_memory_non_temporal_prescott_asm,   eCpu_prescott),
    QV_KERNEL_VARIANT(qv_copy_memory_non_temporal_venice_asm,     eCpu_venice),
    QV_KERNEL_VARIANT(qv_copy_memory_non_temporal_penryn_asm,     eCpu_penryn),
    // Last, so that ERMS beats every vendor row whatever the vendor.
    QV_KERNEL_VARIANT(qv_copy_memory_non_temporal_erms_asm,       eCpu_erms));

// Unlike the non-temporal byte fills, this ladder has no ERMS row, so SSE2 is its top even on a
// processor with ERMS.
QV_KERNEL_FAMILY(qv_set_memory_byte_temporal, function_t,
    QV_KERNEL_VARIANT(qv_set_memory_byte_temporal_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_set_memory_byte_temporal_sse2_asm,  eCpu_sse2));

// Both rows accept words at odd addresses: the reference stores through memcpy, and the SSE2 row
// falls back to unaligned stores.
QV_KERNEL_FAMILY(qv_set_memory_word_temporal, function_t,
    QV_KERNEL_VARIANT(qv_set_memory_word_temporal_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_set_memory_word_temporal_sse2_asm,  eCpu_sse2));

// The value fills the whole dword, so no bits are dropped, unlike in the byte and word families.
QV_KERNEL_FAMILY(qv_set_memory_dword_temporal, function_t,
    QV_KERNEL_VARIANT(qv_set_memory_dword_temporal_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_set_memory_dword_temporal_sse2_asm,  eCpu_sse2));

// In the non-temporal fills ERMS wins over SSE2, and needs no SSE2 bit.
QV_KERNEL_FAMILY(qv_set_memory_byte_non_temporal, function_t,
    QV_KERNEL_VARIANT(qv_set_memory_byte_non_temporal_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_set_memory_byte_non_temporal_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_set_memory_byte_non_temporal_erms_asm,  eCpu_erms));

// The ERMS row stands after SSE2 to take precedence; swapping the two would change which one runs
// on processors that have both.
QV_KERNEL_FAMILY(qv_set_memory_word_non_temporal, function_t,
    QV_KERNEL_VARIANT(qv_set_memory_word_non_temporal_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_set_memory_word_non_temporal_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_set_memory_word_non_temporal_erms_asm,  eCpu_erms));

// Every row must leave identical bytes, since the choice depends on the processor and callers
// cannot see it.
QV_KERNEL_FAMILY(qv_set_memory_dword_non_temporal, function_t,
    QV_KERNEL_VARIANT(qv_set_memory_dword_non_temporal_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_set_memory_dword_non_temporal_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_set_memory_dword_non_temporal_erms_asm,  eCpu_erms));

// Rows go from narrow to wide stores, ending at one 64-byte store a chunk. Each must accept any
// alignment, because the public function promises it, so a new row may not use aligned stores
// unconditionally.
QV_KERNEL_FAMILY(qv_zero_64byte_memory, function_t,
    QV_KERNEL_VARIANT(qv_zero_64byte_memory_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_zero_64byte_memory_sse_asm,   eCpu_sse),
    QV_KERNEL_VARIANT(qv_zero_64byte_memory_avx_asm,   eCpu_avx),
    QV_KERNEL_VARIANT(qv_zero_64byte_memory_avx512f_asm, eCpu_avx512f));

// Rows here may rely on 32-byte alignment, which the AVX width needs for aligned access. A row
// that required 64-byte alignment would break the contract.
QV_KERNEL_FAMILY(qv_copy_128bytes_memory, function_t,
    QV_KERNEL_VARIANT(qv_copy_128bytes_memory_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_copy_128bytes_memory_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_copy_128bytes_memory_avx_asm,   eCpu_avx));
