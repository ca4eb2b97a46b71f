// The global interface table.
#include "CGITWrapper.h"

#include <limits>

#include "GITTable.h"

std::map<std::uint32_t, qv::IQVUnknown*>& CGITWrapper::CGITWrapperOsContext::Table() {
    static auto& table = *new std::map<std::uint32_t, qv::IQVUnknown*>;
    return table;
}

std::recursive_mutex& CGITWrapper::CGITWrapperOsContext::Mutex() {
    static auto& mutex = *new std::recursive_mutex;
    return mutex;
}

std::uint32_t& CGITWrapper::CGITWrapperOsContext::NextID() {
    static std::uint32_t next = kFirstCookie;
    return next;
}

CGITWrapper::CGITWrapper() {
    m_pContext = std::make_shared<CGITWrapperOsContext>();
    m_hrConstruct = S_OK;
}

CGITWrapper::~CGITWrapper() = default;

HRESULT CGITWrapper::CreateGITEntry(qv::IQVUnknown* object, std::uint32_t& cookie) {
    if (cookie != 0) return E_INVALIDARG;
    if (object == nullptr) return E_POINTER;

    // The table keeps the identity reference this query takes.
    qv::IQVUnknown* identity = nullptr;
    const HRESULT hr = object->QueryInterface(qv::IID_IQVUnknown, reinterpret_cast<void**>(&identity));
    if (FAILED(hr)) return hr;
    if (identity == nullptr) return E_POINTER;

    {
        std::lock_guard lock(CGITWrapperOsContext::Mutex());
        auto& table = CGITWrapperOsContext::Table();
        std::uint32_t& next = CGITWrapperOsContext::NextID();
        std::uint32_t chosen = next == 0 ? 1 : next;
        while (table.count(chosen) != 0)
            chosen = chosen == std::numeric_limits<std::uint32_t>::max() ? 1 : chosen + 1;
        next = chosen;
        bool inserted = false;
        try {
            table.emplace(chosen, identity);
            inserted = true;
        } catch (...) {
        }
        if (inserted) {
            cookie = chosen;
            next = chosen + 1;
            return S_OK;
        }
    }
    identity->Release();
    return E_OUTOFMEMORY;
}

HRESULT CGITWrapper::GetInterfaceFromGlobal(std::uint32_t cookie, const qv::IID& iid, void** out) const {
    if (cookie == 0) return E_INVALIDARG;
    qv::IQVUnknown* object = nullptr;
    {
        std::lock_guard lock(CGITWrapperOsContext::Mutex());
        auto& table = CGITWrapperOsContext::Table();
        auto it = table.find(cookie);
        if (it == table.end()) return E_INVALIDARG;
        // Our own reference keeps the object alive once the table is let go,
        // even if another thread deletes the cookie meanwhile.
        object = it->second;
        object->AddRef();
    }
    const HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
}

HRESULT CGITWrapper::DeleteGITEntry(std::uint32_t& cookie) {
    if (cookie == 0) return S_OK;
    qv::IQVUnknown* object = nullptr;
    {
        std::lock_guard lock(CGITWrapperOsContext::Mutex());
        auto& table = CGITWrapperOsContext::Table();
        auto it = table.find(cookie);
        if (it == table.end()) return S_OK;
        object = it->second;
        table.erase(it);
        cookie = 0;
    }
    object->Release();
    return S_OK;
}
