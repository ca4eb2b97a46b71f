// One shared RAM block: the section "RAMS_" + GUID text and its mapping.
#pragma once

#include <cstdint>

#include "qv/QVComObjectRoot.h"
#include "CQVNamedMemorySection.h"
#include "qvtk/IQVServerSharedRAM.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

class CQVServerSharedRAMMgr;

// Made by CQVServerSharedRAMMgr, which finishes it with FinalConstruct2.
// A block created by its CLSID stays empty. Its fields do not change from
// FinalConstruct2 to the final release, so its operations take no lock.
class CQVServerSharedRAM : public qv::QVComObjectRoot<CQVServerSharedRAM, &CLINFO_QVServerSharedRAM>,
                           public IQVServerSharedRAM {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVServerSharedRAM>(iid, out);
    }
    void FinalRelease();

    // Takes a reference on manager for the block's life, names the block
    // (the zero id: a new random GUID) and creates and maps its section.
    // E_INVALIDARG for a size below 1, else the section's status.
    HRESULT FinalConstruct2(const qv::GUID& id, int size, CQVServerSharedRAMMgr* manager, int lock);

    HRESULT GetIdGuid(qv::GUID* id) override;
    HRESULT GetParameters(std::uint8_t** data, int* size) override;

    // The last reference takes the block off its manager's list before the
    // block starts to end, so a lookup can never hand out a dying block.
    std::uint32_t NonDelegatingRelease() override;

private:
    CQVServerSharedRAMMgr* m_pManager = nullptr;
    qv::GUID m_Id{};
    std::uint8_t* m_pData = nullptr;
    std::int64_t m_Size = 0;
    CQVNamedMemorySection m_Section;
};

}  // namespace qvtk
