// The stretch component.
#include "CStretchImage.h"

#include <new>

#include "ImageRecords.h"
#include "QVConvertImageFactories.h"
#include "qv/QVComClassFactory.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_basic/qv_format_ids.h"
#include "qv_services/qv_image_resize.h"

namespace qvcvi {

// Resizes and converts images for component clients by wrapping the caller's pixel pointers and
// pitches in image records and passing these to the library. StretchImage tries the direct resize
// first and uses the converter as its fallback, while the plane-wise calls go straight to the
// converter. No pixels are copied here: the records point into the caller's memory for the length
// of the call. FinalConstruct has to succeed before any of them runs, because it makes the
// converter they share.
HRESULT CreateStretchImageFactory(const qv::GUID& iid, void** out)
{
    return qv::QVComCreator<CStretchImage>::CreateClassFactory(iid, out);
}

HRESULT CStretchImage::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    return QueryInterfaceMap<IStretchImage, IResizeImage>(iid, out);
}

HRESULT CStretchImage::FinalConstruct()
{
    // An allocation failure is turned into an empty pointer, so that no C++ exception crosses the
    // component boundary and both ways of ending up without a converter meet in the one test
    // below.
    try {
        m_pConverter = QuovantSoftware::QueryInterface<QuovantSoftware::IImageConverter>(
            QuovantSoftware::TakeOwnership(qvCreateImageConverter()));
    } catch (const std::bad_alloc&) {
        m_pConverter.reset();
    }
    if (!m_pConverter)
        return E_OUTOFMEMORY;
    return m_pConverter->Initialize(&qvConvertImage) == QV_STATUS_OK ? S_OK : E_FAIL;
}

HRESULT CStretchImage::StretchImage(uint8_t* dst, uint8_t* src, uint32_t dstWidth, uint32_t dstHeight,
                                    uint32_t srcWidth, uint32_t srcHeight, int32_t dstPitch, int32_t srcPitch,
                                    int32_t format)
{
    // One id serves both records, so this call changes the size and never the pixel format. The
    // cast keeps the bits of the FOURCC, which arrives as a signed number.
    const uint32_t id = FourccToFormatId(static_cast<uint32_t>(format));
    IMAGE source = ImageRecordOfId(id, srcWidth, srcHeight);
    if (qvSetUpImageByPitch(&source, src, srcPitch) != QV_STATUS_OK)
        return E_FAIL;
    IMAGE destination = ImageRecordOfId(id, dstWidth, dstHeight);
    if (qvSetUpImageByPitch(&destination, dst, dstPitch) != QV_STATUS_OK)
        return E_FAIL;
    // Any status but QV_STATUS_OK only means that the converter gets its turn with the same two
    // records; the caller sees E_FAIL when that fails too.
    if (qvResizeImage(&destination, &source) == QV_STATUS_OK)
        return S_OK;
    return m_pConverter->ConvertImage(destination, source) == QV_STATUS_OK ? S_OK : E_FAIL;
}

HRESULT CStretchImage::ResizeImage(uint8_t** dstPlanes, const int32_t* dstPitches, const uint8_t** srcPlanes,
                                   const int32_t* srcPitches, uint32_t dstWidth, uint32_t dstHeight,
                                   uint32_t srcWidth, uint32_t srcHeight, uint32_t format)
{
    // The same FOURCC on both sides makes this a plain resize; the null checks are those of
    // ResizeConvertImage.
    return ResizeConvertImage(dstPlanes, dstPitches, srcPlanes, srcPitches, dstWidth, dstHeight, srcWidth, srcHeight,
                              format, format);
}

HRESULT CStretchImage::ResizeConvertImage(uint8_t** dstPlanes, const int32_t* dstPitches, const uint8_t** srcPlanes,
                                          const int32_t* srcPitches, uint32_t dstWidth, uint32_t dstHeight,
                                          uint32_t srcWidth, uint32_t srcHeight, uint32_t dstFormat,
                                          uint32_t srcFormat)
{
    // Only the four arrays are tested, not their entries. Both plane arrays and dstPitches are
    // read over all NUMBER_OF_PLANES entries, even for a single-plane format; only srcPitches may
    // be shorter.
    if (!dstPlanes || !dstPitches || !srcPlanes || !srcPitches)
        return E_INVALIDARG;
    const uint32_t srcId = FourccToFormatId(srcFormat);
    const uint32_t dstId = FourccToFormatId(dstFormat);

    IMAGE source = ImageRecordOfId(srcId, srcWidth, srcHeight);
    // Each further plane of a planar source has a stride of its own, read
    // only for the planes the format has: a caller of a single-plane format
    // may pass one pitch. 0 leaves it to be derived from plane 0 below.
    const COLOR_FORMAT_INFO* srcInfo = qvFindColorFormatInfo(source.format.colorFormat);
    // A format without an entry counts as single-plane, so that only srcPitches[0] is read for it.
    const uint32_t srcPlaneCount = srcInfo ? srcInfo->numberOfPlanes : 1;
    for (unsigned plane = 0; plane < NUMBER_OF_PLANES; ++plane) {
        source.pvPlane[plane] = const_cast<uint8_t*>(srcPlanes[plane]);
        // The alpha plane, and any plane past the format's count, falls back to srcPitches[0].
        const bool ownPitch = plane > 0 && plane < ALPHA_PLANE && plane < srcPlaneCount;
        source.planeStride[plane] = ownPitch ? srcPitches[plane] : srcPitches[0];
    }
    // This fills in a plane stride that was passed as 0, so it has to follow the loop.
    if (srcPlaneCount > 1)
        qvFixUpImage(&source);
    QuovantSoftware::CorrectImage(source, srcId);

    IMAGE destination = ImageRecordOfId(dstId, dstWidth, dstHeight);
    // A destination without a format would be taken for a request without
    // work and answered as done.
    if (destination.format.colorFormat == QV_FORMAT_NONE)
        return E_INVALIDARG;
    for (unsigned plane = 0; plane < NUMBER_OF_PLANES; ++plane) {
        destination.pvPlane[plane] = dstPlanes[plane];
        destination.planeStride[plane] = dstPitches[plane];
    }
    QuovantSoftware::CorrectImage(destination, dstId);

    return m_pConverter->ConvertImage(destination, source) == QV_STATUS_OK ? S_OK : E_FAIL;
}

}  // namespace qvcvi
