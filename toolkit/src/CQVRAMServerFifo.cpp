// The server end of a RAM FIFO.
#include "CQVRAMServerFifo.h"

#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "ListedRelease.h"
#include "CQVRAMServerFifoMgr.h"
#include "QVToolkitPlatform.h"

namespace qvtk {

CQVRAMServerFifo::CQVRAMServerFifo() : m_Id(QVCreateGuid()) {}

HRESULT CQVRAMServerFifo::FinalConstruct2(int writer, long size, CQVRAMServerFifoMgr* manager, int lock) {
    if (size < 1) return E_INVALIDARG;
    m_RingSize = static_cast<std::uint64_t>(size);
    if (manager != nullptr) {
        static_cast<IQVRAMServerFifoMgrEx*>(manager)->AddRef();
        m_pManager = manager;
    }
    std::string name;
    try {
        name = "RAMF_" + qv::guid_to_qvstring(m_Id);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    std::uint8_t* data = nullptr;
    const HRESULT hr = m_Section.Create(std::move(name), m_RingSize, &data, lock != 0);
    if (hr == S_OK) {
        m_pData = data;
        m_bWriter = writer != 0;
    }
    return hr;
}

void CQVRAMServerFifo::FinalRelease() {
    if (CQVRAMServerFifoMgr* manager = std::exchange(m_pManager, nullptr)) {
        manager->RemoveFifoByGUID(m_Id, this);
        static_cast<IQVRAMServerFifoMgrEx*>(manager)->Release();
    }
    m_Section.Close();
    m_pData = nullptr;
}

std::uint32_t CQVRAMServerFifo::NonDelegatingRelease() {
    std::uint32_t left = 0;
    if (!IsLastReleaseOfListed(m_RefCount, m_pManager, [this] { m_pManager->RemoveFifoByGUID(m_Id, this); }, &left))
        return left;
    return QVUnknown::NonDelegatingRelease();
}

HRESULT CQVRAMServerFifo::GetChunksCount(int* count) {
    std::lock_guard guard(*this);
    return CQVRAMCommonFifo::GetChunksCount(count);
}

HRESULT CQVRAMServerFifo::GetChunksInfo(int maxCount, CQVRAMFifoChunkInfo* infos, int* count) {
    std::lock_guard guard(*this);
    return CQVRAMCommonFifo::GetChunksInfo(maxCount, infos, count);
}

HRESULT CQVRAMServerFifo::SkipChunks(int count) {
    std::lock_guard guard(*this);
    return CQVRAMCommonFifo::SkipChunks(count);
}

HRESULT CQVRAMServerFifo::GetChunksBuff(std::uint32_t maxSize, std::uint32_t minSize, std::uint8_t** data,
                                        std::uint32_t* size, int timeoutMs) {
    HRESULT hr;
    {
        std::lock_guard guard(*this);
        hr = CQVRAMCommonFifo::GetChunksBuff(maxSize, minSize, data, size);
    }
    if (FAILED(hr) || *size != 0 || timeoutMs == 0) return hr;
    if (timeoutMs > 0) SleepForRoom(timeoutMs);
    return GetChunksBuff(maxSize, minSize, data, size, 0);
}

HRESULT CQVRAMServerFifo::ConfirmChunkSize(std::uint32_t offset, std::uint32_t size, CQVRAMFifoChunkClientInfo* info) {
    std::lock_guard guard(*this);
    return CQVRAMCommonFifo::ConfirmChunkSize(offset, size, info);
}

HRESULT CQVRAMServerFifo::GetFifoStats(int* chunks, long* size, long* used, long* tailFree, long* headFree) {
    // The reader and the writer change the list from their own threads.
    std::lock_guard guard(*this);
    return CQVRAMCommonFifo::GetFifoStats(chunks, size, used, tailFree, headFree);
}

HRESULT CQVRAMServerFifo::GetIdGuid(qv::GUID* id) {
    if (id == nullptr) return E_POINTER;
    *id = m_Id;
    return S_OK;
}

bool CQVRAMServerFifo::AcceptsFromClient(const CQVRAMFifoChunkInfoInternal& chunk) const {
    return !m_bWriter && m_pData != nullptr && AcceptsDescriptor(chunk);
}

HRESULT CQVRAMServerFifo::WriteDataChunkAll(CQVRAMFifoChunkInfoInternal chunk, int length, std::uint8_t* data) {
    if (data == nullptr) return E_POINTER;
    if (length < 1 || static_cast<std::uint32_t>(length) > chunk.Size) return E_INVALIDARG;
    {
        std::lock_guard guard(*this);
        if (!AcceptsFromClient(chunk)) return E_INVALIDARG;
    }
    // Free ring space belongs to the writer alone, so the copy needs no lock.
    std::memcpy(m_pData + chunk.Offset, data, static_cast<std::size_t>(length));
    return WriteDataChunkDescr(chunk);
}

HRESULT CQVRAMServerFifo::WriteDataChunkDescr(CQVRAMFifoChunkInfoInternal chunk) {
    std::lock_guard guard(*this);
    if (!AcceptsFromClient(chunk)) return E_INVALIDARG;
    return AppendDescriptor(chunk);
}

HRESULT CQVRAMServerFifo::SkipUntilNumber(std::uint32_t number) {
    std::lock_guard guard(*this);
    // Numbers wrap, so the distance is taken modulo 2^32; one past the newest
    // listed chunk is as far as a reader can have got.
    const std::uint32_t distance = number - m_ReadSQNmb;
    if (distance > m_Chunks.size()) return E_INVALIDARG;
    DropOldest(distance);
    return S_OK;
}

HRESULT CQVRAMServerFifo::GetServerChunks(std::uint32_t number, int maxCount, CQVRAMFifoChunkInfoInternal* chunks,
                                          int* count) {
    if (chunks == nullptr || count == nullptr) return E_POINTER;
    std::lock_guard guard(*this);
    *count = 0;
    if (maxCount <= 0) return S_OK;
    // The oldest chunk carries the read sequence number and the others
    // follow it one by one, so the chunk sought sits at its distance.
    std::size_t first = number - m_ReadSQNmb;
    if (first >= m_Chunks.size() || m_Chunks[first].SQNmb != number) {
        first = 0;
        while (first < m_Chunks.size() && m_Chunks[first].SQNmb != number) ++first;
    }
    int copied = 0;
    for (std::size_t i = first; i < m_Chunks.size() && copied < maxCount; ++i) chunks[copied++] = m_Chunks[i];
    *count = copied;
    return S_OK;
}

HRESULT CQVRAMServerFifo::ReadDataChunk(CQVRAMFifoChunkInfoInternal chunk, int length, std::uint8_t* data) {
    if (data == nullptr) return E_POINTER;
    if (length <= 0 || m_pData == nullptr || !InRing(chunk.Offset, static_cast<std::uint64_t>(length)))
        return E_INVALIDARG;
    std::memcpy(data, m_pData + chunk.Offset, static_cast<std::size_t>(length));
    return S_OK;
}

HRESULT CQVRAMServerFifo::GetReadSQNmb(std::uint32_t* number) {
    if (number == nullptr) return E_POINTER;
    std::lock_guard guard(*this);
    *number = m_ReadSQNmb;
    return S_OK;
}

}  // namespace qvtk
