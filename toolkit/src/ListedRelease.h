// The release of an object that a manager lists without holding a
// reference to it.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace qvtk {

// Gives up one reference of the object whose count is count. A reference
// that is not the last goes at once (false, *left the new count). The last
// one first takes the object off its manager's list, under the manager's
// lock (true): lookups take their reference under that lock, so one either
// came first, and this was not the last reference after all, or it never
// finds the object again. The caller then lets the runtime end the object.
template <class Manager, class Unlist>
bool IsLastReleaseOfListed(std::atomic<std::int32_t>& count, Manager* manager, Unlist unlist,
                           std::uint32_t* left) {
    for (;;) {
        std::int32_t seen = count.load(std::memory_order_relaxed);
        while (seen > 1) {
            if (count.compare_exchange_weak(seen, seen - 1, std::memory_order_acq_rel, std::memory_order_relaxed)) {
                *left = static_cast<std::uint32_t>(seen - 1);
                return false;
            }
        }
        // No reference to give up: the runtime refuses it as it would anyway.
        if (seen < 1 || manager == nullptr) return true;
        std::lock_guard guard(*manager);
        if (count.load(std::memory_order_relaxed) > 1) continue;
        unlist();
        return true;
    }
}

}  // namespace qvtk
