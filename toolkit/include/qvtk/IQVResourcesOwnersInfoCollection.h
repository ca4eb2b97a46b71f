// Interfaces of the resource owners collection: a bounded list of records
// saying who owns or uses a resource.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"
#include "qv/QVBSTR.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// Texts handed out are new runtime strings the caller frees with
// qv::QVSysFreeString; texts passed in are copied. Two names are equal when
// both are empty (null or of length 0) or when their bytes are; the
// comparison is exact and case-sensitive.
struct IQVResourcesOwnersInfoCollection : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVResourcesOwnersInfoCollection;

    // Drops every record and sets the bound and the unique flag. S_OK.
    virtual HRESULT ResetCollection(std::uint32_t maxRecords, std::uint8_t unique) = 0;
    // Appends a record unless the list is full or, with the unique flag set,
    // a record of the same process id and name exists. Always S_OK: a
    // caller cannot tell whether a record was added.
    virtual HRESULT AddResourceOwnerInfo(qv::GUID holder, qv::QVBSTR name, std::uint32_t processId,
                                         qv::QVBSTR addInfo) = 0;
    // E_POINTER for null.
    virtual HRESULT GetRecordsCount(std::uint32_t* count) = 0;
    // Record index, its name up to the first NUL and without this host's
    // holder prefix (never null). E_POINTER for any null pointer,
    // E_INVALIDARG for an index past the end; nothing is written then.
    virtual HRESULT GetEntry(std::uint32_t index, qv::GUID* holder, qv::QVBSTR* name, std::uint32_t* processId,
                             qv::QVBSTR* addInfo) = 0;

protected:
    ~IQVResourcesOwnersInfoCollection() = default;
};

struct IQVResourcesOwnersInfoCollection2 : IQVResourcesOwnersInfoCollection {
    static constexpr qv::IID __uuid = IID_IQVResourcesOwnersInfoCollection2;

    // As GetEntry, with the name exactly as stored.
    virtual HRESULT GetOriginalEntry(std::uint32_t index, qv::GUID* holder, qv::QVBSTR* name,
                                     std::uint32_t* processId, qv::QVBSTR* addInfo) = 0;
    // Removes every record of processId and name. S_OK.
    virtual HRESULT RemoveProcessEntries(qv::QVBSTR name, std::uint32_t processId) = 0;

protected:
    ~IQVResourcesOwnersInfoCollection2() = default;
};

}  // namespace qvtk
