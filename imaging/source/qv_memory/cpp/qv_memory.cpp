// Entry points of the memory kernels: the temporal/non-temporal choice and
// the catch-all around each family's call.
#include "qv_memory/qv_memory.h"
#include "qv_memory/qv_memory_families.h"

#include "qv_cpu_features/qv_cpu_type.h"

namespace {

// True when count elements of elementSize bytes exceed a quarter of the L2
// cache, compared without forming the product.
bool beyond_temporal_limit(size_t count, size_t elementSize)
{
    // With a 1 MiB L2 cache the limit is 262144 bytes, so dword fills stream from 65537 elements
    // on; exactly 65536 still count as temporal. Dividing the limit, rather than multiplying the
    // count, cannot overflow for a huge count, and rounding down does not change the answer.
    const size_t limit = qvGetCpuL2CacheSize() / 4;
    return count > limit / elementSize;
}

// Calls the family's chosen row and turns any C++ exception into a status. Nothing is rolled back,
// so after an error the destination may be partly written.
template <class Pointer, class... A>
eQvStatus call_guarded(const Pointer& p, A... args)
{
    try {
        p(args...);
        return QV_STATUS_OK;
    } catch (...) {
        // Runs before the status is returned, so the caller does not continue with whatever
        // processor state the interrupted kernel left.
        qvResetCpuState();
        return QV_ERROR_EXCEPTION_OCCURED;
    }
}

} // namespace

// An element size of 1 makes this the same test that qvCopyMemory applies, so other kernels switch
// at the same size.
bool qvIsBeyondTemporalLimit(size_t numBytes)
{
    return beyond_temporal_limit(numBytes, 1);
}

// Skips the size test; a caller who knows the destination is read again soon can keep it in the
// cache.
eQvStatus qvCopyMemoryTemporal(void* pDst, const void* pSrc, size_t numBytes)
{
    return call_guarded(qv_copy_memory_temporal_namespace::impl::p, pDst, pSrc, numBytes);
}

eQvStatus qvCopyMemoryNonTemporal(void* pDst, const void* pSrc, size_t numBytes)
{
    return call_guarded(qv_copy_memory_non_temporal_namespace::impl::p, pDst, pSrc, numBytes);
}

eQvStatus qvSetMemoryByteTemporal(void* pDst, uint32_t byteValue, size_t numBytes)
{
    return call_guarded(qv_set_memory_byte_temporal_namespace::impl::p, pDst, byteValue, numBytes);
}

eQvStatus qvSetMemoryByteNonTemporal(void* pDst, uint32_t byteValue, size_t numBytes)
{
    return call_guarded(qv_set_memory_byte_non_temporal_namespace::impl::p, pDst, byteValue, numBytes);
}

eQvStatus qvSetMemoryWordTemporal(void* pDst, uint32_t wordValue, size_t numWords)
{
    return call_guarded(qv_set_memory_word_temporal_namespace::impl::p, pDst, wordValue, numWords);
}

eQvStatus qvSetMemoryWordNonTemporal(void* pDst, uint32_t wordValue, size_t numWords)
{
    return call_guarded(qv_set_memory_word_non_temporal_namespace::impl::p, pDst, wordValue, numWords);
}

eQvStatus qvSetMemoryDwordTemporal(void* pDst, uint32_t dwordValue, size_t numDwords)
{
    return call_guarded(qv_set_memory_dword_temporal_namespace::impl::p, pDst, dwordValue, numDwords);
}

eQvStatus qvSetMemoryDwordNonTemporal(void* pDst, uint32_t dwordValue, size_t numDwords)
{
    return call_guarded(qv_set_memory_dword_non_temporal_namespace::impl::p, pDst, dwordValue, numDwords);
}

// Only the size decides here; the addresses play no part. The forced entry point called next
// supplies the exception guard.
eQvStatus qvCopyMemory(void* pDst, const void* pSrc, size_t numBytes)
{
    return beyond_temporal_limit(numBytes, 1) ? qvCopyMemoryNonTemporal(pDst, pSrc, numBytes)
                                              : qvCopyMemoryTemporal(pDst, pSrc, numBytes);
}

eQvStatus qvSetMemoryByte(void* pDst, uint32_t byteValue, size_t numBytes)
{
    return beyond_temporal_limit(numBytes, 1) ? qvSetMemoryByteNonTemporal(pDst, byteValue, numBytes)
                                              : qvSetMemoryByteTemporal(pDst, byteValue, numBytes);
}

// The count is in words, hence the 2: the limit is compared in bytes, while the row still receives
// elements.
eQvStatus qvSetMemoryWord(void* pDst, uint32_t wordValue, size_t numWords)
{
    return beyond_temporal_limit(numWords, 2) ? qvSetMemoryWordNonTemporal(pDst, wordValue, numWords)
                                              : qvSetMemoryWordTemporal(pDst, wordValue, numWords);
}

eQvStatus qvSetMemoryDword(void* pDst, uint32_t dwordValue, size_t numDwords)
{
    return beyond_temporal_limit(numDwords, 4) ? qvSetMemoryDwordNonTemporal(pDst, dwordValue, numDwords)
                                               : qvSetMemoryDwordTemporal(pDst, dwordValue, numDwords);
}

// Calls the row directly, so an exception would pass to the caller and no status reports it.
void qvZero64ByteMemory(void* pDst, uint32_t numChunks)
{
    qv_zero_64byte_memory_namespace::impl::p(pDst, numChunks);
}

// Unguarded as well. The 32-byte alignment of both addresses is the caller's duty and is not
// tested here.
void qvCopy128BytesMemory(void* pDst, const void* pSrc)
{
    qv_copy_128bytes_memory_namespace::impl::p(pDst, pSrc);
}
