// vigilplay with the real generator over many play and black commands:
// nothing piles up (descriptors, readers, children), the generator's
// packets come while video shows and stop with black, and nothing is left
// alive at exit.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "VigilplayRun.h"
#include "qvtest/udp.h"

namespace {

using vptest::Get;
using vptest::json;

int OpenDescriptors(pid_t pid) {
    int n = 0;
    DIR* dir = ::opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
    if (dir == nullptr) return -1;
    while (dirent* e = ::readdir(dir))
        if (e->d_name[0] != '.') ++n;
    ::closedir(dir);
    return n;
}

// The children of pid and their states (R, S, Z, ...).
std::vector<std::pair<pid_t, char>> Children(pid_t pid) {
    std::vector<std::pair<pid_t, char>> children;
    DIR* proc = ::opendir("/proc");
    while (dirent* e = ::readdir(proc)) {
        const pid_t child = std::atoi(e->d_name);
        if (child <= 0) continue;
        // Any process of the machine may end between the listing and the read, which then
        // fails (ESRCH); such a one is no child of ours any more.
        std::string stat;
        try {
            std::ifstream in("/proc/" + std::to_string(child) + "/stat");
            stat.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } catch (const std::ios_base::failure&) {
            continue;
        }
        // pid (comm) state ppid ...: the name may hold blanks and brackets.
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == pid) children.emplace_back(child, state);
    }
    ::closedir(proc);
    return children;
}

using qvtest::UdpListener;

class Soak : public vptest::VigilplayRun {
protected:
    void SetUp() override {
        VigilplayRun::SetUp();
        // A quicker clock keeps thirty cycles short; the timing rules are
        // in frames, so nothing else changes.
        boards[0]["engines"][0]["speed"] = 4;
        config = json{{"DUD7000", {{"region", 5}, {"zone", 3}, {"port", 20003}, {"Zonecaster", VP_ZONECASTER}}}};
        AddMovie("clip.vmov", {{"frames", 30}, {"width", 320}, {"height", 180}, {"audio", {2}}});
        AddMovie("other.vmov", {{"frames", 30}, {"width", 320}, {"height", 180}, {"audio", {2}}});
    }

    void Command(const std::string& target, int endState) {
        ASSERT_EQ(Get(target).status, 200) << target;
        ASSERT_TRUE(WaitState(endState)) << target << " should end in state " << endState;
    }

    bool NoZombies() {
        for (auto [child, state] : Children(program->Pid()))
            if (state == 'Z') return false;
        return true;
    }

    int MaxLiveReaders() {
        int most = 0;
        for (const json& l : ReaderLines("reader_created")) most = std::max(most, l["live"].get<int>());
        return most;
    }
};

TEST_F(Soak, ManyPlaysAndBlacksLeaveNothingBehind) {
    UdpListener udp(20003);
    ASSERT_TRUE(udp.Bound());
    Start();
    ASSERT_EQ(Get("/mixer/1").status, 200);
    ASSERT_TRUE(WaitOnAir("KXSample_Black"));
    const pid_t pid = program->Pid();

    constexpr int kCycles = 30;
    std::vector<int> fds;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        Command("/play/clip.vmov", 2);
        Command("/play/other.vmov", 3);
        Command("/black", 1);
        // The generator is stopped and collected before black is shown.
        EXPECT_TRUE(NoZombies());
        EXPECT_TRUE(Children(pid).empty()) << "no generator while black shows";
        fds.push_back(OpenDescriptors(pid));
        if (HasFatalFailure()) return;
    }
    // The first cycle opens what stays open (journals, the reader library);
    // after that every play gives back what it took.
    EXPECT_LE(*std::max_element(fds.begin() + 1, fds.end()), fds[1] + 2) << "descriptors grow with the plays";
    EXPECT_LE(MaxLiveReaders(), 2) << "one reader per timeline at most";
    EXPECT_EQ(ReaderLines("reader_created").size(), 2u * kCycles);
    EXPECT_EQ(ReaderLines("reader_released").size(), 2u * kCycles);

    // Video again: the real generator's packets arrive, and stop with black.
    udp.Drain();
    Command("/play/clip.vmov", 2);
    const auto packet = udp.Receive(5000);
    ASSERT_EQ(packet.size(), 188u);
    EXPECT_EQ(std::vector<std::uint8_t>(packet.begin(), packet.begin() + 3),
              (std::vector<std::uint8_t>{0x47, 0x5B, 0x58}));
    Command("/black", 1);
    udp.Drain();
    EXPECT_TRUE(udp.Receive(3000).empty()) << "the generator sends every two seconds while it runs";

    Command("/play/clip.vmov", 2);
    auto result = Stop(SIGTERM);
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    // Every simulated object was given back before the modules went.
    EXPECT_TRUE(EngineLines("violation").empty()) << EngineLines("violation")[0].dump();
    auto readerViolations = ReaderLines("violation");
    EXPECT_TRUE(readerViolations.empty()) << readerViolations[0].dump();
    auto unload = ReaderLines("unload");
    ASSERT_EQ(unload.size(), 1u);
    EXPECT_EQ(unload[0]["live"].value("MovieReader", -1), 0);
}

}  // namespace
