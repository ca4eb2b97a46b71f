// kxextserver's life cycle in process, step by step, against the registered
// board manager simulation: what each step answers and prints, and what the
// board manager saw of it. The program's own run is in kxextserver_test.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "KXExtDaemon.h"
#include "ToolsSandbox.h"

namespace {

using kxextserver::KXExtDaemon;
using nlohmann::json;
using namespace std::chrono_literals;

const std::string kStarted = "\nThe KXExtServer daemon has successfully started up.\n";
const std::string kShutDown = "\nThe KXExtServer daemon has been successfully shut down.\n";
const std::string kNoStart = "Can not Start Server, Timeout after 100s";
// Five attempts with a 1 ms wait keep the cases that run out of attempts fast; the five is also
// the count the never-starting case expects.
constexpr qvservice::StartPollLimits kQuick{5, 1ms};

class KXExtDaemonSteps : public toolstest::ToolsSandbox {
protected:
    void SetUp() override {
        ToolsSandbox::SetUp();
        // No service manager: the notifications have nowhere to go.
        ::unsetenv("NOTIFY_SOCKET");
        pidFile = dir.Path() + "/kxextserver.pid";
        journal = dir.Path() + "/journal.jsonl";
        ASSERT_EQ(::setenv("QV_SIM_KXEXT_SETUP", (dir.Path() + "/setup.json").c_str(), 1), 0);
        // A setup file is in place before any daemon is created; a case that wants other behaviour
        // calls Start again with its own settings.
        Start(json::object());
    }

    // Kept out of SetUp so that a case can also run with the module unregistered. Cases that
    // expect Create to succeed call this first.
    void Register() { ASSERT_EQ(RunRegSvr({"-s", "--", KXEXT_MODULE}).exitCode, 0); }

    // How the simulated server starts.
    void Start(json start) {
        start["report"] = dir.Path() + "/report.json";
        qvtest::WriteFile(dir.Path() + "/setup.json", json{{"journal", journal}, {"start", start}}.dump());
    }

    // Counts by adding each comparison's result as 0 or 1. A journal that does not exist yet
    // yields no lines, so the count is 0 rather than an error.
    std::size_t Events(const std::string& ev) const {
        std::size_t found = 0;
        std::ifstream in(journal);
        for (std::string line; std::getline(in, line);) found += json::parse(line)["ev"] == ev;
        return found;
    }

    // Text piles up here over a whole case, so expectations compare everything printed so far
    // unless the stream is reset.
    std::ostringstream out, err;
    std::string pidFile, journal;
};

TEST_F(KXExtDaemonSteps, TheLockIsTakenOnceAndRefusedWithItsText) {
    KXExtDaemon first(out, err, pidFile);
    // A step answers nullopt when the next one may follow, and a number when the run is to end
    // with that exit code.
    EXPECT_EQ(first.TakeLock(), std::nullopt);
    EXPECT_EQ(qvtest::ReadFile(pidFile), std::to_string(::getpid()) + "\n");

    // The first daemon is still in scope and holds the lock. Both live in one process, so a lock
    // owned by the process as a whole, such as an fcntl record lock, would not refuse the second.
    KXExtDaemon second(out, err, pidFile);
    EXPECT_EQ(second.TakeLock(), 1);
    EXPECT_EQ(out.str(), "kxextserver is already runing!\n");

    out.str("");
    const std::string planted = dir.Path() + "/planted.pid";
    // The link leads to the very file the first daemon has locked. Getting ELOOP instead of the
    // "already" text shows that the link is refused at opening, before the lock matters.
    std::filesystem::create_symlink(pidFile, planted);
    KXExtDaemon third(out, err, planted);
    EXPECT_EQ(third.TakeLock(), 1);
    EXPECT_EQ(out.str(), "kxextserver -- open run pid error (" + std::to_string(ELOOP) + ") " + planted + "\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(KXExtDaemonSteps, FromCreationToStop) {
    Register();
    // One poll answers "not yet" and the next "started", which makes the two start_state events
    // expected below.
    Start({{"polls", 1}});
    KXExtDaemon daemon(out, err, pidFile);
    qvservice::StopSignals stop;
    ASSERT_EQ(daemon.Create(), std::nullopt);
    EXPECT_EQ(Events("server_created"), 1u);
    ASSERT_EQ(daemon.WaitForStart(stop, kQuick), std::nullopt);
    EXPECT_EQ(Events("start_state"), 2u) << "started on the second attempt";
    daemon.Ready();
    EXPECT_EQ(err.str(), kStarted);
    // Ready must leave the server alive; the release belongs to Stop, so the count goes from 0
    // here to 1 after it.
    EXPECT_EQ(Events("server_released"), 0u);
    EXPECT_EQ(daemon.Stop(), 0);
    EXPECT_EQ(Events("server_released"), 1u);
    EXPECT_EQ(err.str(), kStarted + kShutDown);
    EXPECT_EQ(out.str(), "");
}

TEST_F(KXExtDaemonSteps, AnUnregisteredServerIsNotCreated) {
    KXExtDaemon daemon(out, err, pidFile);
    EXPECT_EQ(daemon.Create(), 1);
    EXPECT_EQ(out.str(), "Can not create Server, hres = 80070002");
    EXPECT_EQ(err.str(), "");
}

TEST_F(KXExtDaemonSteps, AServerThatNeverStartsIsGivenUpAfterItsAttempts) {
    Register();
    Start({{"never", true}});
    KXExtDaemon daemon(out, err, pidFile);
    qvservice::StopSignals stop;
    ASSERT_EQ(daemon.Create(), std::nullopt);
    EXPECT_EQ(daemon.WaitForStart(stop, kQuick), 1);
    // The count equals the attempts in kQuick: the last one is made in full before the wait gives
    // up.
    EXPECT_EQ(Events("start_state"), 5u);
    EXPECT_EQ(err.str(), kNoStart);
    EXPECT_EQ(Events("server_released"), 0u) << "left to the quick exit";
}

TEST_F(KXExtDaemonSteps, AStopDuringStartUpEndsInOrder) {
    Register();
    Start({{"never", true}});
    qvservice::StopSignals stop;
    // Must come before the signal is sent: unblocked, SIGTERM would end the test process instead
    // of staying pending.
    stop.Block();
    KXExtDaemon daemon(out, err, pidFile);
    ASSERT_EQ(daemon.Create(), std::nullopt);
    // Pending for this thread only, so that no other thread takes it.
    ASSERT_EQ(::pthread_kill(::pthread_self(), SIGTERM), 0);
    // With 10 s between attempts, only a wait cut short by the pending signal lets this finish
    // quickly. The answer is 0, not 1, because a requested stop is an orderly end.
    EXPECT_EQ(daemon.WaitForStart(stop, {100, 10s}), 0);
    EXPECT_EQ(Events("start_state"), 1u);
    EXPECT_EQ(Events("server_released"), 1u);
    // WaitForStart has released the server and said goodbye by itself, without a call to Stop. The
    // started text is absent because Ready was never reached.
    EXPECT_EQ(err.str(), kShutDown);
}

}  // namespace
