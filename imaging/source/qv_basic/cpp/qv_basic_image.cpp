// Set-up, completion, sizes, regions and fields of IMAGE descriptors.
#include "qv_basic/qv_basic_image.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

using u128 = unsigned __int128;
using i128 = __int128;

constexpr i128 kMaxOffset = std::numeric_limits<ptrdiff_t>::max();
constexpr i128 kMinOffset = std::numeric_limits<ptrdiff_t>::min();

constexpr bool FitsOffset(i128 v)
{
    return v >= kMinOffset && v <= kMaxOffset;
}

// Round-up by arithmetic, not by mask: some minimum pitches (48, 80) are not
// powers of two.
constexpr u128 RoundUp(u128 value, u128 n)
{
    return n <= 1 ? value : (value + n - 1) / n * n;
}

constexpr bool IsV210(const COLOR_FORMAT_INFO& f)
{
    return f.colorFormat == QV_FORMAT_V210;
}

constexpr bool HasSeparateChromaPlanes(const COLOR_FORMAT_INFO& f)
{
    return f.numberOfPlanes == 3 && f.pitchDivisorForInterleaving == 0;
}

// Pixels of a row that share one chroma sample. Rows hold whole groups: at
// an odd width the last pixel still needs its pair's chroma, in the packed
// pair and in the chroma planes alike.
constexpr uint32_t PixelGroup(const COLOR_FORMAT_INFO& f)
{
    switch (f.colorFormat) {
    case QV_FORMAT_UYVY: case QV_FORMAT_YUY2: case QV_FORMAT_YVYU:
    case QV_FORMAT_Y216: case QV_FORMAT_Y210: case QV_FORMAT_QV10:
        return 2;
    default:
        break;
    }
    if (f.numberOfPlanes == 3)
        return f.widthDivisor;
    if (f.numberOfPlanes == 2) // U and V interleaved: one pair per group
        return 2 * f.pitchDivisor;
    return 1;
}

// Bytes that one row of plane 0 really holds.
constexpr u128 RowBytes(const COLOR_FORMAT_INFO& f, uint32_t width)
{
    if (IsV210(f)) // six pixels in four 32-bit words
        return (u128(width) + 5) / 6 * 16;
    if (f.numberOfPlanes > 1) // luma samples stand alone
        return u128(width) * f.mulWidthForPitch / 8;
    return RoundUp(width, PixelGroup(f)) * f.mulWidthForPitch / 8;
}

// Shortest plane-0 pitch whose share per chroma plane still holds a whole
// chroma row.
constexpr u128 MinPitch(const COLOR_FORMAT_INFO& f, uint32_t width)
{
    if (f.numberOfPlanes > 1)
        return RoundUp(width, PixelGroup(f)) * f.mulWidthForPitch / 8;
    return RowBytes(f, width);
}

// Row length that pitches are rounded up from. V210 rows are padded to
// whole blocks of 48 pixels, 128 bytes each.
constexpr u128 PitchBase(const COLOR_FORMAT_INFO& f, uint32_t width)
{
    if (IsV210(f))
        return (u128(width) + 47) / 48 * 128;
    return MinPitch(f, width);
}

// The divisor from a plane-0 byte offset or width to the chroma plane's.
// An interleaved chroma plane has as many bytes per row as its stride
// share, so for two-plane formats that is the pitch divisor: the P010 and
// P016 rows give 2 as their width divisor, which would halve their chroma
// rows.
constexpr uint32_t ChromaWidthDivisor(const COLOR_FORMAT_INFO& f)
{
    return f.numberOfPlanes == 2 ? f.pitchDivisor : f.widthDivisor;
}

// Eight times the bytes of the whole image per byte of plane 0, as the
// placement of the planes gives it.
constexpr uint32_t LayoutSizeFactor(const COLOR_FORMAT_INFO& f)
{
    const uint32_t chromaPlanes = HasSeparateChromaPlanes(f) ? 2 : 1;
    return 8 + 8 * chromaPlanes / (f.pitchDivisor * f.heightDivisor);
}

// The placement agrees with every multi-plane row's divSizeForPitch except
// for the 16-bit semi-planar formats, whose rows count bits per pixel where
// the size rule expects bits per byte of plane 0 (twice too much).
constexpr bool LayoutMatchesTable()
{
    for (const COLOR_FORMAT_INFO& f : ColorFormatInfo) {
        if (f.numberOfPlanes < 2)
            continue;
        const bool doubled = f.colorFormat == QV_FORMAT_P216 || f.colorFormat == QV_FORMAT_P210 ||
                             f.colorFormat == QV_FORMAT_P016 || f.colorFormat == QV_FORMAT_P010;
        if (LayoutSizeFactor(f) * (doubled ? 2 : 1) != f.divSizeForPitch)
            return false;
        if (ChromaWidthDivisor(f) * (f.colorFormat == QV_FORMAT_P016 || f.colorFormat == QV_FORMAT_P010 ? 2 : 1) !=
            f.widthDivisor)
            return false;
    }
    return true;
}
static_assert(LayoutMatchesTable());

// Bytes from the start of plane 0 to the end of the last plane when the
// planes are placed by the default rule with a non-negative pitch.
constexpr u128 PlanarExtent(const COLOR_FORMAT_INFO& f, u128 pitch, u128 rows)
{
    const u128 chromaPitch = pitch / f.pitchDivisor;
    const u128 chromaRows = rows / f.heightDivisor;
    return pitch * rows + (HasSeparateChromaPlanes(f) ? 2 : 1) * chromaPitch * chromaRows;
}

std::optional<size_t> ToSize(u128 v)
{
    if (v > std::numeric_limits<size_t>::max())
        return std::nullopt;
    return static_cast<size_t>(v);
}

// Size of an image whose plane-0 pitch is rounded up to `align`. Multi-plane
// heights are rounded up to the height divisor first, as the placement of
// the chroma planes does.
std::optional<size_t> ImageSize(const COLOR_FORMAT_INFO& f, const qvSize& d, size_t pitchAlign)
{
    const u128 align = std::max<u128>(f.minPitchAlign, pitchAlign);
    const u128 pitch = RoundUp(PitchBase(f, d.width), align);
    if (f.numberOfPlanes == 1)
        return ToSize(pitch * d.height);
    const u128 rows = RoundUp(d.height, f.heightDivisor);
    if (f.colorFormat == QV_FORMAT_IMC1 || f.colorFormat == QV_FORMAT_IMC3)
        return ToSize(RoundUp(rows * 3 / 2, 16) * pitch + rows * pitch / 2);
    return ToSize(PlanarExtent(f, pitch, rows));
}

void* Advance(void* p, i128 offset)
{
    // Address arithmetic on integers: descriptors may point planes upwards
    // from their buffer, which pointer arithmetic cannot express.
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(p) + static_cast<uintptr_t>(static_cast<int64_t>(offset)));
}

// A usable layout row: not NONE, and one the set-up functions can fill.
const COLOR_FORMAT_INFO* UsableRow(const IMAGE_FORMAT& format)
{
    const COLOR_FORMAT_INFO* f = qvFindColorFormatInfo(format.colorFormat);
    return (f && f->numberOfPlanes != 0) ? f : nullptr;
}

// Completes `image` in place; fails only when an offset leaves the address
// range, and then writes nothing.
eQvStatus FixUp(IMAGE& image, const COLOR_FORMAT_INFO& f)
{
    if (f.numberOfPlanes <= 1)
        return QV_STATUS_OK;
    const i128 rows = static_cast<i128>(RoundUp(image.format.dimension.height, f.heightDivisor));

    void* plane1 = image.pvPlane[1];
    ptrdiff_t stride1 = image.planeStride[1];
    if (!plane1 && image.pvPlane[0]) {
        const i128 offset = rows * image.planeStride[0];
        if (!FitsOffset(offset))
            return QV_ERROR_BAD_SIZE;
        plane1 = Advance(image.pvPlane[0], offset);
    }
    if (stride1 == 0)
        stride1 = image.planeStride[0] / f.pitchDivisor;

    void* plane2 = image.pvPlane[2];
    ptrdiff_t stride2 = image.planeStride[2];
    if (f.numberOfPlanes > 2) {
        if (!plane2 && plane1) {
            const i128 offset = f.pitchDivisorForInterleaving ? i128{stride1} / f.pitchDivisorForInterleaving
                                                              : i128{stride1} * (rows / f.heightDivisor);
            if (!FitsOffset(offset))
                return QV_ERROR_BAD_SIZE;
            plane2 = Advance(plane1, offset);
        }
        if (stride2 == 0)
            stride2 = stride1;
    }

    image.pvPlane[1] = plane1;
    image.planeStride[1] = stride1;
    if (f.numberOfPlanes > 2) {
        image.pvPlane[2] = plane2;
        image.planeStride[2] = stride2;
    }
    return QV_STATUS_OK;
}

eQvStatus SetUpByPitch(IMAGE& image, const COLOR_FORMAT_INFO& f, void* buffer, ptrdiff_t pitch)
{
    IMAGE laid = image;
    laid.pvPlane[0] = buffer;
    laid.planeStride[0] = pitch;
    if (f.numberOfPlanes > 1) {
        // The default placement is exactly what completion derives from an
        // empty plane 1 and 2.
        for (uint32_t p = 1; p < f.numberOfPlanes; ++p) {
            laid.pvPlane[p] = nullptr;
            laid.planeStride[p] = 0;
        }
        if (const eQvStatus status = FixUp(laid, f); status != QV_STATUS_OK)
            return status;
    }
    image = laid;
    return QV_STATUS_OK;
}

// Offsets of a region's first pixel in each plane, checked before any write.
eQvStatus MoveToRegion(IMAGE& image, const COLOR_FORMAT_INFO& f, int64_t x, int64_t y, int64_t width, int64_t height)
{
    i128 offset[3] = {0, 0, 0};
    if (f.numberOfPlanes == 1) {
        const i128 row = f.upSideDownFlag ? i128{image.format.dimension.height} - y - height : i128{y};
        const i128 column = IsV210(f) ? i128{x} / 6 * 16 : i128{x} * f.mulWidthForPitch / 8;
        offset[0] = row * image.planeStride[0] + column;
    } else {
        const i128 elementBytes = f.bitsPerElement / 8;
        offset[0] = i128{y} * image.planeStride[0] + i128{x} * elementBytes;
        for (uint32_t p = 1; p < f.numberOfPlanes; ++p)
            offset[p] = i128{y / f.heightDivisor} * image.planeStride[p] + i128{x} * elementBytes / ChromaWidthDivisor(f);
    }
    for (uint32_t p = 0; p < f.numberOfPlanes; ++p)
        if (!FitsOffset(offset[p]))
            return QV_ERROR_BAD_SIZE;
    // A missing plane stays missing rather than becoming a small address.
    for (uint32_t p = 0; p < f.numberOfPlanes; ++p)
        if (image.pvPlane[p])
            image.pvPlane[p] = Advance(image.pvPlane[p], offset[p]);
    image.format.dimension = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    return QV_STATUS_OK;
}

const COLOR_FORMAT_INFO* PlaneRow(const IMAGE* pImage, uint32_t plane)
{
    if (!pImage || plane >= NUMBER_OF_PLANES)
        return nullptr;
    const COLOR_FORMAT_INFO* f = qvFindColorFormatInfo(pImage->format.colorFormat);
    return (f && plane < f->numberOfPlanes) ? f : nullptr;
}

} // namespace

size_t qvGetImageSizeAligned(const IMAGE_FORMAT* pImageFormat, size_t pitchAlignValue)
{
    if (!pImageFormat)
        return 0;
    const COLOR_FORMAT_INFO* f = UsableRow(*pImageFormat);
    if (!f)
        return 0;
    return ImageSize(*f, pImageFormat->dimension, pitchAlignValue).value_or(0);
}

size_t qvGetImageSize(const IMAGE_FORMAT* pImageFormat)
{
    return qvGetImageSizeAligned(pImageFormat, 0);
}

uint32_t qvGetImageBitCount(const IMAGE* pImage)
{
    const COLOR_FORMAT_INFO* f = PlaneRow(pImage, 0);
    if (!f)
        return 0;
    return f->numberOfPlanes == 1 ? f->mulWidthForPitch : f->divSizeForPitch;
}

uint32_t qvGetImageNumberOfPlanes(const IMAGE* pImage)
{
    const COLOR_FORMAT_INFO* f = PlaneRow(pImage, 0);
    return f ? f->numberOfPlanes : 0;
}

size_t qvGetImagePlaneWidth(const IMAGE* pImage, uint32_t planeNumber)
{
    const COLOR_FORMAT_INFO* f = PlaneRow(pImage, planeNumber);
    if (!f)
        return 0;
    const uint32_t width = pImage->format.dimension.width;
    return static_cast<size_t>(planeNumber == 0 ? RowBytes(*f, width) : MinPitch(*f, width) / ChromaWidthDivisor(*f));
}

uint32_t qvGetImagePlaneHeight(const IMAGE* pImage, uint32_t planeNumber)
{
    const COLOR_FORMAT_INFO* f = PlaneRow(pImage, planeNumber);
    if (!f)
        return 0;
    const uint32_t h = pImage->format.dimension.height;
    // The last chroma row of an odd height still holds the last luma row's.
    return planeNumber == 0 ? h : static_cast<uint32_t>(RoundUp(h, f->heightDivisor) / f->heightDivisor);
}

ptrdiff_t qvGetImagePlaneBytePitch(const IMAGE* pImage, size_t planeIdx)
{
    if (planeIdx >= NUMBER_OF_PLANES)
        return 0;
    const COLOR_FORMAT_INFO* f = PlaneRow(pImage, static_cast<uint32_t>(planeIdx));
    return f ? pImage->planeStride[planeIdx] : 0;
}

eQvStatus qvSetUpImageByPitch(IMAGE* pImage, void* pBuffer, ptrdiff_t imagePitch)
{
    if (!pImage || !pBuffer)
        return QV_ERROR_NULL_POINTER;
    const COLOR_FORMAT_INFO* f = UsableRow(pImage->format);
    if (!f)
        return QV_ERROR_BAD_FORMAT;
    return SetUpByPitch(*pImage, *f, pBuffer, imagePitch);
}

eQvStatus qvSetUpImageByPointer(IMAGE* pImage, void* pBuffer, size_t bufferSize)
{
    if (!pImage || !pBuffer)
        return QV_ERROR_NULL_POINTER;
    const COLOR_FORMAT_INFO* f = UsableRow(pImage->format);
    if (!f)
        return QV_ERROR_BAD_FORMAT;
    const u128 pitch = RoundUp(PitchBase(*f, pImage->format.dimension.width), f->minPitchAlign);
    const std::optional<size_t> size = ImageSize(*f, pImage->format.dimension, 0);
    if (pitch > static_cast<u128>(kMaxOffset) || !size)
        return QV_ERROR_BAD_SIZE;
    if (const eQvStatus status = SetUpByPitch(*pImage, *f, pBuffer, static_cast<ptrdiff_t>(pitch));
        status != QV_STATUS_OK)
        return status;
    return bufferSize < *size ? QV_STATUS_BUFFER_ISNT_ENOUGH : QV_STATUS_OK;
}

eQvStatus qvSetUpImageBySize(IMAGE* pImage, void* pBuffer, size_t bufferSize)
{
    if (!pImage || !pBuffer)
        return QV_ERROR_NULL_POINTER;
    const uint32_t height = pImage->format.dimension.height;
    if (bufferSize == 0 || height == 0)
        return QV_ERROR_BAD_SIZE;
    const COLOR_FORMAT_INFO* f = UsableRow(pImage->format);
    if (!f)
        return QV_ERROR_BAD_FORMAT;

    // Every single-plane row holds bufferSize / height bytes (the V210 and
    // P400 rows would give an eighth and a half of that); multi-plane
    // formats divide by the share their placement gives plane 0.
    const uint32_t sizeFactor = f->numberOfPlanes == 1 ? 8 : LayoutSizeFactor(*f);
    const u128 pitch = u128{bufferSize} * 8 / (u128{sizeFactor} * height);
    if (pitch > static_cast<u128>(kMaxOffset) || pitch % f->minPitchAlign != 0)
        return QV_ERROR_BAD_SIZE;
    // A pitch shorter than a row, or planes that would end past the buffer
    // (odd heights round up before the chroma planes), would let writers
    // run out of the buffer.
    if (pitch < MinPitch(*f, pImage->format.dimension.width))
        return QV_ERROR_BAD_SIZE;
    if (f->numberOfPlanes > 1 && PlanarExtent(*f, pitch, RoundUp(height, f->heightDivisor)) > bufferSize)
        return QV_ERROR_BAD_SIZE;
    return SetUpByPitch(*pImage, *f, pBuffer, static_cast<ptrdiff_t>(pitch));
}

eQvStatus qvSetUpImageByPitchs(IMAGE* pImage, void* const* pBuffer, const ptrdiff_t* piImagePitchs)
{
    return (pImage && pBuffer && piImagePitchs) ? QV_STATUS_OK : QV_ERROR_NULL_POINTER;
}

eQvStatus qvFixUpImage(IMAGE* pImage)
{
    if (!pImage)
        return QV_ERROR_NULL_POINTER;
    const COLOR_FORMAT_INFO* f = qvFindColorFormatInfo(pImage->format.colorFormat);
    if (!f)
        return QV_ERROR_BAD_FORMAT;
    return FixUp(*pImage, *f);
}

eQvStatus qvSetImageRegion(IMAGE* pImage, qvRegion roi)
{
    if (!pImage)
        return QV_ERROR_NULL_POINTER;
    const int64_t x = roi.x, y = roi.y, width = roi.width, height = roi.height;
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > pImage->format.dimension.width ||
        y + height > pImage->format.dimension.height)
        return QV_ERROR_BAD_SIZE;
    const COLOR_FORMAT_INFO* f = UsableRow(pImage->format);
    if (!f)
        return QV_ERROR_BAD_FORMAT;
    // A V210 pointer can only stand at the start of a six-pixel group.
    const int64_t columnStep = IsV210(*f) ? 6 : f->widthAlignment;
    if (x % columnStep != 0 || width % f->widthAlignment != 0 || y % f->heightAlignment != 0 ||
        height % f->heightAlignment != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;

    IMAGE region = *pImage;
    if (const eQvStatus status = FixUp(region, *f); status != QV_STATUS_OK)
        return status;
    if (const eQvStatus status = MoveToRegion(region, *f, x, y, width, height); status != QV_STATUS_OK)
        return status;
    *pImage = region;
    return QV_STATUS_OK;
}

eQvStatus qvSetImageRegion(IMAGE* pImage, qvPoint origin, qvSize size)
{
    if (!pImage)
        return QV_ERROR_NULL_POINTER;
    constexpr uint32_t kMax = std::numeric_limits<int32_t>::max();
    if (size.width > kMax || size.height > kMax)
        return QV_ERROR_BAD_SIZE;
    return qvSetImageRegion(pImage, qvRegion{origin.x, origin.y, static_cast<int32_t>(size.width),
                                             static_cast<int32_t>(size.height)});
}

eQvStatus qvGetImageField(IMAGE* pField, const IMAGE* pFrame, eFieldPosition fieldPos)
{
    if (!pField || !pFrame)
        return QV_ERROR_NULL_POINTER;
    const COLOR_FORMAT_INFO* f = UsableRow(pFrame->format);
    if (!f)
        return QV_ERROR_BAD_FORMAT;
    if (pFrame->format.dimension.height % (2u * f->heightAlignment) != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;

    IMAGE field = *pFrame;
    if (const eQvStatus status = FixUp(field, *f); status != QV_STATUS_OK)
        return status;
    field.format.dimension.height /= 2;
    for (uint32_t p = 0; p < f->numberOfPlanes; ++p) {
        const i128 doubled = i128{field.planeStride[p]} * 2;
        if (!FitsOffset(doubled))
            return QV_ERROR_BAD_SIZE;
        if (fieldPos != f->upSideDownFlag && field.pvPlane[p])
            field.pvPlane[p] = Advance(field.pvPlane[p], field.planeStride[p]);
        field.planeStride[p] = static_cast<ptrdiff_t>(doubled);
    }
    *pField = field;
    return QV_STATUS_OK;
}
