// The process's priority table and the entries and leaves on it.
#include "CQVRWPriorityHolder.h"

#include "QVToolkitPlatform.h"

namespace qvtk {

CQVRWPriorityHolder::CPriority CQVRWPriorityHolder::Priorities[kLevels] = {};

HRESULT CQVRWPriorityHolder::SetRWPriorityState(int level, int state, int* granted) {
    if (granted == nullptr) return E_POINTER;
    if (static_cast<unsigned int>(level) >= static_cast<unsigned int>(kLevels)) return E_INVALIDARG;
    *granted = 1;

    CPriority& own = Priorities[level];
    if (state == 0) {
        if (own.m_nCount.fetch_sub(1) - 1 < 0) own.m_nCount.fetch_add(1);
        return S_OK;
    }

    const std::uint64_t now = GetPerformanceCounterInMS();
    for (int higher = level + 1; higher < kLevels; ++higher) {
        CPriority& other = Priorities[higher];
        if (other.m_nCount.load() <= 0) continue;
        if (now < other.m_uLastTime.load() + kActiveMs) {
            *granted = 0;
            return S_OK;
        }
        other.m_nCount.exchange(0);
    }
    own.m_uLastTime.store(now);
    own.m_nCount.fetch_add(1);
    return S_OK;
}

}  // namespace qvtk
