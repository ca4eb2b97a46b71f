// An owning thread: destroying it waits for the routine to return.
#pragma once

#include "qv_vm/CSyncObject.h"

namespace QuovantSoftware {

class CThread : public CSyncObject {
public:
    CThread() = default;
    ~CThread() override;

    // Joins and frees a thread held, then starts routine(arg).
    eQvStatus Initialize(QvThreadRoutine routine, void* arg);
    // Joins the thread. The time-out is not used: the wait has no limit.
    // QV_ERROR_INVALID_PARAMETER without a thread, QV_ERROR_FAILED once joined.
    eQvStatus Wait(int32_t milliseconds) override;
    using CSyncObject::Wait;
    eQvStatus GetPriority(int32_t* pThreadPriority);
    eQvStatus IsEqual();
    void SetPriority(int32_t threadPriority);
    void SetAffinityMask(uint32_t threadAffinityMask);
    // Joins the thread, then frees its handle.
    void Close();
};

} // namespace QuovantSoftware
