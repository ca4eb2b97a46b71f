// The shared ring of a frame FIFO as the core reads and changes it: single
// accesses of the words the client shares, the change bracket, the indices.
#pragma once

#include "fifos/CFifo.h"

namespace fiforing {

// The client shares these words: each is read or changed in one access.
template <typename T>
T Load(const T& word)
{
    return __atomic_load_n(&word, __ATOMIC_ACQUIRE);
}
template <typename T>
void Store(T& word, T value)
{
    __atomic_store_n(&word, value, __ATOMIC_RELEASE);
}

inline tag_CHardFifoFrameDescr& Slot(tag_CHardFifoHeader* h, uint32_t i)
{
    return reinterpret_cast<tag_CHardFifoFrameDescr*>(reinterpret_cast<uint8_t*>(h) + KX460ML_FIFO_HEADER_BYTES)[i];
}

// The ring as read once for one operation: indices already checked below S.
struct Ring {
    uint32_t r, w, s, max;
    uint32_t next(uint32_t i) const { return i + 1 == s ? 0 : i + 1; }
    bool empty() const { return r == w; }
    bool full() const { return r == next(w) || (w + s - r) % s == max; }
};

inline void BeginChange(tag_CHardFifoHeader* h)
{
    (void)Load(h->m_Reserved588);
    if (__atomic_fetch_add(&h->m_ChangesInProgress, 1u, __ATOMIC_ACQ_REL) == 0)
        __atomic_fetch_add(&h->m_ChangeBegin, uint64_t{1}, __ATOMIC_ACQ_REL);
}

inline void EndChange(tag_CHardFifoHeader* h)
{
    if (__atomic_fetch_sub(&h->m_ChangesInProgress, 1u, __ATOMIC_ACQ_REL) == 1)
        __atomic_fetch_add(&h->m_ChangeEnd, uint64_t{1}, __ATOMIC_ACQ_REL);
}

inline bool ReadRing(const CFifo& f, Ring* ring)
{
    const tag_CHardFifoHeader* h = f.m_Header;
    ring->s = f.m_SlotCount;
    ring->r = Load(h->m_ReadIndex);
    ring->w = Load(h->m_WriteIndex);
    ring->max = Load(h->m_MaxQueued);
    return ring->s != 0 && ring->r < ring->s && ring->w < ring->s;
}

} // namespace fiforing
