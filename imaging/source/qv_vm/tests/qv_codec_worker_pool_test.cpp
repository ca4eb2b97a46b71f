// The codecs' worker protocol on a toy owner shaped like a DV decoder: 16
// workers over DIF-sequence shares plus a colour-conversion worker. Also run
// under ThreadSanitizer.
#include "qv_vm/TCodecWorkers.h"
#include "qv_test_system/affinity_scope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace QuovantSoftware;

// Runs the worker pool with a small codec whose shares leave traces the tests can check. Picture
// resets the traces, starts the colour worker, runs one share per active thread with share 0 on
// the calling thread, and waits for the colour worker before it returns. Shares write the marks
// without a lock, which works because their segment ranges do not overlap and the tests read them
// after Run. Further tests replace, close and break the pool and count the running routines to see
// which threads ended, and the rest check the arithmetic for thread counts and shares.
class ToyCodec;
using Workers = TCodecWorkers<ToyCodec, int16_t, QV_DV_DECODER_MAX_THREADS>;
using Context = Workers::context_t;

// Splits N = 27 × S segments over the active threads; each share marks its
// segments, records the thread it ran on and scribbles on its own scratch.
class ToyCodec {
public:
    static constexpr size_t kUnit = 384;

    eQvStatus Initialize(uint32_t requested)
    {
        // The processor count is raised to at least 16, so a machine with 4 processors still gets
        // the 16 threads that the tests expect.
        const uint32_t t = qvCodecThreadCount(qvGetNumberOfProcessors() < 16 ? 16 : qvGetNumberOfProcessors(),
                                              QV_DV_DECODER_MAX_THREADS, requested);
        return m_workers.Initialize(*this, t, kUnit, &Routine, &ColourRoutine);
    }

    eQvStatus Picture(uint32_t sequences)
    {
        // There are never more shares than sequences: 16 threads and 10 sequences give 10 active
        // shares.
        m_active = std::min(m_workers.Threads(), sequences);
        m_segments = 27 * sequences;
        m_marks.assign(m_segments, 0);
        {
            // The shares write these two members under the same mutex.
            std::lock_guard lock(m_mutex);
            m_threadOfShare.assign(m_active, std::thread::id{});
            m_shares = 0;
        }
        // Started before Run, so the colour work can overlap the shares. Each start is paired with
        // the wait below before the next picture begins.
        m_workers.StartColourWorker();
        const eQvStatus status = m_workers.Run(m_active, [this](Context& ctx) { return Share(ctx); });
        // A pool of one thread has no colour worker, and waiting for it would return
        // QV_ERROR_NOT_INITIALIZED.
        if (m_workers.HasColourWorker()) {
            EXPECT_EQ(m_workers.WaitColourWorker(), QV_STATUS_OK);
        }
        return status;
    }

    Workers m_workers;
    std::vector<int> m_marks; // written by one share each, read after Run
    std::vector<std::thread::id> m_threadOfShare;
    std::mutex m_mutex;
    uint32_t m_shares = 0;
    uint32_t m_active = 0;
    uint32_t m_segments = 0;
    std::atomic<int> m_colourRuns{0};
    // Counts routines that have been entered and not yet left. A new thread adds itself only once
    // it gets to run, so the tests run a picture before they expect the full number.
    std::atomic<int> m_running{0};
    // Shares that fail, and how.
    std::vector<std::pair<uint32_t, eQvStatus>> m_failures;
    // ~0u equals no share index, so by default nothing throws.
    uint32_t m_throwingShare = ~0u;

private:
    static void* Routine(void* arg)
    {
        auto* ctx = static_cast<Context*>(arg);
        if (!ctx)
            return nullptr;
        ctx->Owner().m_running++;
        // This call returns when the worker is told to end, not after each picture, so the two
        // counter steps around it span the thread's working life.
        qvRunCodecWorker(ctx, [](Context& c) { return c.Owner().Share(c); });
        ctx->Owner().m_running--;
        return nullptr;
    }

    static void* ColourRoutine(void* arg)
    {
        auto* ctx = static_cast<Context*>(arg);
        if (!ctx)
            return nullptr;
        ctx->Owner().m_running++;
        // The colour worker has index 0 and no scratch. The checks are EXPECT and not ASSERT
        // because a failing ASSERT returns without a value, which a function returning a status
        // cannot do.
        qvRunCodecWorker(ctx, [](Context& c) {
            EXPECT_EQ(c.Idx(), 0u);
            EXPECT_EQ(c.MCU(), nullptr);
            c.Owner().m_colourRuns++;
            return QV_STATUS_OK;
        });
        ctx->Owner().m_running--;
        return nullptr;
    }

    eQvStatus Share(Context& ctx)
    {
        const uint32_t t = ctx.Idx();
        // The range is half open and ends where the next share begins, so neighbours leave no gap
        // and no overlap. Adding t + 1 to a zeroed mark tells share 0 from an untouched segment
        // and exposes a segment done twice.
        for (uint32_t s = qvShareBegin(t, m_segments, m_active); s < qvShareBegin(t + 1, m_segments, m_active); ++s)
            m_marks[s] += static_cast<int>(t) + 1;
        // Filling the whole scratch with the share's index lets a test see whether two workers
        // were given the same memory.
        for (size_t i = 0; i < kUnit; ++i)
            ctx.MCU()[i] = static_cast<int16_t>(t);
        {
            std::lock_guard lock(m_mutex);
            m_threadOfShare[t] = std::this_thread::get_id();
            ++m_shares;
        }
        // Throwing comes after the marks and the share count, so a failing share is still counted,
        // and after the lock's scope has ended.
        if (t == m_throwingShare)
            throw std::runtime_error("share failed");
        for (auto [share, status] : m_failures)
            if (share == t)
                return status;
        return QV_STATUS_OK;
    }
};

TEST(CodecWorkerPool, EachShareRunsOnItsOwnThreadWithItsOwnScratch)
{
    ToyCodec codec;
    ASSERT_EQ(codec.Initialize(0), QV_STATUS_OK);
    ASSERT_EQ(codec.m_workers.Threads(), 16u);
    ASSERT_TRUE(codec.m_workers.HasColourWorker());
    for (int picture = 0; picture < 3; ++picture) {
        // 40 sequences are 1080 segments, enough to keep all 16 shares active.
        ASSERT_EQ(codec.Picture(40), QV_STATUS_OK);
        EXPECT_EQ(codec.m_shares, 16u);
        std::set<std::thread::id> threads(codec.m_threadOfShare.begin(), codec.m_threadOfShare.end());
        EXPECT_EQ(threads.size(), 16u) << "one thread per share";
        EXPECT_EQ(codec.m_threadOfShare[0], std::this_thread::get_id()) << "share 0 is the caller's";
        // Every segment done once, by the share the split gives it.
        for (uint32_t t = 0; t < 16; ++t)
            for (uint32_t s = qvShareBegin(t, 1080, 16); s < qvShareBegin(t + 1, 1080, 16); ++s)
                ASSERT_EQ(codec.m_marks[s], static_cast<int>(t) + 1) << "segment " << s;
    }
    EXPECT_EQ(codec.m_colourRuns.load(), 3);
    std::set<const int16_t*> scratch;
    for (uint32_t t = 0; t < 16; ++t) {
        // The scratch still holds what the last picture wrote, and that value is the worker's own
        // index.
        const int16_t* mcu = codec.m_workers.Worker(t)->MCU();
        ASSERT_NE(mcu, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(mcu) % 64, 0u);
        scratch.insert(mcu);
        for (size_t i = 0; i < ToyCodec::kUnit; ++i)
            ASSERT_EQ(mcu[i], static_cast<int16_t>(t)) << "worker " << t;
    }
    EXPECT_EQ(scratch.size(), 16u);
    // The caller works on share 0 without entering Routine, so it is not in this count.
    EXPECT_EQ(codec.m_running.load(), 16) << "15 workers and the colour worker";
}

TEST(CodecWorkerPool, SixteenThreadsOnTenSequencesRunTenShares)
{
    ToyCodec codec;
    ASSERT_EQ(codec.Initialize(16), QV_STATUS_OK);
    ASSERT_EQ(codec.Picture(10), QV_STATUS_OK);
    EXPECT_EQ(codec.m_shares, 10u);
    // Ten shares over 270 segments get 27 each: segment 53 belongs to share 1 and carries the mark
    // 2.
    for (uint32_t s = 0; s < 270; ++s)
        ASSERT_EQ(codec.m_marks[s], static_cast<int>(s / 27) + 1) << "segment " << s;
}

TEST(CodecWorkerPool, InitializeTwiceReplacesEveryRecordAndEndsTheOldThreads)
{
    ToyCodec codec;
    ASSERT_EQ(codec.Initialize(16), QV_STATUS_OK);
    ASSERT_EQ(codec.Picture(12), QV_STATUS_OK);
    std::vector<const void*> old;
    // The addresses are kept for comparison only; the old records must not be read once Initialize
    // has replaced them.
    for (uint32_t t = 0; t < 16; ++t)
        old.push_back(codec.m_workers.Worker(t));
    const void* oldColour = codec.m_workers.ColourWorker();

    ASSERT_EQ(codec.Initialize(16), QV_STATUS_OK);
    ASSERT_EQ(codec.Picture(40), QV_STATUS_OK); // every new thread has then started
    EXPECT_EQ(codec.m_running.load(), 16) << "the old threads ended, the new ones run";
    for (uint32_t t = 0; t < 16; ++t)
        EXPECT_NE(static_cast<const void*>(codec.m_workers.Worker(t)), old[t]) << "record " << t;
    EXPECT_NE(static_cast<const void*>(codec.m_workers.ColourWorker()), oldColour);

    // A smaller pool ends the records above it, and one thread has no colour worker.
    ASSERT_EQ(codec.Initialize(3), QV_STATUS_OK);
    // 12 sequences are enough to give each of the 3 threads a share, so the new ones have started
    // when the count is read: 2 workers and the colour worker.
    ASSERT_EQ(codec.Picture(12), QV_STATUS_OK);
    EXPECT_EQ(codec.m_running.load(), 3);
    EXPECT_EQ(codec.m_workers.Worker(3), nullptr);
    ASSERT_EQ(codec.Initialize(1), QV_STATUS_OK);
    // No picture is needed before this check, because one thread starts no routine and Initialize
    // has already waited for the old ones to end.
    EXPECT_EQ(codec.m_running.load(), 0);
    EXPECT_FALSE(codec.m_workers.HasColourWorker());
    EXPECT_EQ(codec.m_workers.WaitColourWorker(), QV_ERROR_NOT_INITIALIZED);
    ASSERT_EQ(codec.Picture(10), QV_STATUS_OK);
    EXPECT_EQ(codec.m_shares, 1u);
}

TEST(CodecWorkerPool, TeardownWhileIdleEndsEveryThread)
{
    std::atomic<int>* running = nullptr;
    {
        ToyCodec codec;
        // The pointer is followed only inside this block, while the codec it points into exists.
        running = &codec.m_running;
        ASSERT_EQ(codec.Initialize(16), QV_STATUS_OK);
        ASSERT_EQ(codec.Picture(40), QV_STATUS_OK);
        EXPECT_EQ(running->load(), 16);
        codec.m_workers.Close();
        // The count is read straight after Close, which therefore has to wait until the threads
        // have left their routines.
        EXPECT_EQ(running->load(), 0);
        EXPECT_EQ(codec.m_workers.Threads(), 0u);
        EXPECT_EQ(codec.m_workers.Run(1, [](Context&) { return QV_STATUS_OK; }), QV_ERROR_NOT_INITIALIZED);
        // Idle again, then destroyed with its threads asleep.
        ASSERT_EQ(codec.Initialize(8), QV_STATUS_OK);
        ASSERT_EQ(codec.Picture(40), QV_STATUS_OK);
        // Seven workers and the colour worker.
        EXPECT_EQ(running->load(), 8);
    }
}

TEST(CodecWorkerPool, FirstFailureInThreadOrderWins)
{
    ToyCodec codec;
    ASSERT_EQ(codec.Initialize(16), QV_STATUS_OK);
    struct Case {
        std::vector<std::pair<uint32_t, eQvStatus>> failures;
        uint32_t throwing;
        eQvStatus expected;
    };
    // The failure with the lowest share index decides. In the fourth row share 7 throws and share
    // 9 returns an error, so the exception is reported.
    const Case cases[] = {
        {{{5, QV_ERROR_BAD_STREAM}, {3, QV_ERROR_BAD_SIZE}}, ~0u, QV_ERROR_BAD_SIZE}, // index order, not finishing order
        {{{0, QV_STATUS_DATA_ISNT_ENOUGH}, {1, QV_ERROR_BAD_STREAM}}, ~0u, QV_STATUS_DATA_ISNT_ENOUGH}, // the caller's first
        {{{15, QV_ERROR_FAILED}}, ~0u, QV_ERROR_FAILED},
        {{{9, QV_ERROR_BAD_STREAM}}, 7, QV_ERROR_EXCEPTION_OCCURED}, // a worker's exception is no success
        {{}, 0, QV_ERROR_EXCEPTION_OCCURED},                         // nor is the caller's
        {{}, ~0u, QV_STATUS_OK},
    };
    // One codec serves all rows without a new Initialize, so a failure must not linger: the last
    // row expects QV_STATUS_OK right after two exceptions.
    for (const Case& c : cases) {
        codec.m_failures = c.failures;
        codec.m_throwingShare = c.throwing;
        EXPECT_EQ(codec.Picture(40), c.expected);
        EXPECT_EQ(codec.m_shares, 16u) << "a failing share keeps no other from running";
    }
}

TEST(CodecWorkerPool, ScratchThatCannotBeHadFailsInitialize)
{
    ToyCodec codec;
    ASSERT_EQ(codec.Initialize(4), QV_STATUS_OK);
    ASSERT_EQ(codec.Picture(12), QV_STATUS_OK);
    // The scratch size is far beyond what can be allocated, so record 0 fails before a thread is
    // started, and the null routine is never called.
    EXPECT_EQ(codec.m_workers.Initialize(codec, 4, SIZE_MAX / 8, nullptr), QV_ERROR_ALLOCATION);
    EXPECT_EQ(codec.m_workers.Threads(), 0u) << "record 0 failed: no share can run";
    EXPECT_EQ(codec.m_workers.Run(4, [](Context&) { return QV_STATUS_OK; }), QV_ERROR_NOT_INITIALIZED);
    // The records not reached stay until the next Initialize or the teardown.
    EXPECT_EQ(codec.m_running.load(), 4);
    // The next Initialize makes a working pool again, and priorities stay as they were.
    ASSERT_EQ(codec.Initialize(4), QV_STATUS_OK);
    ASSERT_EQ(codec.Picture(12), QV_STATUS_OK);
    EXPECT_EQ(codec.m_workers.LastPriority(), QV_VM_PRIORITY_NORMAL);
}

TEST(CodecWorkerPool, ThreadCountRule)
{
    struct Case {
        uint32_t processors, cap, requested, expected;
    };
    // The expected value is the smallest of processors, cap and request, where a request of 0 sets
    // no limit, and it is at least 1: 8 processors, cap 2 and request 3 give 2, and 0 processors
    // still give 1.
    const Case cases[] = {
        {8, 16, 0, 8},   {32, 16, 0, 16}, {32, 16, 40, 16}, {32, 16, 1, 1}, {32, 16, 5, 5},
        {8, 16, 12, 8},  // a request above the processor count does not raise it
        {8, 4, 0, 4},    {2, 4, 0, 2},    {1, 2, 0, 1},    {8, 2, 3, 2},  {0, 16, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qvCodecThreadCount(c.processors, c.cap, c.requested), c.expected)
            << c.processors << " processors, cap " << c.cap << ", request " << c.requested;
    // The last argument is a further upper limit: 64 processors with a limit of 30 give 30. A
    // limit of 0 still leaves one thread.
    EXPECT_EQ(qvMMESEncoderThreadCount(8, 0, 68), 8u);
    EXPECT_EQ(qvMMESEncoderThreadCount(8, 3, 68), 3u);
    EXPECT_EQ(qvMMESEncoderThreadCount(8, 20, 68), 8u);
    EXPECT_EQ(qvMMESEncoderThreadCount(64, 0, 30), 30u);
    EXPECT_EQ(qvMMESEncoderThreadCount(8, 0, 0), 1u);

    // A request of 1 gives no worker thread and no colour-conversion worker.
    ToyCodec codec;
    ASSERT_EQ(codec.Initialize(1), QV_STATUS_OK);
    EXPECT_EQ(codec.m_workers.Threads(), 1u);
    EXPECT_EQ(codec.m_running.load(), 0);
    EXPECT_FALSE(codec.m_workers.HasColourWorker());
}

// The count a codec starts from: left to it, the processors the caller's
// thread may use; asked for a count, the machine's processors, which a mask
// does not lower.
TEST(CodecWorkerPool, ProcessorsLeftToTheCodecFollowTheMask)
{
    // Taken before the mask is narrowed, as the reference for the checks that follow.
    const uint32_t machine = qvGetNumberOfProcessors();
    EXPECT_EQ(qvCodecProcessors(0), qvGetNumberOfUsableProcessors());
    EXPECT_LE(qvCodecProcessors(0), machine);
    // From here the calling thread is held to one processor, so the count left to the codec must
    // drop to 1 while an explicit request still sees the whole machine.
    qvts::AffinityScope one(1);
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(qvCodecProcessors(0), 1u);
    EXPECT_EQ(qvCodecProcessors(5), machine);
    EXPECT_EQ(qvCodecThreadCount(qvCodecProcessors(0), QV_DV_DECODER_MAX_THREADS, 0), 1u);
    EXPECT_EQ(qvCodecThreadCount(qvCodecProcessors(3), QV_DV_DECODER_MAX_THREADS, 3), std::min(3u, machine));
}

TEST(CodecWorkerPool, ShareSplit)
{
    struct Case {
        uint32_t n, a, t, begin, end;
    };
    // A share begins at t × n / a, rounded down. With 270 segments and 4 shares, share 1 begins at
    // 67 (from 67.5) and ends at 135, and share 3 begins at 202 (from 202.5).
    const Case cases[] = {
        {324, 3, 0, 0, 108}, {324, 3, 1, 108, 216}, {324, 3, 2, 216, 324},
        {270, 4, 1, 67, 135}, {270, 4, 3, 202, 270}, // uneven: 67, 68, 67, 68
        {1296, 16, 15, 1215, 1296},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qvShareBegin(c.t, c.n, c.a), c.begin);
        // The end of a share is the beginning of the next. For the last share, t + 1 equals a and
        // the result is n, so no segment is left over.
        EXPECT_EQ(qvShareBegin(c.t + 1, c.n, c.a), c.end);
    }
}

} // namespace
