// The simulated Tavlore event logger.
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

extern const qv::CLINFO CLINFO_TavloreEventLogger;

// Each event is one line, written with one call, so lines of several
// processes never mix and a reader sees every line as soon as it is logged.
class CTavloreEventLogger : public qv::QVComObjectRoot<CTavloreEventLogger, &CLINFO_TavloreEventLogger>,
                            public qvtv::ITavloreEventLogger,
                            private qvsim::Counted<kEventLoggerClass> {
public:
    HRESULT FinalConstruct();

    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT LogEvent(qv::QVBSTR text) override;

private:
    std::mutex m_guard;
    TavloreSetup m_setup;
    qvsim::FailSwitches m_fail;
    std::shared_ptr<qvsim::Journal> m_journal;
};

} // namespace tvsim
