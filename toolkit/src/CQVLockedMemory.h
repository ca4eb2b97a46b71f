// The locked-memory component: one block locked in memory, shared under a
// section name of its own.
#pragma once

#include <string>

#include "qv/QVComObjectRoot.h"
#include "CQVNamedMemorySection.h"
#include "qvtk/IQVLockedMemory.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// The block is a named section ("L_" + the object's identity in text form)
// locked through the pinned-memory registry. The object's own lock guards
// every operation, so concurrent callers are safe.
class CQVLockedMemory : public qv::QVComObjectRoot<CQVLockedMemory, &CLINFO_QVLockedMemory>,
                        public IQVLockedMemory {
public:
    CQVLockedMemory();

    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVLockedMemory>(iid, out);
    }
    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease() { FreeAll(); }

    HRESULT AllocateAndLockMemory(std::uint32_t maximumSize, std::uint32_t minimumSize) override;
    HRESULT GetParameters(std::uint8_t** address, std::uint32_t* size) override;

    // Unlocks and unmaps the block; the object is empty afterwards.
    void FreeAll();

private:
    std::uint8_t* m_pAddress = nullptr;
    std::uint32_t m_uSize = 0;
    qv::GUID m_Identity;
    std::string m_SectionName;
    CQVNamedMemorySection m_Section;
};

}  // namespace qvtk
