// Memory copies and fills for large buffers, each a kernel family chosen
// once per process for the processor.
//
// None checks its pointers; a count of 0 writes nothing; the blocks of a
// copy must not overlap. The results are QV_STATUS_OK, or
// QV_ERROR_EXCEPTION_OCCURED when an exception escaped the kernel.
#pragma once

#include "qv_basic/qv_basic_types.h"

#include <cstddef>
#include <cstdint>

// Ordinary stores up to a quarter of the L2 cache, streaming stores beyond,
// so that a frame copy does not evict the working set of the next kernel.
eQvStatus qvCopyMemory(void* pDst, const void* pSrc, size_t numBytes);
// That limit for kernels that choose their own store kind: true when
// numBytes are past it and streaming stores pay.
bool qvIsBeyondTemporalLimit(size_t numBytes);
// Fill with the low 8, 16 or 32 bits of the value; counts are elements.
eQvStatus qvSetMemoryByte(void* pDst, uint32_t byteValue, size_t numBytes);
eQvStatus qvSetMemoryWord(void* pDst, uint32_t wordValue, size_t numWords);
eQvStatus qvSetMemoryDword(void* pDst, uint32_t dwordValue, size_t numDwords);

// One kind forced.
eQvStatus qvCopyMemoryTemporal(void* pDst, const void* pSrc, size_t numBytes);
eQvStatus qvCopyMemoryNonTemporal(void* pDst, const void* pSrc, size_t numBytes);
eQvStatus qvSetMemoryByteTemporal(void* pDst, uint32_t byteValue, size_t numBytes);
eQvStatus qvSetMemoryByteNonTemporal(void* pDst, uint32_t byteValue, size_t numBytes);
eQvStatus qvSetMemoryWordTemporal(void* pDst, uint32_t wordValue, size_t numWords);
eQvStatus qvSetMemoryWordNonTemporal(void* pDst, uint32_t wordValue, size_t numWords);
eQvStatus qvSetMemoryDwordTemporal(void* pDst, uint32_t dwordValue, size_t numDwords);
eQvStatus qvSetMemoryDwordNonTemporal(void* pDst, uint32_t dwordValue, size_t numDwords);

// Zeroes numChunks x 64 bytes at any alignment. No result, no catch.
void qvZero64ByteMemory(void* pDst, uint32_t numChunks);
// Copies exactly 128 bytes; both addresses 32-byte aligned. No result, no catch.
void qvCopy128BytesMemory(void* pDst, const void* pSrc);
