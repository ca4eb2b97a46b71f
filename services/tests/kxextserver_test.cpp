// kxextserver run as a program against the registered board manager
// simulation, with a fake service manager on NOTIFY_SOCKET: readiness and
// stop, the single-instance lock, the priority hand-over and every way
// start-up can fail, with the exact texts.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeServiceManager.h"
#include "ToolsSandbox.h"

namespace {

using nlohmann::json;
using servicetest::FakeServiceManager;
using namespace std::chrono_literals;

const std::string kPidFile = "/tmp/kxextserver.pid";
const std::string kStarted = "\nThe KXExtServer daemon has successfully started up.\n";
const std::string kShutDown = "\nThe KXExtServer daemon has been successfully shut down.\n";
const std::string kNoStart = "Can not Start Server, Timeout after 100s";

class KXExtServer : public toolstest::ToolsSandbox {
protected:
    void SetUp() override {
        ToolsSandbox::SetUp();
        // An earlier case of the same run, a killed instance, may have left
        // its pid file behind (the host's is never seen): each case starts
        // without one.
        std::filesystem::remove(kPidFile);
        journal = dir.Path() + "/journal.jsonl";
        report = dir.Path() + "/report.json";
        ASSERT_EQ(RunRegSvr({"-s", "--", KXEXT_MODULE}).exitCode, 0);
        Start(json::object());
    }

    // How the simulated server starts; it reports its pid and priority.
    void Start(json start) {
        start["report"] = report;
        qvtest::WriteFile(dir.Path() + "/setup.json", json{{"journal", journal}, {"start", start}}.dump());
    }

    qvtest::RunOptions Options(std::vector<std::string> env = {}) const {
        env.push_back("QV_SIM_KXEXT_SETUP=" + dir.Path() + "/setup.json");
        env.push_back(manager.Environment());
        qvtest::RunOptions options;
        options.env = env;
        options.timeout = 30s;
        return options;
    }

    // The program, after a launcher such as chrt or nice.
    static std::vector<std::string> Command(std::vector<std::string> launcher, const std::vector<std::string>& args,
                                            const std::string& program = KXEXTSERVER) {
        launcher.push_back(program);
        launcher.insert(launcher.end(), args.begin(), args.end());
        return launcher;
    }

    // Waits for READY=1 and checks that the daemon itself sent it.
    void ExpectReady(const qvtest::Child& daemon) {
        auto ready = manager.WaitFor("READY=1", 20s);
        ASSERT_TRUE(ready) << daemon.Stdout() << daemon.Stderr();
        EXPECT_EQ(ready->pid, daemon.Pid());
    }

    // Stops the daemon by `sig` and checks its orderly end.
    void ExpectCleanStop(qvtest::Child& daemon, int sig, const std::string& err) {
        pid_t pid = daemon.Pid();
        auto r = daemon.Stop(sig);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, err);
        auto stopping = manager.WaitFor("STOPPING=1", 5s);
        ASSERT_TRUE(stopping);
        EXPECT_EQ(stopping->pid, pid);
    }

    // The journal's events of one kind.
    std::vector<json> Events(const std::string& ev) const {
        std::vector<json> found;
        std::ifstream in(journal);
        for (std::string line; std::getline(in, line);) {
            json l = json::parse(line);
            if (l["ev"] == ev) found.push_back(l);
        }
        return found;
    }

    FakeServiceManager manager;
    std::string journal;
    std::string report;
};

TEST_F(KXExtServer, SaysReadyAndStoppingEveryTime) {
    const std::vector<std::string> argsOf[] = {{}, {"-v"}, {"-D"}, {"--daemon"}};
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        std::filesystem::remove(journal);
        qvtest::Child daemon(Command({}, argsOf[run % 4]), Options());
        ExpectReady(daemon);
        if (HasFatalFailure()) return;
        EXPECT_EQ(qvtest::ReadFile(kPidFile), std::to_string(daemon.Pid()) + "\n");
        ExpectCleanStop(daemon, run % 2 ? SIGINT : SIGTERM, kStarted + kShutDown);
        // The board manager went before the goodbye, and the ready came
        // without waiting once its first answer was "started".
        EXPECT_EQ(Events("server_released").size(), 1u);
        EXPECT_EQ(Events("start_state").size(), 1u);
    }
}

TEST_F(KXExtServer, ReadyOnlyOnceTheServerHasStarted) {
    Start({{"polls", 1}});
    qvtest::Child daemon({KXEXTSERVER}, Options());
    ExpectReady(daemon);
    // The ready follows the attempt that found the server started.
    auto polls = Events("start_state");
    ASSERT_EQ(polls.size(), 2u);
    EXPECT_EQ(polls[0]["state"], 1);
    EXPECT_EQ(polls[1]["state"], 2);
    ExpectCleanStop(daemon, SIGTERM, kStarted + kShutDown);
}

TEST_F(KXExtServer, DaemonOffEndsAtOnceTouchingNothing) {
    auto r = qvtest::Run({KXEXTSERVER, "--daemon=false"}, Options({"QV_PROCESS_BASE_PRI=7:7"}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_FALSE(std::filesystem::exists(kPidFile));
    EXPECT_FALSE(std::filesystem::exists(report)) << "the board manager was not created";
    EXPECT_TRUE(manager.Received().empty());
}

TEST_F(KXExtServer, OneInstanceAtATime) {
    auto first = std::make_unique<qvtest::Child>(std::vector<std::string>{KXEXTSERVER}, Options());
    ExpectReady(*first);
    const std::string firstPid = std::to_string(first->Pid()) + "\n";
    int fd = ::open(kPidFile.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);
    ::close(fd);

    auto second = qvtest::Run({KXEXTSERVER}, Options());
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.out, "kxextserver is already runing!\n");
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(qvtest::ReadFile(kPidFile), firstPid);
    EXPECT_EQ(Events("server_created").size(), 1u) << "the second never got as far as the board manager";

    // A killed instance leaves its file behind, but not its lock.
    first->Stop(SIGKILL);
    first.reset();
    qvtest::Child restarted({KXEXTSERVER}, Options());
    ExpectReady(restarted);
    EXPECT_EQ(qvtest::ReadFile(kPidFile), std::to_string(restarted.Pid()) + "\n");
    ExpectCleanStop(restarted, SIGTERM, kStarted + kShutDown);
}

TEST_F(KXExtServer, APidFileLeftBehindIsTakenOver) {
    // Longer than any pid, and writable by all as an old instance left it.
    qvtest::WriteFile(kPidFile, "garbage that is longer than any pid\n");
    ASSERT_EQ(::chmod(kPidFile.c_str(), 0666), 0);
    qvtest::Child daemon({KXEXTSERVER}, Options());
    ExpectReady(daemon);
    EXPECT_EQ(qvtest::ReadFile(kPidFile), std::to_string(daemon.Pid()) + "\n");
    struct stat st{};
    ASSERT_EQ(::stat(kPidFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    ExpectCleanStop(daemon, SIGTERM, kStarted + kShutDown);
}

TEST_F(KXExtServer, CreatesItsPidFileForItsOwnerToWriteOnly) {
    ::umask(0);
    qvtest::Child daemon({KXEXTSERVER}, Options());
    ExpectReady(daemon);
    struct stat st{};
    ASSERT_EQ(::lstat(kPidFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    ExpectCleanStop(daemon, SIGTERM, kStarted + kShutDown);
}

TEST_F(KXExtServer, RefusesAPidFileItDoesNotSolelyOwn) {
    const std::string elsewhere = dir.Path() + "/elsewhere";
    struct Case {
        const char* what;
        std::function<void()> plant;
        int error;
    };
    const Case cases[] = {
        {"a symbolic link to a file of ours", [&] {
             qvtest::WriteFile(elsewhere, "precious\n");
             std::filesystem::create_symlink(elsewhere, kPidFile);
         }, ELOOP},
        {"a dangling symbolic link", [&] { std::filesystem::create_symlink(elsewhere, kPidFile); }, ELOOP},
        {"another user's file", [&] {
             qvtest::WriteFile(kPidFile, "4242\n");
             ASSERT_EQ(::chown(kPidFile.c_str(), 65534, 65534), 0);
         }, EACCES},
        {"a second link to a file of ours", [&] {
             qvtest::WriteFile(elsewhere, "precious\n");
             std::filesystem::create_hard_link(elsewhere, kPidFile);
         }, EACCES},
        {"a directory", [&] { std::filesystem::create_directory(kPidFile); }, EISDIR},
        {"a FIFO nobody reads", [&] { ASSERT_EQ(::mkfifo(kPidFile.c_str(), 0644), 0); }, ENXIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(kPidFile);
        std::filesystem::remove(elsewhere);
        std::filesystem::remove(journal);
        c.plant();
        auto r = qvtest::Run({KXEXTSERVER}, Options());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "kxextserver -- open run pid error (" + std::to_string(c.error) + ") /tmp/kxextserver.pid\n");
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(Events("server_created").empty());
        if (std::filesystem::exists(elsewhere)) EXPECT_EQ(qvtest::ReadFile(elsewhere), "precious\n");
        else EXPECT_FALSE(std::filesystem::exists(elsewhere)) << "nothing was created through the link";
        EXPECT_TRUE(manager.Received().empty());
    }
}

TEST_F(KXExtServer, HandsItsSchedulingToTheBoardManager) {
    struct Case {
        std::vector<std::string> launcher;
        std::vector<std::string> env;
        const char* expected;
    };
    const Case cases[] = {
        {{"chrt", "-f", "50"}, {}, "1:50"},
        {{"chrt", "-r", "10"}, {}, "2:10"},
        {{"nice", "-n", "-5"}, {}, "0:-5"},
        {{"nice", "-n", "-1"}, {}, "0:-1"},  // -1 is also what nice() answers on error
        {{}, {}, "0:0"},
        {{"nice", "-n", "10"}, {}, "0:0"},
        {{"chrt", "-b", "0"}, {}, "0:0"},
        {{"chrt", "-i", "0"}, {}, "0:0"},
        {{}, {"QV_PROCESS_BASE_PRI=1:99"}, "0:0"},  // an inherited value is not ours
        {{"chrt", "-f", "50"}, {"QV_PROCESS_BASE_PRI=garbage"}, "1:50"},
        {{"chrt", "-R", "-f", "50"}, {}, "1:50"},  // falls back in children, still FIFO here
    };
    // The launchers' nice values are relative: they mean what the cases say
    // only from niceness 0, so a run started under nice first returns there.
    errno = 0;
    if (getpriority(PRIO_PROCESS, 0) != 0 && setpriority(PRIO_PROCESS, 0, 0) != 0)
        GTEST_SKIP() << "running niced and not allowed to return to niceness 0";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.launcher) + testing::PrintToString(c.env));
        std::filesystem::remove(report);
        qvtest::Child daemon(Command(c.launcher, {}), Options(c.env));
        ExpectReady(daemon);
        if (HasFatalFailure()) return;
        auto written = json::parse(qvtest::ReadFile(report));
        EXPECT_EQ(written["pid"], daemon.Pid());
        EXPECT_EQ(written["QV_PROCESS_BASE_PRI"], c.expected);
        ExpectCleanStop(daemon, SIGTERM, kStarted + kShutDown);
    }
}

TEST_F(KXExtServer, ServerThatCannotBeCreated) {
    struct Case {
        const char* what;
        json start;
        bool registered;
        std::string out, err;
    };
    const Case cases[] = {
        {"module not registered", json::object(), false, "Can not create Server, hres = 80070002", ""},
        {"creation fails", {{"create_status", "0x80070005"}}, true, "Can not create Server, hres = 80070005", ""},
        {"no object", {{"null_object", true}}, true, "", "Can not create Server, Unexpected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.start);
        if (!c.registered) {
            ASSERT_EQ(RunRegSvr({"-s", "-u", "--", KXEXT_MODULE}).exitCode, 0);
        }
        auto r = qvtest::Run({KXEXTSERVER}, Options());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(manager.Received().empty());
        if (!c.registered) {
            ASSERT_EQ(RunRegSvr({"-s", "--", KXEXT_MODULE}).exitCode, 0);
        }
    }
}

TEST_F(KXExtServer, AFailingStartStateEndsStartUpAtOnce) {
    Start({{"status", "0x80004005"}});
    auto r = qvtest::Run({KXEXTSERVER}, Options());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, kNoStart);
    EXPECT_EQ(Events("start_state").size(), 1u);
    EXPECT_TRUE(manager.Received().empty());
}

TEST_F(KXExtServer, GivesUpAfterAHundredAttempts) {
    // The test build waits 10 ms per attempt instead of a second.
    Start({{"never", true}});
    auto r = qvtest::Run({KXEXTSERVER_POLLSEAM}, Options());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, kNoStart);
    EXPECT_EQ(Events("start_state").size(), 100u);
    EXPECT_TRUE(manager.Received().empty());

    // One attempt short of the limit is still a start.
    std::filesystem::remove(journal);
    Start({{"polls", 99}});
    qvtest::Child daemon({KXEXTSERVER_POLLSEAM}, Options());
    ExpectReady(daemon);
    EXPECT_EQ(Events("start_state").size(), 100u);
    ExpectCleanStop(daemon, SIGTERM, kStarted + kShutDown);
}

TEST_F(KXExtServer, AStopDuringStartUpStillEndsInOrder) {
    Start({{"never", true}});
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        std::filesystem::remove(journal);
        qvtest::Child daemon({KXEXTSERVER}, Options());
        ASSERT_TRUE(qvtest::WaitFor([&] { return !Events("start_state").empty(); }, 20s));
        ExpectCleanStop(daemon, sig, kShutDown);
        EXPECT_FALSE(manager.WaitFor("READY=1", 0ms));
        EXPECT_EQ(Events("server_released").size(), 1u);
        // The real build waits a second between attempts, and the signal
        // cut that wait short.
        EXPECT_LE(Events("start_state").size(), 2u);
    }
}

}  // namespace
