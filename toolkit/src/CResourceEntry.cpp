// The steps of one resource's locks, run under the server's lock.
#include "CResourceEntry.h"

#include "CDroppedCookies.h"

namespace qvtk {

namespace {

// Only the holder itself can claim a callback; any answer but S_OK,
// failures included, means it belongs to someone else.
bool IsOwn(IQVResourceHolder* holder, IQVResourceCallBack* callback) {
    return holder->IsYourResourceCallBack(callback) == S_OK;
}

}  // namespace

HRESULT CResourceEntry::GetCheckCallBack(std::uint32_t& cookie, qv::QVSmartPtr<IQVResourceCallBack>& callback,
                                         CDroppedCookies& dropped) {
    callback = nullptr;
    if (cookie == 0) return E_INVALIDARG;
    HRESULT hr = m_GIT.GetInterfaceFromGlobal(cookie, IQVResourceCallBack::__uuid,
                                              reinterpret_cast<void**>(&callback));
    if (hr == S_OK && callback) hr = callback->TestIfAlive();
    else if (SUCCEEDED(hr)) hr = E_NOINTERFACE;
    if (hr == S_OK) return S_OK;
    callback = nullptr;
    dropped.Drop(cookie);
    return FAILED(hr) ? hr : E_FAIL;
}

void CResourceEntry::QueryExclusive(IQVResourceHolder* holder, std::int32_t& byCaller, std::int32_t& byOther,
                                    std::int32_t& free, CDroppedCookies& dropped) {
    byCaller = byOther = free = 0;
    qv::QVSmartPtr<IQVResourceCallBack> callback;
    if (m_uExclusiveCookie != 0 &&
        m_GIT.GetInterfaceFromGlobal(m_uExclusiveCookie, IQVResourceCallBack::__uuid,
                                     reinterpret_cast<void**>(&callback)) == S_OK &&
        callback) {
        (IsOwn(holder, callback) ? byCaller : byOther) = 1;
        return;
    }
    dropped.Drop(m_uExclusiveCookie);
    free = 1;
}

void CResourceEntry::QueryReadOnly(IQVResourceHolder* holder, std::int32_t& byCaller, std::int32_t& byOther,
                                   std::int32_t& free, CDroppedCookies& dropped) {
    byCaller = byOther = free = 0;
    for (std::size_t i = 0; i < m_ReadOnlyCookies.size();) {
        qv::QVSmartPtr<IQVResourceCallBack> callback;
        if (GetCheckCallBack(m_ReadOnlyCookies[i], callback, dropped) != S_OK) {
            dropped.Drop(m_ReadOnlyCookies[i]);
            m_ReadOnlyCookies.erase(m_ReadOnlyCookies.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        (IsOwn(holder, callback) ? byCaller : byOther) = 1;
        ++i;
    }
    free = m_ReadOnlyCookies.empty() ? 1 : 0;
}

HRESULT CResourceEntry::Register(IQVResourceHolder* holder, qv::IQVUnknown* server, std::uint32_t& cookie) {
    qv::QVSmartPtr<qv::IQVUnknown> callback;
    HRESULT hr = holder->GetResourceCallBack(server, &callback);
    if (FAILED(hr)) return hr;
    if (!callback) return E_POINTER;
    cookie = 0;
    return m_GIT.CreateGITEntry(callback, cookie);
}

HRESULT CResourceEntry::LockExclusive(IQVResourceHolder* holder, qv::IQVUnknown* server, std::int32_t& locked,
                                      CDroppedCookies& dropped) {
    locked = 0;
    if (m_uExclusiveCookie != 0) {
        qv::QVSmartPtr<IQVResourceCallBack> callback;
        if (m_GIT.GetInterfaceFromGlobal(m_uExclusiveCookie, IQVResourceCallBack::__uuid,
                                         reinterpret_cast<void**>(&callback)) == S_OK &&
            callback) {
            // Already held: the caller's own lock is granted again without
            // a second registration.
            if (IsOwn(holder, callback)) locked = 1;
            return S_OK;
        }
        dropped.Drop(m_uExclusiveCookie);
    }

    std::int32_t byCaller, byOther, free;
    QueryReadOnly(holder, byCaller, byOther, free, dropped);
    if (!byCaller && !free) return S_OK;

    std::uint32_t cookie = 0;
    const HRESULT hr = Register(holder, server, cookie);
    if (FAILED(hr)) return hr;
    m_uExclusiveCookie = cookie;
    locked = 1;
    return S_OK;
}

HRESULT CResourceEntry::LockReadOnly(IQVResourceHolder* holder, qv::IQVUnknown* server, std::int32_t& locked,
                                     CDroppedCookies& dropped) {
    locked = 0;
    std::int32_t byCaller, byOther, free;
    QueryReadOnly(holder, byCaller, byOther, free, dropped);
    if (byCaller) {
        locked = 1;
        return S_OK;
    }
    QueryExclusive(holder, byCaller, byOther, free, dropped);
    if (byOther) return S_OK;

    try {
        m_ReadOnlyCookies.reserve(m_ReadOnlyCookies.size() + 1);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    std::uint32_t cookie = 0;
    const HRESULT hr = Register(holder, server, cookie);
    if (FAILED(hr)) return hr;
    m_ReadOnlyCookies.push_back(cookie);  // reserved above: cannot throw
    locked = 1;
    return S_OK;
}

void CResourceEntry::UnlockExclusive(IQVResourceHolder* holder, CDroppedCookies& dropped) {
    if (m_uExclusiveCookie == 0) return;
    qv::QVSmartPtr<IQVResourceCallBack> callback;
    if (GetCheckCallBack(m_uExclusiveCookie, callback, dropped) != S_OK) return;
    if (IsOwn(holder, callback)) dropped.Drop(m_uExclusiveCookie);
}

void CResourceEntry::UnlockReadOnly(IQVResourceHolder* holder, CDroppedCookies& dropped) {
    for (std::size_t i = 0; i < m_ReadOnlyCookies.size();) {
        qv::QVSmartPtr<IQVResourceCallBack> callback;
        if (GetCheckCallBack(m_ReadOnlyCookies[i], callback, dropped) != S_OK || IsOwn(holder, callback)) {
            dropped.Drop(m_ReadOnlyCookies[i]);
            m_ReadOnlyCookies.erase(m_ReadOnlyCookies.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void CResourceEntry::Purge(CDroppedCookies& dropped) {
    for (std::size_t i = 0; i < m_ReadOnlyCookies.size();) {
        qv::QVSmartPtr<IQVResourceCallBack> callback;
        if (GetCheckCallBack(m_ReadOnlyCookies[i], callback, dropped) != S_OK) {
            dropped.Drop(m_ReadOnlyCookies[i]);
            m_ReadOnlyCookies.erase(m_ReadOnlyCookies.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    if (m_uExclusiveCookie != 0) {
        qv::QVSmartPtr<IQVResourceCallBack> callback;
        GetCheckCallBack(m_uExclusiveCookie, callback, dropped);
    }
}

void CResourceEntry::LiveReaders(std::vector<qv::QVSmartPtr<IQVResourceCallBack>>& callbacks,
                                 CDroppedCookies& dropped) {
    for (std::size_t i = 0; i < m_ReadOnlyCookies.size();) {
        qv::QVSmartPtr<IQVResourceCallBack> callback;
        if (GetCheckCallBack(m_ReadOnlyCookies[i], callback, dropped) != S_OK) {
            dropped.Drop(m_ReadOnlyCookies[i]);
            m_ReadOnlyCookies.erase(m_ReadOnlyCookies.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        callbacks.push_back(std::move(callback));
        ++i;
    }
}

void CResourceEntry::LiveExclusive(qv::QVSmartPtr<IQVResourceCallBack>& callback, CDroppedCookies& dropped) {
    callback = nullptr;
    if (m_uExclusiveCookie != 0) GetCheckCallBack(m_uExclusiveCookie, callback, dropped);
}

void CResourceEntry::DropAll(CDroppedCookies& dropped) {
    dropped.Drop(m_uExclusiveCookie);
    for (std::uint32_t& cookie : m_ReadOnlyCookies) dropped.Drop(cookie);
    m_ReadOnlyCookies.clear();
}

}  // namespace qvtk
