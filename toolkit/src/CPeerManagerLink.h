// A client manager's link to its server manager: the one shape of the
// client FIFO and client shared RAM managers.
#pragma once

#include <cstdint>
#include <mutex>

#include "CGITWrapper.h"
#include "qv/IQVUnknown.h"
#include "qv/QVBSTR.h"
#include "qv/guid.h"

namespace qvtk {

// The peer is held in the global interface table from Connect to Drop.
// Manager is the owner, whose own mutex guards the cookie; the table is the
// owner's too.
template <class Manager>
class CPeerManagerLink {
public:
    CPeerManagerLink(Manager& manager, CGITWrapper& git) : m_mutex(manager), m_GIT(git) {}
    CPeerManagerLink(const CPeerManagerLink&) = delete;
    CPeerManagerLink& operator=(const CPeerManagerLink&) = delete;

    // Keeps `peer` once it proves to answer `kind`: E_INVALIDARG for a null
    // peer or a second connection, the peer's status (E_NOINTERFACE for a
    // null answer) when it is not of that kind, else the table's status.
    HRESULT Connect(qv::IQVUnknown* peer, const qv::IID& kind) {
        if (peer == nullptr) return E_INVALIDARG;
        std::lock_guard guard(m_mutex);
        if (m_Cookie != 0) return E_INVALIDARG;
        // Only proves the kind of object; the table keeps the peer itself.
        qv::IQVUnknown* manager = nullptr;
        if (HRESULT hr = peer->QueryInterface(kind, reinterpret_cast<void**>(&manager)); FAILED(hr)) return hr;
        if (manager == nullptr) return E_NOINTERFACE;
        manager->Release();
        return m_GIT.CreateGITEntry(peer, m_Cookie);
    }

    // Connect to a new object of class `peer`, made by `create` as
    // QVCoCreateInstance* makes it (status, then the object or null).
    template <class Create>
    HRESULT ConnectNew(Create&& create, const qv::IID& kind) {
        qv::IQVUnknown* object = nullptr;
        const HRESULT hr = create(reinterpret_cast<void**>(&object));
        if (FAILED(hr)) return hr;
        if (object == nullptr) return E_POINTER;
        const HRESULT connected = Connect(object, kind);
        object->Release();
        return connected;
    }

    // The peer asked for `iid`: E_INVALIDARG before Connect, the peer's
    // status, or E_NOINTERFACE for a null answer.
    HRESULT Peer(const qv::IID& iid, void** out) const {
        std::uint32_t cookie;
        {
            std::lock_guard guard(m_mutex);
            cookie = m_Cookie;
        }
        if (cookie == 0) return E_INVALIDARG;
        if (HRESULT hr = m_GIT.GetInterfaceFromGlobal(cookie, iid, out); FAILED(hr)) return hr;
        return *out == nullptr ? E_NOINTERFACE : S_OK;
    }

    // Lets the peer go; the owner's final release.
    void Drop() { m_GIT.DeleteGITEntry(m_Cookie); }

private:
    Manager& m_mutex;
    CGITWrapper& m_GIT;
    std::uint32_t m_Cookie = 0;
};

}  // namespace qvtk
