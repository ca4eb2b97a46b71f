// Row qv_set_memory_word_non_temporal_erms_asm.
#include "qv_memory/qv_memory_rows.h"

#include "qv_set_memory_skeleton.h"

namespace qv_set_memory_word_non_temporal_namespace {
// Streams nothing itself: the word fill is two REP STOSW runs at most, the first reaching a
// 64-byte line.
void qv_set_memory_word_non_temporal_erms_asm(void* pDst, uint32_t value, size_t count)
{
    fill_erms<uint16_t>(pDst, value, count);
}
} // namespace qv_set_memory_word_non_temporal_namespace
