// Command line of kxfwflash.
#include "FlashOptions.h"

namespace kxfwflash {

FlashOptions::FlashOptions() : m_app("\nQuovant KXExt Firmware Flusher", "") {
    m_app.add_flag("-v,--verbose", m_verbose, "Verbose Output");
    m_app.add_flag("-F,--flush", m_flush, "Flush Firmware");
}

std::optional<int> FlashOptions::Parse(int argc, const char* const* argv) {
    try {
        m_app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return m_app.exit(e);
    }
    return std::nullopt;
}

}  // namespace kxfwflash
