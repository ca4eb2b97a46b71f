// The QVMJ decoder core over worker threads: the segments of both pictures
// dealt in rotation to the calling thread and up to seven workers.
#pragma once

#include "qv_vm/TCodecWorkers.h"
#include "qvmj/CDecoderQVMJSingleThread.h"

namespace QuovantSoftware::qvmj {

class CDecoderQVMJMultiThreads : public CDecoderQVMJSingleThread {
public:
    using workers_t = TCodecWorkers<CDecoderQVMJMultiThreads, int16_t, QV_QVMJ_MAX_THREADS>;

    // numThreads: 1 to QV_QVMJ_MAX_THREADS, the calling thread included
    // (0 counts as 1, more as the cap).
    explicit CDecoderQVMJMultiThreads(size_t numThreads);
    ~CDecoderQVMJMultiThreads() override;

    // S_OK, E_OUTOFMEMORY, or E_FAIL when an event or thread cannot be made.
    HRESULT Init(const BITMAPINFOHEADER* pInput, const BITMAPINFOHEADER* pOutput) override;
    eQvStatus DecodeFrame() override;

    // Task t of the frame (entry t of picture 0, then the entries of
    // picture 1) with the objects of thread j.
    static eQvStatus DecodeTask(CDecoderQVMJMultiThreads& owner, uint32_t t, uint32_t j);
    static void* QVMJDecodingThreadRoutine(void* pContext);

private:
    // Every task of thread j's rotation; the first failure of any counts.
    eQvStatus DecodeShare(uint32_t j);

    const size_t m_numThreads;
    int32_t m_threadPriority = 0;
    uint32_t m_activeThreads = 1;
    workers_t m_threadCtx{eWorkerPriorityFallback::Normal};
};

} // namespace QuovantSoftware::qvmj
