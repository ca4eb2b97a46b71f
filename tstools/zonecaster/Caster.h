// Zonecaster: sends the zone-alert section of one region in a transport packet every period.
#pragma once

#include "util/Props.h"
#include "util/SectionBuilder.h"
#include "util/ServerProp.h"
#include "util/Shell.h"
#include "util/URL.h"
#include "util/io/Output.h"
#include "util/uServer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The generator. Command line:
//   -out=URL     the output endpoint (sink, file, udp, rtp); required
//   -link=URL    where the property server listens; optional
//   -rN          the region, 0 to 65535 (0 when absent)
//   -zN=S        a zone, 0 to 255, each once, with its state 0 or 1
// Each period it prints the section line and hands one 188-byte packet on
// PID 7000 to the output; at the end it prints "TP out <packets>".
//
// The region and the zone states are served as the properties "region_id"
// and "z<zone>" of the tree "Zonecaster"; a change made through the property
// server goes out with a new version at the next period.
class Caster : public util::Shell {
public:
    using Zone = util::SectionBuilder::Zone;

    // The section must fit one packet behind the pointer_field: 16 + 5 x
    // zones <= 183.
    static constexpr std::size_t kMaxZones = 33;
    static constexpr uint16_t kPid = 7000;

    Caster();
    ~Caster();

protected:
    bool Run() override;
    bool Wait() override;
    void OnBreak() override;

private:
    bool ParseLine();
    void BuildProps();
    void Loop();
    // Sleeps until `deadline` or a break, whichever comes first.
    void SleepUntil(std::chrono::steady_clock::time_point deadline);
    // Rebuilds from the region and the states as they are now.
    void BuildSection();
    // The region and the states as the property server may be changing them.
    uint16_t LoadRegion() const;
    uint8_t LoadState(const Zone& zone) const;

    util::uServer m_server;
    util::Props m_props{"Zonecaster"};
    util::ServerProp m_functions{m_server, m_props};
    // Fixed once ParseLine has run: the properties point into it.
    std::vector<Zone> m_zones;
    uint16_t m_region = 0;
    // What the current section was built from: the worker's private copy.
    std::vector<Zone> m_built;
    uint16_t m_builtRegion = 0;
    util::SectionBuilder m_builder;
    // The URL's views point into the text.
    std::string m_outText;
    util::URL m_outUrl;
    // Guards the pointer against the break, which may come while Run sets it.
    std::mutex m_outMutex;
    std::unique_ptr<util::io::Output> m_output;
    const std::chrono::milliseconds m_period{2000};
    std::atomic<bool> m_running{false};
    std::mutex m_sleepMutex;
    std::condition_variable m_sleepCv;
    std::thread m_worker;
};
