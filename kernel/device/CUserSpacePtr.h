// A caller's address in a remote call: reached only through the shim's user
// copies, and every copy's outcome is checked.
#pragma once

#include <stdint.h>

#include "qv_shim.h"

template <typename T>
class CUserSpacePtr {
public:
    explicit CUserSpacePtr(qv_uaddr_t address) : m_Address(address) {}

    qv_uaddr_t Address() const { return m_Address; }
    bool IsNull() const { return m_Address == 0; }

    // 0, or -14 (EFAULT) when any byte could not be written.
    int32_t CopyOut(const T& value) const { return qv_copy_to_user(m_Address, &value, sizeof(T)) == 0 ? 0 : -14; }
    // 0, or -14 (EFAULT) when any byte could not be read.
    int32_t CopyIn(T& value) const { return qv_copy_from_user(&value, m_Address, sizeof(T)) == 0 ? 0 : -14; }

private:
    qv_uaddr_t m_Address;
};
