// The pinned-memory registry and its process-wide state.
#include "CQVToolkitDrv.h"

#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Straight to the kernel: sanitizer runtimes replace mlock and munlock with
// no-ops, and locking is the whole point of this registry.
int LockRange(const void* address, std::uint64_t length) {
    return static_cast<int>(::syscall(SYS_mlock, address, length));
}
int UnlockRange(const void* address, std::uint64_t length) {
    return static_cast<int>(::syscall(SYS_munlock, address, length));
}

}  // namespace

// The process-wide state lives in never-destroyed statics: sections that are
// still locked at exit may unlock through the registry after any static
// destructor would have run.
class CQVToolkitDrv::COsContext {
public:
    struct CMemLockEntry {
        const std::uint8_t* start;
        std::uint64_t length;
    };

    static std::map<std::uint64_t, CMemLockEntry>& m_Entries() {
        static auto& entries = *new std::map<std::uint64_t, CMemLockEntry>;
        return entries;
    }
    static std::uint64_t& m_NextID() {
        static std::uint64_t next = kFirstId;
        return next;
    }
    static std::recursive_mutex& m_Mutex() {
        static auto& mutex = *new std::recursive_mutex;
        return mutex;
    }

    static constexpr std::uint64_t kFirstId = 100001;
};

CQVToolkitDrv& QVToolkitDrv = *new CQVToolkitDrv;

CQVToolkitDrv::CQVToolkitDrv() : m_pContext(std::make_shared<COsContext>()) {}

bool CQVToolkitDrv::OpenQVToolkitDrv() { return is_QVToolkitDrvOpened(); }

void CQVToolkitDrv::CloseQVToolkitDrv() {}

bool CQVToolkitDrv::is_QVToolkitDrvOpened() const { return m_pContext != nullptr; }

HRESULT CQVToolkitDrv::qvtkt_lock_mem(const void* address, std::uint64_t length, std::uint64_t* id) {
    if (!is_QVToolkitDrvOpened()) return E_ACCESSDENIED;
    if (address == nullptr || id == nullptr) return E_POINTER;
    if (length == 0) return E_INVALIDARG;
    *id = 0;

    std::lock_guard lock(COsContext::m_Mutex());
    auto& entries = COsContext::m_Entries();
    std::uint64_t& next = COsContext::m_NextID();
    std::uint64_t chosen = next == 0 ? 1 : next;
    while (entries.count(chosen) != 0)
        chosen = chosen == std::numeric_limits<std::uint64_t>::max() ? 1 : chosen + 1;

    try {
        entries.emplace(chosen, COsContext::CMemLockEntry{static_cast<const std::uint8_t*>(address), length});
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    if (LockRange(address, length) != 0) {
        entries.erase(chosen);
        return E_OUTOFMEMORY;
    }
    *id = chosen;
    next = chosen + 1;
    return S_OK;
}

HRESULT CQVToolkitDrv::qvtkt_unlock_mem(std::uint64_t id) {
    if (!is_QVToolkitDrvOpened()) return E_ACCESSDENIED;
    std::lock_guard lock(COsContext::m_Mutex());
    auto& entries = COsContext::m_Entries();
    auto it = entries.find(id);
    if (it == entries.end()) return E_INVALIDARG;
    UnlockRange(it->second.start, it->second.length);
    entries.erase(it);
    return S_OK;
}

HRESULT CQVToolkitDrv::qvtkt_get_stats_mem(QVTollkitMemStats* stats) {
    if (stats == nullptr) return E_POINTER;
    std::memset(stats, 0, sizeof *stats);
    return S_OK;
}
