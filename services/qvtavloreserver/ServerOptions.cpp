// Command line of qvtavloreserver.
#include "ServerOptions.h"

#include "UsageReport.h"

namespace qvtavloreserver {

ServerOptions::ServerOptions() : m_app("\nQuovant Tavlore Server", "") {
    // Subcommands take the setting when they are added.
    m_app.ignore_case();
    m_app.add_flag("-v,--verbose", m_verbose, "Verbose Output");
    m_app.add_flag("-D,--daemon", m_daemon, "Start as Daemon");
    SetupUsageDaemon(m_app, &m_usageSucceeded);
}

std::optional<int> ServerOptions::Parse(int argc, const char* const* argv) {
    try {
        m_app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return m_app.exit(e);
    }
    return std::nullopt;
}

}  // namespace qvtavloreserver
