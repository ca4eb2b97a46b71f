// A client view of a shared RAM block: a second mapping of its section.
#pragma once

#include <cstdint>

#include "qv/QVComObjectRoot.h"
#include "CGITWrapper.h"
#include "CQVNamedMemorySection.h"
#include "qvtk/IQVClientSharedRAM.h"
#include "qvtk/IQVServerSharedRAM.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// Made by CQVClientSharedRAMMgr, which finishes it with FinalConstruct2.
// The server block is held in the global interface table for the view's
// life. The fields do not change after FinalConstruct2, so the operations
// take no lock.
class CQVClientSharedRAM : public qv::QVComObjectRoot<CQVClientSharedRAM, &CLINFO_QVClientSharedRAM>,
                           public CGITWrapper,
                           public IQVClientSharedRAM {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVClientSharedRAM>(iid, out);
    }
    void FinalRelease();

    // Maps the section of server under its GUID and keeps server.
    // E_INVALIDARG for a size below 1, else the first failing status.
    HRESULT FinalConstruct2(int size, IQVServerSharedRAM* server);

    HRESULT GetIdGuid(qv::GUID* id) override;
    HRESULT GetParameters(std::uint8_t** data, int* size) override;

private:
    std::uint32_t m_Cookie = 0;
    qv::GUID m_Id{};
    std::uint8_t* m_pData = nullptr;
    std::int64_t m_Size = 0;
    // The section layer made the section instead of receiving it, so these
    // bytes are nobody else's.
    bool m_bCreated = false;
    CQVNamedMemorySection m_Section;
};

}  // namespace qvtk
