// What the API's commands put on air, read from the simulated engine's
// journal and from /state; the generator child the commands start.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "VigilplayRun.h"

namespace fs = std::filesystem;
using vptest::Get;
using vptest::json;
using vptest::Named;

namespace {

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Frames of 25 per second take 40 ms: a five-frame transition is long
// enough to be seen in /state, short enough to keep the tests quick.
class E2EPlay : public vptest::VigilplayRun {
protected:
    // A gtest ASSERT returns from the function it stands in, so a helper that uses one has to
    // return void.
    void StartWithMixer() {
        Start();
        ASSERT_EQ(Get("/mixer/1").status, 200);
        // Waiting for black gives the tests a known picture to start from, before their first
        // command replaces it.
        ASSERT_TRUE(WaitOnAir("KXSample_Black"));
    }
    // Sends a command and checks the transition it starts and where it ends.
    // On a busy machine the five frames can be over before /state answers;
    // the state is then already the one the command ends in.
    void Command(const std::string& target, int endState) {
        // The command returns only when its transition has ended. The next one can then be sent at
        // once, where during state 5 it would be refused with 500.
        ASSERT_EQ(Get(target).status, 200) << target;
        const int state = State();
        if (state != 5) {
            EXPECT_EQ(state, endState) << target << ": a transition follows the command";
        }
        ASSERT_TRUE(WaitState(endState)) << target << " should end in state " << endState;
    }
    // Stamps are kept in journal order with repeats left in, so a frame shown twice or out of turn
    // makes the list differ from the expected one. Shots whose stamp is not a number are left out.
    std::vector<int> Stamps(const std::string& region) {
        std::vector<int> stamps;
        for (const json& s : EngineLines("shot", Named(region)))
            if (s["stamp"].is_number()) stamps.push_back(s["stamp"].get<int>());
        return stamps;
    }
    std::uint64_t SoundBytes(const std::string& region) {
        std::uint64_t total = 0;
        for (const json& s : EngineLines("sound", Named(region))) total += s["bytes"].get<std::uint64_t>();
        return total;
    }
    // This counts over the whole journal, so a test that wants to know about one step compares the
    // number before and after it.
    std::size_t Opens() { return ReaderLines("open").size(); }
};

TEST_F(E2EPlay, ANewMixerPutsBlackOnAir) {
    Start();
    ASSERT_EQ(Get("/mixer/1").status, 200);
    ASSERT_TRUE(WaitOnAir("KXSample_Black"));
    auto black = EngineLines("region_created", Named("KXSample_Black"));
    // Exactly one region is expected, and the ASSERT also guards the black[0] below.
    ASSERT_EQ(black.size(), 1u);
    EXPECT_EQ(black[0]["z"], -999);
    EXPECT_EQ(State(), 0) << "black on air is not yet a black command";
    Command("/black", 1);
    EXPECT_EQ(OnAir(), "KXSample_Black");
}

TEST_F(E2EPlay, APlayShowsEveryFrameInOrderWithItsSound) {
    const int frames = 12;
    AddMovie("clip.vmov", {{"frames", frames}, {"fps", 25}, {"audio", {2}}});
    StartWithMixer();
    Command("/play/clip.vmov", 2);
    ASSERT_TRUE(WaitOnAir("KXSample_Movie1"));
    std::vector<int> expect(frames);
    for (int i = 0; i < frames; ++i) expect[i] = i;
    // The wait looks at the number of stamps and the comparison follows separately, so a wrong
    // order is reported with both lists instead of as a bare timeout.
    ASSERT_TRUE(qvtest::WaitFor([&] { return Stamps("KXSample_Movie1").size() == expect.size(); },
                                std::chrono::seconds(10)));
    EXPECT_EQ(Stamps("KXSample_Movie1"), expect);
    // 8 bytes a stereo float sample, 48000 samples a second.
    const std::uint64_t sound = 8ull * 48000 * frames / 25;
    // For 12 frames this is 8 * 48000 * 12 / 25 = 184320 bytes. The division comes last and leaves
    // no remainder, so an exact comparison is possible. Sound is waited for on its own because its
    // journal lines need not arrive together with the last frame.
    EXPECT_TRUE(qvtest::WaitFor([&] { return SoundBytes("KXSample_Movie1") == sound; }, std::chrono::seconds(10)))
        << SoundBytes("KXSample_Movie1") << " bytes of sound, want " << sound;
    EXPECT_EQ(EngineLines("violation").size(), 0u);
}

TEST_F(E2EPlay, PlaysAlternateBetweenTheTwoTimelines) {
    AddMovie("one.vmov", {{"frames", 10}});
    AddMovie("two.vmov", {{"frames", 10}});
    StartWithMixer();
    // The end state tells the timelines apart: 2 goes with KXSample_Movie1 and 3 with
    // KXSample_Movie2.
    Command("/play/one.vmov", 2);
    ASSERT_TRUE(WaitOnAir("KXSample_Movie1"));
    Command("/play/two.vmov", 3);
    ASSERT_TRUE(WaitOnAir("KXSample_Movie2"));
    // The movie that left the air is cleared once the switch is over.
    EXPECT_TRUE(qvtest::WaitFor([&] { return !EngineLines("clear", Named("KXSample_Movie1")).empty(); },
                                std::chrono::seconds(5)));
    // The third play goes back to the first timeline, so a region that has been cleared must be
    // able to show a movie again.
    Command("/play/one.vmov", 2);
    EXPECT_TRUE(WaitOnAir("KXSample_Movie1"));
}

TEST_F(E2EPlay, ACommandDuringATransitionIsRefused) {
    AddMovie("one.vmov", {{"frames", 10}});
    AddMovie("two.vmov", {{"frames", 10}});
    StartWithMixer();
    // Get is used instead of Command, which would wait until the transition is over. The two
    // requests that follow must reach the server while the five frames, 200 ms in all, are still
    // running.
    ASSERT_EQ(Get("/play/one.vmov").status, 200);
    EXPECT_EQ(Get("/play/two.vmov").status, 500);
    EXPECT_EQ(Get("/black").status, 500);
    EXPECT_TRUE(WaitState(2)) << "the first command carries on";
    EXPECT_TRUE(WaitOnAir("KXSample_Movie1"));
}

TEST_F(E2EPlay, BadNamesAreRefusedAndChangeNothing) {
    AddMovie("ok.vmov", {{"frames", 5}});
    // The names refused below mostly lead to something real: a movie in a subfolder, one outside
    // the video folder, a pipe. The refusal then comes from the name or the kind of file, not from
    // a file that happens to be missing.
    fs::create_directories(video + "/folder");
    AddMovie("folder/inner.vmov", {{"frames", 5}});
    ASSERT_EQ(mkfifo((video + "/pipe").c_str(), 0600), 0);
    qvtest::WriteFile(work + "/outside.vmov", json{{"frames", 5}}.dump());
    StartWithMixer();
    // A black command moves the state from 0 to 1, so the loop can check that each refusal leaves
    // the mixer in the state a command put it in.
    Command("/black", 1);
    const std::size_t opens = Opens();
    // The escapes decode to characters that matter in a path: %2F is a slash, %2E a dot, %5C a
    // backslash and %00 a NUL. In "ok.vmov%00x", a name cut at the NUL would be ok.vmov, which
    // exists.
    for (const char* target : {"/play/..%2Foutside.vmov", "/play/..", "/play/.", "/play/%2E%2E", "/play/",
                               "/play/folder%2Finner.vmov", "/play/%2Fetc%2Fpasswd", "/play/missing.vmov",
                               "/play/ok.vmov%00x", "/play/folder", "/play/pipe", "/play/..%5Coutside.vmov"}) {
        EXPECT_EQ(Get(target).status, 500) << target;
        EXPECT_EQ(State(), 1) << target;
    }
    EXPECT_EQ(Opens(), opens) << "no refused name reached the movie reader";
    EXPECT_EQ(OnAir(), "KXSample_Black");
    // After twelve refusals a good name must still play, so none of them may leave the mixer
    // stuck.
    Command("/play/ok.vmov", 2);
}

TEST_F(E2EPlay, EscapedNamesPlay) {
    AddMovie("My Movie.vmov", {{"frames", 5}});
    AddMovie("100%.vmov", {{"frames", 5}});
    StartWithMixer();
    Command("/play/My%20Movie.vmov", 2);
    EXPECT_TRUE(WaitOnAir("KXSample_Movie1"));
    // Decoding happens exactly once: "100%25.vmov" turns into "100%.vmov", whose remaining percent
    // sign is part of the file name.
    Command("/play/100%25.vmov", 3);
    auto opens = ReaderLines("open");
    // One open for each play, two in all; the ASSERT also guards the indexing below.
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0]["name"], video + "/My Movie.vmov");
    EXPECT_EQ(opens[1]["name"], video + "/100%.vmov");
}

TEST_F(E2EPlay, LiveInputs) {
    StartWithMixer();
    // Compared as text, so spacing and the order of the keys count as well.
    EXPECT_EQ(Get("/lives").body, R"([{"name":"SDI 1","number":1}])");
    Command("/live/1", 11);
    EXPECT_TRUE(WaitOnAir("SDI 1"));
    Command("/live/0", 10);
    EXPECT_TRUE(WaitOnAir(nullptr)) << "live number 0 hides everything";
    // Numbers beyond the list are an error, while numbers below zero are taken as 0, as the next
    // request shows.
    EXPECT_EQ(Get("/live/99").status, 500);
    EXPECT_EQ(Get("/live/-5").status, 200) << "below zero is live number 0 again";
    EXPECT_TRUE(WaitState(10));
    Command("/black", 1);
    EXPECT_TRUE(WaitOnAir("KXSample_Black"));
}

TEST_F(E2EPlay, MoviesThatCannotBeOpenedFailAtOnce) {
    // Each of these must fail inside the play request itself, which answers 500 and starts no
    // transition. Movies that open but fail later are the subject of
    // AMovieThatCannotDecodeEndsOnBlack.
    AddMovie("refused.vmov", {{"frames", 5}, {"fail_open", true}});
    AddMovie("empty.vmov", {{"frames", 0}});
    AddMovie("novideo.vmov", {{"frames", 5}, {"no_video", true}});
    AddMovie("growing.vmov", {{"frames", 5}, {"growing", true}});
    qvtest::WriteFile(video + "/garbage.vmov", "this is no movie");
    StartWithMixer();
    Command("/black", 1);
    for (const char* name : {"refused.vmov", "empty.vmov", "novideo.vmov", "growing.vmov", "garbage.vmov"}) {
        EXPECT_EQ(Get(std::string("/play/") + name).status, 500) << name;
        EXPECT_EQ(State(), 1) << name;
    }
    EXPECT_EQ(OnAir(), "KXSample_Black");
}

TEST_F(E2EPlay, AMovieThatCannotDecodeEndsOnBlack) {
    AddMovie("format.vmov", {{"frames", 5}, {"format", 1}});
    AddMovie("swapped.vmov", {{"frames", 5}, {"swap_fields", true}});
    AddMovie("broken.vmov", {{"frames", 5}, {"video_error_at", 0}});
    StartWithMixer();
    for (const char* name : {"format.vmov", "swapped.vmov", "broken.vmov"}) {
        // A play is refused while a transition runs, so each round waits for rest first. That is
        // state 0 before the first movie and state 1 after one that fell back to black.
        ASSERT_TRUE(qvtest::WaitFor([&] { int s = State(); return s == 0 || s == 1; }, std::chrono::seconds(10)));
        // The 200 separates these movies from those refused at once: opening succeeds, and the
        // failure comes while the transition is already under way.
        ASSERT_EQ(Get(std::string("/play/") + name).status, 200) << name << ": it opens";
        EXPECT_TRUE(WaitState(1)) << name << ": the failure takes the mixer back to black";
        EXPECT_EQ(OnAir(), "KXSample_Black") << name;
    }
    // The journal covers the three plays together, so a single look at the end is enough.
    EXPECT_TRUE(EngineLines("on_air", Named("KXSample_Movie1")).empty()) << "no empty movie region went on air";
}

// A stand-in for the generator: logs its arguments, each start and each
// signal, and ends on SIGTERM as the real one does.
class E2EGenerator : public E2EPlay {
protected:
    void SetUp() override {
        // The base set-up goes first because the paths and AddMovie below rely on what it
        // prepares.
        E2EPlay::SetUp();
        log = dir.Path() + "/generator.log";
        // The space in the name is deliberate: the path must reach the child as a single argument,
        // and a command line split at spaces would not find the script.
        script = dir.Path() + "/fake generator";
        // INT is logged and the loop goes on, while TERM is logged and ends the script. A shell
        // runs a trap only after its current command finishes, so the short sleep keeps a signal
        // from waiting more than about 10 ms to be logged.
        qvtest::WriteFile(script, "#!/bin/sh\n"
                                  "log='" + log + "'\n"
                                  "echo start >> \"$log\"\n"
                                  "for a in \"$0\" \"$@\"; do echo \"arg $a\" >> \"$log\"; done\n"
                                  "trap 'echo INT >> \"$log\"' INT\n"
                                  "trap 'echo TERM >> \"$log\"; exit 0' TERM\n"
                                  "while :; do sleep 0.01; done\n");
        // A file written by the test is not executable by itself, and execv would fail without
        // this.
        fs::permissions(script, fs::perms::owner_all);
        AddMovie("one.vmov", {{"frames", 10}});
        AddMovie("two.vmov", {{"frames", 10}});
    }
    std::string Log() { return qvtest::ReadFile(log); }
    std::string log, script;
};

TEST_F(E2EGenerator, RunsWithTheConfiguredArgumentsWhileVideoShows) {
    // The zone is given as text and the others as numbers; all must end up in the arguments, as
    // "-r5", "-z3=1" and the port in the address.
    config = json{{"DUD7000", {{"region", 5}, {"zone", "3"}, {"port", 20000}, {"Zonecaster", script}}}};
    StartWithMixer();
    Command("/play/one.vmov", 2);
    // The script writes its log line by line, so the wait is for the last argument. Comparing the
    // whole log any earlier could catch half of it.
    ASSERT_TRUE(qvtest::WaitFor([&] { return Log().find("arg -z3=1\n") != std::string::npos; },
                                std::chrono::seconds(10)));
    EXPECT_EQ(Log(), "start\narg " + script + "\narg -out=udp:,127.0.0.1:20000?buf_size=188\narg -r5\narg -z3=1\n");
    Command("/play/two.vmov", 3);
    Command("/live/1", 11);
    // The first "start" is at offset 0, so a search from 1 finds only a second one. Neither the
    // change of movie nor the change to live may restart the child.
    EXPECT_EQ(Log().find("start", 1), std::string::npos) << "one generator for as long as video shows";

    ASSERT_EQ(Get("/black").status, 200);
    // Stopped before black was even asked for, so both signals are in.
    std::string stopped = Log();
    std::size_t intAt = stopped.find("INT\n");
    EXPECT_NE(intAt, std::string::npos) << stopped;
    // Searching from the INT line also checks the order: a TERM logged before it would not count.
    EXPECT_NE(stopped.find("TERM\n", intAt), std::string::npos) << stopped;
    ASSERT_TRUE(WaitState(1));
    Command("/live/1", 11);
    // Both children append to the same log, so a last "start" beyond the INT line must come from
    // the new one. The first start, at offset 0, cannot satisfy this.
    EXPECT_TRUE(qvtest::WaitFor([&] { return Log().rfind("start\n") > intAt; }, std::chrono::seconds(10)))
        << "video again, a generator again";
    auto result = Stop();
    EXPECT_EQ(result.exitCode, 0);
    // One TERM comes from the black command and the other from stopping the server while the live
    // input was showing.
    EXPECT_EQ(Count(Log(), "TERM\n"), 2u) << "stopping the server stops the generator";
}

TEST_F(E2EGenerator, AGeneratorThatCannotRunLeavesTheApiUp) {
    // Two ways to have nothing to run: a path where no file exists, and no DUD7000 at all, which
    // leaves the generator path empty. Each gets a server of its own.
    for (json dud : {json{{"Zonecaster", "./no-such-generator"}}, json()}) {
        config = dud.is_null() ? json::object() : json{{"DUD7000", dud}};
        StartWithMixer();
        Command("/play/one.vmov", 2);
        EXPECT_EQ(Get("/files").status, 200);
        Command("/black", 1);
        auto result = Stop();
        EXPECT_EQ(result.exitCode, 0) << "signal " << result.signal << "\n" << result.out << result.err;
        // execv returns only when it fails, so these log lines prove that the start was attempted
        // and failed, while the checks above show that playing and listing went on regardless.
        EXPECT_NE(result.out.find("execv("), std::string::npos) << result.out;
        EXPECT_NE(result.out.find(") = -1 error = "), std::string::npos) << result.out;
    }
}

}  // namespace
