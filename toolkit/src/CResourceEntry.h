// One resource of a resource server: its exclusive and read-only locks.
#pragma once

#include <cstdint>
#include <vector>

#include "qv/QVSmartPtr.h"
#include "CGITWrapper.h"
#include "qvtk/IQVResourceCallBack.h"
#include "qvtk/IQVResourceHolder.h"

namespace qvtk {

class CDroppedCookies;
class CQVResourceServer;

// A lock is a cookie of the global interface table that keeps the holder's
// callback for that lock; it exists exactly as long as the cookie is stored
// here. Whose a callback is, only its holder can say
// (IsYourResourceCallBack). Stale callbacks (the cookie no longer resolves)
// and dead ones (TestIfAlive fails) are dropped wherever the steps meet
// them.
//
// Every step runs under the server's lock; dropped cookies go to the sink,
// which revokes them after the lock is let go.
class CResourceEntry {
public:
    CResourceEntry(CQVResourceServer* server, std::int32_t number) : m_pServer(server), m_nNumber(number) {}

    // The callback behind cookie, alive: S_OK. A cookie of 0 gives
    // E_INVALIDARG; a stale or dead one is dropped and fails.
    HRESULT GetCheckCallBack(std::uint32_t& cookie, qv::QVSmartPtr<IQVResourceCallBack>& callback,
                             CDroppedCookies& dropped);

    // Exactly one of the three flags is set; no liveness test.
    void QueryExclusive(IQVResourceHolder* holder, std::int32_t& byCaller, std::int32_t& byOther,
                        std::int32_t& free, CDroppedCookies& dropped);
    // Drops stale and dead readers; byCaller and byOther may both be set.
    void QueryReadOnly(IQVResourceHolder* holder, std::int32_t& byCaller, std::int32_t& byOther, std::int32_t& free,
                       CDroppedCookies& dropped);

    // server is the server's controlling unknown, which the new lock's
    // callback is bound to. A failure to make or register the callback is
    // returned with locked 0.
    HRESULT LockExclusive(IQVResourceHolder* holder, qv::IQVUnknown* server, std::int32_t& locked,
                          CDroppedCookies& dropped);
    HRESULT LockReadOnly(IQVResourceHolder* holder, qv::IQVUnknown* server, std::int32_t& locked,
                         CDroppedCookies& dropped);
    void UnlockExclusive(IQVResourceHolder* holder, CDroppedCookies& dropped);
    void UnlockReadOnly(IQVResourceHolder* holder, CDroppedCookies& dropped);
    // Drops every stale or dead lock, asking holders nothing.
    void Purge(CDroppedCookies& dropped);

    // The live callbacks to ask for the resource back: the readers in the
    // order they were granted, or the exclusive holder's.
    void LiveReaders(std::vector<qv::QVSmartPtr<IQVResourceCallBack>>& callbacks, CDroppedCookies& dropped);
    void LiveExclusive(qv::QVSmartPtr<IQVResourceCallBack>& callback, CDroppedCookies& dropped);

    // Every lock, for the server's final release.
    void DropAll(CDroppedCookies& dropped);

    std::int32_t Number() const { return m_nNumber; }

private:
    HRESULT Register(IQVResourceHolder* holder, qv::IQVUnknown* server, std::uint32_t& cookie);

    CGITWrapper m_GIT;
    std::uint32_t m_uExclusiveCookie = 0;
    std::vector<std::uint32_t> m_ReadOnlyCookies;
    CQVResourceServer* m_pServer;  // the owner of the table; not counted
    std::int32_t m_nNumber;
};

}  // namespace qvtk
