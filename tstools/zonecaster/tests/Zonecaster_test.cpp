// Zonecaster end to end: command lines, the file it writes, and its UDP and RTP datagrams.
#include "ToolTest.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace tooltest;

// Ends the expected output of the starts where Run returns false. A start that ends in
// Panic::Fatal prints a different line, which the next test covers.
constexpr const char* kInitFailed = "Shell: initialization failed (see syslog)\n";

// Start-up refusals: exact standard output and exit code 2, nothing sent.
TEST(ZonecasterCommandLine, RefusesBadArguments) {
    qvtest::TempDir dir;
    const std::string out = "-out=file:" + dir.Path() + "/x.ts";
    std::vector<std::string> many{kZonecaster, out};
    // Ids 0 to 33 make 34 zones, one over kMaxZones. They are all different, so the duplicate
    // check in ParseLine cannot refuse the line before Run counts them.
    for (int z = 0; z < 34; ++z) many.push_back("-z" + std::to_string(z) + "=1");

    struct Case {
        std::vector<std::string> args;
        // What Caster itself prints before the shell's own line; empty where a refusal prints
        // nothing.
        std::string out;
    };
    // The messages tell which check refused the word. 256 is under the 65535 limit that regions
    // and zones share, so -z256=1 fails only at the zone check, which prints what follows the
    // digits, "=1". For -z7=10 the digit reader stops at 10, which is over its limit of 1.
    const std::vector<Case> cases = {
        {{"-r70000", out}, "invalid region or zone id -r70000\n"},
        {{"-r65536", out}, "invalid region or zone id -r65536\n"},
        {{"-r99999999999999999999", out}, "invalid region or zone id -r99999999999999999999\n"},  // no overflow
        {{"-rx", out}, "invalid region or zone id -rx\n"},
        {{"-r", out}, "invalid region or zone id -r\n"},
        {{"-r12x", out}, "invalid region_id x\n"},
        {{"-r-1", out}, "invalid region or zone id -r-1\n"},
        {{"-z256=1", out}, "invalid zone_id =1\n"},
        {{"-z7", out}, "invalid zone_id \n"},
        {{"-z7:1", out}, "invalid zone_id :1\n"},
        {{"-z7=2", out}, "invalid zone 7 state 2 (should be 0 or 1)\n"},
        {{"-z7=", out}, "invalid zone 7 state  (should be 0 or 1)\n"},
        {{"-z7=+1", out}, "invalid zone 7 state +1 (should be 0 or 1)\n"},
        {{"-z7=10", out}, "invalid zone 7 state 10 (should be 0 or 1)\n"},
        {{"-z5=1", "-z5=0", out}, "duplicate zone id 5\n"},
        {{"-r1", "-z1=1"}, "no output: -out=URL is required\n"},
        {{out + "?foo=1"}, " invalid input parameter:  unrecognized param: foo=1"},
        {{out, "-link=tcp:127.0.0.1:1"}, ""},  // the property server does not open
        {{out, "-link=udp:127.0.0.1:0?allow=10.0.0.300"}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{kZonecaster};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // A start accepted by mistake would send until a break, so the run needs a time limit.
        const auto r = qvtest::Run(argv, {.timeout = 20s});
        const std::string word = c.args.front() + " " + c.args.back();
        // Compares the whole output, so a section line printed before the refusal fails the case
        // too. The text for foo=1 has no newline of its own, and the shell's line follows it
        // directly.
        EXPECT_EQ(r.out, c.out + kInitFailed) << word;
        EXPECT_EQ(r.exitCode, 2) << word;
        EXPECT_TRUE(CleanStderr(r.err)) << word << r.err;
    }

    const auto r = qvtest::Run(many, {.timeout = 20s});
    EXPECT_EQ(r.out, std::string("too many zones: 34 (at most 33)\n") + kInitFailed);
    EXPECT_EQ(r.exitCode, 2);
    // The cases with -link open this file before the property server refuses its address. It must
    // still be empty, because the worker that writes packets starts only after that step.
    EXPECT_EQ(qvtest::ReadFile(dir.Path() + "/x.ts"), "") << "a refused start must not write";
}

// Endpoints that cannot be made or opened end the start-up with the
// shell's fatal-error line and exit code 2.
TEST(ZonecasterCommandLine, RefusesOutputsThatDoNotOpen) {
    const uint16_t port = FreeUdpPort();
    const std::string udp = "udp:,127.0.0.1:" + std::to_string(port);
    // Pairs of an output URL and the exact fatal text. The first URL already fails in
    // Output::Make, which gives "invalid output"; those with "failed to open" get an endpoint
    // whose open() then fails. An empty text means that only the start of the line is checked.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"tcp:x", "invalid output: tcp:x"},
        {"file:/nonexistent/dir/a.ts", "failed to open: file:/nonexistent/dir/a.ts"},
        {"file:", "failed to open: file:"},
        {"file:/dev/null?buf_count=0", "failed to open: file:/dev/null?buf_count=0"},  // an empty ring
        {udp + "?buf_size=100", "failed to open: " + udp + "?buf_size=100"},  // below one packet
        {"rtp:,127.0.0.1:9?buf_size=300", "failed to open: rtp:,127.0.0.1:9?buf_size=300"},  // not 12 + k x 188
        {"udp:,127.0.0.1:9?speed=1M&freq=0", ""},  // a rate limit of zero chunks per second
    };
    for (const auto& [url, text] : cases) {
        const auto r = qvtest::Run({kZonecaster, "-out=" + url, "-r1", "-z1=1"}, {.timeout = 20s});
        if (!text.empty()) {
            EXPECT_EQ(r.out, "Shell: fatal error: " + text + "\n") << url;
        }
        EXPECT_TRUE(r.out.starts_with("Shell: fatal error: ")) << url << ": " << r.out;
        // The output is opened before the worker exists, so no section line may show up here.
        EXPECT_EQ(r.out.find(" section v"), std::string::npos) << url;
        EXPECT_EQ(r.exitCode, 2) << url;
        EXPECT_TRUE(CleanStderr(r.err)) << url << r.err;
    }
}

TEST(ZonecasterCommandLine, AcceptsTheLimits) {
    // Of two -r words the later one wins, and the zones keep the order of the command line instead
    // of being sorted. ParseLine does not look at what follows the digits of a state, so -z7=1x
    // counts as state 1.
    qvtest::Child caster({kZonecaster, "-out=sink:", "-r1", "-r65535", "-z255=1", "-z0=0", "-z7=1x"});
    // Three spaces stand before the first zone: two end the region part of the line and one begins
    // each zone.
    const std::string line = kTime + " section v1 region 65535   zone 255=1 zone 0=0 zone 7=1";
    // The result is kept and checked only after Stop, so that the child is ended and its output
    // can be shown when the line never came.
    const bool seen = WaitForLines(caster, line, 1, 10s);
    const auto r = caster.Stop(SIGINT);
    EXPECT_TRUE(seen) << r.out;
    EXPECT_EQ(r.exitCode, 0);
}

// ParseLine leaves words it does not know in the options. Run then returns true without starting
// the worker, and the shell refuses the leftover word, which is why kInitFailed is not expected
// here.
TEST(ZonecasterCommandLine, UnknownOptionIsReportedAndFails) {
    const auto r = qvtest::Run({kZonecaster, "-out=sink:", "-r1", "-bogus"}, {.timeout = 20s});
    EXPECT_NE(r.out.find("unrecognized option <-bogus>\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(" section "), std::string::npos) << r.out;
    EXPECT_EQ(r.exitCode, 2);
}

// The packets in a file, byte for byte; ffprobe and Zonewatch read them back.
TEST(Zonecaster, FileRoundTrip) {
    qvtest::TempDir dir;
    const std::string file = dir.Path() + "/a.ts";
    qvtest::Child caster({kZonecaster, "-out=file:" + file, "-r7", "-z3=0", "-z12=1"});
    const std::string line = kTime + " section v1 region 7   zone 3=0 zone 12=1";
    ASSERT_TRUE(WaitForLines(caster, line, 3, 15s)) << caster.Stdout();
    const auto r = caster.Stop(SIGINT);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(CleanStderr(r.err)) << r.err;

    const auto lines = Lines(r.out);
    // Three section lines were seen before the break, and the closing "TP out" line makes four.
    ASSERT_GE(lines.size(), 4u) << r.out;
    // The number of section lines, and so of packets: each turn of the sending loop prints one
    // line and writes one packet.
    const std::size_t k = lines.size() - 1;
    for (std::size_t i = 0; i < k; ++i) EXPECT_TRUE(std::regex_match(lines[i], std::regex(line))) << lines[i];
    EXPECT_EQ(lines.back(), "TP out " + std::to_string(k));

    // CRC-32/MPEG-2 of this section, computed with crcmod.
    const unsigned char kSection[] = {0x93, 0xF0, 0x17, 0x00, 0x07, 0xC3, 0x00, 0x00, 0xF0, 0x00, 0xF0, 0x0A, 0x00,
                                      0x03, 0xFE, 0xF0, 0x00, 0x00, 0x0C, 0xFF, 0xF0, 0x00, 0x71, 0x51, 0xFD, 0x5D};
    std::string want;
    // Counts from 1 because the first packet carries continuity counter 1. The counter has four
    // bits, so a sixteenth packet would carry 0.
    for (std::size_t i = 1; i <= k; ++i) {
        // PID 7000 is 0x1B58: 0x40 for the payload start joined with 0x1B gives 0x5B, and 0x58
        // follows. The last byte is the pointer_field.
        std::string p = {'\x47', '\x5B', '\x58', static_cast<char>(0x10 | (i & 0x0F)), '\x00'};
        // The section contains zero bytes, so its length has to be passed. It is 26 bytes, 16 plus
        // 5 for each of the two zones.
        p.append(reinterpret_cast<const char*>(kSection), sizeof kSection);
        // 5 bytes of head and 26 of section leave 157 bytes of 0xFF.
        p.resize(188, '\xFF');
        want += p;
    }
    const std::string got = qvtest::ReadFile(file);
    ASSERT_EQ(got.size(), 188 * k);
    EXPECT_EQ(got, want);

    const auto probe = qvtest::Run({"ffprobe", "-v", "trace", "-f", "mpegts", "-i", file}, {.timeout = 30s});
    // 0x1b58 is PID 7000. Only the log is judged, not the exit code, since the file holds no PAT
    // or PMT to announce a program.
    EXPECT_NE(probe.err.find("pid=0x1b58"), std::string::npos) << probe.err;
    EXPECT_EQ(probe.err.find("Continuity check failed"), std::string::npos) << probe.err;

    const auto watch = qvtest::Run({kZonewatch, "-in=file:" + file}, {.timeout = 20s});
    EXPECT_EQ(watch.exitCode, 0);
    const auto read = Lines(watch.out);
    // Zonewatch prints a section in the same form as Zonecaster, so one pattern serves both. A
    // continuity or syntax message would add a line and break this count.
    ASSERT_EQ(read.size(), k + 1) << watch.out;
    for (std::size_t i = 0; i < k; ++i) EXPECT_TRUE(std::regex_match(read[i], std::regex(line))) << read[i];
    EXPECT_EQ(read.back(), "input eof detected");
    EXPECT_TRUE(CleanStderr(watch.err)) << watch.err;
}

// Runs a listener, then Zonecaster with `out`, and returns the datagrams.
std::vector<nlohmann::json> Listen(uint16_t port, const std::string& out, std::vector<std::string> args,
                                   unsigned count, bool rtp, std::string& casterOut) {
    qvtest::Child listener(Peer("ts_listen.py", {std::to_string(port), std::to_string(count), "30",
                                                 rtp ? "rtp" : "udp"}));
    // The listener must be ready before the sender starts: a datagram sent earlier would be lost,
    // and the callers expect the first one to carry counter 1. The empty result makes the caller's
    // size check fail.
    if (!qvtest::WaitFor([&] { return listener.Stdout().starts_with("ready"); }, 10s)) return {};
    std::vector<std::string> argv{kZonecaster, out};
    argv.insert(argv.end(), args.begin(), args.end());
    qvtest::Child caster(argv);
    const auto done = listener.Wait(30s);
    // The sender runs until it is told to stop, so it gets its break once the listener has
    // finished or its time is up.
    const auto r = caster.Stop(SIGINT);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(CleanStderr(r.err)) << r.err;
    casterOut = r.out;
    return done ? JsonLines(done->out) : std::vector<nlohmann::json>{};
}

// The command line the playout program uses, as it uses it.
TEST(Zonecaster, UdpDatagramsAsThePlayoutProgramStartsIt) {
    const uint16_t port = FreeUdpPort();
    std::string out;
    const auto grams = Listen(port, "-out=udp:,127.0.0.1:" + std::to_string(port) + "?buf_size=188", {"-r0", "-z0=1"},
                              3, false, out);
    ASSERT_EQ(grams.size(), 3u) << out;
    for (std::size_t i = 0; i < grams.size(); ++i) {
        const auto& g = grams[i];
        EXPECT_EQ(g["len"], 188);
        const auto& p = g["packet"];
        ASSERT_TRUE(p.is_object()) << g;
        EXPECT_TRUE(p["exact"].get<bool>()) << g["hex"];
        EXPECT_TRUE(p["crc_ok"].get<bool>());
        EXPECT_EQ(p["cc"], i + 1);
        EXPECT_EQ(p["region"], 0);
        // Nothing changes the region or a state during the run, so the section is never rebuilt
        // and keeps its version.
        EXPECT_EQ(p["version"], 1);
        EXPECT_EQ(p["zones"], nlohmann::json::parse("[[0,1]]"));
        // The first datagram starts with 475b581100. The counter takes one hex digit here, which
        // holds only while fewer than 16 datagrams are asked for.
        EXPECT_EQ(g["hex"].get<std::string>().substr(0, 10), fmt::format("475b581{:x}00", i + 1));
        if (i > 0) {
            const double dt = g["t"].get<double>() - grams[i - 1]["t"].get<double>();
            // Packets leave on a schedule of one per 2000 ms, never earlier;
            // a stall can make one late and the next gap short by as much,
            // so only a gap under half the period says the schedule is wrong.
            EXPECT_GT(dt, 1.0);
        }
    }
}

// The most zones one packet holds: a 181-byte section behind the pointer_field.
TEST(Zonecaster, ThirtyThreeZonesFillOnePacket) {
    const uint16_t port = FreeUdpPort();
    // 513 is 0x0201: with its bytes swapped it would read 258, so a wrong byte order shows.
    std::vector<std::string> args{"-r513"};
    nlohmann::json zones = nlohmann::json::array();
    for (unsigned z = 0; z < 33; ++z) {
        args.push_back(fmt::format("-z{}={}", 200 + z, z % 2));
        // Appends a pair as an array of its own, [200,0] first and [232,0] last. The states
        // alternate, so a state given to the neighbouring zone is noticed.
        zones.push_back({200 + z, z % 2});
    }
    std::string out;
    const auto grams = Listen(port, "-out=udp:,127.0.0.1:" + std::to_string(port) + "?buf_size=188", args, 1, false,
                              out);
    ASSERT_EQ(grams.size(), 1u) << out;
    const auto& p = grams[0]["packet"];
    ASSERT_TRUE(p.is_object()) << grams[0];
    EXPECT_TRUE(p["exact"].get<bool>()) << grams[0]["hex"];
    EXPECT_TRUE(p["crc_ok"].get<bool>());
    EXPECT_EQ(p["region"], 513);
    EXPECT_EQ(p["zones"], zones);
}

TEST(Zonecaster, RtpDatagrams) {
    const uint16_t port = FreeUdpPort();
    std::string out;
    const auto grams = Listen(port, "-out=rtp:,127.0.0.1:" + std::to_string(port) + "?buf_size=200",
                              {"-r7", "-z3=0", "-z12=1"}, 3, true, out);
    ASSERT_EQ(grams.size(), 3u) << out;
    for (std::size_t i = 0; i < grams.size(); ++i) {
        const auto& g = grams[i];
        // 12 bytes of RTP header and one packet of 188.
        EXPECT_EQ(g["len"], 200);
        const auto& h = g["rtp"];
        EXPECT_EQ(h["b0"], 0x80);
        EXPECT_EQ(h["b1"], 33);  // MPEG-2 transport stream, RFC 3551
        EXPECT_EQ(h["seq"], i + 1);
        EXPECT_EQ(h["ssrc"], grams[0]["rtp"]["ssrc"]);
        const auto& p = g["packet"];
        ASSERT_TRUE(p.is_object()) << g;
        EXPECT_TRUE(p["exact"].get<bool>()) << g["hex"];
        EXPECT_EQ(p["cc"], i + 1);
        if (i > 0) {
            // Nanoseconds, low 32 bits.
            const uint32_t d = h["ts"].get<uint32_t>() - grams[i - 1]["rtp"]["ts"].get<uint32_t>();
            // 32 bits of nanoseconds wrap about every 4.29 s, which can happen within this test.
            // The unsigned subtraction stays right across one wrap, and a 2 s gap fits in the
            // range.
            EXPECT_NEAR(static_cast<double>(d), 2e9, 0.25e9);
        }
    }
}

}  // namespace
