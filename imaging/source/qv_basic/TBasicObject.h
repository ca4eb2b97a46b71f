// An object of the library that answers one interface beside the root: the
// codecs, the converter, the deinterlacing filter. The query and the end are
// the same for each, so they are written here once.
#pragma once

#include "qv_basic/IBasicInterface.h"

namespace QuovantSoftware {

// Interface names its identifier through a static GetGuid(). The root comes
// first, the interface second, as every caller that casts between them
// expects.
template <class Interface>
class TBasicObject : public IBasicInterface, public Interface {
public:
    // Interface's identifier stores the interface and gives QV_STATUS_OK; any
    // other stores null and gives QV_ERROR_NOT_IMPLEMENTED; a null
    // ppInterface gives QV_ERROR_NULL_POINTER.
    eQvStatus QueryInterface(const qvGuid& iid, void** ppInterface) override
    {
        if (!ppInterface)
            return QV_ERROR_NULL_POINTER;
        if (iid == Interface::GetGuid()) {
            *ppInterface = static_cast<Interface*>(this);
            return QV_STATUS_OK;
        }
        *ppInterface = nullptr;
        return QV_ERROR_NOT_IMPLEMENTED;
    }
    void Destroy() override { delete this; }

protected:
    // Virtual, so that Destroy ends the whole object.
    virtual ~TBasicObject() = default;
};

} // namespace QuovantSoftware
