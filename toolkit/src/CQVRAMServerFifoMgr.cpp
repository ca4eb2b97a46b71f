// The server FIFO manager.
#include "CQVRAMServerFifoMgr.h"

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
    return m_Fifos.Create(fifo, [&](CQVRAMServerFifo* object) { return object->FinalConstruct2(writer, size, this, lock); });
}

HRESULT CQVRAMServerFifoMgr::GetFifoByGUID(const qv::GUID& id, qv::IQVUnknown** fifo) { return m_Fifos.Find(id, fifo); }

HRESULT CQVRAMServerFifoMgr::RemoveFifoByGUID(const qv::GUID&, const CQVRAMServerFifo* fifo) {
    m_Fifos.Remove(fifo);
    return S_OK;
}

}  // namespace qvtk
