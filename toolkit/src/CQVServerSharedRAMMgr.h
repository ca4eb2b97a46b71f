// The server-side shared RAM manager: creates blocks and finds them by GUID.
#pragma once

#include "CListedObjects.h"
#include "qv/QVComObjectRoot.h"
#include "qvtk/IQVServerSharedRAM.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

class CQVServerSharedRAM;

// The blocks are listed as CListedObjects says, under the object's own mutex.
class CQVServerSharedRAMMgr : public qv::QVComObjectRoot<CQVServerSharedRAMMgr, &CLINFO_QVServerSharedRAMMgr>,
                              public IQVServerSharedRAMMgr {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVServerSharedRAMMgr>(iid, out);
    }

    HRESULT CreateServerSharedRAM(const qv::GUID& id, int size, qv::IQVUnknown** block) override;
    HRESULT CreateServerSharedRAMEx(const qv::GUID& id, int size, qv::IQVUnknown** block, int lock) override;
    HRESULT GetSharedRAMByGUID(const qv::GUID& id, qv::IQVUnknown** block) override;

    // Called by a block as it ends. Takes off the entry that is
    // block itself, so a block that failed to set up with a GUID already in
    // use never takes the live owner of that GUID off the list. S_OK.
    HRESULT RemoveSharedRAMByGUID(const qv::GUID& id, const CQVServerSharedRAM* block);

private:
    CListedObjects<CQVServerSharedRAM, IQVServerSharedRAM, CQVServerSharedRAMMgr> m_Blocks{*this};
};

}  // namespace qvtk
