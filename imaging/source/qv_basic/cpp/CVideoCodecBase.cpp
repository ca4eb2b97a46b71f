/*
 * Answers stream information queries for decoders and encoders from the stored m_streamInfo; a
 * native width of zero marks a decoder as not initialized, while the encoder hands out its
 * information unconditionally.
 */
#include "qv_basic/CVideoCodecBase.h"

namespace QuovantSoftware {

eQvStatus CVideoDecoderBase::GetInfo(QV_VIDEO_STREAM_INFO& streamInfo) const
{
    if (m_streamInfo.nativeFormat.dimension.width == 0)
        return QV_ERROR_NOT_INITIALIZED;
    streamInfo = m_streamInfo;
    return QV_STATUS_OK;
}

eQvStatus CVideoDecoderBase::Reset(bool)
{
    return m_streamInfo.nativeFormat.dimension.width == 0 ? QV_ERROR_NOT_INITIALIZED : QV_STATUS_OK;
}

eQvStatus CVideoEncoderBase::GetInfo(QV_VIDEO_STREAM_INFO& streamInfo) const
{
    streamInfo = m_streamInfo;
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
