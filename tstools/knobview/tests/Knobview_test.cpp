// Knobview and Zonecaster's property server end to end: the console transcript, the
// change reaching the packets, raw CBOR clients, bad datagrams and remote senders.
#include "ToolTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace tooltest;

const std::string kListing = "Zonecaster.region_id=7\nZonecaster.z5=1\n";

// Zonecaster serving its properties on 127.0.0.1:link (or `linkUrl`), with
// its packets going to `out`.
struct Caster {
    Caster(const std::string& out, const std::string& linkUrl, uint16_t link)
        : child({kZonecaster, "-out=" + out, "-link=" + linkUrl, "-r7", "-z5=1"}) {
        ready = qvtest::WaitFor([&] { return UdpPortBusy(link) || child.Wait(0ms).has_value(); }, 10s) &&
                UdpPortBusy(link);
    }
    qvtest::Child child;
    bool ready = false;
};

std::string Loopback(uint16_t port) { return "udp:127.0.0.1:" + std::to_string(port); }

TEST(Knobview, TranscriptAndTheChangeInThePackets) {
    const uint16_t port = FreeUdpPort();
    const uint16_t link = FreeUdpPort();
    qvtest::Child listener(Peer("ts_listen.py", {std::to_string(port), "100", "40"}));
    ASSERT_TRUE(qvtest::WaitFor([&] { return listener.Stdout().starts_with("ready"); }, 10s));
    Caster caster("udp:,127.0.0.1:" + std::to_string(port) + "?buf_size=188", Loopback(link), link);
    ASSERT_TRUE(caster.ready) << caster.child.Stdout();
    const std::string v1 = kTime + " section v1 region 7   zone 5=1";
    ASSERT_TRUE(WaitForLines(caster.child, v1, 1, 10s));

    const std::string ip = "-ip=127.0.0.1:" + std::to_string(link);
    const std::string commands =
        "get region_id\n"
        "set z5=0\n"
        "get z5\n"
        "set region_id=70000\n"
        "get nope\n"
        "foo\n"
        "set z5=2\n"       // the section carries one bit
        "set z5\n"         // no '=': an empty value
        "set\n"
        "set \n"
        "get\n"
        "get Zonecaster.region_id\n"  // names are below the root
        "get \xc3\x28\n"              // not UTF-8: refused here, not left unanswered
        "set \xff=1\n"
        "   \n"
        "\n"
        "EXIT\n"
        "exit\n"
        "get region_id\n";  // after exit: not read
    const auto r = qvtest::Run({kKnobview, ip}, {.input = commands, .timeout = 30s});
    EXPECT_EQ(r.out, kListing +
                         ">region_id = 7\n"
                         ">"
                         ">z5 = 0\n"
                         ">set 'region_id = 70000' FAILED\n"
                         ">get 'nope' FAILED\n"
                         ">invalid cmd: foo\n"
                         ">set 'z5 = 2' FAILED\n"
                         ">set 'z5 = ' FAILED\n"
                         ">expected =\n"
                         ">expected =\n"
                         ">get '' FAILED\n"
                         ">get 'Zonecaster.region_id' FAILED\n"
                         ">get '\xc3\x28' FAILED\n"
                         ">set '\xff = 1' FAILED\n"
                         ">invalid cmd: \n"
                         ">"
                         ">invalid cmd: EXIT\n"
                         ">");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(CleanStderr(r.err)) << r.err;

    // The next period carries the change under a new version.
    const std::string v2 = kTime + " section v2 region 7   zone 5=0";
    ASSERT_TRUE(WaitForLines(caster.child, v2, 1, 10s)) << caster.child.Stdout();
    // The same value again changes nothing; the end of input ends the viewer.
    const auto again = qvtest::Run({kKnobview, ip}, {.input = "set z5=0\nget z5\n", .timeout = 30s});
    EXPECT_EQ(again.out, "Zonecaster.region_id=7\nZonecaster.z5=0\n>>z5 = 0\n>");
    EXPECT_EQ(again.exitCode, 0);
    ASSERT_TRUE(WaitForLines(caster.child, v2, 3, 10s));
    ASSERT_TRUE(qvtest::WaitFor([&] { return JsonLines(listener.Stdout()).size() >= 4; }, 10s));

    const auto c = caster.child.Stop(SIGINT);
    EXPECT_EQ(c.exitCode, 0);
    EXPECT_TRUE(CleanStderr(c.err)) << c.err;
    std::size_t periods = 0;
    for (const auto& l : Lines(c.out)) {
        const bool period = std::regex_match(l, std::regex(v1)) || std::regex_match(l, std::regex(v2));
        periods += period;
        EXPECT_TRUE(period || l.starts_with("TP out ")) << l;
    }

    // Each period line goes out before its packet: let the last one arrive.
    // A stop that comes between the two cancels the send, so the last
    // period may have none.
    qvtest::WaitFor([&] { return JsonLines(listener.Stdout()).size() >= periods; }, 10s);
    const auto grams = JsonLines(listener.Stop(SIGTERM).out);
    EXPECT_TRUE(grams.size() == periods || grams.size() + 1 == periods)
        << grams.size() << " packets for " << periods << " periods";
    ASSERT_GE(grams.size(), 4u);
    bool changed = false;
    for (std::size_t i = 0; i < grams.size(); ++i) {
        const auto& p = grams[i]["packet"];
        ASSERT_TRUE(p.is_object()) << grams[i];
        EXPECT_TRUE(p["exact"].get<bool>()) << grams[i]["hex"];
        EXPECT_EQ(p["cc"], (i + 1) % 16);
        if (p["version"] == 2) {
            changed = true;
            EXPECT_EQ(p["zones"], nlohmann::json::parse("[[5,0]]"));
            // CRC-32/MPEG-2 of region 7, zone 5 off, version 2, from crcmod.
            EXPECT_NE(grams[i]["hex"].get<std::string>().find("0005fef000c9976dfc"), std::string::npos);
        } else {
            EXPECT_FALSE(changed) << "a packet after the change went back to version " << p["version"];
            EXPECT_EQ(p["version"], 1);
            EXPECT_EQ(p["zones"], nlohmann::json::parse("[[5,1]]"));
        }
    }
    EXPECT_TRUE(changed);
}

TEST(Knobview, DefaultAddressAndEndOfInput) {
    Caster caster("sink:", Loopback(3000), 3000);
    ASSERT_TRUE(caster.ready) << caster.child.Stdout();
    // No option, and a host without a port: both reach port 3000.
    for (const std::vector<std::string>& argv : {std::vector<std::string>{kKnobview},
                                                 std::vector<std::string>{kKnobview, "-ip=127.0.0.1"}}) {
        const auto r = qvtest::Run(argv, {.input = "get region_id", .timeout = 30s});
        EXPECT_EQ(r.out, kListing + ">region_id = 7\n>") << argv.back();
        EXPECT_EQ(r.exitCode, 0) << argv.back();
    }
}

TEST(Knobview, NoServerIsAFatalErrorOfTheWait) {
    const uint16_t port = FreeUdpPort();
    const auto r = qvtest::Run({kKnobview, "-ip=127.0.0.1:" + std::to_string(port)}, {.input = "exit\n", .timeout = 30s});
    EXPECT_TRUE(r.out.starts_with("Shell: fatal error: ")) << r.out;
    EXPECT_EQ(r.exitCode, 99);
    EXPECT_TRUE(CleanStderr(r.err)) << r.err;
}

TEST(Knobview, BadAddressFailsTheStart) {
    const auto r = qvtest::Run({kKnobview, "-ip=300.1.1.1"}, {.input = "exit\n", .timeout = 30s});
    EXPECT_EQ(r.out, "failed to open socket on udp:,300.1.1.1:3000\nShell: initialization failed (see syslog)\n");
    EXPECT_EQ(r.exitCode, 2);
}

// One request per line for the raw CBOR client; its answers, in order.
std::vector<nlohmann::json> Call(uint16_t port, const std::vector<nlohmann::json>& requests,
                                 const std::string& bind = "127.0.0.1") {
    std::string input;
    for (const auto& q : requests) input += nlohmann::json{{"request", q}}.dump() + "\n";
    const auto r = qvtest::Run(Peer("prop_call.py", {std::to_string(port), bind}), {.input = input, .timeout = 60s});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return JsonLines(r.out);
}

TEST(PropertyServer, AnswersAsTheProtocolSays) {
    const uint16_t link = FreeUdpPort();
    Caster caster("sink:", Loopback(link), link);
    ASSERT_TRUE(caster.ready) << caster.child.Stdout();
    using J = nlohmann::json;
    const std::vector<J> requests = {
        {{"function", "$ping"}, {"seqnb", 7}},
        {{"function", "nope"}, {"seqnb", 3}},
        {{"function", "$ping"}},
        {{"function", "GetPropAll"}, {"seqnb", 4}},
        {{"function", "PutProp"}, {"seqnb", 5}, {"name", "z5"}, {"value", 1}},
        {{"function", "GetProp"}, {"seqnb", 6}},
        {{"function", "PutProp"}, {"seqnb", 8}, {"name", "z5"}, {"value", "2"}},
        {{"function", "PutProp"}, {"seqnb", 9}, {"name", "z5"}, {"value", "x"}},
        {{"function", "GetProp"}, {"seqnb", 10}, {"name", "z5"}},
        {{"function", "GetProp"}, {"seqnb", 11}, {"name", "z99"}},
        {{"function", "$subscribe"}, {"seqnb", 12}, {"service", "nope"}, {"client", 5000}},
        {{"function", "$unsubscribe"}, {"seqnb", 13}, {"client", 5000}},
        {{"function", "PutProp"}, {"seqnb", 14}, {"name", "region_id"}, {"value", "70000"}},
        {{"function", "PutProp"}, {"seqnb", 15}, {"name", "region_id"}, {"value", "12"}},
        {{"function", "GetProp"}, {"seqnb", 16}, {"name", "region_id"}},
    };
    const auto got = Call(link, requests);
    ASSERT_EQ(got.size(), requests.size());
    // Exact bytes: nlohmann's CBOR, keys in order, shortest integers.
    EXPECT_EQ(got[0]["hex"], "a1657365716e6207");
    EXPECT_EQ(got[1]["hex"], "a2656572726f7270756e6b6e6f776e2066756e6374696f6e657365716e6203");
    EXPECT_EQ(got[2]["answer"], J::parse(R"({"seqnb":null})"));
    EXPECT_EQ(got[3]["answer"], J({{"all", "Zonecaster.region_id=7\nZonecaster.z5=1"}, {"seqnb", 4}}));
    EXPECT_EQ(got[4]["answer"],
              J({{"error", "[json.exception.type_error.302] type must be string, but is number"}, {"seqnb", 5}}));
    EXPECT_EQ(got[5]["answer"],
              J({{"error", "[json.exception.type_error.302] type must be string, but is null"}, {"seqnb", 6}}));
    EXPECT_EQ(got[6]["answer"], J({{"succ", false}, {"seqnb", 8}}));
    EXPECT_EQ(got[7]["answer"], J({{"succ", false}, {"seqnb", 9}}));
    EXPECT_EQ(got[8]["answer"], J({{"value", "1"}, {"seqnb", 10}}));
    EXPECT_EQ(got[9]["answer"], J({{"seqnb", 11}}));
    EXPECT_EQ(got[10]["answer"], J({{"seqnb", 12}}));
    EXPECT_EQ(got[11]["answer"], J({{"seqnb", 13}}));
    EXPECT_EQ(got[12]["answer"], J({{"succ", false}, {"seqnb", 14}}));
    EXPECT_EQ(got[13]["answer"], J({{"succ", true}, {"seqnb", 15}}));
    EXPECT_EQ(got[14]["answer"], J({{"value", "12"}, {"seqnb", 16}}));

    ASSERT_TRUE(WaitForLines(caster.child, kTime + " section v2 region 12   zone 5=1", 1, 10s));
    const auto c = caster.child.Stop(SIGINT);
    EXPECT_EQ(c.exitCode, 0);
    EXPECT_TRUE(CleanStderr(c.err)) << c.err;
}

TEST(PropertyServer, SurvivesBadDatagrams) {
    const uint16_t link = FreeUdpPort();
    Caster caster("sink:", Loopback(link), link);
    ASSERT_TRUE(caster.ready) << caster.child.Stdout();
    const unsigned seed = std::random_device{}();
    const auto r = qvtest::Run(Peer("prop_abuse.py", {std::to_string(link), std::to_string(seed)}), {.timeout = 100s});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto results = JsonLines(r.out);
    EXPECT_GT(results.size(), 50u);
    for (const auto& line : results) EXPECT_TRUE(line["ok"].get<bool>()) << "seed " << seed << ": " << line;

    // Still serving, and still sending its packets.
    const auto got = Call(link, {{{"function", "GetProp"}, {"seqnb", 1}, {"name", "z5"}}});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["answer"], nlohmann::json({{"value", "1"}, {"seqnb", 1}}));
    const auto c = caster.child.Stop(SIGINT);
    EXPECT_EQ(c.exitCode, 0);
    EXPECT_TRUE(CleanStderr(c.err)) << c.err;
}

// A sender outside the loopback network: the sandbox gives its loopback a
// second address, which is not in 127/8.
TEST(PropertyServer, ChangesOnlyFromLoopbackOrAllowedSenders) {
    const auto ip = qvtest::Run({"ip", "addr", "add", "10.77.0.1/32", "dev", "lo"});
    ASSERT_EQ(ip.exitCode, 0) << ip.err;
    const std::string remote = "10.77.0.1";
    using J = nlohmann::json;

    const uint16_t link = FreeUdpPort();
    Caster open("sink:", "udp::" + std::to_string(link), link);
    ASSERT_TRUE(open.ready) << open.child.Stdout();
    auto got = Call(link,
                    {{{"function", "GetProp"}, {"seqnb", 1}, {"name", "z5"}},
                     {{"function", "PutProp"}, {"seqnb", 2}, {"name", "z5"}, {"value", "0"}},
                     {{"function", "GetProp"}, {"seqnb", 3}, {"name", "z5"}}},
                    remote);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0]["answer"], J({{"value", "1"}, {"seqnb", 1}}));  // reading stays open
    EXPECT_TRUE(got[1]["answer"].contains("error")) << got[1];
    EXPECT_FALSE(got[1]["answer"].contains("succ")) << got[1];
    EXPECT_EQ(got[2]["answer"], J({{"value", "1"}, {"seqnb", 3}}));
    // The viewer from that address is refused the same way, and says so.
    const auto refused = qvtest::Run({kKnobview, "-ip=" + remote + ":" + std::to_string(link)},
                                     {.input = "set z5=0\n", .timeout = 30s});
    EXPECT_EQ(refused.out, kListing + ">set 'z5 = 0' FAILED\n>");
    open.child.Stop(SIGINT);

    const uint16_t link2 = FreeUdpPort();
    Caster allowed("sink:", "udp::" + std::to_string(link2) + "?allow=" + remote, link2);
    ASSERT_TRUE(allowed.ready) << allowed.child.Stdout();
    const auto viewer = qvtest::Run({kKnobview, "-ip=" + remote + ":" + std::to_string(link2)},
                                    {.input = "set z5=0\nget z5\n", .timeout = 30s});
    EXPECT_EQ(viewer.out, kListing + ">>z5 = 0\n>");
    EXPECT_EQ(viewer.exitCode, 0);
    const auto c = allowed.child.Stop(SIGINT);
    EXPECT_EQ(c.exitCode, 0);
    EXPECT_TRUE(CleanStderr(c.err)) << c.err;
}

}  // namespace
