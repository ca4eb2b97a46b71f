// The pinned-memory registry: locks address ranges in memory and remembers
// each under an id until it is unlocked.
#pragma once

#include <cstdint>
#include <memory>

#include "qv/status.h"

// Statistics of the registry. Nothing is counted on this platform: all
// 48 bytes are zero.
struct QVTollkitMemStats {
    std::uint64_t Values[6];
};
static_assert(sizeof(QVTollkitMemStats) == 48);

// One process-wide instance, QVToolkitDrv, open from the toolkit's load to
// process end. All operations may come from any thread; one recursive mutex
// serialises them, the system's lock and unlock calls included.
class CQVToolkitDrv {
public:
    class COsContext;

    CQVToolkitDrv();

    // Whether the registry is open; nothing else happens.
    bool OpenQVToolkitDrv();
    // Does nothing: the registry stays open until the process ends.
    void CloseQVToolkitDrv();
    bool is_QVToolkitDrvOpened() const;

    // Locks [address, address + length) and stores its new id (never 0) in
    // *id. E_ACCESSDENIED when not open, E_POINTER for a null address or id,
    // E_INVALIDARG for length 0, E_OUTOFMEMORY when the system refuses the
    // lock; *id is 0 after every failure and no id is used up.
    HRESULT qvtkt_lock_mem(const void* address, std::uint64_t length, std::uint64_t* id);
    // Unlocks the range of id and forgets it. E_ACCESSDENIED when not open,
    // E_INVALIDARG for an id that is not registered.
    HRESULT qvtkt_unlock_mem(std::uint64_t id);
    // Zeroes *stats. E_POINTER for null.
    HRESULT qvtkt_get_stats_mem(QVTollkitMemStats* stats);

private:
    std::shared_ptr<COsContext> m_pContext;
};

extern CQVToolkitDrv& QVToolkitDrv;
