// Command line of qvtavloreserver: "-v", "-D" and the "usage" subcommand.
#pragma once

#include <optional>

#include <CLI/CLI.hpp>

namespace qvtavloreserver {

class ServerOptions {
public:
    ServerOptions();
    ServerOptions(const ServerOptions&) = delete;
    ServerOptions& operator=(const ServerOptions&) = delete;

    // Parses the command line; "usage" prints its report while parsing.
    // Nothing to go on with: a command-line error or a help request, already
    // reported by the command-line library, whose exit code is returned.
    std::optional<int> Parse(int argc, const char* const* argv);

    bool Verbose() const { return m_verbose; }
    bool Daemon() const { return m_daemon; }
    // False only when "usage" was given and its report failed.
    bool UsageSucceeded() const { return m_usageSucceeded; }

private:
    CLI::App m_app;
    bool m_verbose = false;
    bool m_daemon = false;
    bool m_usageSucceeded = true;
};

}  // namespace qvtavloreserver
