// The resource server: numbered resources, exclusive and read-only locks,
// and requests to give them up.
#pragma once

#include <cstdint>
#include <vector>

#include "qv/QVComObjectRoot.h"
#include "CGITWrapper.h"
#include "CResourceEntry.h"
#include "qvtk/IQVResourceServer.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// The object's own lock guards the table. Under it the server asks holders
// whether callbacks are theirs and lets them make callbacks, which take
// the holder's lock inside: the order is server, then holder, then the
// global interface table. No holder's callback runs under it: unlock
// requests are made with it let go, and locks that go are released only
// after it is let go.
//
// The table starts with resources 0 to 31 and grows on demand up to 63; it
// never shrinks.
class CQVResourceServer : public qv::QVComObjectRoot<CQVResourceServer, &CLINFO_QVResourceServer>,
                          public IQVResourceServerCallBack,
                          public IQVResourceServer_Old,
                          public IQVResourceServer {
public:
    static constexpr std::int32_t kHighestNumber = 63;
    static constexpr std::int32_t kInitialNumber = 31;

    CQVResourceServer();

    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVResourceServerCallBack, IQVResourceServer_Old, IQVResourceServer>(iid, out);
    }
    HRESULT FinalConstruct() { return CheckAndGrow(kInitialNumber); }
    void FinalRelease();

    HRESULT QVUnlockAllResources(qv::IQVUnknown* holder) override;
    HRESULT QVLockResources(std::uint32_t mask, std::uint32_t* locked, qv::IQVUnknown* holder) override;
    HRESULT QVLockResource(std::int32_t number, std::int32_t* locked, qv::IQVUnknown* holder) override;
    HRESULT QVUnlockResources(std::uint32_t mask, qv::IQVUnknown* holder) override;
    HRESULT QVUnlockResource(std::int32_t number, qv::IQVUnknown* holder) override;
    HRESULT QVGetLockedResources(std::uint32_t* byCaller, std::uint32_t* byOther, std::uint32_t* free,
                                 qv::IQVUnknown* holder) override;
    HRESULT QVGetLockedResource(std::int32_t number, std::int32_t* byCaller, std::int32_t* byOther,
                                std::int32_t* free, qv::IQVUnknown* holder) override;
    HRESULT QVLockResourcesRO(std::uint32_t mask, std::uint32_t* locked, qv::IQVUnknown* holder) override;
    HRESULT QVLockResourceRO(std::int32_t number, std::int32_t* locked, qv::IQVUnknown* holder) override;
    HRESULT QVUnlockResourcesRO(std::uint32_t mask, qv::IQVUnknown* holder) override;
    HRESULT QVUnlockResourceRO(std::int32_t number, qv::IQVUnknown* holder) override;
    HRESULT QVGetLockedResourcesRO(std::uint32_t* byCaller, std::uint32_t* byOther, std::uint32_t* free,
                                   qv::IQVUnknown* holder) override;
    HRESULT QVGetLockedResourceRO(std::int32_t number, std::int32_t* byCaller, std::int32_t* byOther,
                                  std::int32_t* free, qv::IQVUnknown* holder) override;
    HRESULT QVCheckUnlockAllResources() override;
    HRESULT QVTryUnlockResources(std::uint32_t mask) override;
    HRESULT QVTryUnlockResource(std::int32_t number) override;

    // Entries up to number: E_INVALIDARG outside 0-63, E_OUTOFMEMORY when an
    // entry cannot be made (those made before stay).
    HRESULT CheckAndGrow(std::int32_t number);
    // Entries in the table.
    std::size_t EntryCount();

private:
    qv::IQVUnknown* ControllingUnknown() { return m_pOuter ? m_pOuter : GetNonDelegatingUnknown(); }

    // Asks holder for IQVResourceHolder, then runs steps(holder, dropped)
    // under the server lock; dropped locks are released after it.
    template <class Steps>
    HRESULT WithHolder(qv::IQVUnknown* holder, Steps&& steps);

    // The entry's steps of one kind of lock.
    struct LockKind {
        HRESULT (CResourceEntry::*lock)(IQVResourceHolder*, qv::IQVUnknown*, std::int32_t&, CDroppedCookies&);
        void (CResourceEntry::*unlock)(IQVResourceHolder*, CDroppedCookies&);
        void (CResourceEntry::*query)(IQVResourceHolder*, std::int32_t&, std::int32_t&, std::int32_t&,
                                      CDroppedCookies&);
    };
    static const LockKind kExclusive;
    static const LockKind kReadOnly;

    // The interface's calls, for either kind: over the first 32 entries by
    // mask, or on one entry the table grows to.
    HRESULT LockMask(const LockKind& kind, std::uint32_t mask, std::uint32_t* locked, qv::IQVUnknown* holder);
    HRESULT LockOne(const LockKind& kind, std::int32_t number, std::int32_t* locked, qv::IQVUnknown* holder);
    HRESULT UnlockMask(const LockKind& kind, std::uint32_t mask, qv::IQVUnknown* holder);
    HRESULT UnlockOne(const LockKind& kind, std::int32_t number, qv::IQVUnknown* holder);
    HRESULT QueryMask(const LockKind& kind, std::uint32_t* byCaller, std::uint32_t* byOther, std::uint32_t* free,
                      qv::IQVUnknown* holder);
    HRESULT QueryOne(const LockKind& kind, std::int32_t number, std::int32_t* byCaller, std::int32_t* byOther,
                     std::int32_t* free, qv::IQVUnknown* holder);

    CGITWrapper m_GIT;
    std::vector<CResourceEntry> m_Entries;
    const std::int32_t m_nHighestNumber = kHighestNumber;
};

}  // namespace qvtk
