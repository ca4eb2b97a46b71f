// What the title entries and wrappers share: the checks in each entry's
// order, the catch-all, and the temporal rule.
#pragma once

#include "qv_basic/qv_image_types.h"
#include "qv_cpu_features/qv_cpu_type.h"

#include <cstdint>

namespace QuovantSoftware::title_forms {

inline bool same_size(const IMAGE* a, const IMAGE* b)
{
    return a->format.dimension.width == b->format.dimension.width &&
           a->format.dimension.height == b->format.dimension.height;
}

inline bool is(const IMAGE* image, eColorFormat format)
{
    return static_cast<uint32_t>(image->format.colorFormat) == static_cast<uint32_t>(format);
}

// Runs the wrapper; any exception resets the processor state.
template <class Call>
eQvStatus guarded(Call call) noexcept
{
    try {
        return call();
    } catch (...) {
        qvResetCpuState();
        return QV_ERROR_EXCEPTION_OCCURED;
    }
}

// Conversions: null, formats, widths then heights.
template <class Call>
eQvStatus convert_entry(const IMAGE* pDestination, const IMAGE* pSource, eColorFormat source, Call call)
{
    if (pDestination == nullptr || pSource == nullptr)
        return QV_ERROR_NULL_POINTER;
    if (!is(pSource, source) || !is(pDestination, QV_FORMAT_BGRA))
        return QV_ERROR_BAD_FORMAT;
    if (!same_size(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    return guarded(call);
}

// Packed 4:2:2 into titles: as convert_entry, then an odd width -5.
template <class Call>
eQvStatus convert_pairs_entry(const IMAGE* pDestination, const IMAGE* pSource, eColorFormat source, Call call)
{
    if (pDestination == nullptr || pSource == nullptr)
        return QV_ERROR_NULL_POINTER;
    if (!is(pSource, source) || !is(pDestination, QV_FORMAT_BGRA))
        return QV_ERROR_BAD_FORMAT;
    if (!same_size(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    if (pSource->format.dimension.width % 2 != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;
    return guarded(call);
}

// Adds: the title's format is checked after the sizes.
template <class Call>
eQvStatus add_entry(const IMAGE* pDestination, const IMAGE* pSource, eColorFormat source, Call call)
{
    if (pDestination == nullptr || pSource == nullptr)
        return QV_ERROR_NULL_POINTER;
    if (!is(pSource, source))
        return QV_ERROR_BAD_FORMAT;
    if (!same_size(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    if (!is(pDestination, QV_FORMAT_BGRA))
        return QV_ERROR_BAD_FORMAT;
    return guarded(call);
}

// The temporal family while the bytes moved fit half the L2 cache. The
// product wraps in 32 bits: it only picks between families that write the
// same bytes.
inline bool temporal(const IMAGE* pSource, uint32_t bytesPerPixel)
{
    const uint32_t dataSize = pSource->format.dimension.width * pSource->format.dimension.height * bytesPerPixel;
    return (qvGetCpuL2CacheSize() >> 1) >= dataSize;
}

// Source formats the title dispatchers know but do not serve (-8): AYUV,
// Y444, Y16, Y16A and Y422 to IMC4. Everything else they do not route is
// -3.
inline bool known_title_source(uint32_t format)
{
    return format == QV_FORMAT_AYUV || format == QV_FORMAT_Y444 || format == QV_FORMAT_Y16 ||
           format == QV_FORMAT_Y16A || (format >= QV_FORMAT_Y422 && format <= QV_FORMAT_IMC4);
}

inline uint32_t format_of(const IMAGE* image)
{
    return static_cast<uint32_t>(image->format.colorFormat);
}

inline bool in_place(const IMAGE* pDestination, const IMAGE* pSource)
{
    return pDestination->pvPlane[0] == pSource->pvPlane[0];
}

} // namespace QuovantSoftware::title_forms
