// Guarded, aligned allocations.
#include "qv_vm/qv_alloc_guard.h"

#include <cstring>
#include <new>

namespace QuovantSoftware {

size_t qvGuardedAlignment(size_t requested)
{
    constexpr size_t kMax = 0x100000;
    const bool powerOfTwo = requested != 0 && (requested & (requested - 1)) == 0;
    if (!powerOfTwo || requested <= 64)
        return 64;
    return requested < kMax ? requested : kMax;
}

void* qvAllocGuarded(size_t bytes, size_t alignment)
{
    alignment = qvGuardedAlignment(alignment);
    constexpr size_t kOverhead = sizeof(__QV_ALLOC_GUARD_STRUCT) + sizeof(uint64_t);
    if (bytes > SIZE_MAX - 7 - alignment - kOverhead)
        return nullptr;
    const size_t dataSize = (bytes + 7) & ~size_t{7};
    const size_t allocSize = dataSize + alignment + kOverhead;
    auto* raw = new (std::nothrow) uint8_t[allocSize];
    if (!raw)
        return nullptr;
    // The first aligned address with room for the header before it.
    const auto first = reinterpret_cast<uintptr_t>(raw) + sizeof(__QV_ALLOC_GUARD_STRUCT);
    auto* data = reinterpret_cast<uint8_t*>((first + alignment - 1) & ~(uintptr_t{alignment} - 1));
    const __QV_ALLOC_GUARD_STRUCT header{QV_ALLOCATION_GUARD, raw, dataSize, allocSize, QV_ALLOCATION_GUARD};
    std::memcpy(data - sizeof header, &header, sizeof header);
    std::memcpy(data + dataSize, &QV_ALLOCATION_GUARD, sizeof QV_ALLOCATION_GUARD);
    return data;
}

void qvFreeGuarded(void* pData)
{
    if (!pData)
        return;
    uint8_t* raw = guard_header_of(pData)->pbAllocated;
    delete[] raw;
}

} // namespace QuovantSoftware
