// The resource server: the operation frame around the entries' steps.
#include "CQVResourceServer.h"

#include <mutex>
#include <new>

#include "CDroppedCookies.h"

namespace qvtk {

namespace {

// One resource per bit of a 32-bit mask, so the mask calls cover resources 0 to 31. Higher numbers
// are reached through the calls that take a single number.
constexpr std::int32_t kMaskResources = 32;

// For mask 5 (binary 101) this is true for numbers 0 and 2 and false for 1. The number must lie in
// 0 to 31, since a wider shift is undefined.
bool InMask(std::uint32_t mask, std::int32_t number) { return (mask >> number) & 1u; }

// No exception may cross a component boundary; the only ones the steps
// throw are allocation failures.
template <class Body>
HRESULT Guarded(Body&& body) {
    // By the time the handler returns, the body's locals are gone, so a lock taken in it has been
    // released.
    try {
        return body();
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace

CQVResourceServer::CQVResourceServer() {
    // Entries never move once made: the table's whole range is taken now.
    m_Entries.reserve(static_cast<std::size_t>(m_nHighestNumber) + 1);
}

// The order of the two locals matters here and wherever the pair recurs: dropped is declared first
// and so destroyed last, after the lock is let go. Cookies collected under the lock are thus dealt
// with outside it.
void CQVResourceServer::FinalRelease() {
    CDroppedCookies dropped(m_GIT);
    std::lock_guard lock(*this);
    for (CResourceEntry& entry : m_Entries) entry.DropAll(dropped);
}

// Makes sure the entry for number exists. Entries are appended without gaps, so an entry's index
// is its number: with three entries, number 5 adds 3, 4 and 5. If memory runs out, the entries
// already added stay and the next call goes on from them. The lock is released on return, so
// callers take it again for their steps.
HRESULT CQVResourceServer::CheckAndGrow(std::int32_t number) {
    if (number < 0 || number > m_nHighestNumber) return E_INVALIDARG;
    std::lock_guard lock(*this);
    while (m_Entries.size() <= static_cast<std::size_t>(number)) {
        try {
            m_Entries.emplace_back(this, static_cast<std::int32_t>(m_Entries.size()));
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}

std::size_t CQVResourceServer::EntryCount() {
    std::lock_guard lock(*this);
    return m_Entries.size();
}

// The frame of every call that names a holder. The holder is queried before the lock is taken, as
// that runs the caller's object. Its reference is declared ahead of the lock and so released after
// it, which keeps a last release from running under the lock. The steps then run under the lock;
// holder must not be null, which the callers check.
template <class Steps>
HRESULT CQVResourceServer::WithHolder(qv::IQVUnknown* holder, Steps&& steps) {
    qv::QVSmartPtr<IQVResourceHolder> resourceHolder;
    HRESULT hr = holder->QueryInterface(&resourceHolder);
    if (FAILED(hr)) return hr;
    if (!resourceHolder) return E_NOINTERFACE;
    CDroppedCookies dropped(m_GIT);
    std::lock_guard lock(*this);
    return steps(resourceHolder.get(), dropped);
}

// Goes through the whole table, since a holder may have locks of both kinds on several resources.
// The result is S_OK whether or not it had any.
HRESULT CQVResourceServer::QVUnlockAllResources(qv::IQVUnknown* holder) {
    if (holder == nullptr) return E_POINTER;
    return Guarded([&] {
        return WithHolder(holder, [&](IQVResourceHolder* h, CDroppedCookies& dropped) {
            for (CResourceEntry& entry : m_Entries) {
                entry.UnlockExclusive(h, dropped);
                entry.UnlockReadOnly(h, dropped);
            }
            return S_OK;
        });
    });
}

// The exclusive and the read-only locks take the same paths through the
// table; only the entry's steps differ.
const CQVResourceServer::LockKind CQVResourceServer::kExclusive{
    &CResourceEntry::LockExclusive, &CResourceEntry::UnlockExclusive, &CResourceEntry::QueryExclusive};
const CQVResourceServer::LockKind CQVResourceServer::kReadOnly{
    &CResourceEntry::LockReadOnly, &CResourceEntry::UnlockReadOnly, &CResourceEntry::QueryReadOnly};

// Each resource is tried by itself and a refusal does not stop the others. With mask 6, if
// resource 1 is won and 2 refused, locked is 2 and the result is still S_OK, so a caller must
// compare locked with its mask. If an allocation failure ends the loop early, the bits won so far
// stay set.
HRESULT CQVResourceServer::LockMask(const LockKind& kind, std::uint32_t mask, std::uint32_t* locked,
                                    qv::IQVUnknown* holder) {
    if (locked == nullptr || holder == nullptr) return E_POINTER;
    *locked = 0;
    return Guarded([&] {
        return WithHolder(holder, [&](IQVResourceHolder* h, CDroppedCookies& dropped) {
            qv::IQVUnknown* self = ControllingUnknown();
            for (std::int32_t i = 0; i < kMaskResources; ++i) {
                std::int32_t one = 0;
                // A bit counts as won only if the step both succeeded and reported the lock; a
                // resource outside the mask is not touched.
                if (InMask(mask, i) && SUCCEEDED((m_Entries[i].*kind.lock)(h, self, one, dropped)) && one)
                    *locked |= 1u << i;
            }
            return S_OK;
        });
    });
}

// Unlike the mask form, this returns the entry's own status. The output is cleared before the
// number is checked, so an invalid number leaves it 0, and it is refused before the holder is
// queried.
HRESULT CQVResourceServer::LockOne(const LockKind& kind, std::int32_t number, std::int32_t* locked,
                                   qv::IQVUnknown* holder) {
    if (locked == nullptr || holder == nullptr) return E_POINTER;
    *locked = 0;
    return Guarded([&] {
        HRESULT hr = CheckAndGrow(number);
        if (FAILED(hr)) return hr;
        return WithHolder(holder, [&](IQVResourceHolder* h, CDroppedCookies& dropped) {
            return (m_Entries[number].*kind.lock)(h, ControllingUnknown(), *locked, dropped);
        });
    });
}

// The outcome of the single steps is not reported: S_OK says that the holder could be queried and
// the steps were run.
HRESULT CQVResourceServer::UnlockMask(const LockKind& kind, std::uint32_t mask, qv::IQVUnknown* holder) {
    if (holder == nullptr) return E_POINTER;
    return Guarded([&] {
        return WithHolder(holder, [&](IQVResourceHolder* h, CDroppedCookies& dropped) {
            for (std::int32_t i = 0; i < kMaskResources; ++i)
                if (InMask(mask, i)) (m_Entries[i].*kind.unlock)(h, dropped);
            return S_OK;
        });
    });
}

// A valid number that has no entry yet gets one here, even though there is nothing to unlock.
HRESULT CQVResourceServer::UnlockOne(const LockKind& kind, std::int32_t number, qv::IQVUnknown* holder) {
    if (holder == nullptr) return E_POINTER;
    return Guarded([&] {
        HRESULT hr = CheckAndGrow(number);
        if (FAILED(hr)) return hr;
        return WithHolder(holder, [&](IQVResourceHolder* h, CDroppedCookies& dropped) {
            (m_Entries[number].*kind.unlock)(h, dropped);
            return S_OK;
        });
    });
}

// Builds three masks, one bit per resource: if resource 3 is the caller's, bit 3 (value 8) is set
// in byCaller.
HRESULT CQVResourceServer::QueryMask(const LockKind& kind, std::uint32_t* byCaller, std::uint32_t* byOther,
                                     std::uint32_t* free, qv::IQVUnknown* holder) {
    if (byCaller == nullptr || byOther == nullptr || free == nullptr || holder == nullptr) return E_POINTER;
    *byCaller = *byOther = *free = 0;
    return Guarded([&] {
        return WithHolder(holder, [&](IQVResourceHolder* h, CDroppedCookies& dropped) {
            for (std::int32_t i = 0; i < kMaskResources; ++i) {
                // These start uninitialised, so the query step has to write all three, each as 0
                // or 1; a larger value would spill into the bits of the next resources.
                std::int32_t mine, others, nobody;
                (m_Entries[i].*kind.query)(h, mine, others, nobody, dropped);
                *byCaller |= static_cast<std::uint32_t>(mine) << i;
                *byOther |= static_cast<std::uint32_t>(others) << i;
                *free |= static_cast<std::uint32_t>(nobody) << i;
            }
            return S_OK;
        });
    });
}

// The same three answers for one resource, written straight to the caller's variables. They are
// cleared first, so an invalid number leaves all three 0.
HRESULT CQVResourceServer::QueryOne(const LockKind& kind, std::int32_t number, std::int32_t* byCaller,
                                    std::int32_t* byOther, std::int32_t* free, qv::IQVUnknown* holder) {
    if (byCaller == nullptr || byOther == nullptr || free == nullptr || holder == nullptr) return E_POINTER;
    *byCaller = *byOther = *free = 0;
    return Guarded([&] {
        HRESULT hr = CheckAndGrow(number);
        if (FAILED(hr)) return hr;
        return WithHolder(holder, [&](IQVResourceHolder* h, CDroppedCookies& dropped) {
            (m_Entries[number].*kind.query)(h, *byCaller, *byOther, *free, dropped);
            return S_OK;
        });
    });
}

HRESULT CQVResourceServer::QVLockResources(std::uint32_t mask, std::uint32_t* locked, qv::IQVUnknown* holder) {
    return LockMask(kExclusive, mask, locked, holder);
}

HRESULT CQVResourceServer::QVLockResource(std::int32_t number, std::int32_t* locked, qv::IQVUnknown* holder) {
    return LockOne(kExclusive, number, locked, holder);
}

HRESULT CQVResourceServer::QVUnlockResources(std::uint32_t mask, qv::IQVUnknown* holder) {
    return UnlockMask(kExclusive, mask, holder);
}

HRESULT CQVResourceServer::QVUnlockResource(std::int32_t number, qv::IQVUnknown* holder) {
    return UnlockOne(kExclusive, number, holder);
}

HRESULT CQVResourceServer::QVGetLockedResources(std::uint32_t* byCaller, std::uint32_t* byOther,
                                                std::uint32_t* free, qv::IQVUnknown* holder) {
    return QueryMask(kExclusive, byCaller, byOther, free, holder);
}

HRESULT CQVResourceServer::QVGetLockedResource(std::int32_t number, std::int32_t* byCaller, std::int32_t* byOther,
                                               std::int32_t* free, qv::IQVUnknown* holder) {
    return QueryOne(kExclusive, number, byCaller, byOther, free, holder);
}

HRESULT CQVResourceServer::QVLockResourcesRO(std::uint32_t mask, std::uint32_t* locked, qv::IQVUnknown* holder) {
    return LockMask(kReadOnly, mask, locked, holder);
}

HRESULT CQVResourceServer::QVLockResourceRO(std::int32_t number, std::int32_t* locked, qv::IQVUnknown* holder) {
    return LockOne(kReadOnly, number, locked, holder);
}

// Runs the entry's read-only step alone. To give up both kinds in one call a holder uses
// QVUnlockAllResources.
HRESULT CQVResourceServer::QVUnlockResourcesRO(std::uint32_t mask, qv::IQVUnknown* holder) {
    return UnlockMask(kReadOnly, mask, holder);
}

HRESULT CQVResourceServer::QVUnlockResourceRO(std::int32_t number, qv::IQVUnknown* holder) {
    return UnlockOne(kReadOnly, number, holder);
}

HRESULT CQVResourceServer::QVGetLockedResourcesRO(std::uint32_t* byCaller, std::uint32_t* byOther,
                                                  std::uint32_t* free, qv::IQVUnknown* holder) {
    return QueryMask(kReadOnly, byCaller, byOther, free, holder);
}

HRESULT CQVResourceServer::QVGetLockedResourceRO(std::int32_t number, std::int32_t* byCaller,
                                                 std::int32_t* byOther, std::int32_t* free,
                                                 qv::IQVUnknown* holder) {
    return QueryOne(kReadOnly, number, byCaller, byOther, free, holder);
}

// Needs no holder: each entry purges itself, all under one hold of the lock.
HRESULT CQVResourceServer::QVCheckUnlockAllResources() {
    return Guarded([&] {
        CDroppedCookies dropped(m_GIT);
        std::lock_guard lock(*this);
        for (CResourceEntry& entry : m_Entries) entry.Purge(dropped);
        return S_OK;
    });
}

// Holds no lock of its own, because each single call below asks holders and must do so unlocked. A
// failure for one resource is ignored and the next is still tried.
HRESULT CQVResourceServer::QVTryUnlockResources(std::uint32_t mask) {
    for (std::int32_t i = 0; i < kMaskResources; ++i)
        if (InMask(mask, i)) QVTryUnlockResource(i);
    return S_OK;
}

// Only asks; it takes no lock away. S_OK therefore does not say that the resource is free now, and
// a caller that needs it has to try to lock it.
HRESULT CQVResourceServer::QVTryUnlockResource(std::int32_t number) {
    return Guarded([&] {
        HRESULT hr = CheckAndGrow(number);
        if (FAILED(hr)) return hr;

        // The holders are asked with no lock of ours held, so that they can
        // unlock from inside the call; the readers are taken first, then
        // the exclusive holder as the table stands after them.
        std::vector<qv::QVSmartPtr<IQVResourceCallBack>> readers;
        {
            // The inner block ends the lock before any reader is called. The smart pointers filled
            // here keep the callbacks alive, even if one is dropped from the table while the
            // others are being asked.
            CDroppedCookies dropped(m_GIT);
            std::lock_guard lock(*this);
            m_Entries[number].LiveReaders(readers, dropped);
        }
        for (auto& reader : readers) reader->TryUnlockResource(number);
        // Lets go of the readers before the second look at the table, so callbacks unlocked during
        // the calls are not kept alive by this list any longer.
        readers.clear();

        qv::QVSmartPtr<IQVResourceCallBack> exclusive;
        {
            CDroppedCookies dropped(m_GIT);
            std::lock_guard lock(*this);
            m_Entries[number].LiveExclusive(exclusive, dropped);
        }
        // Stays null when no exclusive holder is found, and then nobody is asked.
        if (exclusive) exclusive->TryUnlockResource(number);
        return S_OK;
    });
}

}  // namespace qvtk
