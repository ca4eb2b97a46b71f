// Reference rows of the copy families.
#include "qv_memory/qv_memory_rows.h"

#include <cstring>

namespace qv_copy_memory_temporal_namespace {
// The plain row, with no demands on alignment; as with any memcpy, the blocks must not overlap.
void qv_copy_memory_temporal_reference(void* pDst, const void* pSrc, size_t numBytes)
{
    std::memcpy(pDst, pSrc, numBytes);
}
} // namespace qv_copy_memory_temporal_namespace

namespace qv_copy_memory_non_temporal_namespace {
// Same memcpy as the temporal row: the family promises the bytes copied, not the kind of store.
void qv_copy_memory_non_temporal_reference(void* pDst, const void* pSrc, size_t numBytes)
{
    std::memcpy(pDst, pSrc, numBytes);
}
} // namespace qv_copy_memory_non_temporal_namespace

namespace qv_copy_128bytes_memory_namespace {
// The size is fixed by the family, not passed in.
void qv_copy_128bytes_memory_reference(void* pDst, const void* pSrc)
{
    std::memcpy(pDst, pSrc, 128);
}
} // namespace qv_copy_128bytes_memory_namespace
