// The registrations directory, chosen once per process from the runtime
// configuration file, and the lookup of one registration link.
#include "qv/QVComHelper.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>

#include "qv/CQVConfigFile.h"

#ifndef QV_COM_CONFIG_FILE
#define QV_COM_CONFIG_FILE "/etc/quovant/qvcom.conf"
#endif

namespace qv {

namespace {

constexpr char kDefaultRegistrationsDir[] = "/lib/quovant/QVComRegistrations";

struct HelperState {
    std::mutex m_guard;
    CQVConfigFile m_Config;
    bool m_ConfigInited = false;
};

// Never destroyed: modules and process-wide smart pointers may still create
// objects while the statics of the process are being torn down.
HelperState& State() {
    static HelperState* state = new HelperState;
    return *state;
}

// A file that exists but does not parse is worth one line on stderr; its
// absence is the ordinary case and stays quiet.
void ReportConfigError(const CQVConfigFile& config) {
    if (config.ErrorLine().empty()) return;
    std::error_code ec;
    if (config.ErrorLineNumber() < 0 && !std::filesystem::exists(config.FileName(), ec)) return;
    std::fprintf(stderr, "%s\n", config.ErrorLine().c_str());
}

}  // namespace

std::string QVComHelper::GetLinuxQVComRegistrationsDir() {
    HelperState& state = State();
    std::lock_guard<std::mutex> lock(state.m_guard);
    if (!state.m_ConfigInited) {
        state.m_Config.Load(QV_COM_CONFIG_FILE);
        state.m_ConfigInited = true;
        ReportConfigError(state.m_Config);
    }
    if (state.m_Config.GetBool("", "UseUserHome", false)) {
        // secure_getenv: a set-id program must not let its caller pick the
        // code it loads.
        const char* home = secure_getenv("HOME");
        if (!home || !*home) return std::string();
        return std::string(home) + "/.config/QVComRegistrations";
    }
    return state.m_Config.GetStr("", "ComRegDir", kDefaultRegistrationsDir);
}

std::string GetServerFileName(const char* szClsid) {
    if (!szClsid) return std::string();
    std::string_view name(szClsid);
    // A link name is one directory entry: no way out of the directory.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) return std::string();

    std::string directory = QVComHelper::GetLinuxQVComRegistrationsDir();
    // An unknown directory never turns into the working directory.
    if (directory.empty()) return std::string();

    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path link = fs::path(directory) / fs::path(name);
    fs::file_status status = fs::symlink_status(link, ec);
    if (ec || !fs::is_symlink(status)) return std::string();
    fs::path target = fs::read_symlink(link, ec);
    if (ec || target.empty()) return std::string();
    if (target.is_relative()) target = link.parent_path() / target;
    return target.generic_string();
}

}  // namespace qv
