// The H.264 video sample's interface lookup.
#include "qv_h264_decoder/core/CH264VideoSample.h"

namespace QuovantSoftware {

// Answers its own interface id with this object, and leaves other ids and a null result pointer to
// CVideoSample.
eQvStatus CH264VideoSample::QueryInterface(const qvGuid& guid, void** ppInterface) {
    if (ppInterface && guid == IH264VideoSample_GUID) {
        *ppInterface = static_cast<IH264VideoSample*>(this);
        return QV_STATUS_OK;
    }
    return CVideoSample::QueryInterface(guid, ppInterface);
}

}  // namespace QuovantSoftware
