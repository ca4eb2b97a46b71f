// FifoClient: the client's side of a frame FIFO.
#include "FifoClient.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kxtest {

FifoClient::FifoClient(Node& node, uint32_t fifo, const FifoLayout& layout)
    : m_Node(node), m_Fifo(fifo), m_D(layout.dataSize), m_S(layout.slots)
{
    m_H = layout.headerSize ? layout.headerSize : 592 + 424 * layout.slots;
    m_Buffer = User::alloc(uint64_t(m_H) + m_D + 4096);
    poke<uint32_t>(560, m_H);
    poke<uint32_t>(564, m_D);
    poke<uint32_t>(568, m_S);
    poke<uint32_t>(572, layout.maxQueued);
    m_Status = User::alloc(8);
    m_Out = User::alloc(8);
    m_Descriptor = User::alloc(sizeof(tag_CHardFifoFrameDescr));
}

static void take(qv_uaddr_t a, uint32_t* out)
{
    if (out)
        *out = User::read<uint32_t>(a);
}

int64_t FifoClient::attach(uint32_t* status)
{
    User::write<uint32_t>(m_Status, 0xAAAAAAAA);
    int64_t r = m_Node.call(KX460ML_FN_SET_BOARD_FIFO_BUFF, {m_Fifo, m_Buffer, 0, m_Status});
    take(m_Status, status);
    return r;
}

int64_t FifoClient::detach() { return m_Node.call(KX460ML_FN_RESET_BOARD_FIFO_BUFF, {m_Fifo}); }

int64_t FifoClient::place(uint32_t size, uint32_t* offset, uint32_t* found)
{
    User::write<uint32_t>(m_Status, 0xAAAAAAAA);
    User::write<uint32_t>(m_Out, 0xAAAAAAAA);
    int64_t r = m_Node.call(KX460ML_FN_GET_BOARD_FIFO_FRAME_BUFF, {m_Fifo, size, m_Out, m_Status});
    take(m_Out, offset);
    take(m_Status, found);
    return r;
}

int64_t FifoClient::queue(const tag_CHardFifoFrameDescr& d, uint32_t* status)
{
    User::write(m_Descriptor, d);
    User::write<uint32_t>(m_Status, 0xAAAAAAAA);
    int64_t r = m_Node.call(KX460ML_FN_ADD_BOARD_FIFO_FRAME, {m_Fifo, m_Descriptor, m_Status});
    take(m_Status, status);
    return r;
}

int64_t FifoClient::queue(uint32_t offset, uint32_t size, uint32_t* status, uint32_t hold)
{
    tag_CHardFifoFrameDescr d;
    memset(&d, 0, sizeof d);
    d.m_Offset = offset;
    d.m_Size = size;
    d.m_HoldFrame = hold;
    return queue(d, status);
}

int64_t FifoClient::skip(uint32_t* status)
{
    User::write<uint32_t>(m_Status, 0xAAAAAAAA);
    int64_t r = m_Node.call(KX460ML_FN_SKIP_BOARD_FIFO_FRAME, {m_Fifo, m_Status});
    take(m_Status, status);
    return r;
}

int64_t FifoClient::stream(bool on, uint32_t* status)
{
    User::write<uint32_t>(m_Status, 0xAAAAAAAA);
    int64_t r = m_Node.call(KX460ML_FN_ENABLE_BOARD_FIFO_STREAMING, {m_Fifo, on, 0, m_Status});
    take(m_Status, status);
    return r;
}

int64_t FifoClient::header_copy(qv_uaddr_t destination, uint32_t length)
{
    return m_Node.call(KX460ML_FN_GET_BOARD_FIFO_HEADER_COPY, {m_Fifo, destination, length});
}

FifoView FifoClient::read() const
{
    // Begin and end are equal exactly while no change is in progress; equal
    // and unchanged around the copy, the copy is one state of the ring.
    for (int tries = 0;; ++tries) {
        uint64_t end0 = User::read<uint64_t>(m_Buffer + 8);
        uint64_t begin0 = User::read<uint64_t>(m_Buffer);
        FifoView v;
        qvshim::shim().user_read(m_Buffer, &v.header, sizeof v.header);
        v.slots.resize(m_S);
        if (m_S)
            qvshim::shim().user_read(m_Buffer + 592, v.slots.data(), 424ull * m_S);
        uint64_t begin1 = User::read<uint64_t>(m_Buffer);
        uint64_t end1 = User::read<uint64_t>(m_Buffer + 8);
        if (begin0 == end0 && begin1 == begin0 && end1 == end0)
            return v;
        if (tries == 100000) {
            ADD_FAILURE() << "FIFO " << m_Fifo << ": a change of the ring never ended";
            return v;
        }
    }
}

uint32_t FifoClient::queued() const
{
    uint32_t r = User::read<uint32_t>(m_Buffer + 576), w = User::read<uint32_t>(m_Buffer + 580);
    return m_S ? (w + m_S - r) % m_S : 0;
}

} // namespace kxtest
