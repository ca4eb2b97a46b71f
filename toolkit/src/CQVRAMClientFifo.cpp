// The client end of a RAM FIFO.
#include "CQVRAMClientFifo.h"

#include <string>
#include <utility>

#include "qv/QVSmartPtr.h"

namespace qvtk {

HRESULT CQVRAMClientFifo::FinalConstruct2(int writer, long size, IQVRAMServerFifo* server) {
    if (size < 1) return E_INVALIDARG;
    if (server == nullptr) return E_POINTER;
    qv::GUID id{};
    if (HRESULT hr = server->GetIdGuid(&id); FAILED(hr)) return hr;
    m_RingSize = static_cast<std::uint64_t>(size);
    std::string name;
    try {
        name = "RAMF_" + qv::guid_to_qvstring(id);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    std::uint8_t* data = nullptr;
    bool created = false;
    if (HRESULT hr = m_Section.Open(std::move(name), m_RingSize, &data, true, &created); hr != S_OK) return hr;
    m_pData = data;
    m_bCreated = created;
    if (HRESULT hr = CreateGITEntry(server, m_Cookie); FAILED(hr)) return hr;
    m_bWriter = writer != 0;
    return S_OK;
}

void CQVRAMClientFifo::FinalRelease() {
    // When ours was the last reference, the server FIFO leaves its
    // manager's list and stops serving the ring.
    DeleteGITEntry(m_Cookie);
    m_Section.Close();
    m_pData = nullptr;
}

HRESULT CQVRAMClientFifo::Server(IQVRAMServerFifoInternal** server) const {
    *server = nullptr;
    if (m_Cookie == 0) return E_INVALIDARG;
    if (HRESULT hr =
            GetInterfaceFromGlobal(m_Cookie, IQVRAMServerFifoInternal::__uuid, reinterpret_cast<void**>(server));
        FAILED(hr))
        return hr;
    return *server != nullptr ? S_OK : E_NOINTERFACE;
}

HRESULT CQVRAMClientFifo::GetChunksCount(int* count) { return CQVRAMCommonFifo::GetChunksCount(count); }

HRESULT CQVRAMClientFifo::GetFifoStats(int* chunks, long* size, long* used, long* tailFree, long* headFree) {
    return CQVRAMCommonFifo::GetFifoStats(chunks, size, used, tailFree, headFree);
}

HRESULT CQVRAMClientFifo::GetChunksBuff(std::uint32_t maxSize, std::uint32_t minSize, std::uint8_t** data,
                                        std::uint32_t* size, int timeoutMs) {
    HRESULT hr = CQVRAMCommonFifo::GetChunksBuff(maxSize, minSize, data, size);
    if (FAILED(hr)) return hr;
    if (*size != 0) return S_OK;

    {
        qv::QVSmartPtr<IQVRAMServerFifoInternal> server;
        if (hr = Server(&server); FAILED(hr)) return hr;
        std::uint32_t readNumber = 0;
        if (hr = server->GetReadSQNmb(&readNumber); FAILED(hr)) return hr;
        // Our chunks carry consecutive numbers from the oldest on; the reader
        // has consumed those before readNumber. A number outside our list
        // would mean freeing room the reader may still be using.
        if (!m_Chunks.empty()) {
            const std::uint32_t consumed = readNumber - m_Chunks.front().SQNmb;
            if (consumed > m_Chunks.size()) return E_FAIL;
            DropOldest(consumed);
        }
        if (hr = CQVRAMCommonFifo::GetChunksBuff(maxSize, minSize, data, size); FAILED(hr)) return hr;
    }

    if (*size == 0 && timeoutMs != 0) {
        if (timeoutMs > 0) SleepForRoom(timeoutMs);
        if (hr = GetChunksBuff(maxSize, minSize, data, size, 0); FAILED(hr)) return hr;
    }
    return *size != 0 ? S_OK : S_FALSE;
}

HRESULT CQVRAMClientFifo::ConfirmChunkSize(std::uint32_t offset, std::uint32_t size, CQVRAMFifoChunkClientInfo* info) {
    const std::uint64_t writePosition = m_WritePosition;
    if (HRESULT hr = CQVRAMCommonFifo::ConfirmChunkSize(offset, size, info); FAILED(hr)) return hr;

    qv::QVSmartPtr<IQVRAMServerFifoInternal> server;
    HRESULT hr = Server(&server);
    if (SUCCEEDED(hr)) {
        const CQVRAMFifoChunkInfoInternal chunk = m_Chunks.back();
        hr = m_bCreated ? server->WriteDataChunkAll(chunk, static_cast<int>(chunk.Size), m_pData + chunk.Offset)
                        : server->WriteDataChunkDescr(chunk);
    }
    // Keeping a chunk the server never listed would put every later number
    // out of step with the reader's.
    if (FAILED(hr)) TakeBackNewest(writePosition);
    return hr;
}

HRESULT CQVRAMClientFifo::GetChunksInfo(int maxCount, CQVRAMFifoChunkInfo* infos, int* count) {
    HRESULT hr = CQVRAMCommonFifo::GetChunksInfo(maxCount, infos, count);
    if (FAILED(hr)) return hr;
    if (*count > 0) return S_OK;

    qv::QVSmartPtr<IQVRAMServerFifoInternal> server;
    if (hr = Server(&server); FAILED(hr)) return hr;
    CQVRAMFifoChunkInfoInternal fetched[kFetchCount];
    int fetchedCount = 0;
    if (hr = server->GetServerChunks(m_WriteSQNmb, kFetchCount, fetched, &fetchedCount); FAILED(hr)) return hr;
    if (fetchedCount < 0 || fetchedCount > kFetchCount) return E_FAIL;
    for (int i = 0; i < fetchedCount; ++i) {
        const CQVRAMFifoChunkInfoInternal& chunk = fetched[i];
        // Its bytes are about to be copied into our ring or handed out as a
        // pointer into it.
        if (!AcceptsDescriptor(chunk)) return E_FAIL;
        if (m_bCreated && chunk.Size != 0) {
            if (hr = server->ReadDataChunk(chunk, static_cast<int>(chunk.Size), m_pData + chunk.Offset); FAILED(hr))
                return hr;
        }
        if (hr = AppendDescriptor(chunk); FAILED(hr)) return hr;
    }
    return CQVRAMCommonFifo::GetChunksInfo(maxCount, infos, count);
}

HRESULT CQVRAMClientFifo::SkipChunks(int count) {
    if (HRESULT hr = CQVRAMCommonFifo::SkipChunks(count); FAILED(hr)) return hr;
    qv::QVSmartPtr<IQVRAMServerFifoInternal> server;
    if (HRESULT hr = Server(&server); FAILED(hr)) return hr;
    return server->SkipUntilNumber(m_ReadSQNmb);
}

HRESULT CQVRAMClientFifo::GetIdGuid(qv::GUID* id) {
    if (id == nullptr) return E_POINTER;
    if (m_Cookie == 0) return E_INVALIDARG;
    qv::QVSmartPtr<IQVRAMServerFifo> server;
    if (HRESULT hr = GetInterfaceFromGlobal(m_Cookie, IQVRAMServerFifo::__uuid, reinterpret_cast<void**>(&server));
        FAILED(hr))
        return hr;
    if (!server) return E_NOINTERFACE;
    return server->GetIdGuid(id);
}

}  // namespace qvtk
