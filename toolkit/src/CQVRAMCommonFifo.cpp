// Ring arithmetic and chunk bookkeeping of a RAM FIFO end.
#include "CQVRAMCommonFifo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

namespace qvtk {

CQVRAMCommonFifo::CQVRAMCommonFifo() = default;
CQVRAMCommonFifo::~CQVRAMCommonFifo() = default;

CQVRAMCommonFifo::FreeRuns CQVRAMCommonFifo::Free() const {
    if (m_Chunks.empty()) return {m_RingSize - m_WritePosition, m_WritePosition};
    const std::uint64_t oldest = m_Chunks.front().Offset;
    if (oldest < m_WritePosition) return {m_RingSize - m_WritePosition, oldest};
    return {oldest - m_WritePosition, 0};
}

bool CQVRAMCommonFifo::InRing(std::uint64_t offset, std::uint64_t length) const {
    return offset <= m_RingSize && length <= m_RingSize - offset;
}

bool CQVRAMCommonFifo::AcceptsDescriptor(const CQVRAMFifoChunkInfoInternal& chunk) const {
    if (chunk.SQNmb != m_WriteSQNmb || chunk.ClientInfo.Length > CQVRAMFifoChunkClientInfo::kMaxLength) return false;
    if (!InRing(chunk.Offset, chunk.Size)) return false;
    if (m_Chunks.empty()) return true;
    const FreeRuns free = Free();
    if (chunk.Offset >= m_WritePosition) {
        const std::uint64_t into = chunk.Offset - m_WritePosition;
        if (into <= free.tail && chunk.Size <= free.tail - into) return true;
    }
    // Once the writer has wrapped there is no head run: a chunk, even an
    // empty one, at 0 would put W back over unread bytes.
    return free.head != 0 && chunk.Offset <= free.head && chunk.Size <= free.head - chunk.Offset;
}

HRESULT CQVRAMCommonFifo::AppendDescriptor(const CQVRAMFifoChunkInfoInternal& chunk) {
    try {
        m_Chunks.push_back(chunk);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    ++m_WriteSQNmb;
    m_WritePosition = chunk.Offset + chunk.Size;
    return S_OK;
}

void CQVRAMCommonFifo::TakeBackNewest(std::uint64_t writePosition) {
    if (m_Chunks.empty()) return;
    m_Chunks.pop_back();
    --m_WriteSQNmb;
    m_WritePosition = writePosition;
}

void CQVRAMCommonFifo::DropOldest(std::uint64_t count) {
    count = std::min<std::uint64_t>(count, m_Chunks.size());
    m_Chunks.erase(m_Chunks.begin(), m_Chunks.begin() + static_cast<std::ptrdiff_t>(count));
    m_ReadSQNmb += static_cast<std::uint32_t>(count);
}

void CQVRAMCommonFifo::SleepForRoom(int ms) {
    timespec remaining{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (::nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

HRESULT CQVRAMCommonFifo::GetChunksCount(int* count) {
    if (count == nullptr) return E_POINTER;
    *count = static_cast<int>(std::min<std::size_t>(m_Chunks.size(), std::numeric_limits<int>::max()));
    return S_OK;
}

HRESULT CQVRAMCommonFifo::GetChunksInfo(int maxCount, CQVRAMFifoChunkInfo* infos, int* count) {
    if (m_bWriter || maxCount <= 0) return E_INVALIDARG;
    if (infos == nullptr || count == nullptr) return E_POINTER;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(maxCount), m_Chunks.size());
    for (std::size_t i = 0; i < n; ++i) {
        const CQVRAMFifoChunkInfoInternal& chunk = m_Chunks[i];
        infos[i].pData = m_pData + chunk.Offset;
        infos[i].Size = chunk.Size;
        infos[i].ClientInfo = chunk.ClientInfo;
    }
    *count = static_cast<int>(n);
    return S_OK;
}

HRESULT CQVRAMCommonFifo::SkipChunks(int count) {
    if (m_bWriter) return E_INVALIDARG;
    if (count > 0 && static_cast<std::size_t>(count) > m_Chunks.size()) return E_INVALIDARG;
    if (count <= 0) return S_OK;
    DropOldest(static_cast<std::uint64_t>(count));
    return S_OK;
}

HRESULT CQVRAMCommonFifo::GetChunksBuff(std::uint32_t maxSize, std::uint32_t minSize, std::uint8_t** data,
                                        std::uint32_t* size) {
    if (!m_bWriter || minSize == 0 || minSize > maxSize) return E_INVALIDARG;
    if (m_Chunks.empty()) m_WritePosition = 0;
    const FreeRuns free = Free();
    if (m_RingSize < maxSize) return E_INVALIDARG;
    if (data == nullptr || size == nullptr) return E_POINTER;
    *data = nullptr;
    *size = 0;
    if (free.tail >= minSize) {
        *data = m_pData + m_WritePosition;
        *size = static_cast<std::uint32_t>(std::min<std::uint64_t>(free.tail, maxSize));
    } else if (free.head >= minSize) {
        m_WritePosition = 0;
        *data = m_pData;
        *size = static_cast<std::uint32_t>(std::min<std::uint64_t>(free.head, maxSize));
    }
    return S_OK;
}

HRESULT CQVRAMCommonFifo::ConfirmChunkSize(std::uint32_t offset, std::uint32_t size, CQVRAMFifoChunkClientInfo* info) {
    if (!m_bWriter) return E_INVALIDARG;
    if (Free().tail < std::uint64_t{offset} + size) return E_INVALIDARG;
    if (info != nullptr && info->Length > CQVRAMFifoChunkClientInfo::kMaxLength) return E_INVALIDARG;
    CQVRAMFifoChunkInfoInternal chunk;
    std::memset(&chunk, 0, sizeof chunk);
    chunk.Offset = m_WritePosition + offset;
    chunk.Size = size;
    chunk.SQNmb = m_WriteSQNmb;
    if (info != nullptr) chunk.ClientInfo = *info;
    return AppendDescriptor(chunk);
}

HRESULT CQVRAMCommonFifo::GetFifoStats(int* chunks, long* size, long* used, long* tailFree, long* headFree) {
    if (chunks == nullptr || size == nullptr || used == nullptr || tailFree == nullptr || headFree == nullptr)
        return E_POINTER;
    const FreeRuns free = Free();
    CQVRAMCommonFifo::GetChunksCount(chunks);
    *size = static_cast<long>(m_RingSize);
    *tailFree = static_cast<long>(free.tail);
    *headFree = static_cast<long>(free.head);
    // An empty list frees the whole ring, and its two runs add up to S.
    *used = static_cast<long>(m_RingSize - free.tail - free.head);
    return S_OK;
}

}  // namespace qvtk
