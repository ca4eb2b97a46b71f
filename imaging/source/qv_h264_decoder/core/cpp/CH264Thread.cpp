// The worker loop.
#include "qv_h264_decoder/core/CH264Thread.h"

#include <chrono>
#include <system_error>

#include "qv_basic/qv_basic_types.h"
#include "qv_h264_decoder/core/CH264FusionCore.h"

eQvStatus CH264Thread::Initialize() {
    Close();
    if (m_threadIdx == MAIN_THREAD)
        return QV_STATUS_OK;
    try {
        m_thread = std::thread(&CH264Thread::H264DecodingThreadRoutine, this);
    } catch (const std::system_error&) {
        return QV_ERROR_ALLOCATION;
    }
    return QV_STATUS_OK;
}

void CH264Thread::WakeUp() {
    std::lock_guard<std::mutex> lock(m_waitMutex);
    m_bSignalled = true;
    m_wait.notify_one();
}

void CH264Thread::Close() {
    if (!m_thread.joinable())
        return;
    m_bQuit = true;
    {
        std::lock_guard<std::mutex> lock(m_waitMutex);
        m_wait.notify_one();
    }
    m_thread.join();
    m_bQuit = false;
}

int CH264Thread::DoJob() {
    // Whether the last job may have opened others: the core wakes an idle worker for them once
    // this one has taken its own next job.
    bool afterJob = false;
    while (!m_bQuit) {
        CH264ProcessingUnitBase* unit = m_core.GetTask(m_threadIdx, afterJob);
        afterJob = false;
        if (unit == nullptr) {
            // Worker 0 without helpers has nothing to wait for.
            if (m_threadIdx == MAIN_THREAD && m_core.m_numThreads == 1)
                return 0;
            // GetTask counted the worker idle under the core's lock, and only the core wakes an
            // idle worker, setting the flag first: no job can appear unannounced, so the wait
            // needs no timeout.
            const auto start = std::chrono::steady_clock::now();
            {
                std::unique_lock<std::mutex> lock(m_waitMutex);
                m_wait.wait(lock, [this] { return m_bSignalled || m_bQuit; });
                m_bSignalled = false;
            }
            m_core.AddIdleTime(uint64_t(
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count()));
            continue;
        }
        int r;
        try {
            r = unit->DoJob();
        } catch (...) {
            // The job went back to its slice: this worker or another may take it again.
            unit->HandleError();
            afterJob = true;
            continue;
        }
        if (r == 1)
            afterJob = true;
        else if (r == 0)
            return 0;
    }
    return 0;
}
