// Row qv_set_memory_word_temporal_sse2_asm.
#include "qv_memory/qv_memory_rows.h"

#include "qv_set_memory_skeleton.h"

namespace qv_set_memory_word_temporal_namespace {
// The false argument selects ordinary stores, so the fill stays in the cache and needs no closing
// fence.
void qv_set_memory_word_temporal_sse2_asm(void* pDst, uint32_t value, size_t count)
{
    fill_sse2<uint16_t, false>(pDst, value, count);
}
} // namespace qv_set_memory_word_temporal_namespace
