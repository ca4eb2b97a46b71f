// The resource owners collection: a bounded list of owner records, and the
// free function that fills one from a callback wrapper.
#pragma once

#include <cstdint>
#include <vector>

#include "qv/QVComBSTR.h"
#include "qv/QVComObjectRoot.h"
#include "qvtk/IQVResourceCallbacksMgr.h"
#include "qvtk/IQVResourcesOwnersInfoCollection.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// Created empty with a bound of 10 records and the unique flag set. The
// object owns every string of its records. Its own lock guards the list,
// so concurrent callers are safe, though one user at a time is the rule.
class CResourcesOwnersInfoCollection
    : public qv::QVComObjectRoot<CResourcesOwnersInfoCollection, &CLINFO_QVResourcesOwnersInfoCollection>,
      public IQVResourcesOwnersInfoCollection2 {
public:
    static constexpr std::uint32_t kDefaultMaxRecords = 10;

    struct COwnerEntry {
        qv::GUID m_HolderGuid;
        qv::QVComBSTR m_Name;  // null means empty
        std::uint32_t m_uProcessId;
        qv::QVComBSTR m_AddInfo;
    };

    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVResourcesOwnersInfoCollection2, IQVResourcesOwnersInfoCollection>(iid, out);
    }

    HRESULT ResetCollection(std::uint32_t maxRecords, std::uint8_t unique) override;
    HRESULT AddResourceOwnerInfo(qv::GUID holder, qv::QVBSTR name, std::uint32_t processId,
                                 qv::QVBSTR addInfo) override;
    HRESULT GetRecordsCount(std::uint32_t* count) override;
    HRESULT GetEntry(std::uint32_t index, qv::GUID* holder, qv::QVBSTR* name, std::uint32_t* processId,
                     qv::QVBSTR* addInfo) override;
    HRESULT GetOriginalEntry(std::uint32_t index, qv::GUID* holder, qv::QVBSTR* name, std::uint32_t* processId,
                             qv::QVBSTR* addInfo) override;
    HRESULT RemoveProcessEntries(qv::QVBSTR name, std::uint32_t processId) override;

private:
    HRESULT HandEntry(std::uint32_t index, qv::GUID* holder, qv::QVBSTR* name, std::uint32_t* processId,
                      qv::QVBSTR* addInfo, bool original);

    std::vector<COwnerEntry> m_Entries;
    std::uint32_t m_nMaxRecords = kDefaultMaxRecords;
    std::uint8_t m_bUnique = 1;
};

// Adds the owner behind a valid callback wrapper to collection: its
// holder's GUID, name, process id and additional information. Does nothing
// for null arguments, an invalid wrapper or a failing info call.
void GetResourcesOwner(IQVResourceCallbackWrapper* wrapper, IQVResourcesOwnersInfoCollection* collection);

}  // namespace qvtk
