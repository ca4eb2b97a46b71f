// The device spin lock with its holder recorded: "lock unless I hold it"
// must not mistake another processor's hold for its own.
#pragma once

#include "device/Atomic.h"
#include "qv_shim.h"

class DeviceLock {
public:
    void Init()
    {
        qv_spin_lock_init(&m_Spin);
        m_Holder.store(nullptr);
    }
    void Lock()
    {
        qv_spin_lock(&m_Spin);
        m_Holder.store(qv_current());
    }
    void Unlock()
    {
        m_Holder.store(nullptr);
        qv_spin_unlock(&m_Spin);
    }
    void LockIrqSave(uint64_t* save0, uint64_t* save1)
    {
        qv_spin_lock_irqsave(&m_Spin, save0, save1);
        m_Holder.store(qv_current());
    }
    void UnlockIrqRestore(uint64_t save0, uint64_t save1)
    {
        m_Holder.store(nullptr);
        qv_spin_unlock_irqrestore(&m_Spin, save0, save1);
    }
    // Held by anyone.
    bool IsLocked() { return qv_spin_is_locked(&m_Spin) != 0; }
    // Held by the calling context; only the holder can see itself here.
    bool IsHeldByCaller() const { return m_Holder.load() == qv_current(); }

private:
    qv_spinlock_t m_Spin;
    Atomic<qv_task_t*> m_Holder{nullptr};
};

// Locks in a scope unless the caller already holds the lock.
class DeviceLockUnlessHeld {
public:
    DeviceLockUnlessHeld(DeviceLock& lock, bool wanted) : m_Lock(lock)
    {
        m_Locked = wanted && !lock.IsHeldByCaller();
        if (m_Locked)
            m_Lock.Lock();
    }
    ~DeviceLockUnlessHeld()
    {
        if (m_Locked)
            m_Lock.Unlock();
    }
    DeviceLockUnlessHeld(const DeviceLockUnlessHeld&) = delete;
    DeviceLockUnlessHeld& operator=(const DeviceLockUnlessHeld&) = delete;

private:
    DeviceLock& m_Lock;
    bool m_Locked;
};
