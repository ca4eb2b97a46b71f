// Threads over POSIX threads. Priorities and affinity are refused.
#include "qv_vm/qv_vm.h"

#include <pthread.h>
#include <sched.h>

#include <new>

namespace {

// Keeps a small heap record for each thread, whose address serves as the opaque handle. Creation
// stores the thread id in it, a successful join marks it, and close detaches the thread unless it
// was joined and then deletes the record, so a handle is dead after close. The joined flag has no
// lock around it, so callers must not join and close one handle at the same time.
struct thread_cell {
    pthread_t id;
    // A joined thread must be neither joined nor detached again.
    bool joined = false;
};

thread_cell* cell_of(handle h)
{
    return reinterpret_cast<thread_cell*>(h);
}

} // namespace

namespace QuovantSoftware {

timespec qv_vm_sleep_interval(uint32_t dMilliseconds)
{
    timespec t;
    // 1500 ms becomes 1 s and 500000000 ns. The remainder is at most 999 ms, which keeps tv_nsec
    // below the 1000000000 that nanosleep refuses.
    t.tv_sec = static_cast<time_t>(dMilliseconds / 1000);
    t.tv_nsec = static_cast<long>(dMilliseconds % 1000) * 1000000L;
    return t;
}

} // namespace QuovantSoftware

eQvStatus qv_thread_create(handle* phThread, QvThreadRoutine pRoutine, void* pArg)
{
    if (!phThread)
        return QV_ERROR_NULL_POINTER;
    *phThread = nullptr;
    if (!pRoutine)
        return QV_ERROR_NULL_POINTER;
    auto* cell = new (std::nothrow) thread_cell{};
    if (!cell)
        return QV_ERROR_ALLOCATION;
    // The new thread may already run before *phThread is written below, so the routine cannot
    // count on finding its handle there.
    if (pthread_create(&cell->id, nullptr, pRoutine, pArg) != 0) {
        delete cell;
        return QV_ERROR_FAILED;
    }
    *phThread = reinterpret_cast<handle>(cell);
    return QV_STATUS_OK;
}

eQvStatus qv_thread_join(handle hThread)
{
    if (!hThread)
        return QV_ERROR_INVALID_PARAMETER;
    thread_cell* cell = cell_of(hThread);
    // The flag is tested first because POSIX leaves a second join of the same id undefined. A
    // failed join leaves the flag false, so close still detaches the thread.
    if (cell->joined || pthread_join(cell->id, nullptr) != 0)
        return QV_ERROR_FAILED;
    cell->joined = true;
    return QV_STATUS_OK;
}

eQvStatus qv_thread_close_handle(handle hThread)
{
    if (!hThread)
        return QV_ERROR_INVALID_PARAMETER;
    thread_cell* cell = cell_of(hThread);
    if (!cell->joined)
        pthread_detach(cell->id);
    delete cell;
    return QV_STATUS_OK;
}

eQvStatus qv_thread_is_equal(handle hThread)
{
    if (!hThread)
        return QV_ERROR_INVALID_PARAMETER;
    return pthread_equal(cell_of(hThread)->id, pthread_self()) ? QV_STATUS_OK : QV_ERROR_FAILED;
}

eQvStatus qv_thread_get_priority(handle hThread, int32_t* pThreadPriority)
{
    if (!hThread)
        return QV_ERROR_INVALID_PARAMETER;
    if (!pThreadPriority)
        return QV_ERROR_NULL_POINTER;
    return QV_ERROR_UNSUPPORTED;
}

eQvStatus qv_thread_get_current_priority(int32_t* pThreadPriority)
{
    if (!pThreadPriority)
        return QV_ERROR_NULL_POINTER;
    return QV_ERROR_UNSUPPORTED;
}

eQvStatus qv_thread_set_priority(handle hThread, int32_t)
{
    if (!hThread)
        return QV_ERROR_INVALID_PARAMETER;
    return QV_ERROR_UNSUPPORTED;
}

eQvStatus qv_thread_set_current_priority(int32_t)
{
    return QV_ERROR_UNSUPPORTED;
}

eQvStatus qv_thread_set_affinity_mask(handle hThread, uint32_t)
{
    if (!hThread)
        return QV_ERROR_INVALID_PARAMETER;
    return QV_ERROR_UNSUPPORTED;
}

eQvStatus qv_thread_set_current_affinity_mask(uint32_t)
{
    return QV_ERROR_UNSUPPORTED;
}

void qv_thread_sleep(uint32_t dMilliseconds)
{
    const timespec interval = QuovantSoftware::qv_vm_sleep_interval(dMilliseconds);
    nanosleep(&interval, nullptr);
}

eQvStatus qv_thread_switch()
{
    sched_yield();
    return QV_STATUS_OK;
}
