// The worker pool of an intra-frame codec: how many threads it takes, how
// its records are made and replaced, how one picture is handed out and
// collected, and how the pool is torn down. Every intra codec drives its
// TCodecThreadContext records through this one protocol.
#pragma once

#include "qv_basic/qv_basic_types.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_vm/TCodecThreadContext.h"

#include <array>
#include <cstdint>
#include <memory>
#include <new>

namespace QuovantSoftware {

// Caps of the codecs' worker threads, the calling thread included.
inline constexpr uint32_t QV_DV_DECODER_MAX_THREADS = 16;
inline constexpr uint32_t QV_DV_ENCODER_MAX_THREADS = 4;
inline constexpr uint32_t QV_KSX_MAX_THREADS = 2;
inline constexpr uint32_t QV_MMES_DECODER_MAX_THREADS = 4;
inline constexpr uint32_t QV_QVMJ_MAX_THREADS = 8;

// The processor count a codec's thread count starts from: left to the codec
// (requested 0), the processors this process may use, so that a process
// pinned to a few processors or held to a CPU quota does not start a thread
// per processor of the machine; a request is held to the machine's count.
inline uint32_t qvCodecProcessors(uint32_t requested)
{
    return requested == 0 ? qvGetNumberOfUsableProcessors() : qvGetNumberOfProcessors();
}

// The processor count under the codec's cap; a request that is not 0 and
// smaller replaces it. Never below 1.
constexpr uint32_t qvCodecThreadCount(uint32_t processors, uint32_t cap, uint32_t requested)
{
    uint32_t t = processors < cap ? processors : cap;
    if (requested != 0 && requested < t)
        t = requested;
    return t == 0 ? 1 : t;
}

// The MMES encoder holds the request against the bare processor count, then
// takes no more threads than it has segments. Never below 1.
constexpr uint32_t qvMMESEncoderThreadCount(uint32_t processors, uint32_t requested, uint32_t segments)
{
    uint32_t t = processors;
    if (requested != 0 && requested < t)
        t = requested;
    if (segments < t)
        t = segments;
    return t == 0 ? 1 : t;
}

// Share t of n units over a threads is [qvShareBegin(t), qvShareBegin(t + 1)):
// t·n/a in integer arithmetic, so the shares tile [0, n) in order.
constexpr uint32_t qvShareBegin(uint32_t t, uint32_t n, uint32_t a)
{
    return a == 0 ? 0 : static_cast<uint32_t>(uint64_t{t} * n / a);
}

// Statuses are combined in thread order, the caller's share first: the
// first one that is not QV_STATUS_OK wins.
constexpr eQvStatus qvFirstFailure(eQvStatus sofar, eQvStatus next)
{
    return sofar != QV_STATUS_OK ? sofar : next;
}

// One share, wherever it runs: an exception is a failure of the share, never
// a success, and the processor state is restored before anyone else may
// look at what the share wrote (its streaming stores included).
template <class Share, class... Args>
eQvStatus qvRunCodecShare(Share&& share, Args&&... args) noexcept
{
    eQvStatus status;
    try {
        status = share(static_cast<Args&&>(args)...);
    } catch (...) {
        status = QV_ERROR_EXCEPTION_OCCURED;
    }
    qvResetCpuState();
    return status;
}

// The loop of every worker routine: wait for a share, do it, report it, until
// the owner asks the thread to quit. share(context) -> eQvStatus.
template <class Context, class Share>
void qvRunCodecWorker(Context* ctx, Share&& share) noexcept
{
    if (!ctx)
        return;
    for (;;) {
        ctx->StartEvent().Wait();
        if (ctx->Quit())
            return;
        ctx->SetThreadStatus(qvRunCodecShare(share, *ctx));
        ctx->StopEvent().Set();
    }
}

// What a picture does when the calling thread's priority cannot be read.
enum class eWorkerPriorityFallback {
    LastPicture, // the DV codecs: the value remembered from the last picture
    Normal,      // the QVMJ cores: 0
};

// The records of one codec: slot j does share j (slot 0 is the calling
// thread's own record, with a scratch buffer and no thread), plus, for the
// DV codecs, a colour-conversion record (index 0, no scratch) that handles
// the second field while the caller converts the first.
template <class Owner, class T, uint32_t MaxThreads>
class TCodecWorkers {
public:
    using context_t = TCodecThreadContext<Owner, T>;
    static constexpr uint32_t kMaxThreads = MaxThreads;

    explicit TCodecWorkers(eWorkerPriorityFallback fallback = eWorkerPriorityFallback::LastPicture)
        : m_fallback(fallback)
    {
    }
    ~TCodecWorkers() { Close(); }
    TCodecWorkers(const TCodecWorkers&) = delete;
    TCodecWorkers& operator=(const TCodecWorkers&) = delete;

    // Makes records 0 … threads−1 (threads limited to 1 … MaxThreads) in
    // order, each replacing the slot's old record, which is torn down first;
    // record j > 0 runs routine. Records of a larger earlier pool are torn
    // down too. With more than one thread and a colourRoutine, the colour
    // record is made anew as well; otherwise an old one is torn down.
    // Each new thread gets the calling thread's priority when it can be read.
    // QV_ERROR_ALLOCATION (no record or no scratch), or the status of the
    // failing event or thread creation; the records made so far stay.
    eQvStatus Initialize(Owner& owner, uint32_t threads, size_t unitSize, QvThreadRoutine routine,
                         QvThreadRoutine colourRoutine = nullptr)
    {
        if (threads == 0)
            threads = 1;
        if (threads > MaxThreads)
            threads = MaxThreads;
        for (uint32_t j = MaxThreads; j-- > threads;)
            m_workers[j].reset();
        m_threads = 0;
        int32_t priority = 0;
        const bool havePriority = qv_thread_get_current_priority(&priority) == QV_STATUS_OK;
        if (havePriority)
            m_lastPriority = priority;
        for (uint32_t j = 0; j < threads; ++j) {
            if (const eQvStatus s = make(m_workers[j], owner, j, unitSize, j == 0 ? nullptr : routine);
                s != QV_STATUS_OK)
                return s;
            m_threads = j + 1;
            if (j != 0 && havePriority)
                m_workers[j]->Thread().SetPriority(priority);
        }
        if (threads > 1 && colourRoutine) {
            if (const eQvStatus s = make(m_colour, owner, 0, 0, colourRoutine); s != QV_STATUS_OK)
                return s;
            if (havePriority)
                m_colour->Thread().SetPriority(priority);
        } else {
            m_colour.reset();
        }
        return QV_STATUS_OK;
    }

    // One picture over the first `active` records (1 … Threads()): the
    // workers' priorities follow the caller's, every worker is started,
    // share0(record 0) runs on the calling thread, then the workers are
    // waited for in index order. The statuses combined as qvFirstFailure,
    // the caller's first; a codec that reads none ignores the result.
    template <class Share0>
    eQvStatus Run(uint32_t active, Share0&& share0)
    {
        if (active > m_threads)
            active = m_threads;
        if (active == 0)
            return QV_ERROR_NOT_INITIALIZED;
        const int32_t priority = current_priority();
        for (uint32_t i = 1; i < active; ++i) {
            if (priority != m_lastPriority)
                m_workers[i]->Thread().SetPriority(priority);
            m_workers[i]->StartEvent().Set();
        }
        eQvStatus status = qvRunCodecShare(share0, *m_workers[0]);
        for (uint32_t i = 1; i < active; ++i) {
            m_workers[i]->StopEvent().Wait();
            status = qvFirstFailure(status, m_workers[i]->GetThreadStatus());
        }
        m_lastPriority = priority;
        return status;
    }

    // The colour-conversion record's hand-over; Start then Wait, once per
    // picture. Without a colour record Start does nothing and Wait gives
    // QV_ERROR_NOT_INITIALIZED.
    void StartColourWorker()
    {
        if (!m_colour)
            return;
        const int32_t priority = current_priority();
        if (priority != m_lastPriority)
            m_colour->Thread().SetPriority(priority);
        m_colour->StartEvent().Set();
    }
    eQvStatus WaitColourWorker()
    {
        if (!m_colour)
            return QV_ERROR_NOT_INITIALIZED;
        m_colour->StopEvent().Wait();
        return m_colour->GetThreadStatus();
    }

    // The colour record first, then the workers from the highest index down.
    void Close()
    {
        m_colour.reset();
        for (uint32_t j = MaxThreads; j-- > 0;)
            m_workers[j].reset();
        m_threads = 0;
    }

    uint32_t Threads() const { return m_threads; }
    context_t* Worker(uint32_t i) const { return i < MaxThreads ? m_workers[i].get() : nullptr; }
    context_t* ColourWorker() const { return m_colour.get(); }
    bool HasColourWorker() const { return m_colour != nullptr; }
    int32_t LastPriority() const { return m_lastPriority; }

private:
    // The new record is made before the old one goes, as the records of the
    // codecs always were; the old one is torn down before the new one runs.
    static eQvStatus make(std::unique_ptr<context_t>& slot, Owner& owner, uint32_t idx, size_t unitSize,
                          QvThreadRoutine routine)
    {
        std::unique_ptr<context_t> fresh(new (std::nothrow) context_t(owner, idx));
        if (!fresh)
            return QV_ERROR_ALLOCATION;
        slot.reset();
        slot = std::move(fresh);
        return slot->Initialize(unitSize, routine);
    }

    int32_t current_priority() const
    {
        int32_t priority = 0;
        if (qv_thread_get_current_priority(&priority) == QV_STATUS_OK)
            return priority;
        return m_fallback == eWorkerPriorityFallback::LastPicture ? m_lastPriority : 0;
    }

    std::array<std::unique_ptr<context_t>, MaxThreads> m_workers{};
    std::unique_ptr<context_t> m_colour;
    uint32_t m_threads = 0;
    int32_t m_lastPriority = QV_VM_PRIORITY_NORMAL;
    const eWorkerPriorityFallback m_fallback;
};

} // namespace QuovantSoftware
