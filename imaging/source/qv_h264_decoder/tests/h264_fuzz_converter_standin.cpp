// Test-only: the image converter and the four source dispatchers that the conversion unit calls,
// standing in for the colour-conversion and resize libraries in the decoder fuzz target, which
// would otherwise compile all their kernel units. They refuse what the libraries refuse, with the
// same codes, and read every sample of the source region and write every sample of the
// destination region that the descriptors name, so that a wrong plane pointer, stride or size
// handed over by the decoder trips the sanitizers as the libraries' kernels would. The samples
// are plain copies (the nearest sample on a resize, deeper samples cut to 8 bits), not the
// libraries' filters. Only the decoder's planar sources into I420 are modelled: anything else the
// libraries would accept aborts with a message instead of passing unchecked.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include "qv_basic/qv_basic_image.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_services/qv_color_conversion.h"

using namespace QuovantSoftware;

// The per-sample loops below carry no coverage feedback: their edges and counts only tell
// picture sizes apart, and their comparisons traced in every sample were a fifth of an
// execution of the decoder fuzz target on a resize. The sanitizers still check every access.
#if defined(__clang__)
#define QV_STANDIN_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define QV_STANDIN_NO_COVERAGE
#endif

namespace {

[[noreturn]] void NotModelled(const char* what) {
    std::fprintf(stderr, "h264 fuzz converter stand-in: %s is not modelled; extend the stand-in\n", what);
    std::abort();
}

// The layouts the decoder produces, and I420, the fuzz target's destination: three planes each,
// which PlaneOf relies on.
bool Modelled(eColorFormat f) {
    switch (f) {
        case QV_FORMAT_I420:
        case QV_FORMAT_IMC4:
        case QV_FORMAT_S420:
        case QV_FORMAT_Y422:
        case QV_FORMAT_S422: return true;
        default: return false;
    }
}

bool Deep(eColorFormat f) { return f == QV_FORMAT_S420 || f == QV_FORMAT_S422; }

bool SameSize(const IMAGE& a, const IMAGE& b) {
    return a.format.dimension.width == b.format.dimension.width &&
           a.format.dimension.height == b.format.dimension.height;
}

// One plane of a completed image, counted in samples.
struct Plane {
    uint8_t* data;
    ptrdiff_t stride;
    uint32_t width;
    uint32_t height;
    uint32_t sampleBytes;
    uint32_t depthMinus8;
};

Plane PlaneOf(const IMAGE& image, uint32_t p) {
    const uint32_t bytes = Deep(image.format.colorFormat) ? 2 : 1;
    return {static_cast<uint8_t*>(image.pvPlane[p]),
            image.planeStride[p],
            static_cast<uint32_t>(qvGetImagePlaneWidth(&image, p) / bytes),
            qvGetImagePlaneHeight(&image, p),
            bytes,
            p == 0 ? image.format.bitDepthMinus8 : image.format.bitDepthChromaMinus8};
}

QV_STANDIN_NO_COVERAGE uint8_t* At(const Plane& p, uint32_t x, uint32_t y) {
    return p.data + ptrdiff_t(y) * p.stride + ptrdiff_t(x) * p.sampleBytes;
}

QV_STANDIN_NO_COVERAGE uint32_t Get(const Plane& p, uint32_t x, uint32_t y) {
    if (p.sampleBytes == 1)
        return *At(p, x, y);
    uint16_t v;
    std::memcpy(&v, At(p, x, y), sizeof v);
    return v;
}

QV_STANDIN_NO_COVERAGE void Put(const Plane& p, uint32_t x, uint32_t y, uint32_t v) {
    if (p.sampleBytes == 1) {
        *At(p, x, y) = static_cast<uint8_t>(v > 255 ? 255 : v);
        return;
    }
    const uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(At(p, x, y), &w, sizeof w);
}

// The resampling below reads only the samples it needs; the kernels read them all. Whole rows
// at a time: each copy is checked by the sanitizers over its full length, and a sample-by-sample
// loop made this the fuzz targets' costliest part.
QV_STANDIN_NO_COVERAGE void ReadEverySample(const IMAGE& image) {
    std::vector<uint8_t> row;
    uint32_t sum = 0;
    for (uint32_t i = 0; i < 3; ++i) {
        const Plane p = PlaneOf(image, i);
        const size_t bytes = size_t(p.width) * p.sampleBytes;
        if (bytes == 0)
            continue;
        row.resize(bytes);
        for (uint32_t y = 0; y < p.height; ++y) {
            std::memcpy(row.data(), At(p, 0, y), bytes);
            sum += row[0] + row[bytes - 1];
        }
    }
    // A store nobody may drop keeps every load above.
    volatile uint32_t sink = sum;
    (void)sink;
}

// Every destination sample from the nearest source sample of its plane; 16-bit samples lose
// their depth's extra bits on the way into 8-bit planes.
QV_STANDIN_NO_COVERAGE void Resample(const IMAGE& d, const IMAGE& s) {
    ReadEverySample(s);
    for (uint32_t i = 0; i < 3; ++i) {
        const Plane dp = PlaneOf(d, i);
        const Plane sp = PlaneOf(s, i);
        const uint32_t shift = sp.sampleBytes > dp.sampleBytes ? sp.depthMinus8 : 0;
        const bool empty = sp.width == 0 || sp.height == 0;
        // Rows of one width and sample size are the plain copy of their nearest source row.
        const bool rowCopy = !empty && sp.width == dp.width && sp.sampleBytes == dp.sampleBytes;
        for (uint32_t y = 0; y < dp.height; ++y) {
            const uint32_t sy = static_cast<uint32_t>(uint64_t(y) * sp.height / dp.height);
            if (rowCopy) {
                std::memcpy(At(dp, 0, y), At(sp, 0, sy), size_t(dp.width) * dp.sampleBytes);
                continue;
            }
            for (uint32_t x = 0; x < dp.width; ++x) {
                const uint32_t sx = static_cast<uint32_t>(uint64_t(x) * sp.width / dp.width);
                Put(dp, x, y, empty ? 0 : Get(sp, sx, sy) >> (shift > 16 ? 16 : shift));
            }
        }
    }
}

size_t Magnitude(ptrdiff_t v) { return v < 0 ? size_t(0) - size_t(v) : size_t(v); }

// The library's plane copy between completed images of one layout: every plane is checked before
// the first write; a missing plane or a zero destination pitch -3, a pitch shorter than its row -4.
eQvStatus CopyPlanes(const IMAGE& d, const IMAGE& s) {
    for (uint32_t i = 0; i < 3; ++i) {
        const size_t width = qvGetImagePlaneWidth(&s, i);
        const uint32_t height = qvGetImagePlaneHeight(&s, i);
        if (width == 0 || height == 0)
            continue;
        const ptrdiff_t dPitch = qvGetImagePlaneBytePitch(&d, i);
        const ptrdiff_t sPitch = qvGetImagePlaneBytePitch(&s, i);
        if (!d.pvPlane[i] || !s.pvPlane[i] || dPitch == 0)
            return QV_ERROR_BAD_FORMAT;
        if (Magnitude(dPitch) < width || Magnitude(sPitch) < width)
            return QV_ERROR_BAD_SIZE;
    }
    Resample(d, s);
    return QV_STATUS_OK;
}

// The kernels into I420 of the sources that have one, on completed copies of equal size.
eQvStatus I420IntoI420(const IMAGE& d, const IMAGE& s) { return CopyPlanes(d, s); }

eQvStatus EvenSizesIntoI420(const IMAGE& d, const IMAGE& s) {
    if (s.format.dimension.width % 2 != 0 || s.format.dimension.height % 2 != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;
    Resample(d, s);
    return QV_STATUS_OK;
}

using IntoI420 = eQvStatus (*)(const IMAGE& d, const IMAGE& s);

// What the library's table for one source serves, and how it reaches I420 (null: it does not).
struct SourceForm {
    eColorFormat source;
    const eColorFormat* destinations;
    size_t count;
    IntoI420 intoI420;
};

constexpr eColorFormat kFromI420[] = {
    QV_FORMAT_BGR,  QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16,  QV_FORMAT_Y16A,
    QV_FORMAT_Y422, QV_FORMAT_I420, QV_FORMAT_YV12, QV_FORMAT_IMC1, QV_FORMAT_IMC2, QV_FORMAT_IMC3, QV_FORMAT_IMC4,
    QV_FORMAT_NV12, QV_FORMAT_Y400, QV_FORMAT_S420, QV_FORMAT_S422, QV_FORMAT_P010, QV_FORMAT_P016};
constexpr eColorFormat kFromY422[] = {
    QV_FORMAT_BGR,  QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16,  QV_FORMAT_Y16A,
    QV_FORMAT_Y422, QV_FORMAT_I420, QV_FORMAT_YV12, QV_FORMAT_IMC1, QV_FORMAT_IMC2, QV_FORMAT_IMC3, QV_FORMAT_IMC4,
    QV_FORMAT_Y400};
constexpr eColorFormat kFromS420[] = {
    QV_FORMAT_BGR,  QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_I420, QV_FORMAT_YV12,
    QV_FORMAT_IMC1, QV_FORMAT_IMC2, QV_FORMAT_IMC3, QV_FORMAT_IMC4, QV_FORMAT_Y216, QV_FORMAT_Y210, QV_FORMAT_S420,
    QV_FORMAT_P420};
// No BGR, BGRA or 4:2:0 destination.
constexpr eColorFormat kFromS422[] = {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y422,
                                      QV_FORMAT_Y216, QV_FORMAT_Y210, QV_FORMAT_S422, QV_FORMAT_P422};

constexpr SourceForm kI420{QV_FORMAT_I420, kFromI420, std::size(kFromI420), &I420IntoI420};
constexpr SourceForm kY422{QV_FORMAT_Y422, kFromY422, std::size(kFromY422), &EvenSizesIntoI420};
constexpr SourceForm kS420{QV_FORMAT_S420, kFromS420, std::size(kFromS420), &EvenSizesIntoI420};
constexpr SourceForm kS422{QV_FORMAT_S422, kFromS422, std::size(kFromS422), nullptr};

// The library's check order: null -2, source format -3, sizes -4, completion of both copies,
// a destination the table lacks -3.
eQvStatus Dispatch(const SourceForm& form, const IMAGE* pDestination, const IMAGE* pSource) {
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    if (pSource->format.colorFormat != form.source)
        return QV_ERROR_BAD_FORMAT;
    if (!SameSize(*pDestination, *pSource))
        return QV_ERROR_BAD_SIZE;
    IMAGE d = *pDestination;
    if (const eQvStatus status = qvFixUpImage(&d); status != QV_STATUS_OK)
        return status;
    IMAGE s = *pSource;
    if (const eQvStatus status = qvFixUpImage(&s); status != QV_STATUS_OK)
        return status;
    const eColorFormat to = d.format.colorFormat;
    bool served = false;
    for (size_t i = 0; i < form.count; ++i)
        served = served || form.destinations[i] == to;
    if (!served)
        return QV_ERROR_BAD_FORMAT;
    if (to != QV_FORMAT_I420 || !form.intoI420)
        NotModelled("a conversion into a destination other than I420");
    return form.intoI420(d, s);
}

// The library's one-dimension resize passes, taken together: what they refuse, then the samples.
eQvStatus Resize(const IMAGE& destination, const IMAGE& source) {
    const eColorFormat f = source.format.colorFormat;
    if (!Modelled(f))
        NotModelled("a resize of this colour format");
    if (destination.format.colorFormat != f)
        return QV_ERROR_BAD_FORMAT;
    if (Deep(f) && (destination.format.bitDepthMinus8 != source.format.bitDepthMinus8 ||
                    destination.format.bitDepthChromaMinus8 != source.format.bitDepthChromaMinus8))
        return QV_ERROR_BAD_FORMAT;
    const qvSize dd = destination.format.dimension;
    const qvSize sd = source.format.dimension;
    // No intermediate image can be laid out for an empty side.
    if (dd.width == 0 || dd.height == 0 || sd.width == 0 || sd.height == 0)
        return QV_ERROR_BAD_SIZE;
    const bool subsampledRows = f == QV_FORMAT_I420 || f == QV_FORMAT_IMC4 || f == QV_FORMAT_S420;
    const auto odd = [](uint32_t v) { return v % 2 != 0; };
    bool refused = odd(dd.width) || odd(sd.width) || (subsampledRows && (odd(dd.height) || odd(sd.height)));
    // The weights are 32-bit products of sizes and 16-bit fractions.
    refused = refused || dd.width >= 65536 || dd.height >= 65536 || sd.width >= 65536 || sd.height >= 65536;
    if (Deep(f)) {
        // The 16-bit passes need two of everything, and an even source height for S422 too.
        refused = refused || dd.width < 2 || sd.width < 2 || dd.height < 2 || sd.height < 2 || odd(sd.height);
        if (refused)
            return QV_ERROR_BAD_SIZE;
    } else {
        // No 8-bit pass interpolates between the rows of a one-row source.
        refused = refused || (sd.height < 2 && dd.height > sd.height);
        if (refused)
            return QV_ERROR_BAD_SIZE_ALIGN;
    }
    IMAGE d = destination;
    IMAGE s = source;
    if (const eQvStatus status = qvFixUpImage(&d); status != QV_STATUS_OK)
        return status;
    if (const eQvStatus status = qvFixUpImage(&s); status != QV_STATUS_OK)
        return status;
    Resample(d, s);
    return QV_STATUS_OK;
}

class StandInConverter final : public IBasicInterface, public IImageConverter {
public:
    eQvStatus QueryInterface(const qvGuid& guid, void** ppInterface) override {
        if (!ppInterface)
            return QV_ERROR_NULL_POINTER;
        if (guid == IImageConverter_GUID) {
            *ppInterface = static_cast<IImageConverter*>(this);
            return QV_STATUS_OK;
        }
        *ppInterface = nullptr;
        return QV_ERROR_NOT_IMPLEMENTED;
    }
    void Destroy() override { delete this; }

    eQvStatus Initialize(conversion_function_t function) override {
        m_convert = function;
        return QV_STATUS_OK;
    }

    eQvStatus ConvertImage(IMAGE& destination, const IMAGE& source) override {
        const eColorFormat to = destination.format.colorFormat;
        const eColorFormat from = source.format.colorFormat;
        if (!m_convert && to != from)
            return QV_ERROR_BAD_FORMAT;
        if (to == QV_FORMAT_NONE) {
            destination = source;
            return QV_STATUS_OK;
        }
        if (SameSize(destination, source))
            return to == from ? Copy(destination, source) : m_convert(&destination, &source);
        if (to == from)
            return Resize(destination, source);
        return ResizeAndConvert(destination, source);
    }

    eQvStatus ConvertImage(IMAGE&, const IMAGE&, qvRegion) override {
        NotModelled("a conversion of one region");
    }
    eQvStatus ConvertImage(IMAGE&, const IMAGE&, qvRegion, qvRegion) override {
        NotModelled("a conversion between regions");
    }

private:
    ~StandInConverter() = default;

    // The library's image copy: both copies completed, then the plane copy.
    static eQvStatus Copy(const IMAGE& destination, const IMAGE& source) {
        if (!Modelled(source.format.colorFormat))
            NotModelled("a copy of this colour format");
        IMAGE d = destination;
        IMAGE s = source;
        if (const eQvStatus status = qvFixUpImage(&d); status != QV_STATUS_OK)
            return status;
        if (const eQvStatus status = qvFixUpImage(&s); status != QV_STATUS_OK)
            return status;
        return CopyPlanes(d, s);
    }

    // Through an intermediate of the library's pitch alignment: the resize runs in the source's
    // format first when that intermediate is the smaller, else the conversion comes first (into
    // the I420 destinations modelled here nothing else weighs in the library's choice).
    eQvStatus ResizeAndConvert(const IMAGE& destination, const IMAGE& source) {
        constexpr size_t kPitchAlign = 64;
        IMAGE_FORMAT resizeFirst = source.format;
        resizeFirst.dimension = destination.format.dimension;
        IMAGE_FORMAT convertFirst = destination.format;
        convertFirst.dimension = source.format.dimension;
        const size_t resizeFirstSize = qvGetImageSizeAligned(&resizeFirst, kPitchAlign);
        const size_t convertFirstSize = qvGetImageSizeAligned(&convertFirst, kPitchAlign);
        const bool byResize = resizeFirstSize < convertFirstSize;
        const IMAGE_FORMAT& chosen = byResize ? resizeFirst : convertFirst;
        const size_t size = byResize ? resizeFirstSize : convertFirstSize;
        if (size == 0)
            return chosen.dimension.width == 0 || chosen.dimension.height == 0 ? QV_ERROR_BAD_SIZE
                                                                              : QV_ERROR_BAD_FORMAT;
        // Exactly the size, so that a pass running past the intermediate is caught as well.
        const std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]);
        if (!buffer)
            return QV_ERROR_ALLOCATION;
        IMAGE intermediate{};
        intermediate.format = chosen;
        eQvStatus status = qvSetUpImageBySize(&intermediate, buffer.get(), size);
        if (status != QV_STATUS_OK)
            return status;
        if (byResize) {
            status = Resize(intermediate, source);
            if (status == QV_STATUS_OK)
                status = m_convert(&destination, &intermediate);
        } else {
            status = m_convert(&intermediate, &source);
            if (status == QV_STATUS_OK)
                status = Resize(destination, intermediate);
        }
        return status;
    }

    conversion_function_t m_convert = nullptr;
};

}  // namespace

eQvStatus qvConvertY422Image(const IMAGE* pDestination, const IMAGE* pSource) {
    return Dispatch(kY422, pDestination, pSource);
}

// IMC4 is read as I420 with its missing planes placed by its own layout first.
eQvStatus qvConvertIMC4Image(const IMAGE* pDestination, const IMAGE* pSource) {
    if (!pSource)
        return QV_ERROR_NULL_POINTER;
    if (pSource->format.colorFormat != QV_FORMAT_IMC4)
        return QV_ERROR_BAD_FORMAT;
    IMAGE source = *pSource;
    if (const eQvStatus status = qvFixUpImage(&source); status != QV_STATUS_OK)
        return status;
    source.format.colorFormat = QV_FORMAT_I420;
    return Dispatch(kI420, pDestination, &source);
}

eQvStatus qvConvertS420Image(const IMAGE* pDestination, const IMAGE* pSource) {
    return Dispatch(kS420, pDestination, pSource);
}

eQvStatus qvConvertS422Image(const IMAGE* pDestination, const IMAGE* pSource) {
    return Dispatch(kS422, pDestination, pSource);
}

QuovantSoftware::IBasicInterface* qvCreateImageConverter() {
    return static_cast<IBasicInterface*>(new (std::nothrow) StandInConverter);
}
