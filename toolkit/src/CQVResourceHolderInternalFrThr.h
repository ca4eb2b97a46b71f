// The internal resource holder: the identity, description and callbacks
// behind a holder facade.
#pragma once

#include <cstdint>
#include <vector>

#include "qv/QVComBSTR.h"
#include "qv/QVComObjectRoot.h"
#include "CGITWrapper.h"
#include "qvtk/IQVResourceHolder.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

class CQVResourceCallBack;

// Free-threaded: the object's own lock guards every field, and it is never
// held while a server or the application's callback runs. Servers take it
// inside their own lock (when they make or drop a callback, or ask for the
// holder's GUID), so a holder calls a server only with its lock let go.
//
// The callback list counts nothing: each callback adds itself when it is
// bound and removes itself in its final release. A callback keeps the
// holder alive, and the server it serves.
class CQVResourceHolderInternalFrThr
    : public qv::QVComObjectRoot<CQVResourceHolderInternalFrThr, &CLINFO_QVResourceHolderInternalFrThr>,
      public IQVResourceHolder,
      public IQVResourceHolderEx,
      public IQVResourceHolderInfo,
      public IQVResourceHolderInfo2,
      public IQVResourceHolderInfo3,
      public IQVResourceHolderInternalFrThr {
public:
    // How long FreeAllResources waits for the servers, and after how long
    // it says they were slow.
    static constexpr std::uint64_t kUnlockWaitMs = 199;
    static constexpr std::uint64_t kSlowUnlockMs = 40;
    // The final release's wait for locks to go by themselves: 4 x 20 ms.
    static constexpr int kFinalSleeps = 4;
    static constexpr int kFinalSleepMs = 20;

    CQVResourceHolderInternalFrThr();

    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVResourceHolder, IQVResourceHolderEx, IQVResourceHolderInfo,
                                 IQVResourceHolderInfo2, IQVResourceHolderInfo3, IQVResourceHolderInternalFrThr>(
            iid, out);
    }
    // The process id and the name: this host's holder prefix, then the
    // program's path. E_INVALIDARG when the name is too long for a runtime
    // string.
    HRESULT FinalConstruct();
    void FinalRelease();

    HRESULT GetResourceCallBack(qv::IQVUnknown* server, qv::IQVUnknown** callback) override;
    HRESULT IsYourResourceCallBack(qv::IQVUnknown* callback) override;
    HRESULT FreeAllResources() override;
    HRESULT SetClientCallBack(qv::IQVUnknown* callback) override;
    HRESULT SetAddInfo(qv::QVBSTR text) override;
    HRESULT GetResourceHolderInfo(qv::GUID* guid, qv::QVBSTR* name, std::uint32_t* processId,
                                  qv::QVBSTR* addInfo) override;
    HRESULT SetResourceHolderInfo(qv::GUID guid, qv::QVBSTR name, std::uint32_t processId,
                                  qv::QVBSTR addInfo) override;
    HRESULT FreeAllResourcesFinal() override;
    HRESULT GetSelfCookie(std::uint32_t* cookie) override;

    // For the callbacks of this holder.
    qv::IQVUnknown* ControllingUnknown() { return m_pOuter ? m_pOuter : GetNonDelegatingUnknown(); }
    qv::GUID Guid();
    // E_OUTOFMEMORY when the list cannot grow.
    HRESULT AddCallBack(CQVResourceCallBack* callback);
    // Takes callback out of the list (if it is still there) and hands over
    // its server cookie, which the caller revokes.
    std::uint32_t RemoveCallBack(CQVResourceCallBack* callback);
    // Passes a server's request to the application's callback, if any.
    void NotifyClient(std::int32_t number);
    std::size_t CallBackCount();

private:
    CGITWrapper m_GIT;
    std::vector<CQVResourceCallBack*> m_CallBacks;
    std::uint32_t m_uClientCallBackCookie = 0;
    qv::GUID m_Guid;
    std::uint32_t m_uProcessId = 0;
    qv::QVComBSTR m_Name;
    qv::QVComBSTR m_AddInfo;
};

}  // namespace qvtk
