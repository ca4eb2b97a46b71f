// Reference rows of the fill families.
#include "qv_memory/qv_memory_rows.h"

#include <cstring>

namespace {

// Elements may sit at any address, so every store goes through memcpy. An
// odd count stores its first element alone, then pairs to the end.
template <class Element, class Pair>
void fill_pairs(void* pDst, uint32_t value, size_t count)
{
    const auto element = static_cast<Element>(value);
    auto* d = static_cast<unsigned char*>(pDst);
    if (count & 1) {
        std::memcpy(d, &element, sizeof element);
        d += sizeof element;
        --count;
    }
    const Pair pair = static_cast<Pair>(static_cast<Pair>(element) << (8 * sizeof(Element)) | element);
    for (; count != 0; count -= 2, d += sizeof pair)
        std::memcpy(d, &pair, sizeof pair);
}

} // namespace

namespace qv_set_memory_byte_temporal_namespace {
void qv_set_memory_byte_temporal_reference(void* pDst, uint32_t value, size_t count)
{
    std::memset(pDst, static_cast<unsigned char>(value), count);
}
} // namespace qv_set_memory_byte_temporal_namespace

namespace qv_set_memory_byte_non_temporal_namespace {
void qv_set_memory_byte_non_temporal_reference(void* pDst, uint32_t value, size_t count)
{
    std::memset(pDst, static_cast<unsigned char>(value), count);
}
} // namespace qv_set_memory_byte_non_temporal_namespace

namespace qv_set_memory_word_temporal_namespace {
void qv_set_memory_word_temporal_reference(void* pDst, uint32_t value, size_t count)
{
    fill_pairs<uint16_t, uint32_t>(pDst, value, count);
}
} // namespace qv_set_memory_word_temporal_namespace

namespace qv_set_memory_word_non_temporal_namespace {
void qv_set_memory_word_non_temporal_reference(void* pDst, uint32_t value, size_t count)
{
    fill_pairs<uint16_t, uint32_t>(pDst, value, count);
}
} // namespace qv_set_memory_word_non_temporal_namespace

namespace qv_set_memory_dword_temporal_namespace {
void qv_set_memory_dword_temporal_reference(void* pDst, uint32_t value, size_t count)
{
    fill_pairs<uint32_t, uint64_t>(pDst, value, count);
}
} // namespace qv_set_memory_dword_temporal_namespace

namespace qv_set_memory_dword_non_temporal_namespace {
void qv_set_memory_dword_non_temporal_reference(void* pDst, uint32_t value, size_t count)
{
    fill_pairs<uint32_t, uint64_t>(pDst, value, count);
}
} // namespace qv_set_memory_dword_non_temporal_namespace

namespace qv_zero_64byte_memory_namespace {
void qv_zero_64byte_memory_reference(void* pDst, uint32_t numChunks)
{
    std::memset(pDst, 0, size_t{numChunks} * 64);
}
} // namespace qv_zero_64byte_memory_namespace
