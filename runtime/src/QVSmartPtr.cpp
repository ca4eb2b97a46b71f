// Creation of an object by class identifier through its module.
#include "qv/QVSmartPtr.h"

#include "qv/QVComHelper.h"
#include "qv/QVDLLCache.h"
#include "qv/QVModule.h"

namespace qv::detail {

std::string ServerFileOf(const CLSID& clsid) { return GetServerFileName(guid_to_string(clsid).c_str()); }

HRESULT CreateFromModule(const std::string& moduleFile, const CLSID& clsid, IQVUnknown* outer, const IID& iid,
                         void** out) {
    *out = nullptr;
    auto* getClassObject = QVDLLCache<void>::GetProcAddressFullDLLName<DllGetClassObjectFn>(moduleFile.c_str(),
                                                                                           "DllGetClassObject");
    if (!getClassObject) return CLASS_E_CLASSNOTAVAILABLE;
    // No lock of the runtime is held from here on: the factory may create
    // further objects through this same path.
    IQVClassFactory* factory = nullptr;
    HRESULT hr = getClassObject(clsid, IID_IQVClassFactory, reinterpret_cast<void**>(&factory));
    if (hr != S_OK) return hr;
    if (!factory) return CLASS_E_CLASSNOTAVAILABLE;
    hr = factory->CreateInstance(outer, iid, out);
    factory->Release();
    return hr;
}

}  // namespace qv::detail
