// Stop signals and the start-up poll in process: the waits end for a stop
// signal and for nothing else.
#include <gtest/gtest.h>

#include <atomic>
#include <pthread.h>
#include <signal.h>
#include <thread>

#include "StartPoll.h"
#include "StopSignals.h"

namespace {

using namespace std::chrono_literals;
using qvservice::StartPoll;

// Keeps stop signals blocked in the test's own thread, so that one sent with pthread_kill stays
// pending until a wait takes it.
class StopSignalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A null new set only reads the mask. It has to be read before Block, or TearDown would
        // put back a mask with the stop signals still blocked.
        pthread_sigmask(SIG_SETMASK, nullptr, &m_mask);
        stop.Block();
    }
    void TearDown() override {
        // Nothing may stay pending for the next case.
        while (stop.WaitFor(0ms) != 0) {
        }
        // Comes after the draining loop: a stop signal still pending would be delivered on
        // unblocking and end the test process.
        pthread_sigmask(SIG_SETMASK, &m_mask, nullptr);
    }

    qvservice::StopSignals stop;

private:
    sigset_t m_mask;
};

std::atomic<int> g_interruptions{0};
void CountInterruption(int) { ++g_interruptions; }

TEST_F(StopSignalsTest, AnInterruptedStepWaitsOutItsTime) {
    struct sigaction sa{};
    sa.sa_handler = CountInterruption;  // no SA_RESTART: the wait sees EINTR
    ASSERT_EQ(sigaction(SIGUSR1, &sa, nullptr), 0);
    pthread_t self = pthread_self();
    std::thread interrupter([self] {
        // Five signals 20 ms apart arrive from about 20 to 100 ms, well inside the 300 ms wait, so
        // a wait that ended on EINTR would return too early.
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(20ms);
            pthread_kill(self, SIGUSR1);
        }
    });
    auto start = std::chrono::steady_clock::now();
    int sig = stop.WaitFor(300ms);
    auto waited = std::chrono::steady_clock::now() - start;
    // Joined before the default action returns, since a late SIGUSR1 would then kill the process.
    interrupter.join();
    signal(SIGUSR1, SIG_DFL);
    EXPECT_EQ(sig, 0);
    EXPECT_GE(waited, 300ms);
    // Shows that the handler really ran; without it the case could pass with no interruption at
    // all.
    EXPECT_GT(g_interruptions.load(), 0);
}

TEST_F(StopSignalsTest, AStopSignalEndsTheWaitAndIsTakenOnce) {
    for (int sent : {SIGTERM, SIGINT}) {
        ASSERT_EQ(pthread_kill(pthread_self(), sent), 0);
        EXPECT_EQ(stop.WaitFor(10s), sent);
        // A second wait finds nothing, so the first one consumed the signal and did not just
        // notice it.
        EXPECT_EQ(stop.WaitFor(0ms), 0);
    }
    ASSERT_EQ(pthread_kill(pthread_self(), SIGTERM), 0);
    EXPECT_EQ(stop.Wait(), SIGTERM);
}

TEST_F(StopSignalsTest, PollCountsItsAttempts) {
    const qvservice::StartPollLimits limits{5, 1ms};
    struct Case {
        std::vector<StartPoll::Answer> answers;  // the last one repeats
        StartPoll::Outcome outcome;
        int attempts;
    };
    using A = StartPoll::Answer;
    using O = StartPoll::Outcome;
    // The limit is five attempts inclusive: a start on the fifth still counts, while five answers
    // of Starting time out.
    const Case cases[] = {
        {{A::Started}, O::Started, 1},
        {{A::Starting, A::Starting, A::Started}, O::Started, 3},
        {{A::Starting, A::Failed}, O::Failed, 2},
        {{A::Starting}, O::TimedOut, 5},
        {{A::Starting, A::Starting, A::Starting, A::Starting, A::Started}, O::Started, 5},
    };
    for (const Case& c : cases) {
        std::size_t next = 0;
        // The index stops at the last answer but next keeps growing, so it also counts the calls.
        // For the single Starting answer the index stays 0 while next reaches 5.
        auto r = StartPoll(stop, limits).Run([&] { return c.answers[std::min(next++, c.answers.size() - 1)]; });
        EXPECT_EQ(r.outcome, c.outcome) << c.attempts;
        EXPECT_EQ(r.attempts, c.attempts);
        EXPECT_EQ(static_cast<int>(next), c.attempts);
    }
}

TEST_F(StopSignalsTest, PollStopsForASignalInAStep) {
    int calls = 0;
    auto r = StartPoll(stop, {100, 10s}).Run([&] {
        // Sent from inside the first step, so it is already pending when the 10 s wait begins; the
        // poll has to end there, without a second attempt.
        if (++calls == 1) pthread_kill(pthread_self(), SIGINT);
        return StartPoll::Answer::Starting;
    });
    EXPECT_EQ(r.outcome, StartPoll::Outcome::Stopped);
    EXPECT_EQ(r.signal, SIGINT);
    EXPECT_EQ(r.attempts, 1);
}

}  // namespace
