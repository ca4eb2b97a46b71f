// Counts of live simulated objects, for the leak check at unload.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Journal.h"

namespace qvsim {

// One per module. At unload (the module's static destructors) it writes an
// "unload" line with every class's count to the last journal it was given,
// and a "leaked object at unload" violation for each class still alive.
// A host's own static smart pointers are destroyed after the modules it
// loaded, so a host that keeps an object in one shows it as leaked.
class LiveObjects {
public:
    static LiveObjects& Instance();
    void Count(const char* cls, int delta);
    int Live(const char* cls) const;
    void UseJournal(std::shared_ptr<Journal> journal);
    ~LiveObjects();

private:
    LiveObjects() = default;
    mutable std::mutex m_guard;
    std::map<std::string, int> m_live;
    std::shared_ptr<Journal> m_journal;
};

// Base that counts its class in LiveObjects for as long as it lives.
template <const char* Name>
struct Counted {
    Counted() { LiveObjects::Instance().Count(Name, +1); }
    Counted(const Counted&) : Counted() {}
    ~Counted() { LiveObjects::Instance().Count(Name, -1); }
};

} // namespace qvsim
