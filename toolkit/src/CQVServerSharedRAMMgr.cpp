// The server-side shared RAM manager.
#include "CQVServerSharedRAMMgr.h"

#include <algorithm>
#include <mutex>

#include "qv/QVComObject.h"
#include "qv/QVSmartPtr.h"
#include "CQVServerSharedRAM.h"

namespace qvtk {

HRESULT CQVServerSharedRAMMgr::CreateServerSharedRAM(const qv::GUID& id, int size, qv::IQVUnknown** block) {
    return CreateServerSharedRAMEx(id, size, block, 0);
}

HRESULT CQVServerSharedRAMMgr::CreateServerSharedRAMEx(const qv::GUID& id, int size, qv::IQVUnknown** block,
                                                       int lock) {
    if (block == nullptr) return E_POINTER;
    *block = nullptr;

    qv::QVComObject<CQVServerSharedRAM>* object = nullptr;
    if (HRESULT hr = qv::QVComObject<CQVServerSharedRAM>::CreateInstance(&object); hr != S_OK) return hr;
    // Our reference: dropping it on a failure below runs the block's final
    // release, which undoes whatever part of the set-up was done.
    qv::QVSmartPtr<qv::IQVUnknown> created(object->GetNonDelegatingUnknown());
    if (HRESULT hr = object->FinalConstruct2(id, size, this, lock); hr != S_OK) return hr;

    bool listed = false;
    {
        std::lock_guard guard(*this);
        try {
            m_Blocks.push_back(object);
            listed = true;
        } catch (...) {
        }
    }
    if (!listed) return E_OUTOFMEMORY;
    *block = created.Detach();
    return S_OK;
}

HRESULT CQVServerSharedRAMMgr::GetSharedRAMByGUID(const qv::GUID& id, qv::IQVUnknown** block) {
    if (block == nullptr) return E_POINTER;
    *block = nullptr;
    CQVServerSharedRAM* found = nullptr;
    {
        std::lock_guard guard(*this);
        for (CQVServerSharedRAM* candidate : m_Blocks) {
            qv::GUID candidateId{};
            if (candidate->GetIdGuid(&candidateId) == S_OK && candidateId == id) {
                // Safe under the lock: a block's last release leaves the
                // list under it before the block starts to end.
                candidate->NonDelegatingAddRef();
                found = candidate;
                break;
            }
        }
    }
    if (found == nullptr) return E_FAIL;
    // Our reference goes only after the caller's is taken, and outside the
    // list's lock.
    const HRESULT hr = static_cast<IQVServerSharedRAM*>(found)->QueryInterface(qv::IID_IQVUnknown,
                                                                                reinterpret_cast<void**>(block));
    found->NonDelegatingRelease();
    return hr;
}

HRESULT CQVServerSharedRAMMgr::RemoveSharedRAMByGUID(const qv::GUID&, const CQVServerSharedRAM* block) {
    std::lock_guard guard(*this);
    auto it = std::find(m_Blocks.begin(), m_Blocks.end(), block);
    if (it != m_Blocks.end()) m_Blocks.erase(it);
    return S_OK;
}

}  // namespace qvtk
