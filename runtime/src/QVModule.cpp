// Writing and removing registration links, and finding a module's own file.
#include "qv/QVModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <system_error>

namespace qv {

namespace fs = std::filesystem;

namespace {

fs::path LinkPath(const std::string& directory, const CLINFO& info) {
    return fs::path(directory) / guid_to_string(info.clsid);
}

// Unique within the process and across processes.
fs::path TemporaryName(const fs::path& link) {
    static std::atomic<unsigned> counter{0};
    return fs::path(link.native() + ".new." + std::to_string(getpid()) + "." +
                    std::to_string(counter.fetch_add(1, std::memory_order_relaxed)));
}

}  // namespace

fs::path QVModule::LoadedFileOf(const void* address) {
    Dl_info info{};
    if (!dladdr(address ? address : reinterpret_cast<const void*>(&QVModule::LoadedFileOf), &info) ||
        !info.dli_fname || !*info.dli_fname)
        return fs::path();
    std::error_code ec;
    fs::path file = fs::absolute(info.dli_fname, ec);
    if (ec) return fs::path();
    // "." steps go; ".." steps stay, since a symbolic link before them
    // decides where they lead.
    fs::path clean;
    for (const fs::path& part : file)
        if (part != ".") clean /= part;
    return clean;
}

fs::path QVGetModuleFileName(const void* address) {
    Dl_info info{};
    if (dladdr(address ? address : reinterpret_cast<const void*>(&QVGetModuleFileName), &info) && info.dli_fname &&
        *info.dli_fname)
        return fs::path(info.dli_fname);
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return fs::path();
    return fs::path(std::string(buffer, static_cast<std::size_t>(n)));
}

HRESULT QVModule::RegisterClasses(const std::string& directory, const fs::path& target,
                                  const QVComObjectEntry* rows, unsigned int count) {
    // An unknown directory must never mean the working directory.
    if (directory.empty() || target.empty() || !target.is_absolute()) return SELFREG_E_CLASS;
    for (unsigned int i = 0; i < count; ++i) {
        std::error_code ec;
        fs::create_directories(directory, ec);
        if (ec) return SELFREG_E_CLASS;
        fs::path link = LinkPath(directory, *rows[i].pCLInfo);
        fs::file_status status = fs::symlink_status(link, ec);
        if (ec && status.type() != fs::file_type::not_found) return SELFREG_E_CLASS;
        // Another kind of entry bearing the name is someone else's; keep it.
        if (fs::exists(status) && !fs::is_symlink(status)) return SELFREG_E_CLASS;
        // The new link is made beside the old one and renamed over it, so a
        // creator never finds the class unregistered in between.
        fs::path temporary = TemporaryName(link);
        fs::create_symlink(target, temporary, ec);
        if (ec) return SELFREG_E_CLASS;
        fs::rename(temporary, link, ec);
        if (ec) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return SELFREG_E_CLASS;
        }
    }
    return S_OK;
}

HRESULT QVModule::UnregisterClasses(const std::string& directory, const QVComObjectEntry* rows,
                                    unsigned int count) {
    if (directory.empty()) return SELFREG_E_CLASS;
    for (unsigned int i = 0; i < count; ++i) {
        fs::path link = LinkPath(directory, *rows[i].pCLInfo);
        std::error_code ec;
        fs::file_status status = fs::symlink_status(link, ec);
        if (ec || !fs::is_symlink(status)) return SELFREG_E_CLASS;
        if (!fs::remove(link, ec) || ec) return SELFREG_E_CLASS;
    }
    return S_OK;
}

}  // namespace qv
