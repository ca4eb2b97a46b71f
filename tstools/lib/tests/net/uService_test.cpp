// The property service over a private loopback: a raw Python client
// (cbor2) against the server, and our client against the server and
// against hand-made servers that misbehave.
#include "util/ClientProp.h"
#include "util/ServerProp.h"
#include "util/uClient.h"
#include "util/uServer.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <qvtest/process.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "util/Pack.h"
#include "util/Panic.h"
#include "../loglines.h"
#include "../peer.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Runs the property server and the client in one process, with Python scripts or a hand-written
// server taking the other side where exact bytes or wrong answers matter. Served bundles
// variables, property tree, stream and server; FakeServer only receives and answers what a test
// tells it to. Tests compare both the answers on the wire and the variables behind them. Because
// server and client share the process, the descriptor count taken here covers both; it includes
// the entries of the directory scan itself, so only a difference between two counts means
// something.
int OpenDescriptors() {
    int n = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++n;
        closedir(dir);
    }
    return n;
}

// A tool's property server: region 7, zone 5 on, and a stream "tick".
struct Served {
    // The properties and the stream are registered before Open, so the first request already finds
    // them. A constructor can't use ASSERT_TRUE, so the result goes into opened for the test to
    // check.
    explicit Served(const std::string& url = "udp:127.0.0.1:0") {
        props.Add(std::make_unique<util::Prop>("region_id", &region));
        props.Add(std::make_unique<util::Prop>("z5", &z5));
        server.Register(&tick);
        opened = server.Open(url);
    }
    // The server's thread uses the tree until it is joined.
    ~Served() { server.Close(); }
    std::string Url() const { return "udp:,127.0.0.1:" + std::to_string(server.Port()); }
    // The variables as the tool's own thread reads them.
    int Region() { return std::atomic_ref<std::uint16_t>(region).load(); }
    // The server's thread may write the variable during a PutProp, so the test reads it
    // atomically.
    int Z5() { return std::atomic_ref<std::uint8_t>(z5).load(); }

    std::uint16_t region = 7;
    std::uint8_t z5 = 1;
    util::uStreamProvider tick{"tick"};
    // Members are destroyed in reverse order, so the server outlives the tree and the ServerProp
    // that refers to it, and tick outlives the server it is registered with.
    util::uServer server;
    util::Props props{"Zonecaster"};
    // Takes references to server and props, so it must be declared after both.
    util::ServerProp prop{server, props};
    bool opened = false;
};

// Sends each case, then a "$ping" with seqnb 7; prints per case whether the
// case was answered and the ping's answer in hex.
const char kBadDatagrams[] = R"(
import cbor2, random, socket, sys, time
port = int(sys.stdin.readline())
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.connect(("127.0.0.1", port))
def answered(data, wait=0.15):
    # A late answer to an earlier ping (the server may be slow under the
    # sanitizers) is no answer to this case.
    s.send(data)
    deadline = time.monotonic() + wait
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            return "silent"
        s.settimeout(left)
        try:
            if cbor2.loads(s.recv(65536)) != {"seqnb": 7}:
                return "answered"
        except socket.timeout:
            return "silent"
def ping():
    s.settimeout(0.2)
    for attempt in range(25):  # the socket may still be full after a flood
        s.send(cbor2.dumps({"function": "$ping", "seqnb": 7}))
        try:
            return s.recv(65536).hex()
        except socket.timeout:
            pass
    return "none"
def text(raw):
    return bytes([0x60 + len(raw)]) + raw if len(raw) < 24 else bytes([0x78, len(raw)]) + raw
ping_map = cbor2.dumps({"function": "$ping", "seqnb": 1})
rng = random.Random(4242)
# A request of exactly 4096 bytes that would be answered if cut there.
padded = None
for n in range(4096):
    padded = cbor2.dumps({"function": "$ping", "pad": "x" * n, "seqnb": 9})
    if len(padded) == 4096:
        break
cases = [
    ("empty", b""),
    ("random-1", bytes([rng.randrange(256)])),
    ("random-188", bytes(rng.randrange(256) for _ in range(188))),
    ("random-4096", bytes(rng.randrange(256) for _ in range(4096))),
    ("array", cbor2.dumps(["function", "$ping", "seqnb", 1])),
    ("text", cbor2.dumps("$ping")),
    ("number", cbor2.dumps(5)),
    ("no-function", cbor2.dumps({"seqnb": 1})),
    ("numeric-function", cbor2.dumps({"function": 5, "seqnb": 1})),
    ("tagged-map", cbor2.dumps(cbor2.CBORTag(55799, {"function": "$ping", "seqnb": 1}))),
    ("tagged-value", cbor2.dumps({"function": "$ping", "seqnb": cbor2.CBORTag(2, b"\x01")})),
    ("trailing-byte", ping_map + b"\x00"),
    ("bad-utf8", b"\xa2" + text(b"function") + text(b"$ping") + text(b"seqnb") + b"\x62\xc3\x28"),
    ("deep-nesting", b"\x81" * 4095 + b"\x00"),
    ("huge-text", b"\xa1" + text(b"function") + b"\x7b" + (1 << 62).to_bytes(8, "big")),
    ("huge-map", b"\xbb" + (1 << 62).to_bytes(8, "big")),
    ("oversize", padded + b"\x00" * 904),
]
assert len(padded) == 4096 and answered(padded) == "answered"
for name, data in cases:
    print(name, answered(data), ping())
s.settimeout(None)
junk = bytes(rng.randrange(256) for _ in range(100))
for i in range(10000):
    s.send(junk)
print("flood", "-", ping())
)";

// After each bad datagram a ping must still be answered, which separates a server that ignores the
// input from one that died of it. The script first checks that its 4096-byte padded request is
// answered; the oversize case is that request plus 904 bytes, so its silence shows that the server
// does not cut a long datagram and answer the rest.
TEST(uServer, BadDatagramsGetNoAnswerAndBreakNothing) {
    Served served;
    ASSERT_TRUE(served.opened);
    const auto lines =
        tstest::Lines(tstest::RunPython(kBadDatagrams, std::to_string(served.server.Port()) + "\n"));
    // Seventeen cases and the flood line.
    ASSERT_EQ(lines.size(), 18u);
    for (const auto& line : lines) {
        const auto name = line.substr(0, line.find(' '));
        // The ping's answer is exactly {"seqnb": 7}.
        if (name == "flood")
            EXPECT_EQ(line, "flood - a1657365716e6207");
        else
            EXPECT_EQ(line, name + " silent a1657365716e6207");
    }
    // None of the junk may have changed a property.
    EXPECT_EQ(served.Region(), 7);
}

// Exact answers, decoded by cbor2.
const char kAnswers[] = R"(
import cbor2, socket, sys
port = int(sys.stdin.readline())
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.settimeout(2)
s.connect(("127.0.0.1", port))
def call(request):
    s.send(cbor2.dumps(request))
    return s.recv(65536)
print(call({"function": "$ping", "seqnb": 0}).hex())
print(call({"function": "$ping", "seqnb": 7}).hex())
print(cbor2.loads(call({"function": "Nope", "seqnb": 3})))
print(cbor2.loads(call({"function": "$ping"})))
print(cbor2.loads(call({"function": "GetPropAll", "seqnb": 4})))
print(cbor2.loads(call({"function": "PutProp", "name": "z5", "value": 0, "seqnb": 5})))
print(cbor2.loads(call({"function": "PutProp", "name": "z5", "value": "0", "seqnb": 6})))
print(cbor2.loads(call({"function": "GetProp", "name": "z5", "seqnb": 7})))
)";

// The script prints one line per call, in the order of the expected list. A request without a
// seqnb is answered with a null one. PutProp takes its value as text: the number 0 gets a type
// error and the text "0" succeeds, so the following GetProp reads '0'.
TEST(uServer, AnswersAsAnotherDecoderReadsThem) {
    Served served;
    ASSERT_TRUE(served.opened);
    const auto lines = tstest::Lines(tstest::RunPython(kAnswers, std::to_string(served.server.Port()) + "\n"));
    const std::vector<std::string> expected = {
        "a1657365716e6200",
        "a1657365716e6207",
        "{'error': 'unknown function', 'seqnb': 3}",
        "{'seqnb': None}",
        "{'all': 'Zonecaster.region_id=7\\nZonecaster.z5=1', 'seqnb': 4}",
        "{'error': '[json.exception.type_error.302] type must be string, but is number', 'seqnb': 5}",
        "{'seqnb': 6, 'succ': True}",
        "{'seqnb': 7, 'value': '0'}",
    };
    EXPECT_EQ(lines, expected);
    // Checks the variable itself, not only what the server says about it.
    EXPECT_EQ(served.Z5(), 0);
}

// Runs `ip` inside the test's own network namespace.
bool Ip(const std::string& args) {
    // The arguments are pasted into a shell command line and split there. Only the exit code
    // counts, so a missing tool and a refused command both give false.
    return qvtest::Run({"/bin/sh", "-c", "ip " + args + " 2>&1"}).exitCode == 0;
}

// Reads "source port" from standard input and binds to the source, so the server sees that address
// as the sender. It also connects to the same address, so the server must listen on more than
// 127.0.0.1. The GetProp after the PutProp shows whether the change took effect.
const char kPutFrom[] = R"(
import cbor2, socket, sys
source, port = sys.stdin.readline().split()
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.settimeout(2)
s.bind((source, 0))
s.connect((source, int(port)))
s.send(cbor2.dumps({"function": "PutProp", "name": "z5", "value": "0", "seqnb": 1}))
print(cbor2.loads(s.recv(65536)))
s.send(cbor2.dumps({"function": "GetProp", "name": "z5", "seqnb": 2}))
print(cbor2.loads(s.recv(65536)))
)";

// Reading is open to a sender that may not write: without an allow-list the PutProp is refused,
// while the GetProp from the same address is answered with the old value.
TEST(uServer, ChangesOnlyFromLoopbackOrAllowedSenders) {
    // A second address on the loopback device: its datagrams carry it as their source.
    if (!Ip("addr add 10.77.0.1/32 dev lo"))
        GTEST_SKIP() << "no second interface in this namespace";
    tstest::LogLines log;
    {
        Served served("udp::0");  // every interface, no allow-list
        ASSERT_TRUE(served.opened);
        const auto lines = tstest::Lines(
            tstest::RunPython(kPutFrom, "10.77.0.1 " + std::to_string(served.server.Port()) + "\n"));
        const std::vector<std::string> expected = {"{'error': 'access denied', 'seqnb': 1}",
                                                   "{'seqnb': 2, 'value': '1'}"};
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(served.Z5(), 1);
        // The refusal is logged once, with the sender's address.
        EXPECT_EQ(log.Count("uServer refused PutProp from 10.77.0.1"), 1u);
    }
    for (const char* allow : {"10.77.0.1", "10.77.0.0/24", "192.168.0.1,10.77.0.0/16"}) {
        // A fresh server each time, so z5 starts at 1 again and the '0' read back must come from
        // this round's PutProp.
        Served served(std::string("udp::0?allow=") + allow);
        ASSERT_TRUE(served.opened) << allow;
        const auto lines = tstest::Lines(
            tstest::RunPython(kPutFrom, "10.77.0.1 " + std::to_string(served.server.Port()) + "\n"));
        const std::vector<std::string> expected = {"{'seqnb': 1, 'succ': True}", "{'seqnb': 2, 'value': '0'}"};
        EXPECT_EQ(lines, expected) << allow;
    }
}

TEST(uServer, OpenRefusesBadParameters) {
    tstest::LogLines log;
    // A misspelled parameter name is refused here, whereas a plain uLink opens with an unknown
    // one. The prefix length ends at 32, and a trailing comma makes an empty last entry, hence the
    // <> in the message.
    const std::pair<const char*, const char*> kCases[] = {
        {"udp:127.0.0.1:0?alow=10.0.0.1", "uServer unrecognized param: alow=10.0.0.1"},
        {"udp:127.0.0.1:0?allow=10.0.0", "uServer invalid allow entry <10.0.0>"},
        {"udp:127.0.0.1:0?allow=10.0.0.1/33", "uServer invalid allow entry <10.0.0.1/33>"},
        {"udp:127.0.0.1:0?allow=10.0.0.1,", "uServer invalid allow entry <>"},
    };
    for (const auto& [url, message] : kCases) {
        util::uServer server;
        EXPECT_FALSE(server.Open(url)) << url;
        EXPECT_TRUE(log.Has(2, message)) << url;
    }
    util::uServer server;
    EXPECT_FALSE(server.Open("tcp:127.0.0.1:0"));
    // A failed Open leaves the server closed and usable, so the next good URL works; only opening
    // an open server panics.
    EXPECT_TRUE(server.Open("udp:127.0.0.1:0"));
    EXPECT_THROW(server.Open("udp:127.0.0.1:0"), util::Panic);
}

// ---- our client ----

TEST(uClient, PropertiesThroughTheRealServer) {
    Served served;
    util::uClient client;
    ASSERT_TRUE(client.Open(served.Url()));
    util::ClientProp props(client);
    std::string text;
    ASSERT_TRUE(props.GetAll(text));
    EXPECT_EQ(text, "Zonecaster.region_id=7\nZonecaster.z5=1");
    ASSERT_TRUE(props.Get("region_id", text));
    EXPECT_EQ(text, "7");
    // GetAll prints names with the "Zonecaster." prefix, but Get looks them up without it.
    EXPECT_FALSE(props.Get("Zonecaster.region_id", text));
    EXPECT_TRUE(props.Put("z5", "0"));
    EXPECT_EQ(served.Z5(), 0);
    // The variable has 16 bits and ends at 65535, so 70000 is refused rather than wrapped to 4464,
    // and region stays 7.
    EXPECT_FALSE(props.Put("region_id", "70000"));
    EXPECT_FALSE(props.Put("nope", "1"));
    EXPECT_EQ(served.Region(), 7);
    // Six calls came before: one GetAll, two Get and three Put, numbered 0 to 5. Those the server
    // refused count too, because they were answered.
    EXPECT_EQ(client.NextSeqnb(), 6);
    // CallFunction hands an error answer back as a value; it does not throw for it.
    EXPECT_EQ(client.CallFunction("Nope", json::object(), 2), (json{{"error", "unknown function"}, {"seqnb", 6}}));
}

// 256 pings use the numbers 0 to 255, so the next one is 0 again and the call after the wrap must
// be answered like the first.
TEST(uClient, SequenceNumbersWrap) {
    Served served;
    util::uClient client;
    ASSERT_TRUE(client.Open(served.Url()));
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(client.Ping()) << i;
    EXPECT_EQ(client.NextSeqnb(), 0);
    EXPECT_EQ(client.CallFunction("$ping", nullptr, 2), (json{{"seqnb", 0}}));
}

// A server written by hand: takes each request and lets the test answer.
struct FakeServer {
    // Port 0 lets the system choose; Url reads the chosen port back from the socket.
    FakeServer() { util::Socket::make(socket, "127.0.0.1:0", true, false); }
    std::string Url() const { return "udp:,127.0.0.1:" + std::to_string(socket->port_own(0)); }
    json Take() {
        util::VBuff buffer(4096);
        const int got = socket->read_from(buffer.data(), 4096, 5);
        // Cuts the buffer to the datagram's length, so Unpack does not see the unused rest of the
        // 4096 bytes.
        buffer.resize(static_cast<std::size_t>(got));
        return util::Unpack(buffer);
    }
    // No address is given, so the answer goes to the sender that Take last read from; call Take
    // first. This overload sends raw bytes, which lets a test answer with something that is not
    // CBOR.
    void Answer(const util::VBuff& bytes) { socket->write_to(bytes.data(), static_cast<unsigned>(bytes.size()), 1); }
    void Answer(const json& value) { Answer(util::Pack(value)); }
    std::unique_ptr<util::Socket> socket;
};

// A call that gets no answer does not use up its number. CallFunction throws on the timeout, while
// Ping turns it into false.
TEST(uClient, SilentServerTimesOutAndTheNumberIsReused) {
    FakeServer fake;
    util::uClient client;
    ASSERT_TRUE(client.Open(fake.Url()));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(client.CallFunction("GetPropAll", nullptr, 1), util::Socket::Error);
    // The timeout is one second; the lower limit leaves 100 ms for timer inaccuracy.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
    // The request has waited in the fake's socket queue since the call, so no second thread is
    // needed. With null parameters it holds just the function and the number.
    EXPECT_EQ(fake.Take(), (json{{"function", "GetPropAll"}, {"seqnb", 0}}));
    EXPECT_EQ(client.NextSeqnb(), 0);
    EXPECT_FALSE(client.Ping());  // 2 s
    // The ping went out with 0 again, the number of the call that failed.
    EXPECT_EQ(fake.Take()["seqnb"], 0);
}

// Because a timed-out call's number is reused, the stale answer and the fresh one both carry seqnb
// 0. The number alone can't tell them apart, so the client has to drop what is already queued
// before it waits for the new answer.
TEST(uClient, LateAnswerOfAnEarlierCallIsNotTaken) {
    FakeServer fake;
    util::uClient client;
    ASSERT_TRUE(client.Open(fake.Url()));
    EXPECT_THROW(client.CallFunction("GetProp", {{"name", "a"}}, 1), util::Socket::Error);
    EXPECT_EQ(fake.Take()["name"], "a");
    fake.Answer(json{{"seqnb", 0}, {"value", "stale"}});  // after the client gave up
    // Lets the stale answer reach the client's queue before the next call starts.
    std::this_thread::sleep_for(50ms);

    // CallFunction blocks until the answer comes, so the fake must answer from another thread.
    std::thread server([&] {
        const json request = fake.Take();
        fake.Answer(json{{"seqnb", request["seqnb"]}, {"value", "fresh"}});
    });
    const json answer = client.CallFunction("GetProp", {{"name", "b"}}, 2);
    server.join();
    EXPECT_EQ(answer["value"], "fresh");
    // Only the second call was answered, so the number moved on once, from 0 to 1.
    EXPECT_EQ(client.NextSeqnb(), 1);
}

// Each case has a new client whose first call carries 0, so an answer with 1 is a mismatch. A null
// text means that the kind of exception is checked but not its message, which here comes from
// decoding the bytes.
TEST(uClient, WrongAnswersThrow) {
    struct Case {
        const char* why;
        util::VBuff answer;
        const char* text;  // of the Panic
    };
    const Case kCases[] = {
        {"another number", util::Pack(json{{"seqnb", 1}}), "uClient seqnb"},
        {"no number", util::Pack(json{{"value", "x"}}), "uClient seqnb"},
        {"not a map", util::Pack(json::array({0})), "uClient seqnb"},
        {"empty", util::VBuff(), "uClient Recv"},
        {"not CBOR", util::VBuff{0xff, 0xff}, nullptr},
    };
    for (const auto& c : kCases) {
        FakeServer fake;
        util::uClient client;
        ASSERT_TRUE(client.Open(fake.Url()));
        std::thread server([&] {
            fake.Take();
            fake.Answer(c.answer);
        });
        // Written out instead of EXPECT_THROW because the message is compared as well.
        try {
            client.CallFunction("$ping", nullptr, 2);
            ADD_FAILURE() << c.why << ": accepted";
        } catch (const util::Panic& e) {
            if (c.text) {
                EXPECT_EQ(std::string(e.what()), c.text) << c.why;
            }
        }
        server.join();
        // A rejected answer does not advance the number, just like a timeout.
        EXPECT_EQ(client.NextSeqnb(), 0) << c.why;
    }
}

// The thread's three answers match the three property calls below by position, so a change to one
// order needs the same change to the other. A value of the wrong type throws, while an error
// answer only makes the call return false.
TEST(uClient, WrongTypesInPropertyAnswers) {
    FakeServer fake;
    util::uClient client;
    ASSERT_TRUE(client.Open(fake.Url()));
    util::ClientProp props(client);
    std::thread server([&] {
        json request = fake.Take();
        fake.Answer(json{{"seqnb", request["seqnb"]}, {"all", 5}});
        request = fake.Take();
        fake.Answer(json{{"seqnb", request["seqnb"]}, {"succ", "yes"}});
        request = fake.Take();
        fake.Answer(json{{"seqnb", request["seqnb"]}, {"error", "unknown function"}});
    });
    // Neither the throwing GetAll nor the failing one may touch the caller's text.
    std::string text = "kept";
    EXPECT_THROW(props.GetAll(text), json::type_error);
    EXPECT_THROW(props.Put("z5", "1"), json::type_error);
    EXPECT_FALSE(props.GetAll(text));  // a server without the function
    EXPECT_EQ(text, "kept");
    server.join();
}

TEST(uClient, StreamLivesWhileKeptAliveAndEndsWhenDeleted) {
    Served served;
    util::uClient client;
    ASSERT_TRUE(client.Open(served.Url()));
    tstest::LogLines log;
    // An unknown service gives a null stream and a log line, not an exception.
    EXPECT_EQ(client.Subscribe("none"), nullptr);
    EXPECT_TRUE(log.Has(2, "uServer failed"));

    auto stream = client.Subscribe("tick");
    ASSERT_TRUE(stream);
    // The provider already counts the subscriber when Subscribe returns.
    EXPECT_EQ(served.tick.Clients(), 1u);
    // The test sends nothing itself in this time, so the subscription stays only if the client's
    // side keeps it alive.
    std::this_thread::sleep_for(2500ms);  // two watch passes and more
    EXPECT_EQ(served.tick.Clients(), 1u);
    ASSERT_TRUE(served.tick.Send("data", 4));
    char got[16];
    EXPECT_EQ(stream->Recv(got, sizeof got), 4);
    EXPECT_EQ(std::string(got, 4), "data");

    auto waiting = std::async(std::launch::async, [&] { return stream->Recv(got, sizeof got); });
    std::this_thread::sleep_for(20ms);
    // Ends the waiting Recv, which then returns 0 instead of a byte count.
    stream->Break();
    ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(waiting.get(), 0);
    stream.reset();
    // Checked without waiting: destroying the stream must have removed the subscriber by the time
    // reset returns.
    EXPECT_EQ(served.tick.Clients(), 0u);
    EXPECT_TRUE(log.Has(4, "uClient stream unsubscribed"));
}

TEST(uServer, SubscriptionsOfUnknownServicesOpenNothing) {
    Served served;
    util::uClient client;
    ASSERT_TRUE(client.Open(served.Url()));
    // One exchange first, so that anything opened by the first call is already in the count.
    client.Ping();
    const int before = OpenDescriptors();
    // Fifty different client ports; a single descriptor left behind per refusal would raise the
    // count by 50.
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(client.CallFunction("$subscribe", {{"service", "none"}, {"client", 1000 + i}}, 2).contains("server"));
    EXPECT_EQ(OpenDescriptors(), before);
}

// The client's port tells subscribers on one host apart, so each new number takes another place.
// The three beyond kMaxClients are refused and logged. When the provider is full, port 2000 is
// still accepted because it already has a place, while 70000 is no valid port and gets an error.
TEST(uServer, SubscribersAreCapped) {
    Served served;
    util::uClient client;
    ASSERT_TRUE(client.Open(served.Url()));
    tstest::LogLines log;
    std::size_t granted = 0;
    for (unsigned i = 0; i < util::uStreamProvider::kMaxClients + 3; ++i)
        granted += client.CallFunction("$subscribe", {{"service", "tick"}, {"client", 2000 + i}}, 2).contains("server");
    EXPECT_EQ(granted, util::uStreamProvider::kMaxClients);
    EXPECT_EQ(log.Count("uStreamProvider tick full, refused"), 3u);
    // A subscriber already there may subscribe again.
    EXPECT_TRUE(client.CallFunction("$subscribe", {{"service", "tick"}, {"client", 2000}}, 2).contains("server"));
    EXPECT_TRUE(client.CallFunction("$subscribe", {{"service", "tick"}, {"client", 70000}}, 2).contains("error"));
}

TEST(uServer, SilentSubscriberIsDroppedEvenAfterABurst) {
    // Keep-alives queued in a burst must all be taken at the next pass;
    // taken one per pass, twenty of them would keep a dead subscriber for
    // twenty seconds.
    Served served;
    util::uClient client;
    ASSERT_TRUE(client.Open(served.Url()));
    std::unique_ptr<util::Socket> mine;
    // A socket of the test's own, since a stream from Subscribe would go on sending keep-alives
    // and never fall silent.
    ASSERT_TRUE(util::Socket::make(mine, "127.0.0.1:0", true, true));
    // The subscription is made by hand: the request names the port where the subscriber listens,
    // and the answer's "server" is the port its keep-alives must go to.
    const json answer = client.CallFunction("$subscribe", {{"service", "tick"}, {"client", mine->port_own(0)}}, 2);
    ASSERT_TRUE(answer.contains("server"));
    ASSERT_TRUE(mine->connect("127.0.0.1", std::to_string(answer["server"].get<int>())));
    tstest::LogLines log;
    for (int i = 0; i < 20; ++i) mine->write(0, "", 1, 1);
    // Four seconds are far less than the twenty that one keep-alive per pass would take, so the
    // wait succeeds only if the burst is taken together.
    EXPECT_TRUE(qvtest::WaitFor([&] { return served.tick.Clients() == 0; }, 4s));
    // The drop is logged once, not again at later passes.
    EXPECT_EQ(log.Count("uStreamProvider tick client dead 127.0.0.1:"), 1u);
}

}  // namespace
