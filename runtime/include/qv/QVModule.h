// A component module's four exports and the registration links they write.
#pragma once

#include <filesystem>
#include <string>

#include "qv/CLINFO.h"

#define QV_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

// The only symbols a component module shows the loader.
// Returns the factory of clsid for iid (IID_IQVClassFactory or
// IID_IQVUnknown); CLASS_E_CLASSNOTAVAILABLE, out untouched, for a class
// the module does not serve.
QV_MODULE_EXPORT HRESULT DllGetClassObject(const qv::CLSID& clsid, const qv::IID& iid, void** out);
// Always S_FALSE: a module stays loaded until the process ends.
QV_MODULE_EXPORT HRESULT DllCanUnloadNow();
// One link per class row; S_OK, or SELFREG_E_CLASS at the first row that fails.
QV_MODULE_EXPORT HRESULT DllRegisterServer();
// Removes each row's link; SELFREG_E_CLASS at the first row without one.
QV_MODULE_EXPORT HRESULT DllUnregisterServer();

namespace qv {

typedef HRESULT DllGetClassObjectFn(const CLSID& clsid, const IID& iid, void** out);
typedef HRESULT DllRegisterServerFn();

// The file of the loaded object that holds address (null: this function's
// own code), as the loader holds its name; the running program when the
// loader cannot place it; empty when neither is known.
std::filesystem::path QVGetModuleFileName(const void* address);

class QVModule {
public:
    // The exports' work over this module's own class table.
    static HRESULT DllRegisterServer();
    static HRESULT DllUnregisterServer();

    // Links every row's class identifier text in directory to target, an
    // absolute path. A link already there is replaced atomically; an entry
    // of another kind stops the run. Rows before a failure keep their links.
    static HRESULT RegisterClasses(const std::string& directory, const std::filesystem::path& target,
                                   const QVComObjectEntry* rows, unsigned int count);
    // Removes every row's link, whatever it points at; stops at the first
    // row whose entry is missing, not a link, or cannot be removed.
    static HRESULT UnregisterClasses(const std::string& directory, const QVComObjectEntry* rows,
                                     unsigned int count);

    // The absolute file of the module that holds address, as the loader
    // knows it; empty when the loader cannot place it.
    static std::filesystem::path LoadedFileOf(const void* address);
};

}  // namespace qv
