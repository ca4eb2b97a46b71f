// Root of the image library's internal objects: codecs, converters, filters
// and samples. One owner each, queried by qvGuid, ended through Destroy.
#pragma once

#include "qv_basic/qv_basic_types.h"

#include <memory>

namespace QuovantSoftware {

class IBasicInterface {
public:
    // A null ppInterface gives QV_ERROR_NULL_POINTER. An identifier the object
    // answers stores that interface of the object and gives QV_STATUS_OK; any
    // other stores null and gives QV_ERROR_NOT_IMPLEMENTED. No reference is
    // taken: the pointer is valid while the object lives.
    virtual eQvStatus QueryInterface(const qvGuid& guid, void** ppInterface) = 0;
    // Ends the object: runs its destructor and frees it.
    virtual void Destroy() = 0;

    // The deleter of every shared pointer that holds a library object.
    static void Deleter(IBasicInterface* object)
    {
        if (object)
            object->Destroy();
    }

protected:
    // Objects end only through Destroy, never through a delete of the root.
    ~IBasicInterface() = default;
};

using BasicInterfacePtr = std::shared_ptr<IBasicInterface>;

// Takes ownership of a freshly created object; a null object gives an empty
// holder that never calls the deleter.
inline BasicInterfacePtr TakeOwnership(IBasicInterface* object)
{
    if (!object)
        return {};
    return BasicInterfacePtr(object, &IBasicInterface::Deleter);
}

// Asks the object for T's identifier. The result shares the ownership of
// `object`, so the object lives until the last of both holders is gone. An
// empty object or a failed query gives an empty result.
template <typename T>
std::shared_ptr<T> QueryInterface(const BasicInterfacePtr& object)
{
    if (!object)
        return {};
    void* pInterface = nullptr;
    if (object->QueryInterface(T::GetGuid(), &pInterface) != QV_STATUS_OK || !pInterface)
        return {};
    return std::shared_ptr<T>(object, static_cast<T*>(pInterface));
}

} // namespace QuovantSoftware
