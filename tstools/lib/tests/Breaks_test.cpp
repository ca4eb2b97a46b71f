// Break signals: ids, removal, the restored disposition and the third SIGINT.
#include "util/Breaks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "util/Log.h"
#include "util/Panic.h"

namespace {

using util::Breaks;
using namespace std::chrono_literals;

// Each scenario runs in a child process of its own, so the counters start at zero there whatever
// other tests did.
std::atomic<int> g_calls[3];

// Gives up after 1000 pauses of 5 ms, about five seconds. It accepts more than the wanted count,
// so tests that need an exact number compare it separately.
bool WaitUntil(const std::atomic<int>& value, int want) {
    for (int i = 0; i < 1000 && value.load() < want; ++i) std::this_thread::sleep_for(5ms);
    return value.load() >= want;
}

// Directed at the process, so the kernel may deliver it to any thread that does not block SIGINT.
void Interrupt() { kill(getpid(), SIGINT); }

// Ends the child at once, without destructors or exit handlers that might touch the break
// handling. EXPECT_EXIT matches the text written to stderr.
[[noreturn]] void Finish(bool ok, const std::string& report) {
    std::fprintf(stderr, "%s\n", report.c_str());
    std::_Exit(ok ? 0 : 1);
}

class BreaksTest : public ::testing::Test {
protected:
    // In this style the child starts the test program anew and runs just the one test, instead of
    // going on from a fork of a process that may have threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(BreaksTest, IdsFollowTheListAndBadIdsAreRefused) {
    auto scenario = [] {
        std::uint64_t a = Breaks::Add([] {});
        std::uint64_t b = Breaks::Add([] {});
        bool refused = false;
        try {
            // Only ids 0 and 1 have been given out, so 5 lies outside the list.
            Breaks::Sub(5);
        } catch (const util::Panic& e) {
            refused = std::string(e.what()) == "Fatal error!";
        }
        Breaks::Sub(b);
        std::uint64_t again = Breaks::Add([] {});  // the freed id at the end is given again
        Breaks::Sub(a);
        Breaks::Sub(a);  // already empty, still inside the list: nothing happens
        // Gives 2: the list still ends with id 1, and the hole at 0 is not filled.
        std::uint64_t next = Breaks::Add([] {});
        Breaks::Sub(again);
        // Removing the last entry drops the empty ones before it too, hence the next Add starts
        // again at 0.
        Breaks::Sub(next);
        std::uint64_t fresh = Breaks::Add([] {});
        Breaks::Sub(fresh);
        bool gone = false;
        try {
            Breaks::Sub(0);  // the list is empty again
        } catch (const util::Panic&) {
            gone = true;
        }
        char report[128];
        std::snprintf(report, sizeof report, "a %d b %d again %d next %d fresh %d refused %d gone %d", int(a),
                      int(b), int(again), int(next), int(fresh), refused, gone);
        // Always exits with 0; the pattern given to EXPECT_EXIT does the checking, so a failure
        // shows all the values.
        Finish(true, report);
    };
    EXPECT_EXIT(scenario(), ::testing::ExitedWithCode(0),
                "a 0 b 1 again 1 next 2 fresh 0 refused 1 gone 1");
}

TEST_F(BreaksTest, RemovedCallbacksStopRunningAndTheOldHandlerComesBack) {
    // Static because a signal handler is a plain function pointer and its lambda cannot capture.
    static std::atomic<int> old_handler{0};
    auto scenario = [] {
        std::signal(SIGINT, [](int) { old_handler.fetch_add(1); });
        std::uint64_t a = Breaks::Add([] { g_calls[0]++; });
        std::uint64_t b = Breaks::Add([] { g_calls[1]++; });
        Interrupt();
        // Waiting for the second callback is enough to check the first, as they run in the order
        // they were added.
        bool first = WaitUntil(g_calls[1], 1) && g_calls[0] == 1;

        Breaks::Sub(a);
        Interrupt();
        bool second = WaitUntil(g_calls[1], 2) && g_calls[0] == 1;

        // The list is empty: the handler from before the first Add takes
        // SIGINT, and it is not counted as a break (else this would abort).
        Breaks::Sub(b);
        Interrupt();
        bool restored = WaitUntil(old_handler, 1);
        Interrupt();
        restored = restored && WaitUntil(old_handler, 2) && g_calls[1] == 2;

        if (!(first && second && restored)) {
            Finish(false, "first " + std::to_string(first) + " second " + std::to_string(second) +
                              " restored " + std::to_string(restored));
        }
        // Registering again: this is the third break of the process.
        Breaks::Add([] { g_calls[2]++; });
        // Breaks so far are the two that reached callbacks; the two taken by the old handler do
        // not count. This one is the third and must abort.
        Interrupt();
        // Time for the abort to arrive. Reaching Finish means a normal exit, which fails the check
        // for SIGABRT.
        std::this_thread::sleep_for(5s);
        Finish(false, "not aborted");
    };
    EXPECT_EXIT(scenario(), ::testing::KilledBySignal(SIGABRT), "");
}

TEST_F(BreaksTest, ThirdSigintAbortsWithoutRunningTheCallbacks) {
    auto scenario = [] {
        // Sends the log to the stream that EXPECT_EXIT reads, so the pattern can check the order
        // of its lines.
        util::Log::open("/dev/stderr");
        Breaks::Add([] {
            int n = ++g_calls[0];
            util::Log::out(util::LogAlways, "callback {}", n);
        });
        Interrupt();
        // Needed between the signals: SIGINT does not queue, and two that are pending together
        // would arrive as one.
        WaitUntil(g_calls[0], 1);
        Interrupt();
        WaitUntil(g_calls[0], 2);
        Interrupt();
        std::this_thread::sleep_for(5s);
        Finish(false, "not aborted");
    };
    // The line after the third "Break received!" is "Aborted!": no third callback.
    EXPECT_EXIT(scenario(), ::testing::KilledBySignal(SIGABRT),
                "Break received!\n[^\n]*callback 1\n[^\n]*Break received!\n[^\n]*callback 2\n"
                "[^\n]*Break received!\n[^\n]*Aborted!\n");
}

TEST_F(BreaksTest, DefaultActionReturnsWhenTheLastCallbackGoes) {
    auto scenario = [] {
        // Set explicitly, because a program can inherit an ignored SIGINT from whoever started it,
        // and then the default action would never show.
        std::signal(SIGINT, SIG_DFL);
        std::uint64_t id = Breaks::Add([] { g_calls[0]++; });
        Interrupt();
        WaitUntil(g_calls[0], 1);
        Breaks::Sub(id);
        Interrupt();
        std::this_thread::sleep_for(5s);
        Finish(false, "SIGINT ignored after the last callback went");
    };
    // Only the default action ends the process by SIGINT itself; a leftover handler would let it
    // reach Finish.
    EXPECT_EXIT(scenario(), ::testing::KilledBySignal(SIGINT), "");
}

TEST_F(BreaksTest, ThreadsThatPredateTheFirstAddHandOverTheSignal) {
    auto scenario = [] {
        std::atomic<bool> stop{false};
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        // A new thread inherits the signal mask of its creator, so SIGINT has to be open here
        // before the thread below starts.
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        // Started before any Add, so SIGINT is open in this thread.
        std::thread early([&] {
            while (!stop) std::this_thread::sleep_for(1ms);
        });
        std::uint64_t id = Breaks::Add([] { g_calls[0]++; });
        // Aimed at this one thread, unlike Interrupt, to make sure that the early thread is the
        // one that gets the signal.
        pthread_kill(early.native_handle(), SIGINT);
        bool ran = WaitUntil(g_calls[0], 1);
        // That thread keeps SIGINT blocked from now on; the process still hears it.
        Interrupt();
        ran = ran && WaitUntil(g_calls[0], 2);
        stop = true;
        early.join();
        Breaks::Sub(id);
        Finish(ran && g_calls[0] == 2, "calls " + std::to_string(g_calls[0].load()));
    };
    EXPECT_EXIT(scenario(), ::testing::ExitedWithCode(0), "calls 2");
}

TEST_F(BreaksTest, ACallbackMayRemoveItselfAndOthersWaitForRunningCallbacks) {
    auto scenario = [] {
        static std::uint64_t self = 0;
        static std::atomic<bool> inside{false};
        static std::atomic<bool> release{false};
        // Holds the round of callbacks open until released, and then removes itself from inside
        // that round. If Sub waited for running callbacks here too, it would wait for itself.
        self = Breaks::Add([] {
            inside = true;
            while (!release) std::this_thread::sleep_for(1ms);
            Breaks::Sub(self);
            g_calls[0]++;
        });
        std::uint64_t other = Breaks::Add([] { g_calls[1]++; });
        Interrupt();
        while (!inside) std::this_thread::sleep_for(1ms);
        // Sub from here must wait until the running callbacks are done.
        std::thread remover([other] { Breaks::Sub(other); });
        // Lets the remover reach Sub while the first callback is still held.
        std::this_thread::sleep_for(50ms);
        release = true;
        remover.join();
        // The second callback must have run although its removal was requested first. The join
        // above makes both counts final.
        bool ok = g_calls[0] == 1 && g_calls[1] == 1;
        Finish(ok, "self " + std::to_string(g_calls[0].load()) + " other " + std::to_string(g_calls[1].load()));
    };
    EXPECT_EXIT(scenario(), ::testing::ExitedWithCode(0), "self 1 other 1");
}

}  // namespace
