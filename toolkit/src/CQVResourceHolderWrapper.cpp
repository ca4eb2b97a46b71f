// The holder wrapper: a snapshot of a holder's description.
#include "CQVResourceHolderWrapper.h"

#include <mutex>

#include "CResourceHolderSnapshot.h"
#include "qv/QVSmartPtr.h"
#include "qvtk/IQVResourceHolder.h"

namespace qvtk {

// Constructor and destructor are defined here because the header only forward-declares the
// snapshot type, and unique_ptr needs it complete to delete it.
CQVResourceHolderWrapper::CQVResourceHolderWrapper() : m_pSnapshot(std::make_unique<CResourceHolderSnapshot>()) {}

CQVResourceHolderWrapper::~CQVResourceHolderWrapper() = default;

// Copies the holder's description as it stands now; the holder itself is not kept, so later
// changes to it do not show here. The own text is stored last, and its status is the result. No
// lock is taken, so this must finish before the wrapper is shared.
HRESULT CQVResourceHolderWrapper::FinalConstruct2(CQVResourceCallbacksMgr* manager, qv::IQVUnknown* holder,
                                                  qv::QVBSTR text) {
    m_pManager = manager;
    qv::QVSmartPtr<IQVResourceHolderInfo2> info;
    HRESULT hr = holder->QueryInterface(&info);
    if (FAILED(hr)) return hr;
    if (!info) return E_NOINTERFACE;
    qv::GUID guid;
    qv::QVBSTR name = nullptr, addInfo = nullptr;
    std::uint32_t processId = 0;
    hr = info->GetResourceHolderInfo(&guid, &name, &processId, &addInfo);
    if (FAILED(hr)) return hr;
    m_pSnapshot->Take(guid, name, processId, addInfo);
    return m_pSnapshot->m_OwnAddInfo.AssignBSTR(text);
}

// The other wrapper is asked before the own lock is taken, and the own GUID is read through the
// locking getter. No two wrapper locks are held together, so two wrappers can compare each other
// at once, or one compare itself, without deadlock.
HRESULT CQVResourceHolderWrapper::IsYourResourceCallBack(IQVResourceHolderWrapper* other) {
    if (other == nullptr) return E_POINTER;
    qv::GUID theirs;
    const HRESULT hr = other->GetResourceHolderGuid(&theirs);
    if (FAILED(hr)) return hr;
    qv::GUID mine;
    GetResourceHolderGuid(&mine);
    return theirs == mine ? S_OK : S_FALSE;
}

HRESULT CQVResourceHolderWrapper::GetResourceHolderGuid(qv::GUID* guid) {
    if (guid == nullptr) return E_POINTER;
    std::lock_guard lock(*this);
    *guid = m_pSnapshot->m_HolderGuid;
    return S_OK;
}

// The arguments go to the snapshot unchecked, and its status is returned as it is.
HRESULT CQVResourceHolderWrapper::GetResourceHolderInfo(qv::GUID* guid, qv::QVBSTR* name, std::uint32_t* processId,
                                                        qv::QVBSTR* addInfo) {
    std::lock_guard lock(*this);
    return m_pSnapshot->Hand(guid, name, processId, addInfo, false);
}

HRESULT CQVResourceHolderWrapper::SetAddInfo2(qv::QVBSTR text) {
    std::lock_guard lock(*this);
    return m_pSnapshot->m_OwnAddInfo.AssignBSTR(text);
}

}  // namespace qvtk
