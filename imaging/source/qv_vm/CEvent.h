// An owning event.
#pragma once

#include "qv_vm/CSyncObject.h"

namespace QuovantSoftware {

class CEvent : public CSyncObject {
public:
    CEvent() = default;
    ~CEvent() override;

    // Closes the event held, then creates a new one (the library's own are
    // automatic and not set); the status of the creation.
    eQvStatus Initialize(bool manualReset = false, bool initialState = false);
    // No effect without an event.
    void Set();
    void Reset();
    void Pulse();
    // QV_ERROR_NOT_INITIALIZED without an event, else as qv_event_wait.
    eQvStatus Wait(int32_t milliseconds) override;
    using CSyncObject::Wait;
    void Close();
};

} // namespace QuovantSoftware
