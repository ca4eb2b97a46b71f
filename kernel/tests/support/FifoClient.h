// The client's side of a frame FIFO, written from the shared format: its
// buffer in user memory, consistent reads around the change bracket, and
// the producer's and consumer's moves of their own index.
#pragma once

#include <cstdint>
#include <vector>

#include "KernelClient.h"
#include "kx460ml_abi.h"

namespace kxtest {

struct FifoLayout {
    uint32_t headerSize; // H; 0: just enough for the slots
    uint32_t dataSize;   // D
    uint32_t slots;      // S
    uint32_t maxQueued;
};

// What a consistent read saw.
struct FifoView {
    tag_CHardFifoHeader header;
    std::vector<tag_CHardFifoFrameDescr> slots;
};

class FifoClient {
public:
    FifoClient(Node& node, uint32_t fifo, const FifoLayout& layout);

    uint32_t fifo() const { return m_Fifo; }
    qv_uaddr_t buffer() const { return m_Buffer; }
    uint32_t header_size() const { return m_H; }

    // Calls of the FIFO functions; status (or found) lands in *status.
    int64_t attach(uint32_t* status = nullptr);
    int64_t detach();
    int64_t place(uint32_t size, uint32_t* offset, uint32_t* found);
    int64_t queue(const tag_CHardFifoFrameDescr& d, uint32_t* status = nullptr);
    int64_t queue(uint32_t offset, uint32_t size, uint32_t* status = nullptr, uint32_t hold = 0);
    int64_t skip(uint32_t* status = nullptr);
    int64_t stream(bool on, uint32_t* status = nullptr);
    int64_t header_copy(qv_uaddr_t destination, uint32_t length);

    // A read of the header and every slot that no change of the core overlapped.
    FifoView read() const;
    // The client's own words.
    template <typename T>
    void poke(uint32_t offset, T value)
    {
        User::write(m_Buffer + offset, value);
    }
    void set_read_index(uint32_t r) { poke<uint32_t>(576, r); }
    void set_write_index(uint32_t w) { poke<uint32_t>(580, w); }
    uint32_t queued() const; // (w - r) mod S

private:
    Node& m_Node;
    uint32_t m_Fifo, m_H, m_D, m_S;
    qv_uaddr_t m_Buffer = 0;
    qv_uaddr_t m_Status = 0, m_Out = 0, m_Descriptor = 0;
};

} // namespace kxtest
