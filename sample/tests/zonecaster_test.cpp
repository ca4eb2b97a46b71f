// The real generator started and stopped as the control server does it:
// its packets on the configured port carry the configured region and zone,
// and they stop with it.
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

#include "ExtAppMgr.h"
#include "qvtest/udp.h"

namespace {

struct GeneratorConfig {
    std::string pathGenerator;
    int nUdpPort4send = 19999;
    std::int32_t nRegID = 0;
    std::int32_t nZoneID = 0;
};

// CRC-32/MPEG-2 (ISO/IEC 13818-1 annex A), bit by bit: polynomial
// 0x04C11DB7, initial value 0xFFFFFFFF, no reflection, no final xor.
std::uint32_t Crc32Mpeg2(const std::uint8_t* p, std::size_t n) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= static_cast<std::uint32_t>(p[i]) << 24;
        for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

using qvtest::UdpListener;

TEST(Zonecaster, SendsTheConfiguredZoneWhileRunningAndNothingAfterItsStop) {
    UdpListener udp(20002);
    ASSERT_TRUE(udp.Bound());
    const GeneratorConfig cfg{VP_ZONECASTER, 20002, 5, 3};
    std::unique_ptr<ExtAppMgr> running;
    ASSERT_TRUE(StartZonecaster(running, cfg));
    const pid_t pid = running->Pid();

    for (int i = 0; i < 2; ++i) {
        const auto packet = udp.Receive(5000);
        ASSERT_EQ(packet.size(), 188u) << "one transport packet per datagram";
        EXPECT_EQ(packet[0], 0x47);
        EXPECT_EQ(packet[1], 0x5B) << "payload start, PID 7000";
        EXPECT_EQ(packet[2], 0x58);
        EXPECT_EQ(packet[3] & 0xF0, 0x10);
        EXPECT_EQ(packet[4], 0) << "pointer field";
        // region 5, one zone: zone 3 on.
        const std::uint8_t* s = packet.data() + 5;
        const std::vector<std::uint8_t> head(s, s + 5);
        EXPECT_EQ(head, (std::vector<std::uint8_t>{0x93, 0xF0, 0x12, 0x00, 0x05}));
        const std::vector<std::uint8_t> zone(s + 12, s + 17);
        EXPECT_EQ(zone, (std::vector<std::uint8_t>{0x00, 0x03, 0xFF, 0xF0, 0x00}));
        EXPECT_EQ(Crc32Mpeg2(s, 21), 0u) << "the CRC covers the section";
    }

    StopZonecaster(running);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), -1) << "collected by the stop";
    EXPECT_EQ(errno, ECHILD);
    // What was sent before the stop may still wait in the socket. After
    // that, since the generator sends every two seconds, a quiet three
    // seconds means it is gone, not between packets.
    udp.Drain();
    EXPECT_TRUE(udp.Receive(3000).empty());
}

}  // namespace
