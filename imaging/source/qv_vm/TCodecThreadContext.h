// One worker of a codec: its start and stop events, its thread, its quit
// flag, the status of its last share and its private scratch buffer.
//
// The protocol: the owner writes a worker's inputs, sets StartEvent(), and
// later waits on StopEvent() before it reads the worker's status and output.
// The worker's routine (one per codec, given the context as its argument)
// loops: wait on StartEvent() without limit; return if Quit(); otherwise do
// share Idx() of Owner() with MCU(), SetThreadStatus(), set StopEvent().
// The events' mutexes order everything the two sides exchange.
#pragma once

#include "qv_basic/qv_basic_types.h"
#include "qv_vm/CEvent.h"
#include "qv_vm/CThread.h"
#include "qv_vm/qv_alloc_guard.h"

#include <cstddef>
#include <cstdint>

namespace QuovantSoftware {

template <class TOwner, class T>
class TCodecThreadContext {
public:
    TCodecThreadContext(TOwner& owner, uint32_t threadIdx) : m_owner(owner), m_threadIdx(threadIdx) {}
    ~TCodecThreadContext() { Close(); }
    TCodecThreadContext(const TCodecThreadContext&) = delete;
    TCodecThreadContext& operator=(const TCodecThreadContext&) = delete;

    // Ends a worker that runs, frees the scratch buffer, takes a new one of
    // mcuUnitSize elements (64-byte aligned, guarded; none for 0) and, when
    // pRoutine is given, makes fresh events and starts pRoutine(this).
    // Without a routine this is the calling thread's own context.
    // QV_ERROR_ALLOCATION, or the status of the failing event or thread call.
    eQvStatus Initialize(size_t mcuUnitSize, QvThreadRoutine pRoutine)
    {
        stop_worker();
        free_scratch();
        m_bQuit = false;
        if (mcuUnitSize != 0) {
            if (mcuUnitSize > SIZE_MAX / sizeof(T))
                return QV_ERROR_ALLOCATION;
            m_pMCU = static_cast<T*>(qvAllocGuarded(mcuUnitSize * sizeof(T), QV_DEFAULT_ALIGNMENT));
            if (!m_pMCU)
                return QV_ERROR_ALLOCATION;
        }
        if (!pRoutine)
            return QV_STATUS_OK;
        if (const eQvStatus s = m_eStart.Initialize(false, false); s != QV_STATUS_OK)
            return s;
        if (const eQvStatus s = m_eStop.Initialize(false, false); s != QV_STATUS_OK)
            return s;
        m_Thread.Close();
        return m_Thread.Initialize(pRoutine, this);
    }

    // The owner's teardown: the worker ends, then everything is released.
    void Close()
    {
        stop_worker();
        free_scratch();
        m_bQuit = false;
        m_Thread.Close();
        m_eStop.Close();
        m_eStart.Close();
    }

    eQvStatus GetThreadStatus() const { return m_qvRes; }
    void SetThreadStatus(eQvStatus status) { m_qvRes = status; }

    TOwner& Owner() const { return m_owner; }
    uint32_t Idx() const { return m_threadIdx; }
    T* MCU() const { return m_pMCU; }
    CEvent& StartEvent() { return m_eStart; }
    CEvent& StopEvent() { return m_eStop; }
    CThread& Thread() { return m_Thread; }
    bool Quit() const { return m_bQuit; }

private:
    // Calls on empty handles fail harmlessly.
    void stop_worker()
    {
        m_bQuit = true;
        m_eStart.Set();
        m_Thread.Wait();
    }

    void free_scratch()
    {
        qvFreeGuarded(m_pMCU);
        m_pMCU = nullptr;
    }

    TOwner& m_owner;
    const uint32_t m_threadIdx;
    T* m_pMCU = nullptr;
    CEvent m_eStart;
    CEvent m_eStop;
    CThread m_Thread;
    volatile eQvStatus m_qvRes = QV_STATUS_OK;
    volatile bool m_bQuit = false;
};

} // namespace QuovantSoftware
