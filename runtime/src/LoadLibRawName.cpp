// The plain library loader.
#include "qv/LoadLibRawName.h"

#include <dlfcn.h>
#include <system_error>

namespace qv {

HModule LoadLibRawName(const std::filesystem::path& thisPath, const char* dll) {
    // dlopen of an empty name would hand back the running program.
    if (dll == nullptr || *dll == '\0') return nullptr;
    // Without a base the candidates would be relative to the working
    // directory, which must never decide what code a program runs.
    if (thisPath.empty()) return dlopen(dll, RTLD_NOW);
    // "../lib" stays as it is: the loader resolves it against thisPath.
    const std::filesystem::path candidates[] = {
        thisPath / "../lib" / dll,
        thisPath / "lib" / dll,
        thisPath / dll,
    };
    for (const auto& candidate : candidates) {
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec)) continue;
        if (HModule h = dlopen(candidate.generic_string().c_str(), RTLD_NOW)) return h;
    }
    return dlopen(dll, RTLD_NOW);
}

}  // namespace qv
