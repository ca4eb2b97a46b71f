// Interface of a client FIFO besides the reading, writing and figures ones.
#pragma once

#include "qv/IQVUnknown.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

struct IQVRAMClientFifo : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVRAMClientFifo;

    // The GUID of the server FIFO this end belongs to. E_POINTER for null,
    // E_INVALIDARG when not attached to one.
    virtual HRESULT GetIdGuid(qv::GUID* id) = 0;

protected:
    ~IQVRAMClientFifo() = default;
};

}  // namespace qvtk
