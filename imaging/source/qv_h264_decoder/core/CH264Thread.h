// A worker of the decoding core: a loop that asks the core for a unit with a job and runs it.
// Worker 0 has no thread of its own; its loop runs on the caller's thread inside DecodeFrame.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "qv_basic/qv_basic_types.h"

class CH264FusionCore;

class CH264Thread {
public:
    CH264Thread(CH264FusionCore& core, size_t threadIdx) : m_core(core), m_threadIdx(threadIdx) {}
    virtual ~CH264Thread() { Close(); }
    CH264Thread(const CH264Thread&) = delete;
    CH264Thread& operator=(const CH264Thread&) = delete;

    // Starts the worker's thread (none for worker 0).
    eQvStatus Initialize();
    // Stops and joins the thread.
    void Close();
    // Kept until the worker next waits, so a job that appears between its look and its wait
    // still wakes it. Called by the core only, for a worker it counts idle.
    void WakeUp();
    // The task loop; 0 when a unit ended it (worker 0) or the worker is being stopped.
    int DoJob();

private:
    void H264DecodingThreadRoutine() { DoJob(); }

    CH264FusionCore& m_core;
    std::atomic<bool> m_bQuit{false};
    const size_t m_threadIdx;
    std::thread m_thread;
    std::condition_variable m_wait;
    std::mutex m_waitMutex;
    bool m_bSignalled = false;  // under m_waitMutex
};
