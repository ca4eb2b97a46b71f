// Pooled slice-data buffers.
#include "qv_h264_decoder/pictures/CH264Memory.h"

#include <cstdlib>
#include <new>

void CH264Memory::Free::operator()(uint8_t* p) const { std::free(p); }

eQvStatus CH264Memory::Init(size_t bytes) {
    if (m_pbBuf != nullptr && m_bufSize >= bytes)
        return QV_STATUS_OK;
    Close();
    const size_t rounded = (bytes + 63) & ~size_t(63);
    void* p = std::aligned_alloc(64, rounded == 0 ? 64 : rounded);
    if (p == nullptr)
        return QV_ERROR_ALLOCATION;
    m_owned.reset(static_cast<uint8_t*>(p));
    m_pbBuf = m_owned.get();
    m_bufSize = bytes;
    return QV_STATUS_OK;
}

void CH264Memory::Close() {
    m_owned.reset();
    m_pbBuf = nullptr;
    m_bufSize = 0;
    m_dataSize = 0;
}
