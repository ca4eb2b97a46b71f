// What every planar route shares: the shape of its checks and the guarded
// kernel calls.
#pragma once

#include "qv_basic/qv_basic_image.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_image_resize/qv_image_resize.h"

#include <cstdint>

namespace qv_resize_route {

// The weights are 32-bit products of sizes shifted by 15 or 16 bits: no
// size may reach 65536.
inline constexpr uint32_t kSizeLimit = 65536;

inline bool too_large(const IMAGE* d, const IMAGE* s)
{
    return d->format.dimension.width >= kSizeLimit || d->format.dimension.height >= kSizeLimit ||
           s->format.dimension.width >= kSizeLimit || s->format.dimension.height >= kSizeLimit;
}

// Null -2, then both of the route's format or -3.
inline eQvStatus check_formats(const IMAGE* d, const IMAGE* s, eColorFormat format)
{
    if (!d || !s)
        return QV_ERROR_NULL_POINTER;
    if (d->format.colorFormat != s->format.colorFormat || s->format.colorFormat != format)
        return QV_ERROR_BAD_FORMAT;
    return QV_STATUS_OK;
}

// Completed copies of both descriptors; the caller's stay as they are.
struct Copies {
    IMAGE d;
    IMAGE s;
};

inline eQvStatus complete(Copies& c, const IMAGE* d, const IMAGE* s)
{
    c.d = *d;
    c.s = *s;
    if (eQvStatus st = qvFixUpImage(&c.d); st != QV_STATUS_OK)
        return st;
    return qvFixUpImage(&c.s);
}

// Runs the kernel calls; an exception resets the processor state and
// answers -6 (the planes already written stay written).
template <class F>
eQvStatus guarded(F&& calls)
{
    try {
        calls();
    } catch (...) {
        qvResetCpuState();
        return QV_ERROR_EXCEPTION_OCCURED;
    }
    return QV_STATUS_OK;
}

// A format resized as another of the same planes: both descriptors' formats
// checked as own, then copies (completed first when completeFirst) relabelled
// as and handed to Route.
template <eQvStatus (*Route)(const IMAGE*, const IMAGE*)>
eQvStatus relabelled(const IMAGE* pDestination, const IMAGE* pSource, eColorFormat own, eColorFormat as,
                     bool completeFirst)
{
    if (eQvStatus st = check_formats(pDestination, pSource, own); st != QV_STATUS_OK)
        return st;
    IMAGE d = *pDestination;
    IMAGE s = *pSource;
    if (completeFirst) {
        if (eQvStatus st = qvFixUpImage(&d); st != QV_STATUS_OK)
            return st;
        if (eQvStatus st = qvFixUpImage(&s); st != QV_STATUS_OK)
            return st;
    }
    d.format.colorFormat = as;
    s.format.colorFormat = as;
    return Route(&d, &s);
}

} // namespace qv_resize_route
