// The owners collection's records, and filling it from a callback wrapper.
#include "CResourcesOwnersInfoCollection.h"

#include <algorithm>
#include <mutex>
#include <string_view>

#include "QVToolkitPlatform.h"

namespace qvtk {

namespace {

// The bytes of a runtime string; empty for null and foreign handles.
std::string_view Bytes(qv::QVBSTR text) {
    // The length comes from the string's header, not from a search for a NUL, so embedded NULs
    // count in every name comparison below. A null name and an empty one compare equal.
    return {reinterpret_cast<const char*>(text), qv::qvbstrdet::GetQVBSTRLength(text)};
}

// An exact copy, byte length and all; null stays null, an empty block
// stays an empty block.
qv::QVBSTR ExactCopy(qv::QVBSTR text) {
    if (qv::qvbstrdet::GetQVBSTRHdr(text) == nullptr) return nullptr;
    return qv::qvbstrdet::AllocQVBSTR(text, qv::qvbstrdet::GetQVBSTRLength(text));
}

}  // namespace

HRESULT CResourcesOwnersInfoCollection::ResetCollection(std::uint32_t maxRecords, std::uint8_t unique) {
    // Declared before the lock and so destroyed after it: the old records' strings are freed once
    // the lock has been let go.
    std::vector<COwnerEntry> gone;
    std::lock_guard lock(*this);
    m_nMaxRecords = maxRecords;
    m_bUnique = unique;
    gone.swap(m_Entries);
    return S_OK;
}

HRESULT CResourcesOwnersInfoCollection::AddResourceOwnerInfo(qv::GUID holder, qv::QVBSTR name,
                                                             std::uint32_t processId, qv::QVBSTR addInfo) {
    std::lock_guard lock(*this);
    // A full list drops the record yet reports success, so a caller learns of it only through
    // GetRecordsCount. A bound of 0 refuses every record.
    if (m_Entries.size() >= m_nMaxRecords) return S_OK;
    const std::string_view wanted = Bytes(name);
    // Only process id and name bytes decide what a duplicate is. A record that differs just in
    // GUID or additional information is dropped, and the earlier one stays unchanged.
    if (m_bUnique) {
        const bool present = std::any_of(m_Entries.begin(), m_Entries.end(), [&](const COwnerEntry& e) {
            return e.m_uProcessId == processId && Bytes(e.m_Name) == wanted;
        });
        if (present) return S_OK;
    }
    try {
        COwnerEntry entry{holder, {}, processId, {}};
        // The entry owns each copy as soon as it is made, so a throw in a later step frees it. The
        // caller keeps its own strings.
        entry.m_Name.Attach(ExactCopy(name));
        entry.m_AddInfo.Attach(ExactCopy(addInfo));
        m_Entries.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        // Nothing was added; a caller cannot tell either way.
    }
    return S_OK;
}

HRESULT CResourcesOwnersInfoCollection::GetRecordsCount(std::uint32_t* count) {
    if (count == nullptr) return E_POINTER;
    std::lock_guard lock(*this);
    *count = static_cast<std::uint32_t>(m_Entries.size());
    return S_OK;
}

HRESULT CResourcesOwnersInfoCollection::GetEntry(std::uint32_t index, qv::GUID* holder, qv::QVBSTR* name,
                                                 std::uint32_t* processId, qv::QVBSTR* addInfo) {
    return HandEntry(index, holder, name, processId, addInfo, false);
}

HRESULT CResourcesOwnersInfoCollection::GetOriginalEntry(std::uint32_t index, qv::GUID* holder, qv::QVBSTR* name,
                                                         std::uint32_t* processId, qv::QVBSTR* addInfo) {
    return HandEntry(index, holder, name, processId, addInfo, true);
}

HRESULT CResourcesOwnersInfoCollection::HandEntry(std::uint32_t index, qv::GUID* holder, qv::QVBSTR* name,
                                                  std::uint32_t* processId, qv::QVBSTR* addInfo, bool original) {
    if (holder == nullptr || name == nullptr || processId == nullptr || addInfo == nullptr) return E_POINTER;
    std::lock_guard lock(*this);
    if (index >= m_Entries.size()) return E_INVALIDARG;
    const COwnerEntry& entry = m_Entries[index];
    // Both copies are held here until nothing can fail any more, so the caller's outputs stay
    // untouched on every error.
    qv::QVComBSTR nameCopy, addInfoCopy;
    try {
        if (original) {
            nameCopy.Attach(ExactCopy(entry.m_Name));
        } else {
            std::string_view text = Bytes(entry.m_Name);
            // Without a NUL, find gives npos and substr keeps the whole text.
            text = text.substr(0, text.find('\0'));
            const std::string prefix = GetComputerNameForResourceHolder();
            // With a prefix of "HOST:", "HOST:app" is handed out as "app", while the shorter "HO"
            // cannot match and stays whole. Only the copy is shortened, never the stored name.
            if (text.substr(0, prefix.size()) == prefix) text.remove_prefix(prefix.size());
            nameCopy.Attach(qv::qvbstrdet::AllocQVBSTR(text.data(), static_cast<unsigned int>(text.size())));
        }
        addInfoCopy.Attach(ExactCopy(entry.m_AddInfo));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    *holder = entry.m_HolderGuid;
    *processId = entry.m_uProcessId;
    *name = nameCopy.Detach();
    *addInfo = addInfoCopy.Detach();
    return S_OK;
}

HRESULT CResourcesOwnersInfoCollection::RemoveProcessEntries(qv::QVBSTR name, std::uint32_t processId) {
    std::lock_guard lock(*this);
    const std::string_view wanted = Bytes(name);
    // Name must be the full stored one, as GetOriginalEntry gives it. Every match goes, since
    // duplicates can exist with the unique flag off: A/5, B/7, A/5 without A/5 leaves B/7. The
    // rest keep their order, but their indexes move down.
    const auto kept = std::stable_partition(m_Entries.begin(), m_Entries.end(), [&](const COwnerEntry& e) {
        return !(e.m_uProcessId == processId && Bytes(e.m_Name) == wanted);
    });
    m_Entries.erase(kept, m_Entries.end());
    return S_OK;
}

void GetResourcesOwner(IQVResourceCallbackWrapper* wrapper, IQVResourcesOwnersInfoCollection* collection) {
    if (wrapper == nullptr || collection == nullptr) return;
    if (wrapper->IsValid() != S_OK) return;
    qv::GUID guid;
    qv::QVBSTR name = nullptr, addInfo = nullptr;
    std::uint32_t processId = 0;
    // Success codes other than S_OK also count as failure. The strings start as null, so whatever
    // was handed out, if anything, can be freed here.
    if (wrapper->GetResourceHolderInfo(&guid, &name, &processId, &addInfo) != S_OK) {
        qv::QVSysFreeString(name);
        qv::QVSysFreeString(addInfo);
        return;
    }
    // The collection stores copies, so both strings are still ours to free afterwards.
    collection->AddResourceOwnerInfo(guid, name, processId, addInfo);
    qv::QVSysFreeString(name);
    qv::QVSysFreeString(addInfo);
}

}  // namespace qvtk
