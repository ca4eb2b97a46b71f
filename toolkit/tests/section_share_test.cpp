// Sections shared between processes: our two halves of the hand-over against
// each other, and each against an independent peer in Python.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <string>

#include "SectionPattern.h"
#include "qvtest/process.h"
#include "CQVNamedMemorySection.h"

using namespace qvtk;
using namespace qvtk::testing;
using namespace std::chrono_literals;

namespace {

constexpr std::uint64_t kMiB = 1 << 20;
constexpr std::uint32_t kNobody = 65534;

// The process id keeps runs side by side apart, but the same stem gives the same name again within
// one process: "e2e" in process 4242 is always "e2e-4242". Each test therefore needs a stem of its
// own.
std::string Name(const std::string& stem) { return stem + "-" + std::to_string(::getpid()); }

// Creates and fills a section the test keeps serving.
struct ServedSection {
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed
    // Create is only recorded. The null check then keeps the fill from writing through a missing
    // mapping.
    explicit ServedSection(const std::string& name, std::uint64_t size = kMiB) : name(name), size(size) {
        EXPECT_EQ(section.Create(name, size, &data, false), S_OK);
        if (data != nullptr) FillPattern(data, size);
    }
    std::string name;
    std::uint64_t size;
    CQVNamedMemorySection section;
    // Null before the constructor body runs, so the check there also holds if Create leaves it
    // untouched.
    std::uint8_t* data = nullptr;
};

// Runs the wire peer to its end and hands back what it printed, parsed as JSON. The arguments
// follow the program name unchanged, so options that belong before the role, such as --uid, must
// come first in the list.
nlohmann::json RunWireClient(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{WIRE_PEER};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const qvtest::RunResult result = qvtest::Run(argv, {.timeout = 30s});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The last argument turns parse exceptions off: output that is not JSON comes back as a
    // discarded value instead of throwing here.
    return nlohmann::json::parse(result.out, nullptr, false);
}

// Polls the child's output for up to 20 s. The newline is part of the search, so a line still
// being written does not count. The match may start in the middle of a line, though: "not ready"
// would satisfy a wait for "ready".
bool WaitForLine(const qvtest::Child& child, const std::string& line) {
    return qvtest::WaitFor([&] { return child.Stdout().find(line + "\n") != std::string::npos; }, 20s);
}

// Listing the directory takes a descriptor itself, which is counted too. The number is therefore
// useful only for comparison with another call, and only while no other thread opens or closes
// files.
int OpenDescriptorCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

TEST(SectionAcrossProcesses, AnotherProcessChecksEveryByteAndAnswers) {
    ServedSection served(Name("e2e"));
    qvtest::TempDir dir;
    const std::string flag = dir.Path() + "/closed";
    qvtest::Child opener({TOOLKIT_PEER, "open", served.name, std::to_string(kMiB), flag});
    ASSERT_TRUE(WaitForLine(opener, "ready")) << opener.Stdout() << opener.Stderr();
    // The opener's reply arrives through the shared memory and not through the pipe, so it may be
    // read only after the ready line has been waited for.
    EXPECT_STREQ(reinterpret_cast<const char*>(served.data + kReplyOffset), kReplyText);

    // Once we close, the name is gone for new openers but the other
    // process's mapping stays whole.
    ASSERT_EQ(served.section.Close(), S_OK);
    const qvtest::RunResult late = qvtest::Run({TOOLKIT_PEER, "open", served.name, std::to_string(kMiB)});
    EXPECT_EQ(late.exitCode, 3);
    // 0x8007000E is E_OUTOFMEMORY, the status Open also gives within one process for a name that
    // nobody serves.
    EXPECT_EQ(late.out, "open 0x8007000E\n");

    // The opener was given this path at its start. Creating the file only after Close and the late
    // attempt means that its last check covers a section whose name is already gone.
    qvtest::WriteFile(flag, "");
    auto done = opener.Wait(20s);
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(done->exitCode, 0) << done->out << done->err;
    EXPECT_NE(done->out.find("still mapped"), std::string::npos);
}

TEST(SectionAcrossProcesses, WeOpenWhatAnotherProcessServes) {
    const std::string name = Name("theirs");
    qvtest::TempDir dir;
    const std::string flag = dir.Path() + "/replied";
    qvtest::Child server({TOOLKIT_PEER, "serve", name, std::to_string(kMiB), flag});
    ASSERT_TRUE(WaitForLine(server, "ready")) << server.Stdout() << server.Stderr();

    CQVNamedMemorySection section;
    std::uint8_t* data = nullptr;
    // The fourth argument asks for a writable mapping, which the reply below needs. The null at
    // the end forbids creating the section, so S_OK means that the other process really served it.
    ASSERT_EQ(section.Open(name, kMiB, &data, true, nullptr), S_OK);
    // FirstPatternMismatch gives the size itself when no byte differs.
    EXPECT_EQ(FirstPatternMismatch(data, kMiB), kMiB);
    std::memcpy(data + kReplyOffset, kReplyText, sizeof kReplyText);

    // While the other process serves the name, nobody else can create it.
    CQVNamedMemorySection squatter;
    std::uint8_t* other = nullptr;
    // The server has not been given its flag file yet, so it still holds the name at this point.
    // Writing the flag any earlier would turn this into a race.
    EXPECT_EQ(squatter.Create(name, kMiB, &other, false), E_OUTOFMEMORY);

    qvtest::WriteFile(flag, "");
    auto done = server.Wait(20s);
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(done->exitCode, 0) << done->out;
    EXPECT_EQ(done->out, "ready\nreply seen\n");
}

TEST(SectionAcrossProcesses, ASecondCreatorOfAServedNameFails) {
    ServedSection served(Name("taken"));
    const qvtest::RunResult second = qvtest::Run({TOOLKIT_PEER, "try-create", served.name, "4096"});
    EXPECT_EQ(second.out, "0x8007000E\n");
}

TEST(SectionWire, OurServerAnswersAnIndependentClient) {
    ServedSection served(Name("wire"));
    // The wire peer takes the name as it stands on the socket, so the prefix that the section
    // class puts in front has to be written out here.
    const nlohmann::json reply = RunWireClient({"client", "L_" + served.name});
    ASSERT_TRUE(reply["connected"]) << reply.dump();  // only a 110-byte address reaches us
    EXPECT_EQ(reply["data"], "41");
    // One control message, as level, type and length: SOL_SOCKET and SCM_RIGHTS are both 1 on
    // Linux, and 20 is the 16-byte header of a 64-bit system plus one 4-byte descriptor. A second
    // descriptor would make it 24.
    EXPECT_EQ(reply["cmsgs"], nlohmann::json::parse(R"([[1, 1, 20]])"));
    EXPECT_EQ(reply["ctrunc"], false);
    EXPECT_EQ(reply["st_size"], kMiB);
    EXPECT_EQ(reply["pattern_ok"], true);
    EXPECT_EQ(reply["shrink"], "refused") << "a peer could shrink the file under our mapping";
}

TEST(SectionWire, RequestsThatNameNothingServedGetNoDescriptor) {
    ServedSection served(Name("picky"));
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"another name at this address", {"--ask", "L_" + served.name + "-other"}},
        {"the name without its prefix", {"--ask", served.name}},
        {"a request of more than 1022 bytes", {"--request-padding", "2000"}},
    };
    for (const Case& c : cases) {
        // Every case connects to the same served address; only the request differs. What is tested
        // is thus the server's reading of the request, not whether the address can be reached.
        std::vector<std::string> arguments{"client", "L_" + served.name};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const nlohmann::json reply = RunWireClient(arguments);
        EXPECT_TRUE(reply["connected"]) << c.what;
        // A refusal shows as a connection that succeeds and then ends without data or descriptor.
        // There is no error reply to look for.
        EXPECT_EQ(reply["fds"], 0) << c.what;
        EXPECT_EQ(reply["data"], "") << c.what;
    }
    // None of that disturbed the server.
    EXPECT_EQ(RunWireClient({"client", "L_" + served.name})["fds"], 1);
}

TEST(SectionWire, AnUnservedNameRefusesTheConnection) {
    // Unlike a refused request, this fails at connect: no listener is bound to the address.
    const nlohmann::json reply = RunWireClient({"client", "L_" + Name("nobody")});
    EXPECT_FALSE(reply["connected"]);
}

TEST(SectionWire, AClientThatSaysNothingIsClosedWhileOthersAreServed) {
    ServedSection served(Name("silent"));
    qvtest::Child silent({WIRE_PEER, "client", "L_" + served.name, "--silent"});
    // Waiting for this line puts the silent connection in place before the Open below, so the
    // server has to deal with both at once.
    ASSERT_TRUE(qvtest::WaitFor([&] { return silent.Stderr() == "connected\n"; }, 20s)) << silent.Stderr();

    CQVNamedMemorySection opener;
    std::uint8_t* data = nullptr;
    EXPECT_EQ(opener.Open(served.name, kMiB, &data, false, nullptr), S_OK);

    auto done = silent.Wait(20s);
    ASSERT_TRUE(done.has_value()) << "the server never gave up on a silent client";
    const nlohmann::json reply = nlohmann::json::parse(done->out, nullptr, false);
    EXPECT_EQ(reply["fds"], 0);
    // The wait above bounds the life of the process; this bounds the time that the client itself
    // reports for being dropped.
    EXPECT_LT(reply["closed_after"].get<double>(), 15.0);
}

TEST(SectionWire, WeOpenWhatAnIndependentServerServes) {
    const std::string name = Name("pyserved");
    qvtest::Child server({WIRE_PEER, "server", "L_" + name, std::to_string(kMiB)});
    ASSERT_TRUE(WaitForLine(server, "ready")) << server.Stderr();

    CQVNamedMemorySection section;
    std::uint8_t* data = nullptr;
    ASSERT_EQ(section.Open(name, kMiB, &data, false, nullptr), S_OK);
    EXPECT_EQ(FirstPatternMismatch(data, kMiB), kMiB);
    ASSERT_TRUE(WaitForLine(server, "served"));
}

// Only a reply with exactly one descriptor is taken; whatever else arrives
// is closed, so a faulty server leaves nothing open here.
TEST(SectionWire, OnlyAReplyWithExactlyOneDescriptorIsTaken) {
    for (const char* reply : {"two-fds", "no-fd"}) {
        const std::string name = Name(std::string("odd-") + reply);
        qvtest::Child server({WIRE_PEER, "server", "L_" + name, "4096", "--reply", reply});
        ASSERT_TRUE(WaitForLine(server, "ready")) << reply << server.Stderr();

        // Counted once the child is running, so that anything opened to start and watch it is in
        // both counts. The section is still alive at the second count, so a descriptor it kept
        // after failing would show as well.
        const int before = OpenDescriptorCount();
        CQVNamedMemorySection section;
        // A value that is not null proves that the failing Open clears the pointer, rather than
        // leaving it as it was.
        std::uint8_t* data = reinterpret_cast<std::uint8_t*>(1);
        EXPECT_EQ(section.Open(name, 4096, &data, false, nullptr), E_OUTOFMEMORY) << reply;
        EXPECT_EQ(data, nullptr) << reply;
        EXPECT_EQ(OpenDescriptorCount(), before) << reply << ": a received descriptor stayed open";
        EXPECT_TRUE(WaitForLine(server, "served")) << reply << server.Stderr();
    }
}

TEST(SectionWire, AServerThatNeverAnswersIsGivenUp) {
    const std::string name = Name("mute");
    qvtest::Child server({WIRE_PEER, "server", "L_" + name, "4096", "--reply", "silent"});
    ASSERT_TRUE(WaitForLine(server, "ready")) << server.Stderr();

    // The future of std::async waits for its thread when it is destroyed. Merely failing the test
    // would therefore block for as long as Open does, which is why the timeout branch ends the
    // process.
    auto open = std::async(std::launch::async, [&] {
        CQVNamedMemorySection section;
        std::uint8_t* data = nullptr;
        return section.Open(name, 4096, &data, false, nullptr);
    });
    if (open.wait_for(60s) != std::future_status::ready) {
        // The waiting thread cannot be called back; end here rather than hang.
        std::fprintf(stderr, "Open still waits for a server that never answers\n");
        std::_Exit(1);
    }
    EXPECT_EQ(open.get(), E_OUTOFMEMORY);
    // Giving up must also close the connection, and the server's side is where that can be seen.
    EXPECT_TRUE(WaitForLine(server, "client left")) << server.Stderr();
}

TEST(SectionWire, APeerOfAnotherUserGetsNothing) {
    ServedSection served(Name("private"));
    const nlohmann::json reply =
        RunWireClient({"--uid", std::to_string(kNobody), "client", "L_" + served.name});
    // The key is tested first because a const json object must not be indexed with a missing key.
    // For root a failed connection is no reason to skip and goes on to the checks below.
    if (reply.contains("connected") && reply["connected"] == false && ::geteuid() != 0)
        GTEST_SKIP() << "cannot switch users here";
    // The connection itself must succeed for a foreign user. The refusal comes afterwards, as an
    // answer without a descriptor.
    EXPECT_TRUE(reply["connected"]);
    EXPECT_EQ(reply["fds"], 0);
}

TEST(SectionWire, AServerOfAnotherUserIsNotTrusted) {
    if (::geteuid() != 0) GTEST_SKIP() << "switching users needs root";
    const std::string name = Name("squatted");
    qvtest::Child server({WIRE_PEER, "--uid", std::to_string(kNobody), "server", "L_" + name, "4096"});
    ASSERT_TRUE(WaitForLine(server, "ready")) << server.Stderr();

    CQVNamedMemorySection section;
    std::uint8_t* data = nullptr;
    // With no server at all the status would be the same, so the ready line awaited above is what
    // makes this a test of the server's user.
    EXPECT_EQ(section.Open(name, 4096, &data, true, nullptr), E_OUTOFMEMORY);
}

TEST(SectionServer, AListenerErrorStopsServingButNothingBreaks) {
    const std::string name = Name("accept-error");
    qvtest::TempDir dir;
    const std::string flag = dir.Path() + "/tried";
    qvtest::Child peer({TOOLKIT_PEER, "accept-error", name, flag});
    ASSERT_TRUE(WaitForLine(peer, "ready")) << peer.Stderr();

    // The peer cannot accept this connection: its descriptor table is full.
    const nlohmann::json reply = RunWireClient({"client", "L_" + name});
    EXPECT_EQ(reply["fds"], 0);
    // Written only after the client has returned, so the peer goes on to its later calls with the
    // failed accept already provoked.
    qvtest::WriteFile(flag, "");

    auto done = peer.Wait(20s);
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(done->exitCode, 0) << done->err;
    // After the error new sections can be neither created nor opened, yet closing the one that
    // exists still succeeds.
    EXPECT_EQ(done->out, "ready\ncreate after 0x8007000E\nopen after 0x8007000E\nclose 0x00000000\n");
    EXPECT_NE(done->err.find("accept failed"), std::string::npos) << done->err;
}

TEST(SectionServer, AnOrdinaryExitWithLiveSectionsIsClean) {
    const qvtest::RunResult result = qvtest::Run({TOOLKIT_PEER, "exit-live"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.out, "ready\n");
    EXPECT_EQ(result.err, "");
}

TEST(SectionServer, AFreshProcessCountsFromTheStart) {
    // The ids count up per process, and the tests before this one have already used some here.
    // Fixed numbers can be expected only from a new process.
    const qvtest::RunResult result = qvtest::Run({TOOLKIT_PEER, "fresh-ids"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::istringstream lines(result.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "cookies 100001 100002");
    std::getline(lines, line);
    EXPECT_EQ(line, "refused lock 0x8007000E");
    std::getline(lines, line);
    EXPECT_EQ(line, "create 0x00000000");
    // 40 + 40 + 20 MiB took 100001 to 100003.
    std::getline(lines, line);
    EXPECT_EQ(line, "next id 100004");
    long before = 0, locked = 0, after = 0;
    std::getline(lines, line);
    ASSERT_EQ(std::sscanf(line.c_str(), "vmlck %ld %ld %ld", &before, &locked, &after), 3) << line;
    // The figures are in kB: 100 MiB are 100 * 1024 = 102400. The last figure must be back at the
    // first, so nothing may stay locked.
    EXPECT_EQ(locked - before, 102400);
    EXPECT_EQ(after, before);
}

}  // namespace
