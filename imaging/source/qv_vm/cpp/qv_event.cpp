// Manual- and automatic-reset events over a POSIX mutex and condition.
#include "qv_vm/qv_event_record.h"

#include <cerrno>
#include <new>

using QuovantSoftware::event_of;
using QuovantSoftware::event_t;
using QuovantSoftware::event_waiter_t;

namespace {

bool is_manual(const event_t* e)
{
    return e->resetType == QV_VM_MANUAL_RESET;
}

void link_waiter(event_t* e, event_waiter_t* w)
{
    w->prev = e->lastWaiter;
    if (e->lastWaiter)
        e->lastWaiter->next = w;
    else
        e->firstWaiter = w;
    e->lastWaiter = w;
    e->numWaitingThreads++;
}

void unlink_waiter(event_t* e, event_waiter_t* w)
{
    (w->prev ? w->prev->next : e->firstWaiter) = w->next;
    (w->next ? w->next->prev : e->lastWaiter) = w->prev;
    e->numWaitingThreads--;
}

void release_all(event_t* e)
{
    for (event_waiter_t* w = e->firstWaiter; w; w = w->next)
        w->released = true;
}

void release_oldest(event_t* e)
{
    for (event_waiter_t* w = e->firstWaiter; w; w = w->next) {
        if (!w->released) {
            w->released = true;
            return;
        }
    }
}

} // namespace

namespace QuovantSoftware {

timespec qv_vm_deadline(timespec now, int32_t dMilliseconds)
{
    timespec t;
    t.tv_sec = now.tv_sec + dMilliseconds / 1000;
    t.tv_nsec = now.tv_nsec + static_cast<long>(dMilliseconds % 1000) * 1000000L;
    if (t.tv_nsec > 999999999L) {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000L;
    }
    return t;
}

} // namespace QuovantSoftware

eQvStatus qv_event_create(handle* phEvent, uint32_t resetType, uint32_t initialState)
{
    if (!phEvent)
        return QV_ERROR_NULL_POINTER;
    *phEvent = nullptr;
    auto* e = new (std::nothrow) event_t{};
    if (!e)
        return QV_ERROR_ALLOCATION;
    if (pthread_mutex_init(&e->mutex, nullptr) != 0) {
        delete e;
        return QV_ERROR_FAILED;
    }
    // Deadlines on the monotonic clock: a step of the wall clock neither
    // stretches nor cuts a wait.
    pthread_condattr_t attr;
    bool condOk = pthread_condattr_init(&attr) == 0;
    if (condOk) {
        condOk = pthread_condattr_setclock(&attr, CLOCK_MONOTONIC) == 0 && pthread_cond_init(&e->cond, &attr) == 0;
        pthread_condattr_destroy(&attr);
    }
    if (!condOk) {
        pthread_mutex_destroy(&e->mutex);
        delete e;
        return QV_ERROR_FAILED;
    }
    e->resetType = resetType;
    e->state = initialState != 0 ? 1 : 0;
    *phEvent = reinterpret_cast<handle>(e);
    return QV_STATUS_OK;
}

eQvStatus qv_event_close(handle hEvent)
{
    if (!hEvent)
        return QV_ERROR_INVALID_PARAMETER;
    event_t* e = event_of(hEvent);
    pthread_cond_destroy(&e->cond);
    pthread_mutex_destroy(&e->mutex);
    delete e;
    return QV_STATUS_OK;
}

eQvStatus qv_event_set(handle hEvent)
{
    if (!hEvent)
        return QV_ERROR_INVALID_PARAMETER;
    event_t* e = event_of(hEvent);
    if (pthread_mutex_lock(&e->mutex) != 0)
        return QV_ERROR_FAILED;
    eQvStatus result = QV_STATUS_OK;
    if (e->state == 0) {
        e->state = 1;
        if (e->numWaitingThreads > 0) {
            // A manual event releases the waiters of this moment even if it is
            // reset before they run; an automatic one goes to whichever
            // waiter takes the state first.
            if (is_manual(e))
                release_all(e);
            if (pthread_cond_broadcast(&e->cond) != 0)
                result = QV_ERROR_FAILED;
        }
    }
    pthread_mutex_unlock(&e->mutex);
    return result;
}

eQvStatus qv_event_reset(handle hEvent)
{
    if (!hEvent)
        return QV_ERROR_INVALID_PARAMETER;
    event_t* e = event_of(hEvent);
    if (pthread_mutex_lock(&e->mutex) != 0)
        return QV_ERROR_FAILED;
    e->state = 0;
    pthread_mutex_unlock(&e->mutex);
    return QV_STATUS_OK;
}

eQvStatus qv_event_pulse(handle hEvent)
{
    if (!hEvent)
        return QV_ERROR_INVALID_PARAMETER;
    event_t* e = event_of(hEvent);
    if (pthread_mutex_lock(&e->mutex) != 0)
        return QV_ERROR_FAILED;
    eQvStatus result = QV_STATUS_OK;
    e->state = 0;
    if (e->numWaitingThreads > 0) {
        if (is_manual(e))
            release_all(e);
        else
            release_oldest(e);
        if (pthread_cond_broadcast(&e->cond) != 0)
            result = QV_ERROR_FAILED;
    }
    pthread_mutex_unlock(&e->mutex);
    return result;
}

eQvStatus qv_event_wait(handle hEvent, int32_t dMilliseconds)
{
    if (!hEvent)
        return QV_ERROR_INVALID_PARAMETER;
    event_t* e = event_of(hEvent);
    if (pthread_mutex_lock(&e->mutex) != 0)
        return QV_ERROR_RESOURCE_LOCKED;

    const uint32_t othersWaiting = e->numWaitingThreads;
    // A set event lets a newcomer through when nobody queues before it, and
    // always when it is manual: it releases everybody anyway.
    if (e->state != 0 && (othersWaiting == 0 || is_manual(e))) {
        if (!is_manual(e))
            e->state = 0;
        pthread_mutex_unlock(&e->mutex);
        return QV_STATUS_OK;
    }
    if (e->state == 0 && dMilliseconds == 0 && othersWaiting == 0) {
        pthread_mutex_unlock(&e->mutex);
        return QV_STATUS_WAIT_TIMEOUT;
    }

    // Time-outs below QV_VM_TIME_INFINITE are outside the contract; they
    // only look, rather than wait forever.
    const bool infinite = dMilliseconds == QV_VM_TIME_INFINITE;
    timespec deadline{};
    if (!infinite) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        deadline = QuovantSoftware::qv_vm_deadline(now, dMilliseconds < 0 ? 0 : dMilliseconds);
    }

    event_waiter_t self;
    link_waiter(e, &self);
    eQvStatus result;
    for (;;) {
        const int rc = infinite ? pthread_cond_wait(&e->cond, &e->mutex)
                                : pthread_cond_timedwait(&e->cond, &e->mutex, &deadline);
        if (self.released) {
            result = QV_STATUS_OK;
            break;
        }
        if (e->state == 1) {
            if (!is_manual(e))
                e->state = 0;
            result = QV_STATUS_OK;
            break;
        }
        if (rc == 0)
            continue; // woken by nothing of ours: wait on
        result = rc == ETIMEDOUT ? QV_STATUS_WAIT_TIMEOUT
                 : rc == EINVAL  ? QV_ERROR_INVALID_PARAMETER
                 : rc == EPERM   ? QV_ERROR_RESOURCE_LOCKED
                                 : QV_ERROR_FAILED;
        break;
    }
    unlink_waiter(e, &self);
    // A set that this waiter did not consume belongs to the others, who may
    // all be asleep again by now.
    if (e->state != 0 && e->numWaitingThreads > 0)
        pthread_cond_broadcast(&e->cond);
    pthread_mutex_unlock(&e->mutex);
    return result;
}
