// Zonecaster: sends the zone-alert section of one region in a transport packet every period.
#include "Caster.h"

#include "util/Panic.h"
#include "util/Prop.h"
#include "util/TPBuild.h"
#include "util/TimeOfDay.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

void Print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// Decimal digits at the start of `text`, as far as they go; false when there
// is none or the value passes `limit`. `used` counts the digits read.
bool ParseDecimal(std::string_view text, unsigned limit, unsigned& value, std::size_t& used) {
    value = 0;
    used = 0;
    while (used < text.size() && text[used] >= '0' && text[used] <= '9') {
        value = value * 10 + static_cast<unsigned>(text[used] - '0');
        ++used;
        if (value > limit) return false;  // stop before the value can overflow
    }
    return used > 0;
}

}  // namespace

Caster::Caster() { m_zones.reserve(16); }

Caster::~Caster() {
    // The server's thread runs the property functions over our members: stop
    // it before any of them goes.
    m_server.Close();
    if (m_worker.joinable()) {
        m_running = false;
        m_sleepCv.notify_all();
        m_worker.join();
    }
}

bool Caster::ParseLine() {
    for (auto it = options.begin(); it != options.end();) {
        const std::string_view word(*it);
        if (word.size() < 2 || (!word.starts_with("-r") && !word.starts_with("-z"))) {
            ++it;
            continue;
        }
        unsigned number = 0;
        std::size_t digits = 0;
        if (!ParseDecimal(word.substr(2), 65535, number, digits)) {
            Print(fmt::format("invalid region or zone id {}\n", word));
            return false;
        }
        const std::string_view rest = word.substr(2 + digits);
        if (word[1] == 'r') {
            if (!rest.empty()) {
                Print(fmt::format("invalid region_id {}\n", rest));
                return false;
            }
            m_region = static_cast<uint16_t>(number);
        } else {
            if (number > 255 || rest.empty() || rest[0] != '=') {
                Print(fmt::format("invalid zone_id {}\n", rest));
                return false;
            }
            const std::string_view stateText = rest.substr(1);
            unsigned state = 0;
            std::size_t stateDigits = 0;
            if (!ParseDecimal(stateText, 1, state, stateDigits)) {
                Print(fmt::format("invalid zone {:d} state {} (should be 0 or 1)\n", number, stateText));
                return false;
            }
            for (const Zone& z : m_zones) {
                if (z.zone == number) {
                    Print(fmt::format("duplicate zone id {:d}\n", number));
                    return false;
                }
            }
            m_zones.push_back(Zone{static_cast<uint8_t>(number), static_cast<uint8_t>(state)});
        }
        it = options.erase(it);
    }
    return true;
}

void Caster::BuildProps() {
    m_props.Add(std::make_unique<util::Prop>("region_id", &m_region));
    // The section carries one bit per zone: anything but 0 and 1 is refused
    // rather than stored and shown as a state the packets cannot carry.
    const util::Prop::Setter oneBit = [](util::Prop& prop, const void* value) {
        if (*static_cast<const uint8_t*>(value) > 1) return false;
        prop.put(value);
        return true;
    };
    for (Zone& zone : m_zones)
        m_props.Add(std::make_unique<util::Prop>("z" + std::to_string(zone.zone), &zone.state, oneBit));
}

// atomic_ref of a const object only comes with C++26: the loads cast it away.
uint16_t Caster::LoadRegion() const {
    return std::atomic_ref<uint16_t>(const_cast<uint16_t&>(m_region)).load(std::memory_order_relaxed);
}

uint8_t Caster::LoadState(const Zone& zone) const {
    return std::atomic_ref<uint8_t>(const_cast<uint8_t&>(zone.state)).load(std::memory_order_relaxed);
}

void Caster::BuildSection() {
    m_built.resize(m_zones.size());
    for (std::size_t i = 0; i < m_zones.size(); ++i) m_built[i] = Zone{m_zones[i].zone, LoadState(m_zones[i])};
    m_builtRegion = LoadRegion();
    m_builder.Build(m_builtRegion, m_built);
}

bool Caster::Run() {
    report_exceptions = false;
    if (!ParseLine()) return false;
    if (m_zones.size() > kMaxZones) {
        Print(fmt::format("too many zones: {} (at most {})\n", m_zones.size(), kMaxZones));
        return false;
    }
    if (!Option("-out=", m_outText)) {
        Print("no output: -out=URL is required\n");
        return false;
    }
    BuildProps();
    BuildSection();

    m_outUrl.Parse(m_outText);
    std::unique_ptr<util::io::Output> output = util::io::Output::Make(&m_outUrl, nullptr, nullptr);
    if (!output) util::Panic::Fatal("invalid output: " + m_outText);
    {
        std::lock_guard lock(m_outMutex);
        m_output = std::move(output);
    }
    unsigned speed = 0;
    m_outUrl.Find("speed", speed);  // accepted whatever the endpoint reads
    if (!m_output->open()) util::Panic::Fatal("failed to open: " + m_outText);
    std::string report;
    if (!m_outUrl.CloseFind(&report)) {
        Print(fmt::format(" invalid input parameter: {}", report));
        return false;
    }

    std::string link;
    if (Option("-link=", link) && !m_server.Open(link)) return false;

    // Every option has been read by now: one left over is refused by the
    // shell, and no section may go out before that.
    if (!options.empty()) return true;

    m_running = true;
    // A break that came during the start-up found nothing running to stop.
    if (Broken()) m_running = false;
    m_worker = std::thread([this] { Loop(); });
    return true;
}

bool Caster::Wait() {
    if (m_worker.joinable()) m_worker.join();
    {
        std::lock_guard lock(m_outMutex);
        if (m_output) m_output->close();
    }
    m_server.Close();
    return true;
}

void Caster::OnBreak() {
    {
        std::lock_guard lock(m_sleepMutex);
        m_running = false;
    }
    m_sleepCv.notify_all();
    std::lock_guard lock(m_outMutex);
    if (m_output) m_output->cancel();
}

void Caster::SleepUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(m_sleepMutex);
    m_sleepCv.wait_until(lock, deadline, [this] { return !m_running.load(); });
}

void Caster::Loop() {
    unsigned packets = 0;
    if (m_running) {
        packets = 1;
        auto deadline = std::chrono::steady_clock::now();
        for (;;) {
            // Against what the section was built from, so that a change made
            // before the worker started is not missed.
            bool changed = LoadRegion() != m_builtRegion;
            for (std::size_t i = 0; i < m_zones.size() && !changed; ++i)
                changed = LoadState(m_zones[i]) != m_built[i].state;
            if (changed) BuildSection();

            std::string line = fmt::format("{} section v{} region {}  ", util::TimeOfDay(), m_builder.version(),
                                           m_builtRegion);
            for (const Zone& z : m_built) line += fmt::format(" zone {:d}={:d}", z.zone, z.state);
            line += '\n';
            Print(line);

            util::TPBuild packet;
            packet.data[0] = 0x47;
            packet.Open();
            packet.data[1] = 0x40 | static_cast<unsigned char>(kPid >> 8);  // payload_unit_start_indicator
            packet.data[2] = static_cast<unsigned char>(kPid & 0xFF);
            packet.data[3] = static_cast<unsigned char>(0x10 | (packets & 0x0F));
            packet.Put(0);  // pointer_field
            const util::SectionBuffer& section = m_builder.section();
            const unsigned char* bytes = section.data();
            unsigned size = static_cast<unsigned>(section.size());
            packet.Put(bytes, size);
            const unsigned end = packet.PayloadStart() + packet.count();
            std::memset(packet.data + end, 0xFF, util::TP::kSize - end);
            // No lock here: the break must reach cancel while a write waits.
            m_output->write(packet.data, util::TP::kSize);

            // Periods are kept against the clock, so printing and sending
            // never make the stream drift; after a stall (a stopped process)
            // the stream starts afresh rather than catching up in a burst.
            deadline += m_period;
            if (const auto now = std::chrono::steady_clock::now(); deadline < now) deadline = now;
            SleepUntil(deadline);
            if (!m_running) break;
            ++packets;
        }
    }
    m_output->flush();
    Print(fmt::format("TP out {}\n", packets));
}
