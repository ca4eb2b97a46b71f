// Zonewatch: reads transport packets, checks the zone-alert sections on PID 7000 and prints them.
#pragma once

#include "util/SectionReader.h"
#include "util/TPHead.h"
#include "util/Shell.h"
#include "util/URL.h"
#include "util/io/Input.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// The checker. Command line: -in=URL (sink, file, udp, rtp); required.
// One line per section on PID 7000 with its version, region and zones, or
// a line naming what was wrong; nothing in the packets stops it. It ends by
// itself at the end of the input ("input eof detected").
class Check : public util::Shell {
public:
    static constexpr uint16_t kPid = 7000;

    Check() = default;
    ~Check();

protected:
    bool Run() override;
    bool Wait() override;
    void OnBreak() override;

private:
    class Printer;

    void Loop();
    // Checks one packet of our PID whose header `head` describes; appends
    // what it prints to `out`.
    void CheckPacket(const unsigned char* packet, const util::TPHead& head, std::string& out);

    util::SectionReader m_reader;
    std::string m_inText;
    util::URL m_inUrl;
    // Guards the pointer against the break, which may come while Run sets it.
    std::mutex m_inMutex;
    std::unique_ptr<util::io::Input> m_input;
    std::atomic<bool> m_running{false};
    std::mutex m_sleepMutex;
    std::condition_variable m_sleepCv;
    std::thread m_worker;
};
