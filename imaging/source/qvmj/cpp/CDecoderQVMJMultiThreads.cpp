// The QVMJ decoder core over worker threads.
#include "qvmj/CDecoderQVMJMultiThreads.h"

#include "qv_vm/qv_vm.h"

namespace QuovantSoftware::qvmj {

CDecoderQVMJMultiThreads::CDecoderQVMJMultiThreads(size_t numThreads)
    : m_numThreads(numThreads == 0 ? 1 : (numThreads > QV_QVMJ_MAX_THREADS ? QV_QVMJ_MAX_THREADS : numThreads))
{
}

CDecoderQVMJMultiThreads::~CDecoderQVMJMultiThreads()
{
    // The workers use the writers and buffers: they end first.
    m_threadCtx.Close();
}

HRESULT CDecoderQVMJMultiThreads::Init(const BITMAPINFOHEADER* pInput, const BITMAPINFOHEADER* pOutput)
{
    m_threadCtx.Close();
    if (const HRESULT hr = CDecoderQVMJSingleThread::Init(pInput, pOutput); hr != S_OK)
        return hr;
    try {
        for (size_t j = 1; j < m_numThreads; ++j) {
            m_imageWriter.push_back(std::make_unique<TMJPEGImageWriter<0>>());
            m_imageWriterProgressive.push_back(std::make_unique<TMJPEGImageWriter<1>>());
            m_imageWriter420.push_back(std::make_unique<TMJPEGImageWriter420<1>>());
            m_imageWriter420Field.push_back(std::make_unique<TMJPEGImageWriter420<0>>());
            m_pMCU.push_back(std::make_unique<CMCU>(6, 6));
            if (!m_pMCU.back()->m_lpsMCUData)
                return E_OUTOFMEMORY;
        }
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    const eQvStatus s = m_threadCtx.Initialize(*this, uint32_t(m_numThreads), 0, QVMJDecodingThreadRoutine);
    if (s == QV_ERROR_ALLOCATION)
        return E_OUTOFMEMORY;
    return s == QV_STATUS_OK ? S_OK : E_FAIL;
}

eQvStatus CDecoderQVMJMultiThreads::DecodeTask(CDecoderQVMJMultiThreads& owner, uint32_t t, uint32_t j)
{
    const uint32_t n0 = owner.m_DecFieldsInfo[0].app1Params.numEntries;
    if (t < n0)
        return owner.DecodeEntry(owner.m_DecFieldsInfo[0], t, j);
    return owner.DecodeEntry(owner.m_DecFieldsInfo[1], t - n0, j);
}

eQvStatus CDecoderQVMJMultiThreads::DecodeShare(uint32_t j)
{
    const uint32_t tasks = m_DecFieldsInfo[0].app1Params.numEntries +
                           (Progressive() ? 0 : m_DecFieldsInfo[1].app1Params.numEntries);
    eQvStatus status = QV_STATUS_OK;
    for (uint32_t t = j; t < tasks; t += m_activeThreads)
        status = qvFirstFailure(status, DecodeTask(*this, t, j));
    return status;
}

void* CDecoderQVMJMultiThreads::QVMJDecodingThreadRoutine(void* pContext)
{
    qvRunCodecWorker(static_cast<workers_t::context_t*>(pContext),
                     [](workers_t::context_t& ctx) { return ctx.Owner().DecodeShare(ctx.Idx()); });
    return nullptr;
}

eQvStatus CDecoderQVMJMultiThreads::DecodeFrame()
{
    if (m_threadCtx.Threads() == 0)
        return QV_ERROR_NOT_INITIALIZED;
    const uint32_t tasks = m_DecFieldsInfo[0].app1Params.numEntries +
                           (Progressive() ? 0 : m_DecFieldsInfo[1].app1Params.numEntries);
    if (tasks == 0) {
        int32_t priority = 0;
        const eQvStatus s = qv_thread_get_current_priority(&priority);
        return s != QV_STATUS_OK ? s : QV_ERROR_FAILED;
    }
    m_activeThreads = std::min<uint32_t>(m_threadCtx.Threads(), tasks);
    const eQvStatus status =
        m_threadCtx.Run(m_activeThreads, [this](workers_t::context_t&) { return DecodeShare(0); });
    m_threadPriority = m_threadCtx.LastPriority();
    return status;
}

} // namespace QuovantSoftware::qvmj
