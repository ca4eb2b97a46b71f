// The server FIFO manager.
#include "CQVRAMServerFifoMgr.h"

#include <algorithm>
#include <mutex>

#include "qv/QVComObject.h"
#include "qv/QVSmartPtr.h"
#include "CQVRAMServerFifo.h"

namespace qvtk {

HRESULT CQVRAMServerFifoMgr::CreateServerFifo(int writer, int size, qv::IQVUnknown** fifo) {
    return CreateServerFifoEx(writer, static_cast<long>(size), fifo, 0);
}

HRESULT CQVRAMServerFifoMgr::CreateServerFifoEx(int writer, int size, qv::IQVUnknown** fifo, int lock) {
    return CreateServerFifoEx(writer, static_cast<long>(size), fifo, lock);
}

HRESULT CQVRAMServerFifoMgr::CreateServerFifo(int writer, long size, qv::IQVUnknown** fifo) {
    return CreateServerFifoEx(writer, size, fifo, 0);
}

HRESULT CQVRAMServerFifoMgr::CreateServerFifoEx(int writer, long size, qv::IQVUnknown** fifo, int lock) {
    if (fifo == nullptr) return E_POINTER;
    *fifo = nullptr;

    qv::QVComObject<CQVRAMServerFifo>* object = nullptr;
    if (HRESULT hr = qv::QVComObject<CQVRAMServerFifo>::CreateInstance(&object); hr != S_OK) return hr;
    // Dropping this reference on a failure runs the FIFO's final release,
    // which undoes whatever part of the set-up was done.
    qv::QVSmartPtr<qv::IQVUnknown> created(object->GetNonDelegatingUnknown());
    if (HRESULT hr = object->FinalConstruct2(writer, size, this, lock); hr != S_OK) return hr;

    bool listed = false;
    {
        std::lock_guard guard(*this);
        try {
            m_Fifos.push_back(object);
            listed = true;
        } catch (...) {
        }
    }
    if (!listed) return E_OUTOFMEMORY;
    *fifo = created.Detach();
    return S_OK;
}

HRESULT CQVRAMServerFifoMgr::GetFifoByGUID(const qv::GUID& id, qv::IQVUnknown** fifo) {
    if (fifo == nullptr) return E_POINTER;
    *fifo = nullptr;
    CQVRAMServerFifo* found = nullptr;
    {
        std::lock_guard guard(*this);
        for (CQVRAMServerFifo* candidate : m_Fifos) {
            qv::GUID candidateId{};
            if (candidate->GetIdGuid(&candidateId) == S_OK && candidateId == id) {
                // Safe under the lock: a FIFO's last release leaves the
                // list under it before the FIFO starts to end.
                candidate->NonDelegatingAddRef();
                found = candidate;
                break;
            }
        }
    }
    if (found == nullptr) return E_FAIL;
    // Our reference goes only after the caller's is taken, and outside the
    // list's lock.
    const HRESULT hr =
        static_cast<IQVRAMServerFifo*>(found)->QueryInterface(qv::IID_IQVUnknown, reinterpret_cast<void**>(fifo));
    found->NonDelegatingRelease();
    return hr;
}

HRESULT CQVRAMServerFifoMgr::RemoveFifoByGUID(const qv::GUID&, const CQVRAMServerFifo* fifo) {
    std::lock_guard guard(*this);
    m_Fifos.erase(std::remove(m_Fifos.begin(), m_Fifos.end(), fifo), m_Fifos.end());
    return S_OK;
}

}  // namespace qvtk
