// The ERMS rows of the memory kernels. One unit holds an instruction set's
// rows: its name gives them their compiler options.

#include "qv_memory/qv_memory_rows.h"

#include "qv_memory_string_ops.h"
#include "qv_set_memory_skeleton.h"

// qv_copy_memory_non_temporal_erms: fast string moves, the first
// one only to align the destination to a cache line.
namespace qv_copy_memory_non_temporal_namespace {
void qv_copy_memory_non_temporal_erms_asm(void* pDst, const void* pSrc, size_t numBytes)
{
    auto* d = static_cast<unsigned char*>(pDst);
    auto* s = static_cast<const unsigned char*>(pSrc);
    if (misalignment(d, 64) != 0 && numBytes >= 64) {
        const size_t k = 64 - misalignment(d, 64);
        string_move(d, s, k);
        d += k;
        s += k;
        numBytes -= k;
    }
    string_move(d, s, numBytes);
}
} // namespace qv_copy_memory_non_temporal_namespace

namespace qv_set_memory_byte_non_temporal_namespace {
void qv_set_memory_byte_non_temporal_erms_asm(void* pDst, uint32_t value, size_t count)
{
    fill_erms<uint8_t>(pDst, value, count);
}
} // namespace qv_set_memory_byte_non_temporal_namespace

namespace qv_set_memory_word_non_temporal_namespace {
void qv_set_memory_word_non_temporal_erms_asm(void* pDst, uint32_t value, size_t count)
{
    fill_erms<uint16_t>(pDst, value, count);
}
} // namespace qv_set_memory_word_non_temporal_namespace

namespace qv_set_memory_dword_non_temporal_namespace {
void qv_set_memory_dword_non_temporal_erms_asm(void* pDst, uint32_t value, size_t count)
{
    fill_erms<uint32_t>(pDst, value, count);
}
} // namespace qv_set_memory_dword_non_temporal_namespace
