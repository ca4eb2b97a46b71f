// The server-side shared RAM manager.
#include "CQVServerSharedRAMMgr.h"

#include "CQVServerSharedRAM.h"

namespace qvtk {

HRESULT CQVServerSharedRAMMgr::CreateServerSharedRAM(const qv::GUID& id, int size, qv::IQVUnknown** block) {
    return CreateServerSharedRAMEx(id, size, block, 0);
}

HRESULT CQVServerSharedRAMMgr::CreateServerSharedRAMEx(const qv::GUID& id, int size, qv::IQVUnknown** block,
                                                       int lock) {
    return m_Blocks.Create(block,
                           [&](CQVServerSharedRAM* object) { return object->FinalConstruct2(id, size, this, lock); });
}

HRESULT CQVServerSharedRAMMgr::GetSharedRAMByGUID(const qv::GUID& id, qv::IQVUnknown** block) {
    return m_Blocks.Find(id, block);
}

HRESULT CQVServerSharedRAMMgr::RemoveSharedRAMByGUID(const qv::GUID&, const CQVServerSharedRAM* block) {
    m_Blocks.Remove(block);
    return S_OK;
}

}  // namespace qvtk
