// Test-only: the colour conversions, copy, width resize and image converter
// the DV encoders call, standing in for their libraries in the encoder fuzz
// target (which would otherwise compile all their kernel units). Each one
// reads every byte of every row the source descriptor names and writes
// every byte of every row the destination names, so that a wrong plane
// pointer, pitch or size from the encoder trips the sanitizers or a guard
// page as the real kernels would. Sizes are checked as the libraries check
// them.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "qv_basic/qv_basic_image.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_services/qv_color_conversion.h"
#include "qv_services/qv_image_resize.h"

using namespace QuovantSoftware;

namespace {

// Sum of the source's bytes, or the pattern written from seed.
uint32_t visit_rows(const IMAGE& image, bool write, uint32_t seed)
{
    uint32_t acc = seed;
    for (uint32_t plane = 0; plane < qvGetImageNumberOfPlanes(&image); ++plane) {
        auto* first = static_cast<uint8_t*>(image.pvPlane[plane]);
        if (!first)
            std::abort();
        const size_t bytes = qvGetImagePlaneWidth(&image, plane);
        for (uint32_t line = 0; line < qvGetImagePlaneHeight(&image, plane); ++line) {
            uint8_t* at = first + static_cast<ptrdiff_t>(line) * image.planeStride[plane];
            for (size_t i = 0; i < bytes; ++i)
                if (write)
                    at[i] = static_cast<uint8_t>(acc ^ i);
                else
                    acc = acc * 33 + at[i];
        }
    }
    return acc;
}

eQvStatus pass(const IMAGE* d, const IMAGE* s, bool sameWidth, bool sameFormat)
{
    if (!d || !s)
        return QV_ERROR_NULL_POINTER;
    if (d->format.dimension.height != s->format.dimension.height ||
        (sameWidth && d->format.dimension.width != s->format.dimension.width))
        return QV_ERROR_BAD_SIZE;
    if (sameFormat && d->format.colorFormat != s->format.colorFormat)
        return QV_ERROR_BAD_FORMAT;
    visit_rows(*d, true, visit_rows(*s, false, 0));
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
    eQvStatus Initialize(conversion_function_t) override { return QV_STATUS_OK; }
    // The encoders scale and convert a field in one call.
    eQvStatus ConvertImage(IMAGE& d, const IMAGE& s) override { return pass(&d, &s, false, false); }
    eQvStatus ConvertImage(IMAGE&, const IMAGE&, qvRegion) override { std::abort(); }
    eQvStatus ConvertImage(IMAGE&, const IMAGE&, qvRegion, qvRegion) override { std::abort(); }
};

} // namespace

eQvStatus qvConvertToY16Image(const IMAGE* d, const IMAGE* s) { return pass(d, s, true, false); }
eQvStatus qvConvertToUYVYImage(const IMAGE* d, const IMAGE* s) { return pass(d, s, true, false); }
eQvStatus qvCopyImage(const IMAGE* d, const IMAGE* s) { return pass(d, s, true, true); }
eQvStatus qvResizeImageWidth(const IMAGE* d, const IMAGE* s) { return pass(d, s, false, true); }
IBasicInterface* qvCreateImageConverter() { return new (std::nothrow) StandInConverter; }
