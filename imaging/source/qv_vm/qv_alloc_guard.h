// Guarded, aligned allocations: a header before the data that records the
// raw block, and a guard word after it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace QuovantSoftware {

inline constexpr uint64_t QV_ALLOCATION_GUARD = 1234567890;

// The five words directly before the data.
struct __QV_ALLOC_GUARD_STRUCT {
    uint64_t guard0;       // QV_ALLOCATION_GUARD
    uint8_t* pbAllocated;  // the raw block, what the deallocator frees
    uint64_t dataSize;     // data bytes, rounded up to a multiple of 8
    uint64_t allocSize;    // bytes of the raw block
    uint64_t guard1;       // QV_ALLOCATION_GUARD
};
static_assert(sizeof(__QV_ALLOC_GUARD_STRUCT) == 40);
static_assert(offsetof(__QV_ALLOC_GUARD_STRUCT, pbAllocated) == 8);

// The alignment an allocation gets for a requested one: the request when it
// is a power of two above 64, at most 1 MiB; 64 otherwise.
size_t qvGuardedAlignment(size_t requested);

// bytes of data at a multiple of qvGuardedAlignment(alignment), with the
// header before it and QV_ALLOCATION_GUARD after the rounded size. The raw
// block is (bytes rounded up to 8) + alignment + 48 bytes from a
// non-throwing allocation. Null when memory is short or the size overflows.
void* qvAllocGuarded(size_t bytes, size_t alignment);
// Frees what qvAllocGuarded returned; null, or a header whose raw block
// pointer is null, frees nothing.
void qvFreeGuarded(void* pData);

inline __QV_ALLOC_GUARD_STRUCT* guard_header_of(void* pData)
{
    return static_cast<__QV_ALLOC_GUARD_STRUCT*>(pData) - 1;
}

// Deleter of the owning pointers to guarded data.
struct deallocator {
    template <class T>
    void operator()(T* p) const
    {
        qvFreeGuarded(const_cast<void*>(static_cast<const void*>(p)));
    }
};

} // namespace QuovantSoftware
