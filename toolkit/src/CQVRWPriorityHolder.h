// The read/write priority holder: entries at a low level are refused while
// a higher level is active.
#pragma once

#include <atomic>
#include <cstdint>

#include "qv/QVComObjectRoot.h"
#include "qvtk/IQVRWPriorityHolder.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// Holds nothing itself: every holder of the process works on one table.
// The table takes no lock, so the check of the higher levels and the entry
// at the caller's level are two steps: two threads may both be granted at
// different levels at the same moment.
class CQVRWPriorityHolder : public qv::QVComObjectRoot<CQVRWPriorityHolder, &CLINFO_QVRWPriorityHolder>,
                            public IQVRWPriorityHolder {
public:
    static constexpr int kLevels = 17;
    // A level not entered for this long counts as abandoned.
    static constexpr std::uint64_t kActiveMs = 2000;

    struct CPriority {
        // Entries not yet matched by a leave; never stays below 0.
        std::atomic<std::int32_t> m_nCount;
        // Monotonic milliseconds of the last granted entry.
        std::atomic<std::uint64_t> m_uLastTime;
    };
    // Process memory, zero at load.
    static CPriority Priorities[kLevels];

    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVRWPriorityHolder>(iid, out);
    }

    HRESULT SetRWPriorityState(int level, int state, int* granted) override;
};

}  // namespace qvtk
