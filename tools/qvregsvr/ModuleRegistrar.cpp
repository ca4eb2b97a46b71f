// Registering and unregistering component modules through their exports.
#include "ModuleRegistrar.h"

#include <cstdint>

#include <fmt/format.h>

#include "qv/QVDLLCache.h"
#include "qv/QVModule.h"

namespace qvregsvr {

int ModuleRegistrar::Run(const std::vector<std::string>& modules, bool uninstall) {
    const char* exportName = uninstall ? "DllUnregisterServer" : "DllRegisterServer";
    for (const std::string& module : modules) {
        // Both exports have the same signature.
        auto* call = qv::QVDLLCache<>::GetProcAddressFullDLLName<qv::DllRegisterServerFn>(module.c_str(), exportName);
        if (call == nullptr) {
            if (!m_silent)
                m_out << "Can not load module " << module << " or find export function " << exportName << std::endl;
            return 1;
        }
        HRESULT hr = call();
        if (!m_silent) m_out << "Module " << module << (uninstall ? " Unregistered" : " Registered");
        if (hr != S_OK) {
            if (!m_silent) m_out << fmt::format(" With Error {:x}", static_cast<std::uint32_t>(hr)) << std::endl;
            return 1;
        }
        if (!m_silent) m_out << " Successfully" << std::endl;
    }
    return 0;
}

}  // namespace qvregsvr
