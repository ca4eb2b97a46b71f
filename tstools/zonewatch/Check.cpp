// Zonewatch: reads transport packets, checks the zone-alert sections on PID 7000 and prints them.
#include "Check.h"

#include "util/Panic.h"
#include "util/TP.h"
#include "util/TimeOfDay.h"

#include <fmt/format.h>

#include <cstdio>
#include <optional>
#include <string_view>

namespace {

void Print(std::string_view text) {
    // CheckPacket may add nothing to the text, and then there is nothing to write or flush.
    if (text.empty()) return;
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

// Prints a section as far as the reader got with it.
class Check::Printer : public util::SectionReader::iListener {
public:
    // Keeps a reference, so the string must outlive the printer. Text added before a failed parse
    // stays in it.
    explicit Printer(std::string& out) : m_out(out) {}

    void OnHeader(uint8_t version, uint16_t region) override {
        m_out += fmt::format("{} section v{} region {}  ", util::TimeOfDay(), version, region);
    }
    void OnZone(uint16_t zone, uint8_t state) override { m_out += fmt::format(" zone {:d}={}", zone, state); }
    void OnZonesEnd() override { m_out += '\n'; }

private:
    std::string& m_out;
};

Check::~Check() {
    if (m_worker.joinable()) {
        // The break has to come before the join, or the worker would go on reading and the join
        // would not return.
        OnBreak();
        m_worker.join();
    }
}

bool Check::Run() {
    report_exceptions = false;
    if (!Option("-in=", m_inText)) {
        Print("no input: -in=URL is required\n");
        return false;
    }
    m_inUrl.Parse(m_inText);
    std::unique_ptr<util::io::Input> input = util::io::Input::Make(&m_inUrl, nullptr, nullptr);
    if (!input) util::Panic::Fatal("invalid input: " + m_inText);
    {
        std::lock_guard lock(m_inMutex);
        m_input = std::move(input);
    }
    if (!m_input->open()) util::Panic::Fatal("failed to open: " + m_inText);
    std::string report;
    if (!m_inUrl.CloseFind(&report)) {
        Print(fmt::format(" invalid input parameter: {}", report));
        return false;
    }

    // Set before Broken is asked: the other way round, a break between the two steps would be
    // overwritten.
    m_running = true;
    // A break that came during the start-up found nothing running to stop.
    if (Broken()) m_running = false;
    m_worker = std::thread([this] { Loop(); });
    return true;
}

bool Check::Wait() {
    // Joined before the lock is taken, because OnBreak needs the same mutex to cancel a read that
    // the worker is waiting in.
    if (m_worker.joinable()) m_worker.join();
    std::lock_guard lock(m_inMutex);
    if (m_input) m_input->close();
    return true;
}

void Check::OnBreak() {
    {
        // Changing the flag under the mutex keeps the notification from falling between the
        // worker's test of it and its wait.
        std::lock_guard lock(m_sleepMutex);
        m_running = false;
    }
    m_sleepCv.notify_all();
    std::lock_guard lock(m_inMutex);
    if (m_input) m_input->cancel();
}

// Refuses a packet by throwing a Panic, which Loop turns into a line of output.
void Check::CheckPacket(const unsigned char* packet, const util::TPHead& head, std::string& out) {
    if (!head.payload_unit_start_indicator) util::Panic::Fatal("missing payload_unit_start_indicator\n");
    const unsigned offset = head.payload_offset;
    // A packet without payload has no pointer_field either.
    if (offset >= util::TP::kSize) util::Panic::Fatal("invalid TP size");
    if (packet[offset] != 0) util::Panic::Fatal("pointer");
    if (util::TP::kSize - offset < 11) util::Panic::Fatal("invalid TP size");
    // With the payload at offset 4 the reader gets 183 bytes from offset 5, including any fill
    // behind the section.
    m_reader.Load(packet + offset + 1, util::TP::kSize - 1 - offset);
    Printer printer(out);
    m_reader.Parse(printer);
}

void Check::Loop() {
    {
        // Lets a sender started beside us settle before the first read.
        std::unique_lock lock(m_sleepMutex);
        m_sleepCv.wait_for(lock, std::chrono::milliseconds(500), [this] { return !m_running.load(); });
    }
    // Empty until the first packet on kPid, which therefore has no predecessor to be compared
    // with.
    std::optional<uint8_t> previous;
    unsigned char packet[util::TP::kSize];
    while (m_running) {
        // A short read counts as the end too, so a cut-off last packet is not checked.
        if (m_input->read(packet, util::TP::kSize) != util::TP::kSize) {
            Print("input eof detected\n");
            m_running = false;
            break;
        }
        util::TPHead head;
        if (!head.parse(packet)) {
            Print("invalid TP\n");
            continue;
        }
        // Continuity counters run per PID, so other packets must not reach the comparison below.
        if (head.PID != kPid) continue;

        std::string out;
        // After 15 the next counter is 0, since 16 & 0x0F is 0. A repeated counter is reported as
        // well.
        if (previous && !head.discontinuity_indicator && ((*previous + 1) & 0x0F) != head.continuity_counter)
            out += "continuity_counter\n";
        try {
            CheckPacket(packet, head, out);
        } catch (const util::Panic& e) {
            out += fmt::format("section syntax ({})\n", e.what());
        }
        // Also updated after a syntax error, so one bad section does not cause a continuity
        // message for the next packet.
        previous = head.continuity_counter;
        Print(out);
    }
}
