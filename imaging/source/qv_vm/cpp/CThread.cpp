// An owning thread.
#include "qv_vm/CThread.h"

namespace QuovantSoftware {

CThread::~CThread()
{
    Close();
}

eQvStatus CThread::Initialize(QvThreadRoutine routine, void* arg)
{
    Close();
    return qv_thread_create(&m_hHandle, routine, arg);
}

eQvStatus CThread::Wait(int32_t)
{
    return qv_thread_join(m_hHandle);
}

eQvStatus CThread::GetPriority(int32_t* pThreadPriority)
{
    return qv_thread_get_priority(m_hHandle, pThreadPriority);
}

eQvStatus CThread::IsEqual()
{
    return qv_thread_is_equal(m_hHandle);
}

void CThread::SetPriority(int32_t threadPriority)
{
    qv_thread_set_priority(m_hHandle, threadPriority);
}

void CThread::SetAffinityMask(uint32_t threadAffinityMask)
{
    qv_thread_set_affinity_mask(m_hHandle, threadAffinityMask);
}

void CThread::Close()
{
    if (m_hHandle) {
        // A joined thread's handle is only freed; close detaches only a
        // thread whose join failed (the thread's own handle, say).
        qv_thread_join(m_hHandle);
        qv_thread_close_handle(m_hHandle);
        m_hHandle = nullptr;
    }
}

} // namespace QuovantSoftware
