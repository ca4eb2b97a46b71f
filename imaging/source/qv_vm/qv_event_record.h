// The record behind an event handle. Only the event calls and their tests
// look inside it, always under its mutex.
#pragma once

#include "qv_vm/qv_vm.h"

#include <pthread.h>

namespace QuovantSoftware {

// One thread inside qv_event_wait. Nodes live on the waiters' stacks, linked
// in arrival order, so that a pulse can release exactly the threads waiting
// at its moment and a wake-up nobody caused releases nobody.
struct event_waiter_t {
    event_waiter_t* next = nullptr;
    event_waiter_t* prev = nullptr;
    bool released = false;
};

struct event_t {
    pthread_mutex_t mutex;
    pthread_cond_t cond;          // timed on CLOCK_MONOTONIC
    uint32_t state;               // 0 not set, 1 set
    uint32_t resetType;           // QV_VM_MANUAL_RESET or automatic
    uint32_t numWaitingThreads;   // threads inside a wait
    event_waiter_t* firstWaiter;
    event_waiter_t* lastWaiter;
};

inline event_t* event_of(handle h)
{
    return reinterpret_cast<event_t*>(h);
}

} // namespace QuovantSoftware
