// The four exports of a component module, served from its class table.
// Compiled into every component module, never into programs: it needs the
// module's g_QVComObjectEntries.
#include "qv/QVComHelper.h"
#include "qv/QVModule.h"

namespace qv {

HRESULT QVModule::DllRegisterServer() {
    // IID_NULL is this module's own constant, so it names this module's file
    // and never the program that loaded it.
    std::filesystem::path self = LoadedFileOf(&IID_NULL);
    if (self.empty()) return SELFREG_E_CLASS;
    return RegisterClasses(QVComHelper::GetLinuxQVComRegistrationsDir(), self, g_QVComObjectEntries,
                           g_cQVComObjectEntries);
}

HRESULT QVModule::DllUnregisterServer() {
    return UnregisterClasses(QVComHelper::GetLinuxQVComRegistrationsDir(), g_QVComObjectEntries,
                             g_cQVComObjectEntries);
}

}  // namespace qv

// No exception may cross into the caller's C frames.

HRESULT DllGetClassObject(const qv::CLSID& clsid, const qv::IID& iid, void** out) {
    try {
        for (unsigned int i = 0; i < qv::g_cQVComObjectEntries; ++i) {
            const qv::QVComObjectEntry& row = qv::g_QVComObjectEntries[i];
            if (row.pCLInfo->clsid == clsid) return row.pfnCreateClassFactory(iid, out);
        }
        return CLASS_E_CLASSNOTAVAILABLE;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT DllCanUnloadNow() { return S_FALSE; }

HRESULT DllRegisterServer() {
    try {
        return qv::QVModule::DllRegisterServer();
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

HRESULT DllUnregisterServer() {
    try {
        return qv::QVModule::DllUnregisterServer();
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}
