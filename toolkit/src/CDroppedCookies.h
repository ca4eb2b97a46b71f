// Cookies taken out of an object's state under its lock, revoked once the
// lock is let go.
#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "CGITWrapper.h"

namespace qvtk {

// Revoking a cookie releases the registered object, and that release may
// run anybody's code: a callback's final release, a holder's, an
// application's destructor. Declared before the lock guard, the sink
// revokes only after the guard has let the lock go, so none of that runs
// under the lock or changes the state a caller is still walking.
class CDroppedCookies {
public:
    explicit CDroppedCookies(CGITWrapper& git) : m_GIT(git) {}
    CDroppedCookies(const CDroppedCookies&) = delete;
    CDroppedCookies& operator=(const CDroppedCookies&) = delete;
    ~CDroppedCookies() { RevokeNow(); }

    // Takes cookie out of the caller's state (it reads 0 afterwards). When
    // the sink cannot grow, the cookie is revoked at once instead.
    void Drop(std::uint32_t& cookie) {
        if (cookie == 0) return;
        std::uint32_t taken = cookie;
        cookie = 0;
        try {
            m_Cookies.push_back(taken);
        } catch (const std::bad_alloc&) {
            m_GIT.DeleteGITEntry(taken);
        }
    }

    void RevokeNow() {
        for (std::uint32_t& cookie : m_Cookies) m_GIT.DeleteGITEntry(cookie);
        m_Cookies.clear();
    }

private:
    CGITWrapper& m_GIT;
    std::vector<std::uint32_t> m_Cookies;
};

}  // namespace qvtk
