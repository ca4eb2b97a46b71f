// The image library's operating-system layer: events in the manner of
// manual- and automatic-reset events, and threads. Every call returns an
// eQvStatus; none throws.
#pragma once

#include "qv_basic/qv_basic_types.h"

#include <cstdint>
#include <ctime>

namespace QuovantSoftware {
struct _handle_t;
}

// An event or a thread; the creator gives it back with the matching close.
using handle = QuovantSoftware::_handle_t*;
using QvThreadRoutine = void* (*)(void*);

enum : int32_t { QV_VM_TIME_INFINITE = -1 };
enum : uint32_t { QV_VM_AUTOMATIC_RESET = 0, QV_VM_MANUAL_RESET = 1 };
enum : uint32_t { QV_VM_STATE_LOW = 0, QV_VM_STATE_HIGH = 1 };
enum : int32_t {
    QV_VM_PRIORITY_IDLE = -15,
    QV_VM_PRIORITY_LOWEST = -2,
    QV_VM_PRIORITY_BELOW_NORMAL = -1,
    QV_VM_PRIORITY_NORMAL = 0,
    QV_VM_PRIORITY_ABOVE_NORMAL = 1,
    QV_VM_PRIORITY_HIGHEST = 2,
    QV_VM_PRIORITY_TIME_CRITICAL = 15,
};

// Events. A null handle gives QV_ERROR_INVALID_PARAMETER everywhere.
//
// Create: resetType QV_VM_MANUAL_RESET makes a manual-reset event, any other
// value an automatic one; a non-zero initialState starts it set. A null out
// pointer gives QV_ERROR_NULL_POINTER; otherwise *phEvent is cleared first
// and stays null on failure (QV_ERROR_ALLOCATION, or QV_ERROR_FAILED when the
// mutex or condition cannot be made).
eQvStatus qv_event_create(handle* phEvent, uint32_t resetType, uint32_t initialState);
// No thread may still wait on the event.
eQvStatus qv_event_close(handle hEvent);
// Sets the event. An automatic event then releases exactly one waiter (or
// the next thread to wait); a manual one releases every thread waiting now
// and stays set until reset.
eQvStatus qv_event_set(handle hEvent);
eQvStatus qv_event_reset(handle hEvent);
// Leaves the event not set and releases the threads waiting at this moment:
// all of them for a manual event, one for an automatic one.
eQvStatus qv_event_pulse(handle hEvent);
// Waits until the event is set or pulsed: QV_STATUS_OK, or
// QV_STATUS_WAIT_TIMEOUT when dMilliseconds pass first. QV_VM_TIME_INFINITE
// waits without limit, 0 only looks. A thread that finds the event set with
// others already waiting does not pass them.
eQvStatus qv_event_wait(handle hEvent, int32_t dMilliseconds);

// Threads. The handle lives until qv_thread_close_handle.
//
// Create: a null routine or out pointer gives QV_ERROR_NULL_POINTER;
// QV_ERROR_ALLOCATION or QV_ERROR_FAILED leave *phThread null.
eQvStatus qv_thread_create(handle* phThread, QvThreadRoutine pRoutine, void* pArg);
// Waits for the thread to end; a thread can be joined once, a second join
// gives QV_ERROR_FAILED.
eQvStatus qv_thread_join(handle hThread);
// Frees the handle; a thread that was not joined is detached first and
// reclaimed when it ends.
eQvStatus qv_thread_close_handle(handle hThread);
// QV_STATUS_OK when the handle's thread is the calling one, else QV_ERROR_FAILED.
eQvStatus qv_thread_is_equal(handle hThread);
// Priorities and affinity cannot be read or changed on this platform:
// QV_ERROR_UNSUPPORTED, and nothing is written or changed.
eQvStatus qv_thread_get_priority(handle hThread, int32_t* pThreadPriority);
eQvStatus qv_thread_get_current_priority(int32_t* pThreadPriority);
eQvStatus qv_thread_set_priority(handle hThread, int32_t threadPriority);
eQvStatus qv_thread_set_current_priority(int32_t threadPriority);
eQvStatus qv_thread_set_affinity_mask(handle hThread, uint32_t threadAffinityMask);
eQvStatus qv_thread_set_current_affinity_mask(uint32_t threadAffinityMask);
// One nanosleep of the whole interval; a signal may end it early.
void qv_thread_sleep(uint32_t dMilliseconds);
// Yields the processor.
eQvStatus qv_thread_switch();

namespace QuovantSoftware {

// The absolute time dMilliseconds after now (of the clock the events time
// their waits with), nanoseconds carried into seconds.
timespec qv_vm_deadline(timespec now, int32_t dMilliseconds);
// The interval qv_thread_sleep asks the system for.
timespec qv_vm_sleep_interval(uint32_t dMilliseconds);

} // namespace QuovantSoftware
