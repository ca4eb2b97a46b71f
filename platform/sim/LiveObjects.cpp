// Live-object counts and the leak check at unload.
#include "LiveObjects.h"

namespace qvsim {

namespace {
// Made at load time, so it is destroyed after everything made later.
LiveObjects& g_instance = LiveObjects::Instance();
} // namespace

LiveObjects& LiveObjects::Instance()
{
    static LiveObjects instance;
    return instance;
}

void LiveObjects::Count(const char* cls, int delta)
{
    std::lock_guard<std::mutex> lock(m_guard);
    m_live[cls] += delta;
}

int LiveObjects::Live(const char* cls) const
{
    std::lock_guard<std::mutex> lock(m_guard);
    auto it = m_live.find(cls);
    return it == m_live.end() ? 0 : it->second;
}

void LiveObjects::UseJournal(std::shared_ptr<Journal> journal)
{
    std::lock_guard<std::mutex> lock(m_guard);
    m_journal = std::move(journal);
}

LiveObjects::~LiveObjects()
{
    std::lock_guard<std::mutex> lock(m_guard);
    if (!m_journal)
        return;
    nlohmann::json live = nlohmann::json::object();
    for (const auto& [cls, n] : m_live)
        live[cls] = n;
    m_journal->Write({{"ev", "unload"}, {"live", live}});
    for (const auto& [cls, n] : m_live)
        if (n != 0)
            m_journal->Write({{"ev", "violation"}, {"what", "leaked object at unload"}, {"class", cls}, {"live", n}});
}

} // namespace qvsim
