// Command line of qvregsvr.
#include "RegSvrOptions.h"

#include <filesystem>
#include <system_error>

namespace qvregsvr {

std::string AbsoluteModulePath(const std::string& name) {
    std::error_code ec;
    // absolute() appends a relative name to the working directory and never
    // folds "." or ".." away, as the names must be shown.
    std::filesystem::path path = std::filesystem::absolute(name, ec);
    if (ec || path.empty()) return name;
    std::string generic = path.generic_string();
    std::string single;
    single.reserve(generic.size());
    for (char c : generic) {
        if (c == '/' && !single.empty() && single.back() == '/') continue;
        single.push_back(c);
    }
    return single;
}

RegSvrOptions::RegSvrOptions() : m_app("\nQuovant Modules Registration", "") {
    // "/u" and "/s" are accepted too, so a module given as an absolute path
    // reads as an unknown option; "--" before it ends the options.
    m_app.allow_windows_style_options();
    m_app.failure_message(CLI::FailureMessage::help);
    m_app.add_option("modules", m_modules, "Modules List")
        ->type_name("TEXT")
        ->transform([](std::string name) { return AbsoluteModulePath(name); })
        ->check(CLI::ExistingFile);
    m_app.add_flag("-u", m_uninstall, "Uninstall Objects");
    m_app.add_flag("-s", m_silent, "Silent Operation");
}

std::optional<int> RegSvrOptions::Parse(int argc, const char* const* argv) {
    try {
        m_app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return m_app.exit(e);
    }
    return std::nullopt;
}

std::string RegSvrOptions::Help() const { return m_app.help(); }

}  // namespace qvregsvr
