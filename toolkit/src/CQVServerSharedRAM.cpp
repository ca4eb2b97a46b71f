// One shared RAM block.
#include "CQVServerSharedRAM.h"

#include <string>
#include <utility>

#include "ListedRelease.h"
#include "CQVServerSharedRAMMgr.h"
#include "QVToolkitPlatform.h"

namespace qvtk {

HRESULT CQVServerSharedRAM::FinalConstruct2(const qv::GUID& id, int size, CQVServerSharedRAMMgr* manager,
                                            int lock) {
    if (manager != nullptr) {
        static_cast<IQVServerSharedRAMMgr*>(manager)->AddRef();
        m_pManager = manager;
    }
    m_Id = id == qv::GUID{} ? QVCreateGuid() : id;
    if (size < 1) return E_INVALIDARG;
    m_Size = size;
    std::string name;
    try {
        name = "RAMS_" + qv::guid_to_qvstring(m_Id);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    std::uint8_t* data = nullptr;
    const HRESULT hr = m_Section.Create(std::move(name), static_cast<std::uint64_t>(size), &data, lock != 0);
    if (hr == S_OK) m_pData = data;
    return hr;
}

void CQVServerSharedRAM::FinalRelease() {
    if (CQVServerSharedRAMMgr* manager = std::exchange(m_pManager, nullptr)) {
        manager->RemoveSharedRAMByGUID(m_Id, this);
        static_cast<IQVServerSharedRAMMgr*>(manager)->Release();
    }
    m_Id = qv::GUID{};
    m_pData = nullptr;
    m_Size = 0;
    m_Section.Close();
}

HRESULT CQVServerSharedRAM::GetIdGuid(qv::GUID* id) {
    if (id == nullptr) return E_POINTER;
    *id = m_Id;
    return S_OK;
}

HRESULT CQVServerSharedRAM::GetParameters(std::uint8_t** data, int* size) {
    if (data == nullptr || size == nullptr) return E_POINTER;
    *data = m_pData;
    *size = static_cast<int>(m_Size);
    return S_OK;
}

std::uint32_t CQVServerSharedRAM::NonDelegatingRelease() {
    std::uint32_t left = 0;
    if (!IsLastReleaseOfListed(m_RefCount, m_pManager, [this] { m_pManager->RemoveSharedRAMByGUID(m_Id, this); },
                               &left))
        return left;
    return QVUnknown::NonDelegatingRelease();
}

}  // namespace qvtk
