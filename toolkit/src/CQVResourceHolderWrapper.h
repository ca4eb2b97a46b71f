// The holder wrapper of the callbacks manager: a holder's snapshot only.
#pragma once

#include <cstdint>
#include <memory>

#include "qv/QVComObjectRoot.h"
#include "qvtk/IQVResourceCallbacksMgr.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

class CQVResourceCallbacksMgr;
struct CResourceHolderSnapshot;

// Made by the manager only, and not kept by it. Its own text is stored but
// not handed out: its additional information is the holder's alone.
class CQVResourceHolderWrapper
    : public qv::QVComObjectRoot<CQVResourceHolderWrapper, &CLINFO_QVResourceHolderWrapper>,
      public IQVResourceHolderWrapper {
public:
    CQVResourceHolderWrapper();
    ~CQVResourceHolderWrapper() override;

    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVResourceHolderWrapper>(iid, out);
    }
    // Takes holder's description (IQVResourceHolderInfo2) and text. The
    // first failing step's status; the caller then destroys the object.
    HRESULT FinalConstruct2(CQVResourceCallbacksMgr* manager, qv::IQVUnknown* holder, qv::QVBSTR text);

    HRESULT IsYourResourceCallBack(IQVResourceHolderWrapper* other) override;
    HRESULT GetResourceHolderGuid(qv::GUID* guid) override;
    HRESULT GetResourceHolderInfo(qv::GUID* guid, qv::QVBSTR* name, std::uint32_t* processId,
                                  qv::QVBSTR* addInfo) override;
    HRESULT SetAddInfo2(qv::QVBSTR text) override;

private:
    CQVResourceCallbacksMgr* m_pManager = nullptr;  // not counted
    std::unique_ptr<CResourceHolderSnapshot> m_pSnapshot;
};

}  // namespace qvtk
