// Test-only: the colour conversions, copy, resize and image converter the
// DV decoders and encoders call, standing in for their libraries in the
// fuzz targets, which would otherwise compile all their kernel units. Each reads
// every byte of every row of the source planes and writes every byte of
// every row of the destination planes that the descriptors name (a plain
// byte pattern, not the libraries' colours), so that a wrong plane
// pointer, step or size from the decoder trips the sanitizers or the guard
// page as the libraries' kernels would. Sizes must agree, as the libraries
// demand for a conversion; a widening keeps the height.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "qv_basic/qv_basic_image.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_services/qv_color_conversion.h"
#include "qv_services/qv_image_resize.h"

using namespace QuovantSoftware;

namespace {

// Whole rows through the C library (checked by the sanitizers, free of
// coverage counters that two threads running this at once would fight
// over).
uint32_t touch(const IMAGE& image, bool write, uint32_t seed)
{
    uint32_t sum = seed;
    std::vector<uint8_t> copy;
    const uint32_t planes = qvGetImageNumberOfPlanes(&image);
    for (uint32_t p = 0; p < planes; ++p) {
        auto* base = static_cast<uint8_t*>(image.pvPlane[p]);
        if (!base)
            std::abort();
        const size_t width = qvGetImagePlaneWidth(&image, p);
        const uint32_t height = qvGetImagePlaneHeight(&image, p);
        const ptrdiff_t pitch = image.planeStride[p];
        copy.resize(width);
        for (uint32_t y = 0; y < height && width != 0; ++y) {
            uint8_t* row = base + static_cast<ptrdiff_t>(y) * pitch;
            if (write) {
                std::memset(row, static_cast<int>(sum + y) & 0xFF, width);
            } else {
                std::memcpy(copy.data(), row, width);
                sum = sum * 31 + copy[0] + copy[width - 1];
            }
        }
    }
    return sum;
}

eQvStatus convert(const IMAGE* d, const IMAGE* s, eColorFormat from)
{
    if (!d || !s)
        return QV_ERROR_NULL_POINTER;
    if (s->format.colorFormat != from)
        return QV_ERROR_BAD_FORMAT;
    if (d->format.dimension.width != s->format.dimension.width ||
        d->format.dimension.height != s->format.dimension.height)
        return QV_ERROR_BAD_SIZE;
    touch(*d, true, touch(*s, false, 0));
    return QV_STATUS_OK;
}

class StandInConverter final : public IBasicInterface, public IImageConverter {
public:
    eQvStatus QueryInterface(const qvGuid& iid, void** pp) override
    {
        if (!pp)
            return QV_ERROR_NULL_POINTER;
        *pp = iid == IImageConverter_GUID ? static_cast<IImageConverter*>(this) : nullptr;
        return *pp ? QV_STATUS_OK : QV_ERROR_NOT_IMPLEMENTED;
    }
    void Destroy() override { delete this; }
    eQvStatus Initialize(conversion_function_t f) override
    {
        m_f = f;
        return QV_STATUS_OK;
    }
    // The DVCPRO100 decoder and the encoders scale and convert in one call.
    eQvStatus ConvertImage(IMAGE& d, const IMAGE& s) override
    {
        if (!m_f || d.format.dimension.height != s.format.dimension.height)
            std::abort();
        touch(d, true, touch(s, false, 0));
        return QV_STATUS_OK;
    }
    eQvStatus ConvertImage(IMAGE&, const IMAGE&, qvRegion) override { std::abort(); }
    eQvStatus ConvertImage(IMAGE&, const IMAGE&, qvRegion, qvRegion) override { std::abort(); }

private:
    conversion_function_t m_f = nullptr;
};

} // namespace

eQvStatus qvConvertUYVYImage(const IMAGE* d, const IMAGE* s)
{
    return convert(d, s, QV_FORMAT_UYVY);
}
eQvStatus qvConvertY41PImage(const IMAGE* d, const IMAGE* s)
{
    return convert(d, s, QV_FORMAT_Y41P);
}
eQvStatus qvConvertDV12Image(const IMAGE* d, const IMAGE* s)
{
    return convert(d, s, QV_FORMAT_DV12);
}
// The DVCPRO100 decoder and encoder widen or narrow fields of one height
// in one format.
eQvStatus qvResizeImageWidth(const IMAGE* d, const IMAGE* s)
{
    if (!d || !s || d->format.colorFormat != s->format.colorFormat ||
        d->format.dimension.height != s->format.dimension.height)
        std::abort();
    touch(*d, true, touch(*s, false, 0));
    return QV_STATUS_OK;
}
// Fields of the destination's own format at the coded size are copied.
eQvStatus qvCopyImage(const IMAGE* d, const IMAGE* s)
{
    if (!d || !s || d->format.colorFormat != s->format.colorFormat)
        std::abort();
    return convert(d, s, s->format.colorFormat);
}
// The encoders' fields of any source format at equal size.
eQvStatus qvConvertToY16Image(const IMAGE* d, const IMAGE* s)
{
    return convert(d, s, s ? s->format.colorFormat : QV_FORMAT_NONE);
}
eQvStatus qvConvertToUYVYImage(const IMAGE* d, const IMAGE* s)
{
    return convert(d, s, s ? s->format.colorFormat : QV_FORMAT_NONE);
}
IBasicInterface* qvCreateImageConverter()
{
    return new (std::nothrow) StandInConverter;
}
