// A sleeping lock for sequences on the board's shared buses.
#pragma once

#include "device/Atomic.h"
#include "qv_shim.h"

// A sleeping lock for sequences on the board's shared buses (I2C, SPI,
// flash): taken before the spin lock, never under it or in an interrupt.
class BusLock {
public:
    void Lock()
    {
        for (;;) {
            uint32_t expected = 0;
            if (m_Flag.compare_exchange(expected, 1))
                return;
            qv_sleep_us(100);
        }
    }
    void Unlock() { m_Flag.store(0); }

private:
    Atomic<uint32_t> m_Flag{0};
};

class BusLockHolder {
public:
    explicit BusLockHolder(BusLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
    ~BusLockHolder() { Release(); }
    // Gives the lock back before the end of the scope.
    void Release()
    {
        if (m_Held)
            m_Lock.Unlock();
        m_Held = false;
    }
    BusLockHolder(const BusLockHolder&) = delete;
    BusLockHolder& operator=(const BusLockHolder&) = delete;

private:
    BusLock& m_Lock;
    bool m_Held = true;
};
