// The resource holder that clients create: a facade over the internal
// holder, which it reaches through the global interface table.
#pragma once

#include <cstdint>

#include "qv/QVComObjectRoot.h"
#include "CGITWrapper.h"
#include "qvtk/IQVResourceHolder.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// Creation makes the internal holder by CLSID through the registrations
// directory, so the toolkit must be registered. Every operation is the
// internal holder's; without one (cookie 0) each answers E_INVALIDARG.
// Releasing the facade gives every lock of the holder up
// (IQVResourceHolderInternalFrThr::FreeAllResourcesFinal).
class CQVResourceHolder : public qv::QVComObjectRoot<CQVResourceHolder, &CLINFO_QVResourceHolder>,
                          public IQVResourceHolder,
                          public IQVResourceHolderEx,
                          public IQVResourceHolderInfo,
                          public IQVResourceHolderInfo2,
                          public IQVResourceHolderInfo3 {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVResourceHolder, IQVResourceHolderEx, IQVResourceHolderInfo,
                                 IQVResourceHolderInfo2, IQVResourceHolderInfo3>(iid, out);
    }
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

private:
    template <class Interface, class Call>
    HRESULT Forward(Call&& call);

    CGITWrapper m_GIT;
    // Written by FinalConstruct, revoked by FinalRelease; read-only between.
    std::uint32_t m_uInternalCookie = 0;
};

}  // namespace qvtk
