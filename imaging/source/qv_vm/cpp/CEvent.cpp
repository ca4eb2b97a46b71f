// An owning event.
#include "qv_vm/CEvent.h"

namespace QuovantSoftware {

CEvent::~CEvent()
{
    Close();
}

eQvStatus CEvent::Initialize(bool manualReset, bool initialState)
{
    Close();
    return qv_event_create(&m_hHandle, manualReset ? QV_VM_MANUAL_RESET : QV_VM_AUTOMATIC_RESET,
                           initialState ? QV_VM_STATE_HIGH : QV_VM_STATE_LOW);
}

void CEvent::Set()
{
    qv_event_set(m_hHandle);
}

void CEvent::Reset()
{
    qv_event_reset(m_hHandle);
}

void CEvent::Pulse()
{
    qv_event_pulse(m_hHandle);
}

eQvStatus CEvent::Wait(int32_t milliseconds)
{
    if (!m_hHandle)
        return QV_ERROR_NOT_INITIALIZED;
    return qv_event_wait(m_hHandle, milliseconds);
}

void CEvent::Close()
{
    if (m_hHandle) {
        qv_event_close(m_hHandle);
        m_hHandle = nullptr;
    }
}

} // namespace QuovantSoftware
