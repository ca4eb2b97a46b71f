// The callback wrapper of the callbacks manager: a holder's snapshot and a
// callback of the holder bound to the server.
#pragma once

#include <cstdint>
#include <memory>

#include "qv/QVComObjectRoot.h"
#include "CGITWrapper.h"
#include "qvtk/IQVResourceCallbacksMgr.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

class CQVResourceCallbacksMgr;
struct CResourceHolderSnapshot;

// Made by the manager only. The callback is kept as a cookie of the global
// interface table: for the holder it counts as a lock the server holds,
// until validation finds it gone or the wrapper ends. The object's own lock
// guards its fields and is never held while the callback is called.
class CQVResourceCallbackWrapper
    : public qv::QVComObjectRoot<CQVResourceCallbackWrapper, &CLINFO_QVResourceCallbackWrapper>,
      public IQVResourceCallbackWrapper {
public:
    CQVResourceCallbackWrapper();
    ~CQVResourceCallbackWrapper() override;

    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVResourceCallbackWrapper, IQVResourceHolderWrapper>(iid, out);
    }
    // Takes a callback of holder bound to server, the holder's description
    // from it, and text. The first failing step's status; the caller then
    // destroys the object.
    HRESULT FinalConstruct2(CQVResourceCallbacksMgr* manager, qv::IQVUnknown* holder, qv::IQVUnknown* server,
                            qv::QVBSTR text);
    void FinalRelease();

    HRESULT IsYourResourceCallBack(IQVResourceHolderWrapper* other) override;
    HRESULT GetResourceHolderGuid(qv::GUID* guid) override;
    HRESULT GetResourceHolderInfo(qv::GUID* guid, qv::QVBSTR* name, std::uint32_t* processId,
                                  qv::QVBSTR* addInfo) override;
    HRESULT SetAddInfo2(qv::QVBSTR text) override;
    HRESULT ValidateCallback(std::uint64_t pass) override;
    HRESULT IsValid() override;
    HRESULT IsUsed() override;

private:
    CGITWrapper m_GIT;
    CQVResourceCallbacksMgr* m_pManager = nullptr;  // not counted
    std::unique_ptr<CResourceHolderSnapshot> m_pSnapshot;
    std::uint64_t m_uLastPass = 0;
    bool m_bBusy = false;
    std::uint32_t m_uCallBackCookie = 0;
};

}  // namespace qvtk
