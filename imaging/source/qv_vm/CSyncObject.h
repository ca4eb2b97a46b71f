// Common base of the owning event and thread classes.
#pragma once

#include "qv_vm/qv_vm.h"

namespace QuovantSoftware {

// Holds at most one handle; a derived class closes it in its destructor.
class CSyncObject {
public:
    CSyncObject() = default;
    virtual ~CSyncObject() = default;
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;

    virtual eQvStatus Wait(int32_t milliseconds) = 0;
    // Waits without limit.
    eQvStatus Wait() { return Wait(QV_VM_TIME_INFINITE); }

protected:
    handle m_hHandle = nullptr;
};

} // namespace QuovantSoftware
