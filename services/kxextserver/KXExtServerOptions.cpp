/*
 * Binds the two flags to members through CLI11. Parse turns the library's exception, thrown for
 * help as well as for errors, into an exit code.
 */
#include "KXExtServerOptions.h"

namespace kxextserver {

KXExtServerOptions::KXExtServerOptions() : m_app("\nQuovant KXExt Server", "") {
    m_app.add_flag("-v,--verbose", m_verbose, "Verbose Output");
    m_app.add_flag("-D,--daemon", m_daemon, "Start as Daemon");
}

std::optional<int> KXExtServerOptions::Parse(int argc, const char* const* argv) {
    try {
        m_app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return m_app.exit(e);
    }
    return std::nullopt;
}

}  // namespace kxextserver
