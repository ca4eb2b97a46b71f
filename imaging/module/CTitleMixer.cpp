// The title mixer components.
#include "CTitleMixer.h"

#include <algorithm>

#include "ImageRecords.h"
#include "QVConvertImageFactories.h"
#include "qv/QVComClassFactory.h"
#include "qv_basic/qv_format_ids.h"
#include "qv_memory/qv_memory.h"
#include "qv_services/qv_title_compositing.h"

namespace qvcvi {

namespace {

using service_t = eQvStatus (*)(const IMAGE*, const IMAGE*, uint32_t);

// The services take 0..255 and scale by (alpha + 1) / 256.
unsigned RegionAlpha(int alpha)
{
    // For example -5 becomes 0 and 300 becomes 255. At 255 the scale is 256 / 256 and the source
    // counts in full; at 0 it is 1 / 256, not zero.
    return static_cast<unsigned>(std::clamp(alpha, 0, 255));
}

// Sets plane 0 only and leaves the other planes as ImageRecord made them. The record borrows the
// pixels, so it must not outlive the caller's buffer.
IMAGE Record(eColorFormat format, eColorSpace space, unsigned char* pixels, unsigned width, unsigned height,
             int stride)
{
    IMAGE image = ImageRecord(format, space, width, height);
    image.pvPlane[0] = pixels;
    image.planeStride[0] = stride;
    return image;
}

// The one place that fixes the pixel layout of a title: 32-bit BGRA in the default colour space.
// Every operation with a title on either side builds its record here.
IMAGE Title(unsigned char* pixels, unsigned width, unsigned height, int stride)
{
    return Record(QV_FORMAT_BGRA, DEFAULT, pixels, width, height, stride);
}

// Ids 17 and 18 are taken as they are: no top-down turn here.
IMAGE ById(int id, unsigned char* pixels, unsigned width, unsigned height, int stride)
{
    // An in-out argument: qvGetFormat may replace the default with the colour space that belongs
    // to the id. The call therefore has to come before Record reads the variable.
    eColorSpace space = DEFAULT;
    const eColorFormat format = QuovantSoftware::qvGetFormat(space, static_cast<uint32_t>(id));
    return Record(format, space, pixels, width, height, stride);
}

// Folds every status but QV_STATUS_OK into E_FAIL, so a caller learns that the service failed but
// not why.
HRESULT Composited(eQvStatus status)
{
    return status == QV_STATUS_OK ? S_OK : E_FAIL;
}

// The records come by value and the service gets the addresses of these copies, so anything it
// changes in a record is lost on return. Only the pixels behind the plane pointers carry the
// result.
HRESULT Run(service_t service, IMAGE destination, IMAGE source, int regionAlpha)
{
    return Composited(service(&destination, &source, RegionAlpha(regionAlpha)));
}

// Rows that follow each other without a gap take one call; sizes in size_t
// so that no product is cut short.
template <typename Element>
HRESULT Fill(eQvStatus (*fill)(void*, uint32_t, size_t), unsigned char* pixels, int stride, unsigned width,
             unsigned height, int value)
{
    // The conversion keeps the bits of a negative value: -1 is passed on as 0xFFFFFFFF.
    const uint32_t pattern = static_cast<uint32_t>(value);
    // The comparison is made in 64 bits. With 4-byte elements a width of 0x40000000 gives
    // 4294967296 bytes, which would wrap to 0 in 32 bits and match a stride of 0. A negative
    // stride never equals a row length above 0, so bottom-up images take the loop. The kernel
    // counts elements, not bytes.
    if (int64_t{stride} == int64_t{sizeof(Element)} * width)
        return fill(pixels, pattern, size_t{width} * height) == QV_STATUS_OK ? S_OK : E_FAIL;
    // Filling row by row leaves the padding between rows untouched and follows a negative stride
    // upwards through memory. When a row fails, those before it stay filled.
    for (unsigned row = 0; row < height; ++row, pixels += stride)
        if (fill(pixels, pattern, width) != QV_STATUS_OK)
            return E_FAIL;
    return S_OK;
}

// The pattern of the wrappers below: destination before source in every pair of arguments, and one
// width and height for both records, so no operation here scales. The trailing format id describes
// the side that is not a title.
HRESULT ConvertImageToTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                            int srcStride, int regionAlpha, int srcFormatId)
{
    return Run(&qvConvertImageToTitle, Title(dst, width, height, dstStride),
               ById(srcFormatId, src, width, height, srcStride), regionAlpha);
}

// Builds the same two records as ConvertImageToTitle and differs only in the service, so a change
// to the records usually belongs in both.
HRESULT ConvertImageToNPTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                              int srcStride, int regionAlpha, int srcFormatId)
{
    return Run(&qvConvertImageToNPTitle, Title(dst, width, height, dstStride),
               ById(srcFormatId, src, width, height, srcStride), regionAlpha);
}

HRESULT AddImageToTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                        int srcStride, int regionAlpha, int srcFormatId)
{
    return Run(&qvAddImageToTitle, Title(dst, width, height, dstStride),
               ById(srcFormatId, src, width, height, srcStride), regionAlpha);
}

// The roles are turned round here: the title is the source, and the format id describes the
// destination.
HRESULT AddTitleToImage(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                        int srcStride, int regionAlpha, int dstFormatId)
{
    return Run(&qvAddTitleToImage, ById(dstFormatId, dst, width, height, dstStride),
               Title(src, width, height, srcStride), regionAlpha);
}

HRESULT ConvertTitleToImage(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                            int srcStride, int dstFormatId)
{
    // This service takes no region alpha and so does not fit service_t. The records are built and
    // the status is mapped here instead of in Run.
    IMAGE destination = ById(dstFormatId, dst, width, height, dstStride);
    IMAGE source = Title(src, width, height, srcStride);
    return Composited(qvConvertTitleToImage(&destination, &source));
}

// Neither side is a title, so each has its own format id. The destination's layout follows
// dstFormatId and is not fixed by the method's name.
HRESULT MoveImageToUYVYBuffer(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                              int srcStride, int regionAlpha, int dstFormatId, int srcFormatId)
{
    return Run(&qvMoveImageToXYZYBuffer, ById(dstFormatId, dst, width, height, dstStride),
               ById(srcFormatId, src, width, height, srcStride), regionAlpha);
}

// Uses the same service as BlendImagesByPlane, but sets only plane 0 of the source; no separate
// alpha plane is attached.
HRESULT AddImageToUYVYBuffer(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                             int srcStride, int regionAlpha, int dstFormatId, int srcFormatId)
{
    return Run(&qvAddImageToXYZYBuffer, ById(dstFormatId, dst, width, height, dstStride),
               ById(srcFormatId, src, width, height, srcStride), regionAlpha);
}

// In the three fill operations the stride counts bytes and the width counts elements; the two
// units agree only here, where an element is one byte.
HRESULT SetImageByte(unsigned char* pixels, int stride, unsigned width, unsigned height, int value)
{
    return Fill<uint8_t>(&qvSetMemoryByte, pixels, stride, width, height, value);
}

// The width counts 16-bit elements: a row of 720 covers 1440 bytes, and a stride of exactly 1440
// lets Fill do the whole image in one call.
HRESULT SetImageWord(unsigned char* pixels, int stride, unsigned width, unsigned height, int value)
{
    return Fill<uint16_t>(&qvSetMemoryWord, pixels, stride, width, height, value);
}

HRESULT SetImageDword(unsigned char* pixels, int stride, unsigned width, unsigned height, int value)
{
    return Fill<uint32_t>(&qvSetMemoryDword, pixels, stride, width, height, value);
}

// Unlike ById, this starts from a zeroed record and takes the whole format description of the id,
// so the planes not set here are null. The dimension has to be set after the format, whose
// assignment would overwrite it.
IMAGE WithFormat(int id, unsigned char* pixels, unsigned width, unsigned height, int stride)
{
    IMAGE image = {};
    image.format = QuovantSoftware::GetFormat(static_cast<uint32_t>(id));
    image.format.dimension = {width, height};
    image.pvPlane[0] = pixels;
    image.planeStride[0] = stride;
    return image;
}

HRESULT BlendImagesByPlane(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                           int srcStride, unsigned char* alpha, int alphaStride, int dstFormatId, int srcFormatId,
                           int alphaFormatId)
{
    // The alpha format is used for this test alone: anything but a single luma-type plane, Y400,
    // is turned away before a record is built.
    if (QuovantSoftware::GetFormat(static_cast<uint32_t>(alphaFormatId)).colorFormat != QV_FORMAT_Y400)
        return E_INVALIDARG;
    IMAGE source = WithFormat(srcFormatId, src, width, height, srcStride);
    // The alpha plane travels inside the source record with a stride of its own. It has no size of
    // its own, so it must cover the same width and height as the source.
    source.pvPlane[ALPHA_PLANE] = alpha;
    source.planeStride[ALPHA_PLANE] = alphaStride;
    // The region alpha is fixed at 255, a scale of 256 / 256, so it does not weaken the blend that
    // the alpha plane sets.
    return Run(&qvAddImageToXYZYBuffer, WithFormat(dstFormatId, dst, width, height, dstStride), source, 255);
}

}  // namespace

namespace title_ops {

// Has external linkage, unlike the helpers above, because the class templates in the header call
// it. Both sides are BGRA records of the same size.
HRESULT MovTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride, int srcStride,
                 int regionAlpha)
{
    return Run(&qvConvertBGRAToTitle, Title(dst, width, height, dstStride), Title(src, width, height, srcStride),
               regionAlpha);
}

HRESULT AddTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride, int srcStride,
                 int regionAlpha)
{
    return Run(&qvAddBGRAToTitle, Title(dst, width, height, dstStride), Title(src, width, height, srcStride),
               regionAlpha);
}

HRESULT CompressToRLE(CMixTitle& mixTitle, unsigned char** ppOutput, unsigned char* src, unsigned width,
                      unsigned height, int srcStride, int** ppCount)
{
    // The caller's own cursors are handed on, so the compressor moves them and the next call
    // continues the stream. It reports no status, which leaves S_OK as the only answer, and it
    // does not know the room left. The caller reserves CMixTitle::MaxRLESize beforehand: 720 x 576
    // gives 52 x 45 x 576 + 4 = 1347844 bytes.
    mixTitle.CompressToMultiplyedRLEBuffer(reinterpret_cast<void**>(ppOutput), src, width, height, srcStride,
                                           ppCount);
    return S_OK;
}

HRESULT Convert4CableTV(CMixTitle& mixTitle, unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                        int dstStride, int srcStride)
{
    // Each destination row takes 48 bytes per started block of 16 pixels: a width of 720 gives 45
    // blocks, so dstStride has to span at least 2160 bytes.
    mixTitle.CompressBGRAToMultiplyedBuffer(dst, src, width, height, dstStride, srcStride);
    return S_OK;
}

}  // namespace title_ops

HRESULT CreateTitleMixerFactory(const qv::GUID& iid, void** out)
{
    return qv::QVComCreator<CTitleMixer>::CreateClassFactory(iid, out);
}

HRESULT CTitleMixer::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    // The list decides what a client can ask for. It has to grow along with the bases of the
    // class, or a new interface is implemented but never found.
    return QueryInterfaceMap<ITitleMixer>(iid, out);
}

HRESULT CreateTitleMixer2Factory(const qv::GUID& iid, void** out)
{
    return qv::QVComCreator<CTitleMixer2>::CreateClassFactory(iid, out);
}

HRESULT CTitleMixer2::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    return QueryInterfaceMap<ITitleMixer2>(iid, out);
}

HRESULT CreateTitleMixer3Factory(const qv::GUID& iid, void** out)
{
    return qv::QVComCreator<CTitleMixer3>::CreateClassFactory(iid, out);
}

HRESULT CTitleMixer3::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    // Answers for versions 2 to 5 through one object. ITitleMixer is not in the list; CTitleMixer
    // is the component that lists it.
    return QueryInterfaceMap<ITitleMixer2, ITitleMixer3, ITitleMixer4, ITitleMixer5>(iid, out);
}

// In this and the following overrides the qvcvi:: prefix is essential. The free function has the
// same name and parameters, and an unqualified call would find the member itself and recurse
// without end.
HRESULT CTitleMixer3::ConvertImageToTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                          int dstStride, int srcStride, int regionAlpha, int srcFormatId)
{
    return qvcvi::ConvertImageToTitle(dst, src, width, height, dstStride, srcStride, regionAlpha, srcFormatId);
}

HRESULT CTitleMixer3::ConvertImageToNPTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                            int dstStride, int srcStride, int regionAlpha, int srcFormatId)
{
    return qvcvi::ConvertImageToNPTitle(dst, src, width, height, dstStride, srcStride, regionAlpha, srcFormatId);
}

HRESULT CTitleMixer3::AddImageToTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                      int dstStride, int srcStride, int regionAlpha, int srcFormatId)
{
    return qvcvi::AddImageToTitle(dst, src, width, height, dstStride, srcStride, regionAlpha, srcFormatId);
}

HRESULT CTitleMixer3::AddTitleToImage(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                      int dstStride, int srcStride, int regionAlpha, int dstFormatId)
{
    return qvcvi::AddTitleToImage(dst, src, width, height, dstStride, srcStride, regionAlpha, dstFormatId);
}

HRESULT CTitleMixer3::ConvertTitleToImage(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                          int dstStride, int srcStride, int dstFormatId)
{
    // Region alpha is missing from this slot alone among the compositing ones, except for the
    // plane blend below, which fixes it at 255.
    return qvcvi::ConvertTitleToImage(dst, src, width, height, dstStride, srcStride, dstFormatId);
}

HRESULT CTitleMixer3::MoveImageToUYVYBuffer(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                            int dstStride, int srcStride, int regionAlpha, int dstFormatId,
                                            int srcFormatId)
{
    return qvcvi::MoveImageToUYVYBuffer(dst, src, width, height, dstStride, srcStride, regionAlpha, dstFormatId,
                                        srcFormatId);
}

HRESULT CTitleMixer3::AddImageToUYVYBuffer(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                           int dstStride, int srcStride, int regionAlpha, int dstFormatId,
                                           int srcFormatId)
{
    return qvcvi::AddImageToUYVYBuffer(dst, src, width, height, dstStride, srcStride, regionAlpha, dstFormatId,
                                       srcFormatId);
}

HRESULT CTitleMixer3::SetImageByte(unsigned char* pixels, int stride, unsigned width, unsigned height, int value)
{
    return qvcvi::SetImageByte(pixels, stride, width, height, value);
}

HRESULT CTitleMixer3::SetImageWord(unsigned char* pixels, int stride, unsigned width, unsigned height, int value)
{
    return qvcvi::SetImageWord(pixels, stride, width, height, value);
}

HRESULT CTitleMixer3::SetImageDword(unsigned char* pixels, int stride, unsigned width, unsigned height, int value)
{
    return qvcvi::SetImageDword(pixels, stride, width, height, value);
}

// The alpha plane and its stride stand between the source stride and the format ids. As the
// strides and ids are all plain ints, the compiler does not notice a swapped pair.
HRESULT CTitleMixer3::BlendImagesByPlane(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                         int dstStride, int srcStride, unsigned char* alpha, int alphaStride,
                                         int dstFormatId, int srcFormatId, int alphaFormatId)
{
    return qvcvi::BlendImagesByPlane(dst, src, width, height, dstStride, srcStride, alpha, alphaStride, dstFormatId,
                                     srcFormatId, alphaFormatId);
}

}  // namespace qvcvi
