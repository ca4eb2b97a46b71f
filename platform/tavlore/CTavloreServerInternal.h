// The simulated Tavlore server that its daemon host keeps alive.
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

extern const qv::CLINFO CLINFO_TavloreServerInternal;

// While it lives, the state file holds its process id: that is how client
// objects of other processes find a running server.
class CTavloreServerInternal : public qv::QVComObjectRoot<CTavloreServerInternal, &CLINFO_TavloreServerInternal>,
                               public qvtv::ITavloreServerStartUp,
                               private qvsim::Counted<kServerInternalClass> {
public:
    HRESULT FinalConstruct();
    void FinalRelease();

    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT GetInitEnd(std::int32_t* initEnd) override;

private:
    std::mutex m_guard;
    TavloreSetup m_setup;
    qvsim::FailSwitches m_fail;
    std::shared_ptr<qvsim::Journal> m_journal;
    int m_calls = 0;
    bool m_wroteState = false;
};

} // namespace tvsim
