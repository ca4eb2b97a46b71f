// Start-code search over byte counts: no pointer is ever formed outside the buffer.
#include "qv_basic/qv_basic_find_start_code.h"

#include <cstdint>
#include <cstring>

namespace {

// True when one of the eight bytes at p is zero (the borrow of the byte
// subtraction reaches the top bit of a zero byte only).
inline bool HasZeroByte(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return ((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) != 0;
}

}  // namespace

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
        // Eight bytes without a zero hold no first byte of a start code: coded
        // slice data is mostly such runs, passed a word at a time.
        while (size - i >= 8 && !HasZeroByte(src + i))
            i += 8;
        if (size - i < 4)
            break;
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
