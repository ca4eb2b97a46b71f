// Zonewatch end to end: faulty packets from files, live UDP and RTP from Zonecaster, command lines.
#include "ToolTest.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace tooltest;

// Region 7, zone 3 off and zone 12 on, version 1; CRC-32/MPEG-2 from crcmod.
const std::string kSection("\x93\xF0\x17\x00\x07\xC3\x00\x00\xF0\x00\xF0\x0A\x00\x03\xFE\xF0\x00\x00\x0C\xFF\xF0\x00"
                           "\x71\x51\xFD\x5D",
                           26);
// Four header bytes plus a pointer_field of 0. A change at S + n therefore hits byte n of
// kSection: S + 2 is the low byte of section_length, S + 19 the state byte of the second zone, S +
// 25 the last CRC byte.
constexpr std::size_t S = 5;  // where the section starts in a packet without adaptation field

// Builds one whole 188-byte packet. Bytes 0x5B 0x58 hold payload_unit_start_indicator (0x40) and
// PID 0x1B58, which is 7000; 0x10 says payload only. The counter keeps just its low four bits, so
// 16 gives 0. Stuffing of 0xFF fills the space after the section.
std::string Packet(unsigned cc) {
    std::string p{'\x47', '\x5B', '\x58', static_cast<char>(0x10 | (cc & 0x0F)), '\x00'};
    p += kSection;
    p.resize(188, '\xFF');
    return p;
}

// Applies `change` to a finished good packet. The CRC is not recomputed, so a changed section byte
// also spoils the CRC; the expected text of a case shows which check speaks first. A change that
// inserts bytes must itself keep the size at 188.
template <class F>
std::string Packet(unsigned cc, F change) {
    std::string p = Packet(cc);
    change(p);
    return p;
}

// A packet whose adaptation field leaves `payload` bytes: the pointer_field
// and the start of the section.
std::string ShortPayload(unsigned cc, unsigned payload) {
    // 0x30 announces an adaptation field followed by payload. The field's length is 183 - payload,
    // as four header bytes and the length byte itself come before it. With payload 10 the length
    // is 173, the field ends at byte 178, and the pointer_field plus 9 section bytes fill the
    // rest. `payload` must be 1 to 27: beyond that kSection has no more bytes and the packet would
    // come out short.
    std::string p{'\x47', '\x5B', '\x58', static_cast<char>(0x30 | (cc & 0x0F)),
                  static_cast<char>(183 - payload), '\x00'};
    p.resize(188 - payload, '\xFF');
    p += '\x00';
    p += kSection.substr(0, payload - 1);
    return p;
}

// `text` as a regular expression, "@T" standing for the time of a line.
std::string Pattern(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // compare clips at the end of the text, so a lone last character is simply unequal to
        // "@T". kTime goes in unescaped because it is itself a regular expression.
        if (text.compare(i, 2, "@T") == 0) {
            out += kTime;
            // Skips the T; the loop's own increment passes the @.
            ++i;
        } else if (std::string_view("\\^$.|?*+()[]{}").find(text[i]) != std::string_view::npos) {
            // Expected texts such as "(section CRC32)" hold characters special to a regular
            // expression, which must match literally.
            out += '\\';
            out += text[i];
        } else {
            out += text[i];
        }
    }
    return out;
}

// What kSection prints: 0xC3 carries version 1 with current_next set, and the low bits of 0xFE and
// 0xFF give zone 3 off and zone 12 on.
const std::string kLine = "@T section v1 region 7   zone 3=0 zone 12=1\n";
const std::string kEof = "input eof detected\n";

TEST(Zonewatch, ReportsEveryFaultAndGoesOn) {
    struct Case {
        const char* name;
        std::vector<std::string> packets;
        // Expected output up to, but not including, the end-of-input line, which the loop below
        // adds for every case.
        std::string out;
    };
    // The inner lambda copies `at` and `v`, since it is called after `set` has returned.
    auto set = [](std::size_t at, char v) { return [=](std::string& p) { p[at] = v; }; };
    // In most cases a faulty packet comes first and a good one follows, so the closing kLine
    // proves that checking went on. Zones are printed as they are read, so text from before the
    // fault stays in the expectation: a bad CRC follows a complete line, while bad reserved bits
    // in zone 12 cut the line right after "zone 3=0", without a newline.
    const std::vector<Case> cases = {
        {"good", {Packet(1), Packet(2)}, kLine + kLine},
        {"sync", {Packet(1, set(0, 0x46)), Packet(2)}, "invalid TP\n" + kLine},
        {"afc 0", {Packet(1, set(3, 0x01)), Packet(2)}, "invalid TP\n" + kLine},
        {"afc 2 length 182", {Packet(1, [](std::string& p) { p[3] = 0x21, p[4] = char(182); }), Packet(2)},
         "invalid TP\n" + kLine},
        {"afc 3 length 184", {Packet(1, [](std::string& p) { p[3] = 0x31, p[4] = char(184); }), Packet(2)},
         "invalid TP\n" + kLine},
        {"other pid", {Packet(1), Packet(9, set(2, 0x59)), Packet(2)}, kLine + kLine},
        {"null packet", {Packet(1), Packet(9, [](std::string& p) { p[1] = 0x1F, p[2] = char(0xFF); }), Packet(2)},
         kLine + kLine},
        {"counter jump", {Packet(3), Packet(5), Packet(6)}, kLine + "continuity_counter\n" + kLine + kLine},
        {"counter wraps", {Packet(15), Packet(0)}, kLine + kLine},
        {"discontinuity", {Packet(3), Packet(9, [](std::string& p) {
                               // Inserts an adaptation field of length 1 whose flag byte 0x80 is
                               // discontinuity_indicator. Keeping 182 of the old 184 bytes drops
                               // two stuffing bytes, so the packet stays 188 long. The jump from 3
                               // to 9 must then pass without a continuity_counter line.
                               p = p.substr(0, 4) + std::string("\x01\x80", 2) + p.substr(4, 182);
                               // Adaptation field plus payload, with the counter still 9.
                               p[3] = 0x39;
                           }),
                           Packet(10)},
         kLine + kLine + kLine},
        {"crc flipped", {Packet(1, [](std::string& p) { p[S + 25] ^= 1; }), Packet(2)},
         kLine + "section syntax (section CRC32)\n" + kLine},
        {"section_length + 1", {Packet(1, set(S + 2, 0x18)), Packet(2)},
         kLine + "section syntax (section length)\n" + kLine},
        {"table_id", {Packet(1, set(S, char(0x94))), Packet(2)}, "section syntax (Scan check)\n" + kLine},
        {"current_next 0", {Packet(1, set(S + 5, char(0xC2))), Packet(2)}, "section syntax (Scan check)\n" + kLine},
        {"zone reserved bits", {Packet(1, set(S + 19, 0x7F)), Packet(2)},
         "@T section v1 region 7   zone 3=0section syntax (Scan check)\n" + kLine},
        {"no pusi", {Packet(1, set(1, 0x1B)), Packet(2)},
         "section syntax (missing payload_unit_start_indicator\n)\n" + kLine},
        {"pointer 1", {Packet(1, set(4, 0x01)), Packet(2)}, "section syntax (pointer)\n" + kLine},
        {"10 payload bytes", {ShortPayload(1, 10), Packet(2)}, "section syntax (invalid TP size)\n" + kLine},
        {"11 payload bytes", {ShortPayload(1, 11), Packet(2)}, "section syntax (Scan check)\n" + kLine},
        {"no payload", {Packet(1, [](std::string& p) { p[3] = 0x21, p[4] = char(183); }), Packet(2)},
         "section syntax (invalid TP size)\n" + kLine},
        // Lengths at their 12-bit maximum: reading stops at the data, never past it.
        {"section_length 0xFFF", {Packet(1, [](std::string& p) { p[S + 1] = char(0xFF), p[S + 2] = char(0xFF); }),
                                  Packet(2)},
         kLine + "section syntax (section length)\n" + kLine},
        {"descriptors length 0xFFF", {Packet(1, [](std::string& p) { p[S + 8] = char(0xFF), p[S + 9] = char(0xFF); }),
                                      Packet(2)},
         "section syntax (Scan check)\n" + kLine},
        {"zone loop 0xFFF", {Packet(1, [](std::string& p) { p[S + 10] = char(0xFF), p[S + 11] = char(0xFF); }),
                             Packet(2)},
         "@T section v1 region 7   zone 3=0 zone 12=1section syntax (Scan check)\n" + kLine},
        {"zone descriptors 0xFFF", {Packet(1, [](std::string& p) { p[S + 15] = char(0xFF), p[S + 16] = char(0xFF); }),
                                    Packet(2)},
         "@T section v1 region 7   zone 3=0\nsection syntax (section length)\n" + kLine},
        {"truncated file", {Packet(1), Packet(2).substr(0, 100)}, kLine},
        {"empty file", {}, ""},
    };

    // Declared before `runs`, so it is destroyed after the children that read its files.
    qvtest::TempDir dir;
    std::vector<std::unique_ptr<qvtest::Child>> runs;
    // Starts all the children before waiting for any, so the cases run side by side. runs[i]
    // belongs to cases[i]; the second loop relies on that order.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::string data;
        for (const auto& p : cases[i].packets) data += p;
        const std::string file = dir.Path() + "/" + std::to_string(i) + ".ts";
        qvtest::WriteFile(file, data);
        runs.push_back(std::make_unique<qvtest::Child>(std::vector<std::string>{kZonewatch, "-in=file:" + file}));
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto r = runs[i]->Wait(30s);
        // Stops here because the checks below dereference the result.
        ASSERT_TRUE(r.has_value()) << cases[i].name << ": Zonewatch did not end at the end of its file";
        EXPECT_EQ(r->exitCode, 0) << cases[i].name;
        // regex_match must cover the whole output, so an extra or missing line fails the case.
        EXPECT_TRUE(std::regex_match(r->out, std::regex(Pattern(cases[i].out + kEof))))
            << cases[i].name << ":\n"
            << r->out;
        EXPECT_TRUE(CleanStderr(r->err)) << cases[i].name << r->err;
    }
}

TEST(ZonewatchCommandLine, RefusesBadInputs) {
    qvtest::TempDir dir;
    const std::string file = dir.Path() + "/a.ts";
    qvtest::WriteFile(file, Packet(1));
    const std::string init = "Shell: initialization failed (see syslog)\n";
    // The texts are compared exactly, without patterns. The two buf_size values are too small for
    // one packet: 100 is below 188, and 199 is one byte less than a 12-byte RTP header plus 188.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "no input: -in=URL is required\n" + init},
        {{"-in=tcp:x"}, "Shell: fatal error: invalid input: tcp:x\n"},
        {{"-in=file:/nonexistent/a.ts"}, "Shell: fatal error: failed to open: file:/nonexistent/a.ts\n"},
        {{"-in=file:" + file + "?foo=1"}, " invalid input parameter:  unrecognized param: foo=1" + init},
        {{"-in=udp:127.0.0.1:9?buf_size=100"}, "Shell: fatal error: failed to open: udp:127.0.0.1:9?buf_size=100\n"},
        {{"-in=rtp:127.0.0.1:9?buf_size=199"}, "Shell: fatal error: failed to open: rtp:127.0.0.1:9?buf_size=199\n"},
    };
    for (const auto& [args, out] : cases) {
        std::vector<std::string> argv{kZonewatch};
        argv.insert(argv.end(), args.begin(), args.end());
        const auto r = qvtest::Run(argv, {.timeout = 20s});
        const std::string what = args.empty() ? "(none)" : args[0];
        EXPECT_EQ(r.out, out) << what;
        EXPECT_EQ(r.exitCode, 2) << what;
        EXPECT_TRUE(CleanStderr(r.err)) << what << r.err;
    }
}

// Zonecaster to Zonewatch over the network. A live input prints a packet
// once the next one has arrived, so N packets sent show N-1 lines until the
// break, which lets the last one through.
void Live(const std::string& scheme, const std::string& params) {
    const uint16_t number = FreeUdpPort();
    const std::string port = std::to_string(number);
    qvtest::Child watch({kZonewatch, "-in=" + scheme + ":127.0.0.1:" + port});
    // Waits until the receiver holds the port. UDP does not keep datagrams for a socket that is
    // not yet bound, so starting the caster earlier could lose the first packets and upset the
    // counts below.
    ASSERT_TRUE(qvtest::WaitFor([&] { return UdpPortBusy(number); }, 10s));
    qvtest::Child caster({kZonecaster, "-out=" + scheme + ":,127.0.0.1:" + port + params, "-r7", "-z5=1"});
    // Used directly as a regular expression; apart from kTime it has no special characters.
    const std::string line = kTime + " section v1 region 7   zone 5=1";
    const bool seen = WaitForLines(watch, line, 3, 20s);
    // The caster stops first, so its count is final while the watcher still listens. In the other
    // order it could go on sending packets nobody prints, and the comparison of counts would fail.
    const auto c = caster.Stop(SIGINT);
    const auto w = watch.Stop(SIGINT);
    ASSERT_TRUE(seen) << "caster:\n" << c.out << "watch:\n" << w.out;
    EXPECT_EQ(c.exitCode, 0);
    EXPECT_EQ(w.exitCode, 0);
    const auto sent = Matching(c.out, line).size();
    const auto got = Matching(w.out, line).size();
    // With 5 sent, 4 or 5 may be printed. Adding to `got` avoids subtracting from an unsigned
    // count that could be 0.
    EXPECT_GE(got + 1, sent);
    EXPECT_LE(got, sent);
    // Nothing but section lines. The break hands over the packet that was
    // waiting for its successor; an end of input is told only when a read
    // was cut short.
    EXPECT_TRUE(std::regex_match(w.out, std::regex("(" + line + "\n)+(input eof detected\n)?"))) << w.out;
    EXPECT_TRUE(CleanStderr(c.err)) << c.err;
    EXPECT_TRUE(CleanStderr(w.err)) << w.err;
}

TEST(Zonewatch, LiveUdpFromZonecaster) { Live("udp", "?buf_size=188"); }
// 200 bytes are the 12-byte RTP header plus one 188-byte packet; plain UDP needs just the 188.
TEST(Zonewatch, LiveRtpFromZonecaster) { Live("rtp", "?buf_size=200"); }

// Datagrams that are not whole packets come from anybody; they are dropped
// and the input goes on.
TEST(Zonewatch, UdpInputSurvivesStrayDatagrams) {
    const uint16_t number = FreeUdpPort();
    const std::string port = std::to_string(number);
    qvtest::Child watch({kZonewatch, "-in=udp:127.0.0.1:" + port});
    ASSERT_TRUE(qvtest::WaitFor([&] { return UdpPortBusy(number); }, 10s));
    // The packets contain zero bytes, which a command-line argument cannot carry, so they travel
    // as hex. Reading them as unsigned char keeps bytes such as 0xF0 from being formatted as
    // negative numbers.
    std::string hex;
    for (unsigned cc = 1; cc <= 3; ++cc)
        for (unsigned char b : Packet(cc)) hex += fmt::format("{:02x}", b);
    // Sends, in order: an empty datagram, 100 stray bytes, packet 1, another empty one, packet 2
    // with one byte too many, then packets 2 and 3 intact. The 189-byte datagram must be dropped
    // whole; taking its first 188 bytes would bring packet 2 in twice.
    const std::string script =
        "import socket,sys,time\n"
        "s=socket.socket(socket.AF_INET,socket.SOCK_DGRAM)\n"
        "a=('127.0.0.1'," + port + ")\n"
        "p=bytes.fromhex(sys.argv[1])\n"
        "for d in [b'', b'x'*100, p[:188], b'', p[188:376]+b'y', p[188:376], p[376:]]:\n"
        "    s.sendto(d,a); time.sleep(0.05)\n";
    const auto send = qvtest::Run({kPython, "-c", script, hex}, {.timeout = 20s});
    ASSERT_EQ(send.exitCode, 0) << send.err;
    const std::string line = kTime + " section v1 region 7   zone 3=0 zone 12=1";
    // Two lines are all that can be awaited before the break, as packet 3 has no successor.
    const bool seen = WaitForLines(watch, line, 2, 10s);
    const auto w = watch.Stop(SIGINT);
    ASSERT_TRUE(seen) << w.out;
    // The third packet waits for a fourth until the break lets it through.
    EXPECT_TRUE(std::regex_match(w.out, std::regex("(" + Pattern(kLine) + "){2,3}(" + Pattern(kEof) + ")?")))
        << w.out;
    EXPECT_EQ(w.exitCode, 0);
    EXPECT_TRUE(CleanStderr(w.err)) << w.err;
}

}  // namespace
