// A client view of a shared RAM block.
#include "CQVClientSharedRAM.h"

#include <string>
#include <utility>

namespace qvtk {

HRESULT CQVClientSharedRAM::FinalConstruct2(int size, IQVServerSharedRAM* server) {
    if (size < 1) return E_INVALIDARG;
    if (server == nullptr) return E_POINTER;
    qv::GUID id{};
    if (HRESULT hr = server->GetIdGuid(&id); FAILED(hr)) return hr;
    m_Id = id;
    m_Size = size;
    std::string name;
    try {
        name = "RAMS_" + qv::guid_to_qvstring(m_Id);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    std::uint8_t* data = nullptr;
    bool created = false;
    if (HRESULT hr = m_Section.Open(std::move(name), static_cast<std::uint64_t>(size), &data, true, &created);
        hr != S_OK)
        return hr;
    m_pData = data;
    m_bCreated = created;
    return CreateGITEntry(server, m_Cookie);
}

void CQVClientSharedRAM::FinalRelease() {
    // When ours was the last reference, the server block leaves its
    // manager's list and stops serving its section here.
    DeleteGITEntry(m_Cookie);
    m_bCreated = false;
    m_pData = nullptr;
    m_Size = 0;
    m_Id = qv::GUID{};
    m_Section.Close();
}

HRESULT CQVClientSharedRAM::GetIdGuid(qv::GUID* id) {
    if (id == nullptr) return E_POINTER;
    *id = m_Id;
    return S_OK;
}

HRESULT CQVClientSharedRAM::GetParameters(std::uint8_t** data, int* size) {
    if (data == nullptr || size == nullptr) return E_POINTER;
    *data = m_pData;
    *size = static_cast<int>(m_Size);
    return S_OK;
}

}  // namespace qvtk
