// Media sample operations that are not inline.
#include "qv_basic/CMediaSample.h"

#include <cstring>

namespace QuovantSoftware {

eQvStatus CMediaSample::QueryInterface(const qvGuid& guid, void** ppInterface)
{
    if (!ppInterface)
        return QV_ERROR_NULL_POINTER;
    // The cast fixes which base subobject address goes into the void pointer; the receiver must
    // convert it back to IMediaSample and nothing else.
    if (guid == IMediaSample_GUID) {
        *ppInterface = static_cast<IMediaSample*>(this);
        return QV_STATUS_OK;
    }
    *ppInterface = nullptr;
    return QV_ERROR_NOT_IMPLEMENTED;
}

void CMediaSample::Destroy()
{
    delete this;
}

eQvStatus CMediaSample::SaveFormat(void* info) const
{
    // With a null info the return value is a byte count carried in the status type, so a caller
    // asks for the size first and then passes a buffer at least that large.
    if (!info)
        return static_cast<eQvStatus>(sizeof(MEDIA_SAMPLE_FORMAT_INFO));
    const MEDIA_SAMPLE_FORMAT_INFO record = {sizeof(MEDIA_SAMPLE_FORMAT_INFO), m_time};
    std::memcpy(info, &record, sizeof record);
    return QV_STATUS_OK;
}

eQvStatus CMediaSample::LoadFormat(void* info)
{
    if (!info)
        return QV_ERROR_NULL_POINTER;
    size_t size = 0;
    std::memcpy(&size, info, sizeof size);
    // The leading size field is read alone before the rest is touched; a larger record is accepted
    // and only its known front part is used.
    if (size < sizeof(MEDIA_SAMPLE_FORMAT_INFO))
        return QV_ERROR_BAD_SIZE;
    MEDIA_SAMPLE_FORMAT_INFO record;
    std::memcpy(&record, info, sizeof record);
    m_time = record.time;
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
