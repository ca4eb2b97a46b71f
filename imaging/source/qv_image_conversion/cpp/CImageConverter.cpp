// The image converter object and its pool of temporary buffers.
#include "qv_image_conversion/qv_image_conversion.h"

#include "qv_basic/qv_basic_image.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_services/qv_image_resize.h"

#include <new>

namespace QuovantSoftware {

namespace {

// Every intermediate is laid out with this pitch alignment, in the sizing
// and in the set-up alike.
constexpr size_t kIntermediatePitchAlign = 64;

bool IsBoardBlock(eColorFormat f)
{
    switch (f) {
    case QV_FORMAT_Y16:
    case QV_FORMAT_Y16A:
    case QV_FORMAT_Y32:
    case QV_FORMAT_Y32_2:
    case QV_FORMAT_Y32A:
    case QV_FORMAT_Y32A_2: return true;
    default: return false;
    }
}

bool IsPlanar16(eColorFormat f)
{
    switch (f) {
    case QV_FORMAT_S400:
    case QV_FORMAT_S420:
    case QV_FORMAT_S422:
    case QV_FORMAT_P420:
    case QV_FORMAT_P422: return true;
    default: return false;
    }
}

// The formats the one-dimension resize passes take. An intermediate in any
// other format would be sized, set up and written by the conversion only to
// be refused by the resize (a V210 intermediate, say).
bool IsResizable(eColorFormat f)
{
    switch (f) {
    case QV_FORMAT_BGR:
    case QV_FORMAT_BGRA:
    case QV_FORMAT_Y444:
    case QV_FORMAT_UYVY:
    case QV_FORMAT_YUY2:
    case QV_FORMAT_YVYU:
    case QV_FORMAT_Y422:
    case QV_FORMAT_I420:
    case QV_FORMAT_YV12:
    case QV_FORMAT_NV12:
    case QV_FORMAT_IMC1:
    case QV_FORMAT_IMC2:
    case QV_FORMAT_IMC3:
    case QV_FORMAT_IMC4:
    case QV_FORMAT_Y400:
    case QV_FORMAT_S400:
    case QV_FORMAT_S420:
    case QV_FORMAT_S422:
    case QV_FORMAT_P420:
    case QV_FORMAT_P422: return true;
    default: return false;
    }
}

bool SameSize(const IMAGE& a, const IMAGE& b)
{
    return a.format.dimension.width == b.format.dimension.width &&
           a.format.dimension.height == b.format.dimension.height;
}

// The source descriptor narrowed to the region, stored only when the
// narrowing succeeds: a refused region leaves the destination as it was.
eQvStatus NarrowedCopy(IMAGE& destination, const IMAGE& source, qvRegion region)
{
    IMAGE narrowed = source;
    const eQvStatus status = qvSetImageRegion(&narrowed, region);
    if (status == QV_STATUS_OK)
        destination = narrowed;
    return status;
}

// An intermediate that sizes to nothing: a dimension of 0 is a size error
// and a format without a layout a format error, neither an allocation one.
eQvStatus EmptyIntermediateStatus(const IMAGE_FORMAT& format)
{
    return format.dimension.width == 0 || format.dimension.height == 0 ? QV_ERROR_BAD_SIZE : QV_ERROR_BAD_FORMAT;
}

// A pooled buffer goes back to the pool on every way out of a pass,
// exceptions included.
class PooledBuffer {
public:
    PooledBuffer(uint8_t* p, CImageConverter& owner, void (*release)(CImageConverter&, uint8_t*))
        : m_p(p), m_owner(owner), m_release(release)
    {
    }
    ~PooledBuffer()
    {
        if (m_p)
            m_release(m_owner, m_p);
    }
    PooledBuffer(const PooledBuffer&) = delete;
    PooledBuffer& operator=(const PooledBuffer&) = delete;
    uint8_t* get() const { return m_p; }

private:
    uint8_t* m_p;
    CImageConverter& m_owner;
    void (*m_release)(CImageConverter&, uint8_t*);
};

} // namespace

CImageConverter::~CImageConverter() { Close(); }

void CImageConverter::Close()
{
    m_freeBuffers.clear();
    m_usedBuffers.clear();
    m_pConversionFunction = nullptr;
}

eQvStatus CImageConverter::Initialize(conversion_function_t function)
{
    Close();
    m_pConversionFunction = function;
    return QV_STATUS_OK;
}

eQvStatus CImageConverter::ConvertImage(IMAGE& destination, const IMAGE& source)
{
    const eColorFormat dstFormat = destination.format.colorFormat;
    const eColorFormat srcFormat = source.format.colorFormat;
    const conversion_function_t convert = m_pConversionFunction;
    if (!convert) {
        if (dstFormat != srcFormat)
            return QV_ERROR_BAD_FORMAT;
        if (dstFormat == QV_FORMAT_NONE) {
            destination = source;
            return QV_STATUS_OK;
        }
    } else if (dstFormat == QV_FORMAT_NONE) {
        // The destination now describes the source's own pixels.
        destination = source;
        return QV_STATUS_OK;
    }
    // Plane 0 is the luma or packed plane of every format: without it there is nothing to read or
    // to write (a sample whose buffer was refused), and the rows must not be handed null planes.
    if (!destination.pvPlane[0] || !source.pvPlane[0])
        return QV_ERROR_NULL_POINTER;
    try {
        if (SameSize(destination, source))
            return dstFormat == srcFormat ? qvCopyImage(&destination, &source) : convert(&destination, &source);
        if (qvResizeImage(&destination, &source) == QV_STATUS_OK)
            return QV_STATUS_OK;
        if (dstFormat == srcFormat)
            return ResizeImage(destination, source);
        return ResizeImageAndChangeColor(destination, source);
    } catch (...) {
        qvResetCpuState();
        return QV_ERROR_EXCEPTION_OCCURED;
    }
}

eQvStatus CImageConverter::ConvertImage(IMAGE& destination, const IMAGE& source, qvRegion region)
{
    const conversion_function_t convert = m_pConversionFunction;
    if (!convert)
        return QV_ERROR_NOT_INITIALIZED;
    if (destination.format.colorFormat == QV_FORMAT_NONE)
        return NarrowedCopy(destination, source, region);
    IMAGE dst = destination;
    IMAGE src = source;
    eQvStatus status = qvSetImageRegion(&dst, region);
    if (status != QV_STATUS_OK)
        return status;
    status = qvSetImageRegion(&src, region);
    if (status != QV_STATUS_OK)
        return status;
    try {
        return convert(&dst, &src);
    } catch (...) {
        qvResetCpuState();
        return QV_ERROR_EXCEPTION_OCCURED;
    }
}

eQvStatus CImageConverter::ConvertImage(IMAGE& destination, const IMAGE& source, qvRegion destinationRegion,
                                        qvRegion sourceRegion)
{
    if (!m_pConversionFunction)
        return QV_ERROR_NOT_INITIALIZED;
    if (destination.format.colorFormat == QV_FORMAT_NONE)
        return NarrowedCopy(destination, source, sourceRegion);
    IMAGE dst = destination;
    IMAGE src = source;
    eQvStatus status = qvSetImageRegion(&dst, destinationRegion);
    if (status != QV_STATUS_OK)
        return status;
    status = qvSetImageRegion(&src, sourceRegion);
    if (status != QV_STATUS_OK)
        return status;
    return ConvertImage(dst, src);
}

eQvStatus CImageConverter::ResizeImage(const IMAGE& destination, const IMAGE& source)
{
    // The passes would refuse the format with the same status, but only
    // after the pool had grown by an intermediate nobody can use.
    if (!IsResizable(source.format.colorFormat))
        return QV_ERROR_UNSUPPORTED;
    IMAGE_FORMAT widthFirst = source.format;
    widthFirst.dimension.width = destination.format.dimension.width;
    IMAGE_FORMAT heightFirst = source.format;
    heightFirst.dimension.height = destination.format.dimension.height;
    const size_t widthFirstSize = qvGetImageSizeAligned(&widthFirst, kIntermediatePitchAlign);
    const size_t heightFirstSize = qvGetImageSizeAligned(&heightFirst, kIntermediatePitchAlign);
    const bool byHeight = destination.format.dimension.height < source.format.dimension.height ||
                          heightFirstSize < widthFirstSize / 2;
    const size_t size = byHeight ? heightFirstSize : widthFirstSize;
    if (size == 0)
        return EmptyIntermediateStatus(byHeight ? heightFirst : widthFirst);

    PooledBuffer buffer(AllocateTemporalBuffer(size), *this,
                        [](CImageConverter& c, uint8_t* p) { c.FreeTemporalBuffer(p); });
    if (!buffer.get())
        return QV_ERROR_ALLOCATION;
    try {
        IMAGE intermediate = source;
        intermediate.format = byHeight ? heightFirst : widthFirst;
        // The set-up leaves plane 3 alone: a scratch image must not point
        // into the caller's alpha plane.
        intermediate.pvPlane[ALPHA_PLANE] = nullptr;
        intermediate.planeStride[ALPHA_PLANE] = 0;
        eQvStatus status = qvSetUpImageBySize(&intermediate, buffer.get(), size);
        if (status != QV_STATUS_OK)
            return status;
        if (byHeight) {
            status = qvResizeImageHeight(&intermediate, &source);
            if (status == QV_STATUS_OK)
                status = qvResizeImageWidth(&destination, &intermediate);
        } else {
            status = qvResizeImageWidth(&intermediate, &source);
            if (status == QV_STATUS_OK)
                status = qvResizeImageHeight(&destination, &intermediate);
        }
        return status;
    } catch (...) {
        qvResetCpuState();
        return QV_ERROR_EXCEPTION_OCCURED;
    }
}

eQvStatus CImageConverter::ResizeImageAndChangeColor(const IMAGE& destination, const IMAGE& source)
{
    const eColorFormat dstFormat = destination.format.colorFormat;
    const eColorFormat srcFormat = source.format.colorFormat;
    IMAGE_FORMAT resizeFirst = source.format;
    resizeFirst.dimension = destination.format.dimension;
    IMAGE_FORMAT convertFirst = destination.format;
    convertFirst.dimension = source.format.dimension;
    const size_t resizeFirstSize = qvGetImageSizeAligned(&resizeFirst, kIntermediatePitchAlign);
    const size_t convertFirstSize = qvGetImageSizeAligned(&convertFirst, kIntermediatePitchAlign);

    // Conversions into 16-bit planar samples keep more of an 8-bit source
    // when the resize works on the wider samples.
    const bool forceConvertFirst = IsPlanar16(dstFormat) && !IsPlanar16(srcFormat);
    const bool byResize =
        !forceConvertFirst && (IsBoardBlock(dstFormat) || resizeFirstSize < convertFirstSize);
    const IMAGE_FORMAT& chosen = byResize ? resizeFirst : convertFirst;
    if (!IsResizable(chosen.colorFormat))
        return QV_ERROR_UNSUPPORTED;
    const size_t size = byResize ? resizeFirstSize : convertFirstSize;
    if (size == 0)
        return EmptyIntermediateStatus(chosen);

    PooledBuffer buffer(AllocateTemporalBuffer(size), *this,
                        [](CImageConverter& c, uint8_t* p) { c.FreeTemporalBuffer(p); });
    if (!buffer.get())
        return QV_ERROR_ALLOCATION;
    try {
        IMAGE intermediate{};
        intermediate.format = chosen;
        eQvStatus status = qvSetUpImageBySize(&intermediate, buffer.get(), size);
        if (status != QV_STATUS_OK)
            return status;
        if (byResize) {
            status = ResizeImage(intermediate, source);
            if (status == QV_STATUS_OK)
                status = m_pConversionFunction(&destination, &intermediate);
        } else {
            status = m_pConversionFunction(&intermediate, &source);
            if (status == QV_STATUS_OK)
                status = ResizeImage(destination, intermediate);
        }
        return status;
    } catch (...) {
        qvResetCpuState();
        return QV_ERROR_EXCEPTION_OCCURED;
    }
}

uint8_t* CImageConverter::AllocateTemporalBuffer(size_t size)
{
    if (size == 0)
        return nullptr;
    auto best = m_freeBuffers.end();
    for (auto it = m_freeBuffers.begin(); it != m_freeBuffers.end(); ++it) {
        const size_t capacity = it->Size();
        if (capacity >= size && (best == m_freeBuffers.end() || capacity < best->Size()))
            best = it;
    }
    if (best != m_freeBuffers.end()) {
        m_usedBuffers.splice(m_usedBuffers.begin(), m_freeBuffers, best);
        return m_usedBuffers.front().get();
    }
    if (size > UINT32_MAX)
        return nullptr;
    try {
        buffer_t buffer(true);
        buffer.SetAlignment(kIntermediatePitchAlign);
        if (buffer.Allocate(size) != QV_STATUS_OK)
            return nullptr;
        m_usedBuffers.push_front(std::move(buffer));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return m_usedBuffers.front().get();
}

void CImageConverter::FreeTemporalBuffer(uint8_t* pBuffer)
{
    for (auto it = m_usedBuffers.begin(); it != m_usedBuffers.end(); ++it) {
        if (it->get() == pBuffer) {
            m_freeBuffers.splice(m_freeBuffers.begin(), m_usedBuffers, it);
            return;
        }
    }
}

} // namespace QuovantSoftware

QuovantSoftware::IBasicInterface* qvCreateImageConverter()
{
    auto* converter = new (std::nothrow) QuovantSoftware::CImageConverter();
    return static_cast<QuovantSoftware::IBasicInterface*>(converter);
}
