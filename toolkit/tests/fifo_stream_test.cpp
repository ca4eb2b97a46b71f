// Tens of thousands of chunks through a 64 KiB ring, writer and reader on
// threads of their own, for every way the two ends pair up; and a second
// process that checks the bytes it is pointed at in the shared ring.
#include <gtest/gtest.h>

#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <ostream>
#include <random>
#include <string>
#include <thread>

#include "fifo_test_support.h"
#include "CQVRAMClientFifo.h"
#include "CQVRAMClientFifoMgr.h"
#include "CQVRAMServerFifoMgr.h"
#include "qvtk/IQVRAMClientFifoMgr.h"
#include "qvtk/IQVRAMFifo.h"
#include "qvtk/IQVRAMServerFifoMgr.h"

using namespace qvtk;
using namespace qvtk::testing;
using namespace std::chrono_literals;

namespace {

constexpr long kRing = 0x10000;
// Sizes run from 1 to 21845 bytes, so the ring holds at least three chunks of any size and wraps
// often, at varying places.
constexpr std::uint32_t kLargestChunk = kRing / 3;

// What the writer puts in each chunk's client info.
struct Payload {
    // Counts from 0 in writing order; the reader compares it with its own count to notice lost,
    // repeated or swapped chunks.
    std::uint32_t number;
    std::uint32_t crc;
    std::uint64_t offset;  // from the ring's start
    std::uint32_t size;
};
// The payload is copied whole into the client info's data, so it must not outgrow the limit.
static_assert(sizeof(Payload) <= CQVRAMFifoChunkClientInfo::kMaxLength);

// The inner call with a null buffer returns zlib's starting value for the checksum.
std::uint32_t Crc(const std::uint8_t* data, std::uint32_t size) {
    return static_cast<std::uint32_t>(::crc32(::crc32(0, nullptr, 0), data, size));
}

// Each byte comes from the seed moved on by one step and then mixed, so neighbouring bytes look
// unrelated and chunks with different seeds get different data. A chunk that is misplaced or
// overwritten then fails its checksum.
void Fill(std::uint8_t* data, std::uint32_t size, std::uint64_t seed) {
    for (std::uint32_t i = 0; i < size; ++i) {
        seed += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        data[i] = static_cast<std::uint8_t>(z ^ (z >> 31));
    }
}

struct Pairing {
    // Becomes part of the test's name, so GoogleTest accepts only letters, digits and underscores
    // here.
    const char* name;
    bool clientWrites;
    bool privateRing;  // the client's ring is its own; bytes go by copy
};

const Pairing kSharedPairings[] = {
    {"ClientWriterServerReader", true, false},
    {"ServerWriterClientReader", false, false},
};
const Pairing kPrivatePairings[] = {
    {"PrivateClientWriter", true, true},
    {"PrivateClientReader", false, true},
};

// GoogleTest picks this up when it prints the parameter; without it the struct would be shown as
// raw bytes.
void PrintTo(const Pairing& pairing, std::ostream* out) { *out << pairing.name; }

// The first thing a thread finds wrong, and a stop for both.
class Verdict {
public:
    void Fail(const std::string& what) {
        std::lock_guard guard(m_Lock);
        // Later failures are often just the result of the first, so that one is kept and the rest
        // dropped.
        if (m_What.empty()) m_What = what;
        m_Stop = true;
    }
    bool Stopped() const { return m_Stop.load(); }
    // Stops the threads without recording a failure, for the end of a good run.
    void Stop() { m_Stop = true; }
    std::string What() {
        std::lock_guard guard(m_Lock);
        return m_What;
    }

private:
    std::mutex m_Lock;
    std::string m_What;
    // Atomic, so the loops can poll it on every turn without taking the lock.
    std::atomic<bool> m_Stop{false};
};

// Runs on the worker threads, so it reports through the verdict and leaves the assertion to the
// main thread. Chunks come and go meanwhile, so the sum holds only if one call returns figures
// from a single moment.
void CheckFigures(qv::IQVUnknown* end, const char* which, Verdict& verdict) {
    int chunks = 0;
    long size = 0, used = 0, tail = 0, head = 0;
    if (As<IQVRAMFifoStats>(end)->GetFifoStats(&chunks, &size, &used, &tail, &head) != S_OK)
        return verdict.Fail(std::string(which) + ": figures refused");
    // The sum alone isn't enough: 70000 used with a tail of -4464 also adds up to 65536.
    if (size != kRing || used + tail + head != size || used < 0 || tail < 0 || head < 0)
        verdict.Fail(std::string(which) + ": figures " + std::to_string(used) + " + " + std::to_string(tail) + " + " +
                     std::to_string(head) + " of " + std::to_string(size));
}

class FifoStream : public ::testing::TestWithParam<Pairing> {
protected:
    void SetUp() override {
        m_Baseline = qv::g_QVModule.load();
        m_Servers.Attach(Make<CQVRAMServerFifoMgr, IQVRAMServerFifoMgr2>().Detach());
        const Pairing& pairing = GetParam();
        if (pairing.privateRing) {
            // The server takes the opposite role: when the client writes, it is created as the
            // reading end.
            ASSERT_EQ(m_Servers->CreateServerFifo(pairing.clientWrites ? 0 : 1, kRing, &m_Server), S_OK);
            auto* relay = new RelayServerFifo(As<IQVRAMServerFifoInternal>(m_Server));
            qv::QVComObject<CQVRAMClientFifo>* client = nullptr;
            ASSERT_EQ(qv::QVComObject<CQVRAMClientFifo>::CreateInstance(&client), S_OK);
            // Held before FinalConstruct2 runs, so TearDown releases the client even if that step
            // fails.
            m_Client = client->GetNonDelegatingUnknown();
            // EXPECT rather than ASSERT, so that a failure doesn't skip the release of the relay
            // below.
            EXPECT_EQ(client->FinalConstruct2(pairing.clientWrites, kRing, relay), S_OK);
            relay->Release();
        } else {
            m_Clients.Attach(Make<CQVRAMClientFifoMgr, IQVRAMClientFifoMgr2>().Detach());
            // Has to come before the client FIFO is created, because that creation also makes the
            // server's end in this manager.
            ASSERT_EQ(m_Clients->ConnectPearMgr(m_Servers), S_OK);
            long ringSize = 0;
            ASSERT_EQ(m_Clients->CreateClientFifo(pairing.clientWrites, kRing, kRing, 0, &ringSize, &m_Client), S_OK);
            qv::GUID id{};
            ASSERT_EQ(As<IQVRAMClientFifo>(m_Client)->GetIdGuid(&id), S_OK);
            // Both ends go by the same GUID, which is how the server's half is found here.
            ASSERT_EQ(m_Servers->GetFifoByGUID(id, &m_Server), S_OK);
        }
        // Borrowed pointers: m_Client and m_Server hold the references, so these are valid only
        // until TearDown.
        m_Writer = pairing.clientWrites ? m_Client.get() : m_Server.get();
        m_Reader = pairing.clientWrites ? m_Server.get() : m_Client.get();
    }
    void TearDown() override {
        m_Client.Release();
        m_Server.Release();
        m_Clients.Release();
        m_Servers.Release();
        EXPECT_EQ(qv::g_QVModule.load(), m_Baseline) << "objects left alive";
    }

    // Runs count chunks through; check, when given, sees every chunk the
    // reader found sound before it is consumed.
    void Stream(int count, const std::function<std::string(const Payload&)>& check = {}) {
        const unsigned seed = std::random_device{}();
        // The seed differs on every run. The trace puts it into the message of a failed assertion
        // below, so the same sizes and offsets can be produced again.
        SCOPED_TRACE("seed " + std::to_string(seed));
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        Verdict verdict;
        // A plain int is enough: only the writer changes it, and it is read after that thread has
        // been joined.
        int wraps = 0;

        std::thread writer([&] {
            std::mt19937 random(seed);
            Ptr<IQVRAMWriteFifo> fifo = As<IQVRAMWriteFifo>(m_Writer);
            std::uint8_t* base = nullptr;
            std::uint64_t previous = 0;
            for (int number = 0; number < count && !verdict.Stopped(); ++number) {
                const std::uint32_t size = 1 + random() % kLargestChunk;
                // Up to 63 bytes more than needed are asked for, with the chunk's size as the
                // least accepted, so the run can be longer than the chunk.
                const std::uint32_t slack = random() % 64;
                std::uint8_t* data = nullptr;
                std::uint32_t room = 0;
                while (room == 0) {
                    if (FAILED(fifo->GetChunksBuff(size + slack, size, &data, &room, -1)))
                        return verdict.Fail("room refused");
                    // A full ring gives S_OK and no room, so the writer polls. The stop flag is
                    // checked here too, or a reader that gave up would leave the writer spinning
                    // until the deadline.
                    if (room == 0) {
                        if (verdict.Stopped()) return;
                        if (std::chrono::steady_clock::now() > deadline) return verdict.Fail("writer overran");
                        std::this_thread::yield();
                    }
                }
                if (base == nullptr) base = data;  // an empty ring starts at its start
                if (data < base || room < size || data + room > base + kRing)
                    return verdict.Fail("run outside the ring");
                // Puts the chunk anywhere in the run: with 150 bytes of room and a size of 100,
                // the offset is 0 to 50. The bytes in front of it become a gap the FIFO must
                // account for.
                const std::uint32_t offset = random() % (room - size + 1);
                // The chunk's number goes into the upper half of the seed, so no two chunks of a
                // run share one.
                Fill(data + offset, size, seed ^ (std::uint64_t(number) << 32));
                Payload payload{static_cast<std::uint32_t>(number), Crc(data + offset, size),
                                static_cast<std::uint64_t>(data - base) + offset, size};
                // A chunk that starts lower than the one before it means the writer went back to
                // the front of the ring.
                if (number > 0 && payload.offset < previous) ++wraps;
                previous = payload.offset;
                CQVRAMFifoChunkClientInfo info{};
                info.Length = sizeof payload;
                std::memcpy(info.Data, &payload, sizeof payload);
                // From here on the reader may see the chunk, so its bytes, checksum and client
                // info have to be complete before this call.
                if (fifo->ConfirmChunkSize(offset, size, &info) != S_OK) return verdict.Fail("confirm refused");
                if (number % 16 == 0) CheckFigures(m_Writer, "writer", verdict);
            }
        });

        std::thread reader([&] {
            Ptr<IQVRAMReadFifo> fifo = As<IQVRAMReadFifo>(m_Reader);
            std::uint8_t* base = nullptr;
            int expected = 0;
            while (expected < count && !verdict.Stopped()) {
                CQVRAMFifoChunkInfo infos[8];
                int got = 0;
                if (fifo->GetChunksInfo(8, infos, &got) != S_OK) return verdict.Fail("chunks refused");
                // Taken while the fetched chunks still count as used, since nothing has been
                // skipped yet.
                CheckFigures(m_Reader, "reader", verdict);
                if (got == 0) {
                    if (std::chrono::steady_clock::now() > deadline) return verdict.Fail("reader overran");
                    std::this_thread::yield();
                    continue;
                }
                for (int i = 0; i < got; ++i) {
                    Payload payload;
                    std::memcpy(&payload, infos[i].ClientInfo.Data, sizeof payload);
                    const std::string at = "chunk " + std::to_string(expected) + ": ";
                    if (infos[i].ClientInfo.Length != sizeof payload || payload.number != std::uint32_t(expected))
                        return verdict.Fail(at + "out of order");
                    // The two ends may see the ring at different addresses, so the reader works
                    // out its own base from the first chunk. Each later one must then lie at that
                    // base plus the offset the writer noted.
                    if (base == nullptr) base = infos[i].pData - payload.offset;
                    if (infos[i].Size != payload.size || infos[i].pData != base + payload.offset ||
                        payload.offset + payload.size > kRing)
                        return verdict.Fail(at + "moved or resized");
                    if (Crc(infos[i].pData, infos[i].Size) != payload.crc) return verdict.Fail(at + "bytes differ");
                    if (check) {
                        // Called before the skip, while the writer can't reuse the chunk's bytes
                        // yet.
                        if (std::string problem = check(payload); !problem.empty()) return verdict.Fail(at + problem);
                    }
                    ++expected;
                }
                // Gives the whole batch back at once, after its last chunk has been checked.
                // Skipping earlier would let the writer overwrite bytes still being compared.
                if (fifo->SkipChunks(got) != S_OK) return verdict.Fail("skip refused");
            }
        });

        // The server's figures may be read from any thread.
        std::thread watcher([&] {
            while (!verdict.Stopped()) {
                CheckFigures(m_Server, "server", verdict);
                std::this_thread::yield();
            }
        });

        reader.join();
        writer.join();
        // The watcher has no count of its own to reach, so without this it would never end after a
        // good run.
        verdict.Stop();
        watcher.join();
        // An empty text means no thread found a fault. It is asserted here, on the main thread,
        // after all three have ended.
        ASSERT_EQ(verdict.What(), "");
        // Guards against a run that hardly tests the ring's end. Chunks average about 10900 bytes,
        // so even 600 of them fill the ring around 100 times.
        EXPECT_GE(wraps, 50);

        // Everything was consumed, so both must be empty. If the server is the reader, the two
        // entries are the same FIFO.
        for (qv::IQVUnknown* end : {m_Reader, m_Server.get()}) {
            int chunks = -1;
            long size = 0, used = -1, tail = 0, head = 0;
            ASSERT_EQ(As<IQVRAMFifoStats>(end)->GetFifoStats(&chunks, &size, &used, &tail, &head), S_OK);
            EXPECT_EQ(chunks, 0);
            EXPECT_EQ(used, 0);
        }
    }

    qv::GUID ServerId() {
        qv::GUID id{};
        EXPECT_EQ(As<IQVRAMServerFifo>(m_Server)->GetIdGuid(&id), S_OK);
        return id;
    }

    std::int32_t m_Baseline = 0;
    Ptr<IQVRAMServerFifoMgr2> m_Servers;
    Ptr<IQVRAMClientFifoMgr2> m_Clients;
    Ptr<qv::IQVUnknown> m_Client, m_Server;
    qv::IQVUnknown* m_Writer = nullptr;
    qv::IQVUnknown* m_Reader = nullptr;
};

TEST_P(FifoStream, KeepsOrderAndBytesThroughManyWraps) { Stream(20000); }

// Only the ring's bytes are shared, so a process that maps the ring and is
// told where each chunk lies finds it there.
class SharedFifoStream : public FifoStream {};

TEST_P(SharedFifoStream, AnotherProcessSeesTheSameBytes) {
    // The section's name is built from the server FIFO's GUID, so the peer can only be started
    // once SetUp has made both ends.
    SectionPeer peer("RAMF_" + qv::guid_to_string(ServerId()));
    // Runs on the reader thread and waits for the answer while the chunk is still unconsumed, so
    // the other process looks at bytes that can't change under it.
    Stream(600, [&](const Payload& p) {
        const std::string answer =
            peer.Ask(std::to_string(p.offset) + " " + std::to_string(p.size) + " " + std::to_string(p.crc));
        // An empty string means the chunk is fine; any other text ends the run and becomes its
        // failure message.
        return answer == "ok" ? std::string() : "the other process says '" + answer + "'";
    });
}

std::string Named(const ::testing::TestParamInfo<Pairing>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Shared, FifoStream, ::testing::ValuesIn(kSharedPairings), Named);
INSTANTIATE_TEST_SUITE_P(Private, FifoStream, ::testing::ValuesIn(kPrivatePairings), Named);
// The prefix Shared can be used twice because the two suites differ. Private rings are left out
// here, as they give the other process no shared bytes to look at.
INSTANTIATE_TEST_SUITE_P(Shared, SharedFifoStream, ::testing::ValuesIn(kSharedPairings), Named);

}  // namespace
