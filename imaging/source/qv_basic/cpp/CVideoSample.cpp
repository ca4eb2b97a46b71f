// Video sample operations that are not inline.
#include "qv_basic/CVideoSample.h"

#include "qv_basic/qv_basic_image.h"

#include <cstring>

namespace QuovantSoftware {

eQvStatus CVideoSample::QueryInterface(const qvGuid& guid, void** ppInterface)
{
    if (!ppInterface)
        return QV_ERROR_NULL_POINTER;
    if (guid == IMediaSample_GUID) {
        *ppInterface = static_cast<IMediaSample*>(this);
        return QV_STATUS_OK;
    }
    // Both identifiers are answered, so code that knows only IMediaSample can work with a video
    // sample too.
    if (guid == IVideoSample_GUID) {
        *ppInterface = static_cast<IVideoSample*>(this);
        return QV_STATUS_OK;
    }
    *ppInterface = nullptr;
    return QV_ERROR_NOT_IMPLEMENTED;
}

void CVideoSample::Destroy()
{
    delete this;
}

// Besides recording the buffer, this derives the plane pointers and strides from the current image
// format and the buffer size. The format must therefore be set first: a zero height or an unusable
// color format makes the image set-up return an error.
eQvStatus CVideoSample::SetBufferPointer(void* pBuffer, size_t bufferSize)
{
    TMediaSample<IVideoSample>::SetBufferPointer(pBuffer, bufferSize);
    return qvSetUpImageBySize(&m_Image, pBuffer, bufferSize);
}

eQvStatus CVideoSample::SaveFormat(void* info) const
{
    if (!info)
        return static_cast<eQvStatus>(sizeof(VIDEO_SAMPLE_FORMAT_INFO));
    VIDEO_SAMPLE_FORMAT_INFO record{};
    record.size = sizeof(VIDEO_SAMPLE_FORMAT_INFO);
    record.time = m_time;
    // Only the format part of the image goes into the record; plane pointers and strides belong to
    // a buffer and are left out.
    record.format = m_Image.format;
    record.picStructure = m_picStructure;
    record.aspectRatio = m_aspectRatio;
    std::memcpy(info, &record, sizeof record);
    return QV_STATUS_OK;
}

eQvStatus CVideoSample::LoadFormat(void* info)
{
    if (!info)
        return QV_ERROR_NULL_POINTER;
    size_t size = 0;
    std::memcpy(&size, info, sizeof size);
    if (size < sizeof(VIDEO_SAMPLE_FORMAT_INFO))
        return QV_ERROR_BAD_SIZE;
    VIDEO_SAMPLE_FORMAT_INFO record;
    std::memcpy(&record, info, sizeof record);
    m_time = record.time;
    // The planes and strides keep their old values here, so after a change of dimensions or color
    // format SetBufferPointer has to run again before the picture is used.
    m_Image.format = record.format;
    m_picStructure = record.picStructure;
    m_aspectRatio = record.aspectRatio;
    return QV_STATUS_OK;
}

eQvStatus CVideoSample::SetImageFormat(const IMAGE_FORMAT& format)
{
    m_Image.format = format;
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
