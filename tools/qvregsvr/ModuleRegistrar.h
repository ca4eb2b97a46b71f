// Registering and unregistering component modules through their exports.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qvregsvr {

class ModuleRegistrar {
public:
    // Reports go to out unless silent.
    ModuleRegistrar(std::ostream& out, bool silent) : m_out(out), m_silent(silent) {}

    // Calls DllRegisterServer (DllUnregisterServer when uninstall) of each
    // module in order, through the runtime's module cache, so a module named
    // twice is loaded once and called twice. Stops at the first module that
    // cannot be loaded, lacks the export or answers a non-zero status;
    // modules done before it stay done. Returns the exit code: 0 when every
    // module succeeded, else 1.
    int Run(const std::vector<std::string>& modules, bool uninstall);

private:
    std::ostream& m_out;
    bool m_silent;
};

}  // namespace qvregsvr
