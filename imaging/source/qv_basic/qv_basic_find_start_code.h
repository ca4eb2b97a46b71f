// Search for the next start code (00 00 01 and at least one more byte) in a
// compressed stream.
#pragma once

#include "qv_basic/qv_basic_types.h"

// Moves *ppSrc to the first 00 of the next start code and *pSrcSize to the
// bytes left from there: QV_STATUS_OK. Without one, *ppSrc moves to the end
// and *pSrcSize becomes 0: QV_STATUS_DATA_ISNT_ENOUGH. A null argument, or a
// null buffer with a non-zero size: QV_ERROR_NULL_POINTER. For 00 00 00 01
// the result points at the second zero.
eQvStatus qvFindStartCode(uint8_t** ppSrc, size_t* pSrcSize);
eQvStatus qvFindStartCode(const uint8_t** ppSrc, size_t* pSrcSize);
