// Command line of qvregsvr: the module files and the "-u" and "-s" flags.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace qvregsvr {

// A module name as the command line passes it on: made absolute against the
// working directory and written with single slashes; "." and ".." stay as
// given. A name that cannot be made absolute is returned unchanged, and the
// existing-file check then refuses it.
std::string AbsoluteModulePath(const std::string& name);

class RegSvrOptions {
public:
    RegSvrOptions();
    RegSvrOptions(const RegSvrOptions&) = delete;
    RegSvrOptions& operator=(const RegSvrOptions&) = delete;

    // Parses the command line. Nothing to go on with: a command-line error
    // or a help request, already reported by the command-line library,
    // whose exit code is returned.
    std::optional<int> Parse(int argc, const char* const* argv);

    // The help text in the library's layout.
    std::string Help() const;

    const std::vector<std::string>& Modules() const { return m_modules; }
    bool Uninstall() const { return m_uninstall; }
    bool Silent() const { return m_silent; }

private:
    CLI::App m_app;
    std::vector<std::string> m_modules;
    bool m_uninstall = false;
    bool m_silent = false;
};

}  // namespace qvregsvr
