// The frame-information sample's interface lookup.
#include "qv_h264_decoder/core/CH264VideoSample2.h"

namespace QuovantSoftware {

// Adds one more interface id to the chain; unmatched requests pass to CH264VideoSample and from
// there to CVideoSample.
eQvStatus CH264VideoSample2::QueryInterface(const qvGuid& guid, void** ppInterface) {
    if (ppInterface && guid == IH264VideoSample2_GUID) {
        *ppInterface = static_cast<IH264VideoSample2*>(this);
        return QV_STATUS_OK;
    }
    return CH264VideoSample::QueryInterface(guid, ppInterface);
}

}  // namespace QuovantSoftware
