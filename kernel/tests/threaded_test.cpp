// Field interrupts from the board's own threads while clients attach,
// queue, skip, copy headers, detach and close: under ThreadSanitizer this
// shows whether the interrupt path and the calls share anything unguarded.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "BringUp.h"
#include "FifoClient.h"
#include "KernelClient.h"

namespace {

using kxtest::Bench;
using kxtest::FifoClient;
using kxtest::Node;
using kxtest::User;
using qvshim::shim;

TEST(Threaded, FieldInterruptsBesideFifoClients)
{
    Bench bench;
    auto& board = bench.add_board({0x72010001, 0, 0});
    void* memory = bench.probe(board);
    auto p = kxtest::default_params();
    p.m_OutputsMask = 0x0F;
    for (int k = 0; k < 8; ++k)
        p.m_OutputModeMapping[k] = p.m_InputModeMapping[k] = 1;
    ASSERT_EQ(kxtest::bring_up_standard(memory, p), 0);
    kx460sim::InputSignal sig;
    sig.status = 0x43;
    sig.period27 = 1080000;
    sig.fieldBytes = 4096;
    for (uint32_t k = 4; k < 8; ++k)
        board.set_input_signal(k, sig);

    auto keeper = std::make_unique<Node>(); // keeps the last close for the end
    board.set_threaded(true);
    // 2 ms of board time a step: a 1080i50 field every 10 steps. The clients
    // run until the board has seen half a second, within a bound of rounds
    // that keeps what they allocate (never given back) inside the simulated
    // user window however slowly the clock thread runs.
    const uint64_t until = shim().now_ns() + 500'000'000;
    shim().start_clock_thread(2'000'000, 50);
    auto more = [&](int round) { return round < 400 && shim().now_ns() < until; };

    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
    for (uint32_t i = 0; i < 4; ++i) {
        clients.emplace_back([&, i] {
            Node node;
            for (int round = 0; more(round); ++round) {
                FifoClient f(node, i < 2 ? 1 + i : 9 + i, {0, 16384, 4, 3});
                uint32_t status = 0, offset = 0, found = 0;
                if (f.attach(&status) != 0 || status != 1)
                    ++failures;
                if (f.stream(true, &status) != 0)
                    ++failures;
                if (f.queue(0, 4096, &status) != 0 || status != 1)
                    ++failures;
                if (f.place(4096, &offset, &found) != 0 || found != 1 || offset != 4096)
                    ++failures;
                if (f.skip(&status) != 0 || status != 1)
                    ++failures;
                qv_uaddr_t copy = User::alloc(f.header_size());
                if (f.header_copy(copy, f.header_size()) != 0)
                    ++failures;
                if (f.detach() != 0)
                    ++failures;
            }
        });
    }
    clients.emplace_back([&] {
        // A client that closes with its FIFO still attached.
        for (int round = 0; more(round); ++round) {
            Node node;
            FifoClient f(node, 16, {0, 8192, 2, 1});
            uint32_t status = 0;
            if (f.attach(&status) != 0 || status != 1)
                ++failures;
        }
    });
    for (auto& t : clients)
        t.join();
    shim().stop_clock_thread();
    board.drain();
    board.set_threaded(false);
    EXPECT_EQ(failures.load(), 0);
    EXPECT_GT(board.interrupts_raised(), 0u);
    // A raise that arrives after the handler took its event already finds
    // nothing and is not claimed, like a message interrupt behind its twin.
    size_t claimed = 0;
    for (const auto& d : shim().deliveries(board.dev()))
        claimed += d.claimed == 1;
    EXPECT_GT(claimed, 0u);
    EXPECT_GT(kxtest::device_of(memory).m_FieldsDispatched[8], 0u);
    for (uint32_t fifo = 1; fifo <= 64; ++fifo)
        EXPECT_FALSE(kxtest::device_of(memory).m_Fifo[fifo].IsAttached()) << fifo;
    keeper.reset();
    qvshim::Ledgers l = shim().ledgers();
    EXPECT_EQ(l.pins + l.userMaps + l.dmaMappings + l.vmallocs + l.coherentPages, 0u);
}

// The header and slots as function 22 copies them, under the core's lock.
struct Copy {
    tag_CHardFifoHeader header;
    std::vector<tag_CHardFifoFrameDescr> slots;
};

bool ReadCopy(FifoClient& f, qv_uaddr_t into, uint32_t slots, Copy* out)
{
    if (f.header_copy(into, f.header_size()) != 0)
        return false;
    out->header = User::read<tag_CHardFifoHeader>(into);
    out->slots.resize(slots);
    for (uint32_t i = 0; i < slots; ++i)
        out->slots[i] = User::read<tag_CHardFifoFrameDescr>(into + 592 + 424 * i);
    return true;
}

// Capture on two inputs and playout on one output at field rate, while the
// clients release, queue, skip, detach and attach again, and another file
// closes with a FIFO attached.
TEST(Threaded, TransfersBesideClients)
{
    Bench bench;
    auto& board = bench.add_board({0x72010001, 0, 0});
    void* memory = bench.probe(board);
    auto p = kxtest::default_params();
    p.m_OutputsMask = 0x01;
    for (int k = 0; k < 8; ++k)
        p.m_OutputModeMapping[k] = p.m_InputModeMapping[k] = 1;
    ASSERT_EQ(kxtest::bring_up_standard(memory, p), 0);
    kx460sim::InputSignal sig;
    sig.status = 0x43;
    sig.period27 = 1080000;
    sig.fieldBytes = 1920 * 2 * 540;
    for (uint32_t k = 4; k < 7; ++k)
        board.set_input_signal(k, sig);

    auto keeper = std::make_unique<Node>();
    board.set_threaded(true);
    const uint64_t until = shim().now_ns() + 600'000'000;
    shim().start_clock_thread(2'000'000, 50);
    auto more = [&](int round) { return round < 3000 && shim().now_ns() < until; };
    constexpr uint32_t kS = 4, kD = 12u << 20, kFrame = 2 * 2076672;

    std::atomic<int> failures{0};
    std::atomic<uint64_t> captured{0}, shown{0};
    std::vector<std::thread> clients;
    for (uint32_t fifo : {13u, 14u}) {
        clients.emplace_back([&, fifo] {
            Node node;
            qv_uaddr_t into = 0;
            for (int life = 0, round = 0; life < 3 && more(round); ++life) {
                FifoClient f(node, fifo, {0, kD, kS, kS - 1});
                if (!into)
                    into = User::alloc(f.header_size());
                uint32_t status = 0;
                if (f.attach(&status) != 0 || status != 1)
                    ++failures;
                if (f.stream(true, &status) != 0)
                    ++failures;
                for (int n = 0; n < 1000 && more(round); ++n, ++round) {
                    Copy c;
                    if (!ReadCopy(f, into, kS, &c))
                        ++failures;
                    const uint32_t r = c.header.m_ReadIndex;
                    if (r == c.header.m_WriteIndex)
                        continue;
                    const tag_CHardFifoFrameDescr& d = c.slots[r];
                    if (d.m_Field[0].m_FldPending || d.m_Field[1].m_FldPending)
                        continue;
                    shim().user_store32(f.buffer() + 592 + 424 * r + 104 * 4, 0); // hold off
                    uint32_t dropped = 0;
                    if (f.skip(&dropped) != 0)
                        ++failures;
                    captured += dropped;
                }
                if (f.detach() != 0)
                    ++failures;
            }
        });
    }
    clients.emplace_back([&] {
        Node node;
        FifoClient f(node, 1, {0, kD, kS, kS - 1});
        qv_uaddr_t into = User::alloc(f.header_size());
        uint32_t status = 0;
        if (f.attach(&status) != 0 || status != 1)
            ++failures;
        if (f.stream(true, &status) != 0)
            ++failures;
        tag_CHardFifoFrameDescr d;
        memset(&d, 0, sizeof d);
        d.m_Size = kFrame;
        d.m_Field[0].m_FldDataSize = 1920 * 2 * 540;
        d.m_Field[1].m_FldDataOffset = 2076672;
        d.m_Field[1].m_FldDataSize = 1920 * 2 * 540;
        for (int round = 0; more(round); ++round) {
            uint32_t offset = 0, found = 0;
            if (f.place(kFrame, &offset, &found) != 0)
                ++failures;
            if (found) {
                d.m_Offset = offset;
                if (f.queue(d, &status) != 0)
                    ++failures;
            }
            Copy c;
            if (!ReadCopy(f, into, kS, &c))
                ++failures;
            const uint32_t r = c.header.m_ReadIndex, w = c.header.m_WriteIndex;
            for (uint32_t i = r; i != w; i = (i + 1) % kS)
                if (c.slots[i].m_Field[0].m_FldTransferNo > 0 || c.slots[i].m_Field[1].m_FldTransferNo > 0) {
                    ++shown;
                    break;
                }
            // Every frame is due at once, so the newest plays: older ones go.
            if (r != w && (r + 1) % kS != w) {
                uint32_t dropped = 0;
                if (f.skip(&dropped) != 0)
                    ++failures;
            }
        }
        if (f.detach() != 0)
            ++failures;
    });
    clients.emplace_back([&] {
        for (int round = 0; round < 10 && more(round); ++round) {
            Node node;
            FifoClient f(node, 15, {0, kD, kS, kS - 1});
            uint32_t status = 0;
            if (f.attach(&status) != 0 || status != 1)
                ++failures;
            if (f.stream(true, &status) != 0)
                ++failures;
            auto index = [&](uint32_t at) { return shim().user_load32(f.buffer() + at); };
            while (shim().now_ns() < until && index(576) == index(580))
                std::this_thread::yield();
        } // closed with the FIFO attached and capturing
    });
    // The statistics, the upkeep, the time queries and the identity beside the capture.
    std::atomic<uint64_t> statsCalls{0};
    clients.emplace_back([&] {
        Node node;
        const qv_uaddr_t lines = User::alloc(400 * sizeof(tag_CStatsCnt));
        const qv_uaddr_t index = User::alloc(4);
        const qv_uaddr_t recs = User::alloc(64 * sizeof(tag_CTimerFrameStats));
        const qv_uaddr_t outs = User::alloc(sizeof(tag_CPerfRefClockPair));
        for (int round = 0; more(round); ++round) {
            User::write(index, uint32_t(0));
            if (node.call(KX460ML_FN_GET_STATS_CNTS, {lines, 400, index}) != 0)
                ++failures;
            ++statsCalls;
            if (node.call(KX460ML_FN_PERIODIC_WORKER) != 0)
                ++failures;
            if (node.call(KX460ML_FN_GET_BOARD_FRAMES_STATS, {8, recs, 64, outs, outs + 8, outs + 16, outs + 24}) != 0)
                ++failures;
            if (node.call(KX460ML_FN_GET_REFCLOCK_PERF_PAIR, {outs}) != 0)
                ++failures;
            // The identity read shares the SPI engine with the upkeep's chip work.
            if (node.call(KX460ML_FN_GET_BOARD_ID_NUMBERS, {outs, outs + 8}) != 0)
                ++failures;
        }
    });
    for (auto& t : clients)
        t.join();
    shim().stop_clock_thread();
    board.drain();
    board.set_threaded(false);
    EXPECT_EQ(failures.load(), 0);
    EXPECT_GT(captured.load(), 0u);
    EXPECT_GT(shown.load(), 0u);
    EXPECT_GT(statsCalls.load(), 0u);
    EXPECT_TRUE(board.violations().empty());
    keeper.reset();
    qvshim::Ledgers l = shim().ledgers();
    EXPECT_EQ(l.pins + l.userMaps + l.dmaMappings + l.vmallocs + l.coherentPages, 0u);
}

// The last two files closed at the same moment: one of them stops the
// board and gives back what it held, once, and the board comes up again.
TEST(Threaded, LastFilesClosedAtOnceTearTheBoardDownOnce)
{
    Bench bench;
    auto& board = bench.add_board({0x72010001, 0, 0});
    void* memory = bench.probe(board);
    for (int round = 0; round < 6; ++round) {
        ASSERT_EQ(kxtest::bring_up_standard(memory, kxtest::default_params()), 0) << round;
        std::atomic<int> ready{0}, failures{0};
        auto client = [&](uint32_t fifo) {
            Node node;
            FifoClient f(node, fifo, {0, 8192, 2, 1});
            uint32_t status = 0;
            if (f.attach(&status) != 0 || status != 1)
                ++failures;
            ready.fetch_add(1);
            while (ready.load() < 2)
                std::this_thread::yield();
        }; // both close here, with their FIFOs attached
        std::thread a(client, 9u), b(client, 10u);
        a.join();
        b.join();
        EXPECT_EQ(failures.load(), 0) << round;
        EXPECT_EQ(kxtest::device_of(memory).m_OpenFiles.load(), 0u) << round;
        for (uint32_t fifo : {9u, 10u})
            EXPECT_FALSE(kxtest::device_of(memory).m_Fifo[fifo].IsAttached()) << round << " " << fifo;
        qvshim::Ledgers l = shim().ledgers();
        EXPECT_EQ(l.pins + l.userMaps + l.dmaMappings + l.vmallocs + l.coherentPages, 0u) << round;
    }
}

// Function 36 in a loop against a storm of fields: every table load the
// board receives is one whole set, never a mixture of two.
TEST(Threaded, TableLoadsNeverMix)
{
    Bench bench;
    auto& board = bench.add_board({0x72010001, 0, 0});
    void* memory = bench.probe(board);
    auto p = kxtest::default_params();
    p.m_InputModeMapping[0] = 1;
    ASSERT_EQ(kxtest::bring_up_standard(memory, p), 0);
    kx460sim::InputSignal sig;
    sig.status = 0xC3;     // progressive: a field every frame
    sig.period27 = 270000; // 10 ms frames
    board.set_input_signal(0, sig);

    std::vector<uint16_t> sets[3];
    for (int s = 0; s < 3; ++s)
        sets[s].resize(3 * 1024);
    for (int e = 0; e < 1024; ++e) {
        for (int t = 0; t < 3; ++t)
            sets[0][t * 1024 + e] = uint16_t(e); // the identity of set-up
        sets[1][e] = uint16_t(e), sets[1][1024 + e] = uint16_t(1023 - e), sets[1][2048 + e] = 100;
        sets[2][e] = uint16_t(e * 7 & 0x3FF), sets[2][1024 + e] = 5, sets[2][2048 + e] = uint16_t(e / 2);
    }
    qv_uaddr_t tables[3][3];
    for (int s = 1; s < 3; ++s)
        for (int t = 0; t < 3; ++t) {
            tables[s][t] = User::alloc(2048);
            std::vector<int16_t> v(sets[s].begin() + t * 1024, sets[s].begin() + (t + 1) * 1024);
            shim().user_write(tables[s][t], v.data(), 2048);
        }

    board.set_threaded(true);
    const uint64_t until = shim().now_ns() + 500'000'000;
    shim().start_clock_thread(1'000'000, 50);
    std::thread client([&] {
        Node node;
        for (int round = 0; round < 20000 && shim().now_ns() < until; ++round) {
            int s = 1 + round % 2;
            ASSERT_EQ(node.call(KX460ML_FN_SET_INPUT_LUT, {0, tables[s][0], tables[s][1], tables[s][2]}), 0);
        }
    });
    client.join();
    shim().stop_clock_thread();
    board.drain();
    board.set_threaded(false);
    auto loads = board.lut_loads(0);
    EXPECT_GE(loads.size(), 2u);
    for (size_t i = 0; i < loads.size(); ++i)
        EXPECT_TRUE(loads[i] == sets[0] || loads[i] == sets[1] || loads[i] == sets[2]) << "load " << i;
}

} // namespace
