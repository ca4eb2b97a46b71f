// Command line of kxfwflash: "-v" and "-F".
#pragma once

#include <optional>

#include <CLI/CLI.hpp>

namespace kxfwflash {

class FlashOptions {
public:
    FlashOptions();
    FlashOptions(const FlashOptions&) = delete;
    FlashOptions& operator=(const FlashOptions&) = delete;

    // Parses the command line. Nothing to go on with: a command-line error
    // or a help request, already reported by the command-line library,
    // whose exit code is returned.
    std::optional<int> Parse(int argc, const char* const* argv);

    bool Verbose() const { return m_verbose; }
    bool Flush() const { return m_flush; }

private:
    CLI::App m_app;
    bool m_verbose = false;
    bool m_flush = false;
};

}  // namespace kxfwflash
