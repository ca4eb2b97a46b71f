// The deinterlacer component.
#include "CVideoDeinterlacer.h"

#include <new>

#include "ImageRecords.h"
#include "QVConvertImageFactories.h"
#include "qv/QVComClassFactory.h"
#include "qv_basic/qv_format_ids.h"

namespace qvcvi {

namespace {

// Only formats whose samples lie in one plane are described completely:
// the filter gets plane 0 alone, at 8 bits.
IMAGE Picture(uint8_t* data, int32_t pitch, uint32_t width, uint32_t height, int32_t formatCode)
{
    // The code arrives signed but is looked up as an unsigned fourcc, so the cast keeps its bits.
    // The record brings format and size; only the address and pitch of plane 0 are filled in here.
    IMAGE image = ImageRecordOfId(FourccToFormatId(static_cast<uint32_t>(formatCode)), width, height);
    image.pvPlane[0] = data;
    image.planeStride[0] = pitch;
    return image;
}

// Guards the casts to ePictureStructure in both source calls: a progressive or unknown value ends
// as E_INVALIDARG and never reaches the filter.
bool InterlacedStructure(uint32_t picStructure)
{
    return picStructure == QV_PIC_INTERLACED_TFF || picStructure == QV_PIC_INTERLACED_BFF;
}

// Folds every failure of the filter into E_FAIL, so the caller cannot tell the reasons apart.
HRESULT SourceResult(eQvStatus status)
{
    return status == QV_STATUS_OK ? S_OK : E_FAIL;
}

}  // namespace

HRESULT CreateVideoDeinterlacerFactory(const qv::GUID& iid, void** out)
{
    return qv::QVComCreator<CVideoDeinterlacer>::CreateClassFactory(iid, out);
}

HRESULT CVideoDeinterlacer::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    // Both interfaces belong to one object and so share m_Filter: a filter set up through one
    // serves calls made through the other.
    return QueryInterfaceMap<IVideoDeinterlacer, IVideoDeinterlacer2>(iid, out);
}

HRESULT CVideoDeinterlacer::Initialize(uint32_t mode)
{
    // The answer replaces the held filter, which goes with its pictures and
    // threads; a failed creation leaves the object without a filter.
    std::shared_ptr<QuovantSoftware::IVideoDeinterlacer> filter;
    // An allocation failure is turned into an empty holder here, so that it leaves as
    // E_OUTOFMEMORY and not as an exception through the interface.
    try {
        filter = QuovantSoftware::QueryInterface<QuovantSoftware::IVideoDeinterlacer>(
            QuovantSoftware::TakeOwnership(qvCreateVideoDeinterlacerYADIF()));
    } catch (const std::bad_alloc&) {
        filter.reset();
    }
    // Assigned before the check, so the previous filter is released even when no new one could be
    // made.
    m_Filter = std::move(filter);
    if (!m_Filter)
        return E_OUTOFMEMORY;

    const QuovantSoftware::VIDEO_DEINTERLACER_PARAMETERS parameters = {
        0, 0, QuovantSoftware::QV_VIDEO_DEINTERLACER_NO_FLAGS, mode};
    // On a refused mode the new filter stays held, so later calls still reach it and do not answer
    // E_NOTIMPL.
    return m_Filter->Initialize(&parameters) == QV_STATUS_OK ? S_OK : E_INVALIDARG;
}

HRESULT CVideoDeinterlacer::SetSourceFrame(uint8_t* data, int32_t pitch, uint32_t width, uint32_t height,
                                           int32_t formatCode, uint32_t picStructure)
{
    // Without a filter, before the first Initialize or after a failed creation, the answer is
    // E_NOTIMPL.
    if (!m_Filter)
        return E_NOTIMPL;
    const IMAGE source = Picture(data, pitch, width, height, formatCode);
    if (!InterlacedStructure(picStructure))
        return E_INVALIDARG;
    return SourceResult(m_Filter->SetSourceFrame(source, static_cast<ePictureStructure>(picStructure)));
}

HRESULT CVideoDeinterlacer::SetSourceFields(uint8_t* firstField, uint8_t* secondField, int32_t pitch,
                                            uint32_t width, uint32_t height, int32_t formatCode,
                                            uint32_t picStructure)
{
    if (!m_Filter)
        return E_NOTIMPL;
    // Both fields are described with the same pitch, size and format. The height goes into each
    // record as given; nothing is halved here.
    const IMAGE first = Picture(firstField, pitch, width, height, formatCode);
    const IMAGE second = Picture(secondField, pitch, width, height, formatCode);
    if (!InterlacedStructure(picStructure))
        return E_INVALIDARG;
    return SourceResult(m_Filter->SetSourceFields(first, second, static_cast<ePictureStructure>(picStructure)));
}

HRESULT CVideoDeinterlacer::GetFrame(uint8_t* data, int32_t pitch, uint32_t width, uint32_t height,
                                     int32_t formatCode, uint32_t fieldPosition)
{
    if (!m_Filter)
        return E_NOTIMPL;
    IMAGE destination = Picture(data, pitch, width, height, formatCode);
    const eQvStatus status = m_Filter->GetFrame(destination, static_cast<eFieldPosition>(fieldPosition));
    if (status == QV_STATUS_OK)
        return S_OK;
    // E_PENDING sets "not enough source pictures yet" apart from a real error. It is itself a
    // failure code, so a caller must compare against it before testing with FAILED.
    return status == QV_STATUS_DATA_ISNT_ENOUGH ? E_PENDING : E_FAIL;
}

}  // namespace qvcvi
