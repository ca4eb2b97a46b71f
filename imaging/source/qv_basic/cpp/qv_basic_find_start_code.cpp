// Start-code search over byte counts: no pointer is ever formed outside the buffer.
#include "qv_basic/qv_basic_find_start_code.h"

eQvStatus qvFindStartCode(const uint8_t** ppSrc, size_t* pSrcSize)
{
    if (!ppSrc || !pSrcSize)
        return QV_ERROR_NULL_POINTER;
    const uint8_t* src = *ppSrc;
    const size_t size = *pSrcSize;
    if (!src && size != 0)
        return QV_ERROR_NULL_POINTER;

    // Each step skips only the positions at which the three bytes seen rule
    // a start code out.
    size_t i = 0;
    while (size - i >= 4) {
        const uint8_t* p = src + i;
        if (p[2] > 1) {
            i += 3;
        } else if (p[1] != 0) {
            i += 2;
        } else if (p[2] == 1) {
            if (p[0] == 0) {
                *ppSrc = p;
                *pSrcSize = size - i;
                return QV_STATUS_OK;
            }
            i += 3;
        } else {
            i += 1;
        }
    }
    *ppSrc = src ? src + size : src;
    *pSrcSize = 0;
    return QV_STATUS_DATA_ISNT_ENOUGH;
}

eQvStatus qvFindStartCode(uint8_t** ppSrc, size_t* pSrcSize)
{
    if (!ppSrc)
        return QV_ERROR_NULL_POINTER;
    const uint8_t* src = *ppSrc;
    const eQvStatus status = qvFindStartCode(&src, pSrcSize);
    if (status >= QV_STATUS_OK)
        *ppSrc = const_cast<uint8_t*>(src);
    return status;
}
