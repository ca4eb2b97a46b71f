// The simulated information object: texts about a server, its storages and
// its streams.
#pragma once

#include <memory>
#include <mutex>

#include "Journal.h"
#include "LiveObjects.h"
#include "Setup.h"
#include "TavloreSetup.h"
#include "qv/CLINFO.h"
#include "qv/QVComObject.h"
#include "qvtv/Tavlore.h"

namespace tvsim {

extern const qv::CLINFO CLINFO_TavloreInfo;

// The texts come from the set-up of the connected client object it is
// given, so they describe what that client lists.
class CTavloreInfo : public qv::QVComObjectRoot<CTavloreInfo, &CLINFO_TavloreInfo>,
                     public qvtv::ITavloreInfo,
                     private qvsim::Counted<kInfoClass> {
public:
    HRESULT FinalConstruct();

    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT GetServerInfo(qvtv::ITavloreServer* server, std::int32_t kind, qv::QVBSTR separator,
                          qv::QVBSTR* text) override;
    HRESULT GetObjectInfo(qvtv::ITavloreServer* server, qv::GUID object, std::int32_t kind, qv::QVBSTR separator,
                          qv::QVBSTR* text) override;

private:
    void Violation(const char* what, const char* call);
    // The texts a call asks for: null and a failure, with a violation in
    // the journal, when the server or the separator is not what it must be.
    template <class Pick>
    HRESULT Answer(const char* call, qvtv::ITavloreServer* server, qv::QVBSTR separator, qv::QVBSTR* text, Pick pick);

    std::mutex m_guard;
    qvsim::FailSwitches m_fail;
    std::shared_ptr<qvsim::Journal> m_journal;
};

} // namespace tvsim
