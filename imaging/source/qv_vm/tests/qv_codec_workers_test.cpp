// A small codec-like owner drives workers through the start/stop protocol:
// shares are done on the right threads with their own scratch buffers,
// statuses come back, and re-initialising or destroying ends every thread.
#include "qv_vm/TCodecThreadContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

using QuovantSoftware::TCodecThreadContext;

// Checks the start/stop event protocol of the thread contexts by summing a vector in shares, one
// share per context. The codec publishes its input, sets each worker's start event, does share 0
// on the calling thread, then waits for each stop event before adding up the partial sums. Workers
// stay alive between sums, blocked on their start events, and leave their loop when they wake to
// find the quit flag set. The tests repeat sums, make one share fail, and replace or drop contexts
// while counting the live routines.
class SumCodec;
using Context = TCodecThreadContext<SumCodec, int16_t>;

// Splits a sum of N values into T shares, share t on worker t, share 0 on
// the caller.
class SumCodec {
public:
    static constexpr size_t kUnit = 64;

    eQvStatus Initialize(uint32_t threads)
    {
        // Shrinking destroys the surplus records here; the surviving slots are replaced one by one
        // in the loop below.
        m_contexts.resize(threads);
        for (uint32_t j = 0; j < threads; ++j) {
            m_contexts[j] = std::make_unique<Context>(*this, j);
            if (const eQvStatus s = m_contexts[j]->Initialize(kUnit, j == 0 ? nullptr : &Routine); s != QV_STATUS_OK)
                return s;
        }
        return QV_STATUS_OK;
    }

    eQvStatus Sum(const std::vector<int>& values, long long* total)
    {
        // The input and the zeroed partial sums must be in place before any start event is set,
        // because workers read them as soon as they wake.
        m_values = &values;
        m_partial.assign(m_contexts.size(), 0);
        for (size_t i = 1; i < m_contexts.size(); ++i)
            m_contexts[i]->StartEvent().Set();
        eQvStatus status = Share(0, m_contexts[0]->MCU());
        for (size_t i = 1; i < m_contexts.size(); ++i) {
            // Waits for every worker even after a failure, since a share still running would go on
            // using the caller's vector and m_partial. The failure kept is the one with the lowest
            // index.
            m_contexts[i]->StopEvent().Wait();
            if (status == QV_STATUS_OK)
                status = m_contexts[i]->GetThreadStatus();
        }
        *total = 0;
        for (long long p : m_partial)
            *total += p;
        return status;
    }

    // Share 2 fails on request, to see a worker's status reach the caller.
    bool m_failShare2 = false;
    // Declared before m_contexts and so destroyed after it: a routine still decrements this
    // counter while its context is being torn down.
    std::atomic<int> m_running{0};
    std::vector<std::unique_ptr<Context>> m_contexts;

private:
    static void* Routine(void* arg)
    {
        auto* ctx = static_cast<Context*>(arg);
        if (!ctx)
            return nullptr;
        SumCodec& owner = ctx->Owner();
        // Counted before the first wait, so once a Sum has returned every worker is included.
        owner.m_running++;
        for (;;) {
            ctx->StartEvent().Wait();
            // A wake-up can mean work or shutdown, so the flag is tested before any share is
            // touched.
            if (ctx->Quit())
                break;
            // The status is stored before the stop event is set, as the caller reads it right
            // after that wait.
            ctx->SetThreadStatus(owner.Share(ctx->Idx(), ctx->MCU()));
            ctx->StopEvent().Set();
        }
        owner.m_running--;
        return nullptr;
    }

    eQvStatus Share(uint32_t t, int16_t* scratch)
    {
        // Neighbouring shares use the same formula for their common bound, so no value is lost or
        // summed twice: 1001 values in 4 shares split at 0, 250, 500, 750 and 1001.
        const size_t n = m_values->size(), a = n * t / m_contexts.size(), b = n * (t + 1) / m_contexts.size();
        long long s = 0;
        for (size_t i = a; i < b; ++i)
            s += (*m_values)[i];
        // Each share scribbles over its own scratch unit only.
        for (size_t i = 0; i < kUnit; ++i)
            scratch[i] = static_cast<int16_t>(t);
        m_partial[t] = s;
        return t == 2 && m_failShare2 ? QV_ERROR_BAD_STREAM : QV_STATUS_OK;
    }

    const std::vector<int>* m_values = nullptr;
    std::vector<long long> m_partial;
};

TEST(CodecWorkers, SharesRunOnTheirWorkersWithTheirOwnScratch)
{
    SumCodec codec;
    ASSERT_EQ(codec.Initialize(4), QV_STATUS_OK);
    std::vector<int> values(1001);
    long long expected = 0;
    // For small i the unsigned subtraction wraps and the cast brings it back to a negative int, so
    // values run from -700 to 2300.
    for (size_t i = 0; i < values.size(); ++i)
        expected += values[i] = static_cast<int>(i * 3 - 700);
    for (int picture = 0; picture < 20; ++picture) {
        long long total = 0;
        ASSERT_EQ(codec.Sum(values, &total), QV_STATUS_OK);
        ASSERT_EQ(total, expected);
    }
    for (uint32_t t = 0; t < 4; ++t) {
        const int16_t* mcu = codec.m_contexts[t]->MCU();
        ASSERT_NE(mcu, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(mcu) % 64, 0u);
        for (size_t i = 0; i < SumCodec::kUnit; ++i)
            ASSERT_EQ(mcu[i], static_cast<int16_t>(t));
    }
    EXPECT_EQ(codec.m_running.load(), 3) << "context 0 is the caller's and has no thread";

    codec.m_failShare2 = true;
    long long total = 0;
    EXPECT_EQ(codec.Sum(values, &total), QV_ERROR_BAD_STREAM);
}

TEST(CodecWorkers, ReinitialisingReplacesAndDestroyingEndsEveryThread)
{
    std::atomic<int>* running = nullptr;
    {
        SumCodec codec;
        running = &codec.m_running;
        ASSERT_EQ(codec.Initialize(5), QV_STATUS_OK);
        std::vector<int> values(77, 1);
        long long total = 0;
        ASSERT_EQ(codec.Sum(values, &total), QV_STATUS_OK);
        EXPECT_EQ(total, 77);
        // Every record torn down and made anew, as a codec's second Initialize does.
        ASSERT_EQ(codec.Initialize(3), QV_STATUS_OK);
        EXPECT_EQ(codec.m_contexts.size(), 3u);
        ASSERT_EQ(codec.Sum(values, &total), QV_STATUS_OK);
        EXPECT_EQ(total, 77);
        // Re-initialised as a caller's own context, a record ends its worker.
        ASSERT_EQ(codec.m_contexts[1]->Initialize(0, nullptr), QV_STATUS_OK);
        EXPECT_EQ(codec.m_contexts[1]->MCU(), nullptr);
        ASSERT_EQ(codec.m_contexts[1]->Initialize(SumCodec::kUnit, nullptr), QV_STATUS_OK);
        codec.m_contexts.resize(1);
        // Read without any delay, so dropping a record has to wait until its routine has returned.
        EXPECT_EQ(running->load(), 0) << "every worker ended with its record";
        codec.m_contexts.clear();
    }
}

struct NoOwner {};

TEST(CodecWorkers, ContextWithoutRoutineOrSize)
{
    NoOwner owner;
    TCodecThreadContext<NoOwner, int16_t> ctx(owner, 7);
    EXPECT_EQ(ctx.Idx(), 7u);
    EXPECT_FALSE(ctx.Quit());
    EXPECT_EQ(ctx.MCU(), nullptr);
    EXPECT_EQ(&ctx.Owner(), &owner);
    EXPECT_EQ(ctx.Initialize(0, nullptr), QV_STATUS_OK);
    EXPECT_EQ(ctx.MCU(), nullptr);
    EXPECT_EQ(ctx.StartEvent().Wait(0), QV_ERROR_NOT_INITIALIZED) << "no events without a routine";
    EXPECT_EQ(ctx.Thread().Wait(), QV_ERROR_INVALID_PARAMETER);
    // SIZE_MAX / 2 two-byte elements come to almost the whole address range, a size no allocation
    // can meet.
    EXPECT_EQ(ctx.Initialize(SIZE_MAX / 2, nullptr), QV_ERROR_ALLOCATION);
    EXPECT_EQ(ctx.MCU(), nullptr);
    ctx.SetThreadStatus(QV_ERROR_FAILED);
    EXPECT_EQ(ctx.GetThreadStatus(), QV_ERROR_FAILED);
}

} // namespace
