// The callback of one granted lock, which the server keeps.
#pragma once

#include <cstdint>

#include "qv/QVComObjectRoot.h"
#include "CGITWrapper.h"
#include "qvtk/IQVResourceCallBack.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

class CQVResourceHolderInternalFrThr;

// Made by its holder only, never by CLSID. It keeps its holder (a counted
// reference) and the server it serves (a cookie) alive; the server keeps
// it alive through the lock's cookie. The cycle server, callback, server
// ends when the server drops the lock or the holder gives the server up.
class CQVResourceCallBack : public qv::QVComObjectRoot<CQVResourceCallBack, &CLINFO_QVResourceCallBack>,
                            public IQVResourceCallBack,
                            public IQVResourceCallBackInfo {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVResourceCallBack, IQVResourceCallBackInfo>(iid, out);
    }
    // Binds the callback to holder and server (which must answer
    // IQVResourceServerCallBack) and lists it with the holder. On failure
    // the caller destroys the object, whose final release undoes the steps.
    HRESULT FinalConstruct2(CQVResourceHolderInternalFrThr* holder, qv::IQVUnknown* server);
    void FinalRelease();

    HRESULT GetResourceHolderGuid(qv::GUID* guid) override;
    HRESULT TestIfAlive() override { return S_OK; }
    HRESULT TryUnlockResource(std::int32_t number) override;
    HRESULT GetResourceCallBackInfo(qv::GUID* guid, qv::QVBSTR* name, std::uint32_t* processId,
                                    qv::QVBSTR* addInfo) override;

    // The cookie of the server; guarded by the holder's lock once the
    // callback is listed.
    std::uint32_t& ServerCookie() { return m_uServerCookie; }

private:
    CGITWrapper m_GIT;
    CQVResourceHolderInternalFrThr* m_pHolder = nullptr;
    std::uint32_t m_uServerCookie = 0;
};

}  // namespace qvtk
