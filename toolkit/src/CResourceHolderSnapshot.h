// What a holder wrapper keeps of a holder: its identity and description as
// they were when the wrapper was made, and the wrapper's own text.
#pragma once

#include <cstdint>

#include "qv/QVComBSTR.h"
#include "qv/guid.h"
#include "qv/status.h"

namespace qvtk {

// Guarded by the lock of the wrapper that holds it.
struct CResourceHolderSnapshot {
    qv::GUID m_HolderGuid = qv::GUID_NULL;
    qv::QVComBSTR m_HolderName;
    std::uint32_t m_uHolderProcessId = 0;
    qv::QVComBSTR m_HolderAddInfo;
    qv::QVComBSTR m_OwnAddInfo;

    // Takes over the texts a holder's info call handed out.
    void Take(const qv::GUID& guid, qv::QVBSTR name, std::uint32_t processId, qv::QVBSTR addInfo) {
        m_HolderGuid = guid;
        m_HolderName.Attach(name);
        m_uHolderProcessId = processId;
        m_HolderAddInfo.Attach(addInfo);
    }

    // New copies for the caller: the name (null when empty) and the
    // holder's additional information, followed, with withOwn, by " -- "
    // and the wrapper's own (then never null). Nothing is written on failure.
    HRESULT Hand(qv::GUID* guid, qv::QVBSTR* name, std::uint32_t* processId, qv::QVBSTR* addInfo,
                 bool withOwn) const {
        if (guid == nullptr || name == nullptr || processId == nullptr || addInfo == nullptr) return E_POINTER;
        qv::QVComBSTR nameCopy;
        qv::QVComBSTR info;
        try {
            if (m_HolderName.Length() != 0) nameCopy.Attach(m_HolderName.Copy());
            if (withOwn) {
                info = m_HolderAddInfo;
                if (FAILED(info.Append(" -- ")) || FAILED(info.Append(m_OwnAddInfo))) return E_OUTOFMEMORY;
            } else if (m_HolderAddInfo.Length() != 0) {
                info.Attach(m_HolderAddInfo.Copy());
            }
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        *guid = m_HolderGuid;
        *name = nameCopy.Detach();
        *processId = m_uHolderProcessId;
        *addInfo = info.Detach();
        return S_OK;
    }
};

}  // namespace qvtk
