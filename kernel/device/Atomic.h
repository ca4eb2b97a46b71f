// Atomic words for state that contexts read without the device lock. The
// core has no <atomic>; the compiler's builtins give the same guarantees.
#pragma once

template <typename T>
class Atomic {
public:
    constexpr Atomic(T value = T()) : m_Value(value) {}
    Atomic(const Atomic&) = delete;
    Atomic& operator=(const Atomic&) = delete;

    T load() const { return __atomic_load_n(&m_Value, __ATOMIC_ACQUIRE); }
    void store(T value) { __atomic_store_n(&m_Value, value, __ATOMIC_RELEASE); }
    // Returns the value before the addition.
    T fetch_add(T delta) { return __atomic_fetch_add(&m_Value, delta, __ATOMIC_ACQ_REL); }
    bool compare_exchange(T& expected, T desired)
    {
        return __atomic_compare_exchange_n(&m_Value, &expected, desired, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
    }

private:
    T m_Value;
};
