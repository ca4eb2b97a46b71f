// Fuzz target: the checks a server FIFO makes of the chunk descriptors a
// client FIFO hands it (WriteDataChunkDescr, WriteDataChunkAll), between
// reads and skips. Whatever is handed in, every listed chunk lies inside the
// ring, no two listed chunks share a byte, their numbers follow one another
// from the read sequence number, the free runs and the used bytes add up to
// the ring, and a refused call changes nothing.
//
// Input: two bytes of ring size, then operations, each an opcode byte and
// its operands.
#include "qv/QVComObject.h"
#include "qv/QVSmartPtr.h"
#include "CQVRAMServerFifoMgr.h"
#include "qvtk/IQVRAMFifo.h"
#include "qvtk/IQVRAMServerFifo.h"
#include "qvtk/IQVRAMServerFifoMgr.h"

#include <sched.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace qvtk;

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

class Operands {
public:
    Operands(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_at >= m_size; }
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::uint32_t Word() { return static_cast<std::uint32_t>(Byte()) << 8 | Byte(); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

struct State {
    int chunks = 0;
    long size = 0, used = 0, tail = 0, head = 0;
    std::uint32_t read = 0;
    std::vector<CQVRAMFifoChunkInfoInternal> listed;
};

State Look(qv::IQVUnknown* fifo, IQVRAMServerFifoInternal* internal) {
    State s;
    qv::QVSmartPtr<IQVRAMFifoStats> stats;
    Require(fifo->QueryInterface(IQVRAMFifoStats::__uuid, reinterpret_cast<void**>(&stats)) == S_OK);
    Require(stats->GetFifoStats(&s.chunks, &s.size, &s.used, &s.tail, &s.head) == S_OK);
    Require(internal->GetReadSQNmb(&s.read) == S_OK);
    s.listed.resize(static_cast<std::size_t>(s.chunks) + 1);
    int count = 0;
    Require(internal->GetServerChunks(s.read, s.chunks + 1, s.listed.data(), &count) == S_OK);
    s.listed.resize(static_cast<std::size_t>(count));
    return s;
}

bool Same(const State& a, const State& b) {
    if (a.chunks != b.chunks || a.used != b.used || a.tail != b.tail || a.head != b.head || a.read != b.read)
        return false;
    for (std::size_t i = 0; i < a.listed.size(); ++i)
        if (a.listed[i].Offset != b.listed[i].Offset || a.listed[i].Size != b.listed[i].Size) return false;
    return true;
}

void CheckInvariants(const State& s, std::uint64_t ring) {
    Require(s.size == static_cast<long>(ring));
    Require(s.used >= 0 && s.tail >= 0 && s.head >= 0 && s.used + s.tail + s.head == s.size);
    Require(s.listed.size() == static_cast<std::size_t>(s.chunks));
    for (std::size_t i = 0; i < s.listed.size(); ++i) {
        const CQVRAMFifoChunkInfoInternal& c = s.listed[i];
        Require(c.SQNmb == s.read + static_cast<std::uint32_t>(i));
        Require(c.Offset <= ring && c.Size <= ring - c.Offset);
        Require(c.ClientInfo.Length <= CQVRAMFifoChunkClientInfo::kMaxLength);
        // Unread bytes are never handed out again.
        for (std::size_t j = 0; j < i; ++j) {
            const CQVRAMFifoChunkInfoInternal& d = s.listed[j];
            Require(c.Size == 0 || d.Size == 0 || c.Offset + c.Size <= d.Offset || d.Offset + d.Size <= c.Offset);
        }
    }
}

// A descriptor from the operands: mostly near the ring and with the next
// number, sometimes anywhere.
CQVRAMFifoChunkInfoInternal Descriptor(Operands& in, std::uint64_t ring, std::uint32_t next) {
    CQVRAMFifoChunkInfoInternal chunk;
    std::memset(&chunk, 0, sizeof chunk);
    const std::uint8_t how = in.Byte();
    chunk.Offset = (how & 1) ? ~std::uint64_t{0} - in.Word() : in.Word() % (ring + 17);
    chunk.Size = (how & 2) ? ~std::uint32_t{0} - in.Word() : static_cast<std::uint32_t>(in.Word() % (ring + 17));
    chunk.SQNmb = (how & 4) ? next + in.Byte() - 128u : next;
    chunk.ClientInfo.Length = (how & 8) ? 120u + in.Byte() % 16 : in.Byte() % 8;
    return chunk;
}

}  // namespace

// Private section names where the system allows it, as in the other
// section tests: a network namespace of our own, before any thread starts.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)::unshare(CLONE_NEWUSER | CLONE_NEWNET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static IQVRAMServerFifoMgrEx2* manager = [] {
        qv::QVComObject<CQVRAMServerFifoMgr>* object = nullptr;
        Require(qv::QVComObject<CQVRAMServerFifoMgr>::CreateInstance(&object) == S_OK);
        IQVRAMServerFifoMgrEx2* held = nullptr;
        Require(object->QueryInterface(IQVRAMServerFifoMgrEx2::__uuid, reinterpret_cast<void**>(&held)) == S_OK);
        return held;
    }();
    if (size < 2) return 0;
    Operands in(data, size);
    const std::uint64_t ring = 1 + in.Word() % 4096;

    // The reading end, whose descriptors come from a client writer.
    qv::QVSmartPtr<qv::IQVUnknown> fifo;
    Require(manager->CreateServerFifo(0, static_cast<long>(ring), &fifo) == S_OK);
    qv::QVSmartPtr<IQVRAMServerFifoInternal> internal;
    Require(fifo->QueryInterface(IQVRAMServerFifoInternal::__uuid, reinterpret_cast<void**>(&internal)) == S_OK);
    qv::QVSmartPtr<IQVRAMReadFifo> reader;
    Require(fifo->QueryInterface(IQVRAMReadFifo::__uuid, reinterpret_cast<void**>(&reader)) == S_OK);

    State before = Look(fifo, internal);
    CheckInvariants(before, ring);
    std::uint32_t next = 0;  // the write sequence number the FIFO expects
    for (int steps = 0; !in.Empty() && steps < 64; ++steps) {
        HRESULT hr = S_OK;
        switch (in.Byte() % 6) {
        case 0:
            hr = internal->WriteDataChunkDescr(Descriptor(in, ring, next));
            break;
        case 1: {
            const CQVRAMFifoChunkInfoInternal chunk = Descriptor(in, ring, next);
            const int length = static_cast<int>(in.Word() % (ring + 17)) - 8;
            // Exactly `length` bytes, so that a copy of more is caught.
            auto bytes = std::make_unique<std::uint8_t[]>(length > 0 ? static_cast<std::size_t>(length) : 1);
            std::memset(bytes.get(), 0xA5, length > 0 ? static_cast<std::size_t>(length) : 1);
            hr = internal->WriteDataChunkAll(chunk, length, bytes.get());
            break;
        }
        case 2:
            hr = internal->SkipUntilNumber(before.read + in.Byte() % 8);
            break;
        case 3: {
            const int length = static_cast<int>(in.Word() % (ring + 17)) - 8;
            CQVRAMFifoChunkInfoInternal chunk = Descriptor(in, ring, next);
            auto bytes = std::make_unique<std::uint8_t[]>(length > 0 ? static_cast<std::size_t>(length) : 1);
            hr = internal->ReadDataChunk(chunk, length, bytes.get());
            if (hr == S_OK) Require(chunk.Offset <= ring && static_cast<std::uint64_t>(length) <= ring - chunk.Offset);
            hr = E_INVALIDARG;  // a read changes nothing either way
            break;
        }
        case 4: {
            CQVRAMFifoChunkInfo infos[8];
            int count = 0;
            const int wanted = 1 + in.Byte() % 8;
            Require(reader->GetChunksInfo(wanted, infos, &count) == S_OK);
            Require(count == std::min<int>(wanted, before.chunks));
            hr = E_INVALIDARG;
            break;
        }
        default:
            hr = reader->SkipChunks(in.Byte() % 8);
            break;
        }
        const State after = Look(fifo, internal);
        CheckInvariants(after, ring);
        if (hr != S_OK) Require(Same(before, after));
        next += static_cast<std::uint32_t>(after.chunks - before.chunks) + (after.read - before.read);
        before = after;
    }
    return 0;
}
