// Command line of kxextserver: "-v" and "-D".
#pragma once

#include <optional>

#include <CLI/CLI.hpp>

namespace kxextserver {

class KXExtServerOptions {
public:
    KXExtServerOptions();
    KXExtServerOptions(const KXExtServerOptions&) = delete;
    KXExtServerOptions& operator=(const KXExtServerOptions&) = delete;

    // Parses the command line. Nothing to go on with: a command-line error
    // or a help request, already reported by the command-line library,
    // whose exit code is returned.
    std::optional<int> Parse(int argc, const char* const* argv);

    bool Verbose() const { return m_verbose; }
    // On unless turned off ("--daemon=false"): the service manager starts
    // the host with no arguments.
    bool Daemon() const { return m_daemon; }

private:
    CLI::App m_app;
    bool m_verbose = false;
    bool m_daemon = true;
};

}  // namespace kxextserver
