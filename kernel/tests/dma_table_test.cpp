// The DMA page table: its build in kernel pages, the channel windows, the
// map log and function 38, judged by the board model's DMA engine.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "BringUp.h"
#include "KernelClient.h"

namespace {

using kxtest::Bench;
using kxtest::device_of;
using kxtest::Node;
using kxtest::User;
using qvshim::shim;

enum Dummy { A, Z, C, P, Q };

// The dummy pages' contents: even bytes 0x80 (but Z), odd byte i from the pattern.
uint8_t DummyByte(Dummy d, uint32_t i)
{
    if (d == Z)
        return 0;
    if (!(i & 1))
        return 0x80;
    switch (d) {
    case A: return uint8_t(0x100 - (i & 0xFF));
    case C: return uint8_t(i);
    default: return 0x40;
    }
}

bool Holds(const void* page, Dummy d)
{
    const uint8_t* b = static_cast<const uint8_t*>(page);
    for (uint32_t i = 0; i < 4096; ++i)
        if (b[i] != DummyByte(d, i))
            return false;
    return true;
}

struct Table : testing::Test {
    void SetUp() override
    {
        board = &bench.add_board({0x72010001, 0, 0});
        memory = bench.probe(*board);
    }
    void up(const _tag_C460BoardInitParams& p) { ASSERT_EQ(kxtest::bring_up_standard(memory, p), 0); }
    CKX460ML_DEVICE& dev() { return device_of(memory); }
    uint32_t dummy(Dummy d) { return dev().m_DmaDummyFrames[d]; }
    // Entries [first, first + count) all resolve to frame, through the board.
    void expect_run(uint32_t first, uint32_t count, uint32_t frame)
    {
        for (uint32_t e = first; e < first + count; ++e)
            if (board->entry_frame(e) != frame) {
                ADD_FAILURE() << "entry " << e << " frame " << board->entry_frame(e) << ", not " << frame;
                return;
            }
    }
    Bench bench;
    kx460sim::Board* board = nullptr;
    void* memory = nullptr;
};

TEST_F(Table, SetUpPointsEveryEntryAtADummy)
{
    auto p = kxtest::default_params();
    p.m_OutputsMask = 0x01;
    p.m_MixerConfig[0] = 0x2A;
    p.m_MixerConfig[1] = 0x7F; // 6 bits kept
    p.m_MixerConfig[2] = 3;    // bit 0 kept
    board->poke(0x334, 0xE000BEEF);
    up(p);
    EXPECT_EQ(shim().ledgers().coherentPages, 262u);
    EXPECT_EQ(board->peek(0x00) >> 31, 1u);
    EXPECT_EQ(board->peek(0x04), dev().m_DmaDirectoryFrame);
    EXPECT_EQ(board->peek(0x334), 0xE000BEEFu | 0x2Au << 16 | 0x3Fu << 22 | 1u << 28);

    // The dummies as the board sees them.
    const Dummy all[] = {A, Z, C, P, Q};
    std::set<uint32_t> frames;
    for (Dummy d : all) {
        uint32_t direction = 0;
        const void* page = shim().bus_to_host(uint64_t(dummy(d)) << 12, &direction);
        ASSERT_NE(page, nullptr) << d;
        EXPECT_TRUE(Holds(page, d)) << d;
        frames.insert(dummy(d));
    }
    EXPECT_EQ(frames.size(), 5u);

    EXPECT_TRUE(Holds(board->resolve_entry(0), A));
    expect_run(0, 8192, dummy(A));
    expect_run(8192, 8192, dummy(C));
    expect_run(16384, 256, dummy(Z));
    expect_run(16640, 16384 - 256, dummy(C));
    expect_run(32768, 16384, dummy(C)); // an input's picture and sound parts
    for (uint32_t e = 0; e < 0x40000; ++e) {
        std::string why;
        ASSERT_NE(board->resolve_entry(e, &why), nullptr) << why;
        ASSERT_TRUE(frames.count(board->entry_frame(e))) << "entry " << e;
    }

    Node node;
    qv_uaddr_t out = User::alloc(4);
    EXPECT_EQ(node.call(KX460ML_FN_GET_SGDMA_TABLE_SIZE, {out}), 0);
    EXPECT_EQ(User::read<uint32_t>(out), 1097748u);

    dev().DeinitDMATable();
    EXPECT_EQ(shim().ledgers().coherentPages, 0u);
    EXPECT_FALSE(dev().IsDMATableHeld());
}

TEST_F(Table, AFailedAllocationLeavesNothingHeld)
{
    for (unsigned after : {0u, 1u, 200u, 261u}) {
        SCOPED_TRACE(after);
        shim().fail(qvshim::Fail::DmaAllocCoherent, after);
        EXPECT_EQ(dev().InitDMATable(), -12);
        EXPECT_EQ(shim().ledgers().coherentPages, 0u);
        EXPECT_FALSE(dev().IsDMATableHeld());
    }
    EXPECT_EQ(dev().InitDMATable(), 0);
    // Remove gives the table back: the shim would abort on a page left over.
}

TEST_F(Table, MapLog)
{
    up(kxtest::default_params());
    CKX460ML_DEVICE& d = dev();
    std::vector<uint32_t> list(17, dummy(P));

    d.Map_DMA(list.data(), 17, 0x3FFF0, 9, 1, dummy(C), dummy(Q));
    EXPECT_EQ(d.m_DmaMapCount, 0u);
    expect_run(0x3FFF0, 16, dummy(C));
    d.Map_DMA(list.data(), 16, 0x3FFF0, 9, 1, dummy(C), dummy(Q));
    EXPECT_EQ(d.m_DmaMapCount, 1u);
    expect_run(0x3FFF0, 16, dummy(P));
    // Refused: empty, too long, outside the table.
    d.Map_DMA(list.data(), 0, 0, 9, 2, dummy(C), dummy(Q));
    std::vector<uint32_t> longRun(16385, dummy(P));
    d.Map_DMA(longRun.data(), 16385, 0, 9, 2, dummy(C), dummy(Q));
    d.Map_DMA(list.data(), 1, 0x40000, 9, 2, dummy(C), dummy(Q));
    d.Map_DMA(list.data(), 2, 0xFFFFFFFF, 9, 2, dummy(C), dummy(Q)); // wraps in 32 bits
    EXPECT_EQ(d.m_DmaMapCount, 1u);
    expect_run(0, 16384, dummy(C)); // nothing reached channel 0's window
    expect_run(0x40000 - 16, 16, dummy(P));

    // Undo: an unknown transfer changes nothing, a known one restores.
    EXPECT_FALSE(d.Unmap_DMA(9, 7));
    EXPECT_FALSE(d.Unmap_DMA(10, 1));
    EXPECT_EQ(d.m_DmaMapCount, 1u);
    expect_run(0x3FFF0, 16, dummy(P));
    EXPECT_TRUE(d.Unmap_DMA(9, 1));
    EXPECT_EQ(d.m_DmaMapCount, 0u);
    expect_run(0x3FFF0, 16, dummy(C));
}

TEST_F(Table, MapLogHoldsAHundredRunsAndRemovesFromAnywhere)
{
    up(kxtest::default_params());
    CKX460ML_DEVICE& d = dev();
    const uint32_t frame = dummy(P);
    for (uint32_t i = 0; i < 100; ++i)
        d.Map_B2H_DMA(&frame, 1, i, 9 + i % 2, i);
    EXPECT_EQ(d.m_DmaMapCount, 100u);
    d.Map_B2H_DMA(&frame, 1, 100, 9, 100); // the 101st
    EXPECT_EQ(d.m_DmaMapCount, 100u);
    expect_run(0, 100, frame);
    expect_run(100, 1, dummy(C));

    EXPECT_TRUE(d.Unmap_DMA(9, 50));
    EXPECT_EQ(d.m_DmaMapCount, 99u);
    EXPECT_EQ(d.m_DmaMapLog[49].m_TransferNo, 49u);
    EXPECT_EQ(d.m_DmaMapLog[50].m_TransferNo, 51u); // the later ones moved down
    expect_run(50, 1, dummy(C));
    // Room again: the next run is logged.
    d.Map_B2H_DMA(&frame, 1, 100, 9, 100);
    EXPECT_EQ(d.m_DmaMapCount, 100u);
    expect_run(100, 1, frame);

    // Every run of FIFO 10 (odd transfer numbers), and only those.
    EXPECT_TRUE(d.Unmap_DMA_Fifo(10));
    EXPECT_FALSE(d.Unmap_DMA_Fifo(10));
    EXPECT_EQ(d.m_DmaMapCount, 50u);
    for (uint32_t e = 0; e <= 100; ++e)
        EXPECT_EQ(board->entry_frame(e), (e % 2 || e == 50) ? dummy(C) : frame) << e;
}

TEST_F(Table, TestOptionMapsTheTestPages)
{
    auto p = kxtest::default_params();
    p.m_DmaToDummyPages = 1;
    p.m_OutputsMask = 0x10;
    up(p);
    CKX460ML_DEVICE& d = dev();
    std::vector<uint32_t> list(64, 0xDEAD); // never written with the option on
    d.Map_B2H_DMA(list.data(), 64, 32768, 10, 3);
    expect_run(32768, 64, dummy(Q));
    d.Map_H2B_DMA(list.data(), 64, 4 * 32768, 5, 3);
    expect_run(4 * 32768, 64, dummy(P));
    EXPECT_TRUE(d.Unmap_DMA(10, 3));
    EXPECT_TRUE(d.Unmap_DMA(5, 3));
    expect_run(32768, 64, dummy(C));
    expect_run(4 * 32768, 64, dummy(A));
}

TEST_F(Table, UnloggedRunsAndFills)
{
    up(kxtest::default_params());
    CKX460ML_DEVICE& d = dev();
    std::vector<uint32_t> list(16385, dummy(Z));
    d.Map_DMA_NR(list.data(), 16384, 0x40000 - 16384);
    expect_run(0x40000 - 16384, 16384, dummy(Z));
    d.Map_DMA_NR(list.data(), 16385, 0); // too long
    d.Map_DMA_NR(list.data(), 0, 0);
    d.Map_DMA_NR(list.data(), 2, 0x3FFFF); // one past the end
    expect_run(0, 16385, dummy(C));
    expect_run(0x3FFFF, 1, dummy(Z));
    EXPECT_EQ(d.m_DmaMapCount, 0u);
    d.InitMap_DMA(20000, 0, dummy(P)); // a fill has no run limit
    expect_run(0, 20000, dummy(P));
    d.InitMap_DMA(2, 0x3FFFF, dummy(A));
    d.InitMap_DMA(0, 0, dummy(A));
    expect_run(0x3FFFF, 1, dummy(Z));
    expect_run(0, 1, dummy(P));
}

TEST_F(Table, ChannelWindows)
{
    struct Case {
        uint32_t fifo, slot;
        uint32_t quadIn, dual01, dual23, quadOut, dual45, dual67;
        uint32_t links0, links2; // bits 28-29 of channels 0 and 2's control words
        uint32_t picture, second;
    };
    const Case cases[] = {
        {9, 1, 1, 1, 0, 0, 0, 0, 3, 0, 1 << 14, 65536 + 256},  // four links into channel 0
        {25, 2, 1, 1, 0, 0, 0, 0, 2, 0, 2 << 13, 32768 + 512}, // quad fails on 0b10: dual
        {9, 1, 1, 0, 0, 0, 0, 0, 2, 0, 4096, 16384 + 256},     // quad on 0b10 alone: none
        {9, 3, 0, 1, 0, 0, 0, 0, 1, 0, 3 * 4096, 16384 + 768}, // dual on 0b01: none
        {11, 1, 0, 0, 1, 0, 0, 0, 0, 2, (1 << 13) + 65536, 98304 + 256},
        {27, 0, 0, 0, 1, 0, 0, 0, 0, 3, 2 * 32768, 2 * 32768 + 16384},
        {5, 1, 0, 0, 0, 1, 1, 0, 0, 0, (1 << 14) + 131072, 0},
        {37, 1, 0, 0, 0, 0, 1, 0, 0, 0, (1 << 13) + 131072, 0},
        {7, 1, 0, 0, 0, 0, 0, 1, 0, 0, (1 << 13) + 196608, 0},
        {39, 0, 0, 0, 0, 1, 1, 0, 0, 0, 6 * 32768, 0}, // quad outputs leave 6 alone
        {21, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 196608},
        {21, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 163840},
        {23, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 229376},
        {23, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6 * 32768 + 16384}, // sound ring: no slot
        {16, 3, 0, 0, 0, 0, 0, 0, 0, 0, 7 * 32768 + 3 * 4096, 7 * 32768 + 16384 + 768},
        {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 4096, 0},
    };
    CKX460ML_DEVICE& d = dev();
    d.RecogniseFirmware();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fifo " << c.fifo << " slot " << c.slot);
        d.m_InitParams.m_QuadLinkInputs = c.quadIn;
        d.m_InitParams.m_DualLinkInputs01 = c.dual01;
        d.m_InitParams.m_DualLinkInputs23 = c.dual23;
        d.m_InitParams.m_QuadLinkOutputs = c.quadOut;
        d.m_InitParams.m_DualLinkOutputs45 = c.dual45;
        d.m_InitParams.m_DualLinkOutputs67 = c.dual67;
        d.XWriteReg(0x100, c.links0 << 28);
        d.XWriteReg(0x180, c.links2 << 28);
        uint32_t picture = 0, second = 0;
        ASSERT_TRUE(d.GetDmaWindow(c.fifo, c.slot, &picture, &second));
        if (c.picture || c.fifo < 17 || c.fifo > 24) {
            EXPECT_EQ(picture, c.picture);
        }
        if (c.second) {
            EXPECT_EQ(second, c.second);
        }
    }
    uint32_t picture, second;
    EXPECT_FALSE(d.GetDmaWindow(0, 0, &picture, &second));
    EXPECT_FALSE(d.GetDmaWindow(41, 0, &picture, &second));
}

// 1080i50 on every channel: four outputs read their windows, four inputs
// with a signal capture into theirs, for 10 s of board time.
TEST_F(Table, AnIdleBoardRunsWithoutViolation)
{
    auto p = kxtest::default_params();
    p.m_OutputsMask = 0x0F;
    for (int k = 0; k < 8; ++k) {
        p.m_OutputModeMapping[k] = 1;
        p.m_InputModeMapping[k] = 1;
    }
    up(p);
    board->set_record_violations(true);
    kx460sim::InputSignal sig;
    sig.status = 0x43;
    sig.lines = 1125 | 1080 << 16;
    sig.samples = 2640 | 1920 << 16;
    sig.period27 = 1080000;
    sig.fieldBytes = 1920 * 2 * 540;
    for (uint32_t k = 4; k < 8; ++k)
        board->set_input_signal(k, sig);
    // The generators have run since function 4 enabled the interrupts.
    kx460sim::DmaChannelStats before[8];
    for (uint32_t k = 0; k < 8; ++k)
        before[k] = board->dma_stats(k);
    shim().advance_ns(10'000'000'000ull);
    EXPECT_TRUE(board->violations().empty()) << board->violations().front();
    for (uint32_t k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        kx460sim::DmaChannelStats st = board->dma_stats(k);
        st.fields -= before[k].fields;
        st.pages -= before[k].pages;
        EXPECT_GE(st.fields, 499u);
        EXPECT_LE(st.fields, 501u);
        EXPECT_EQ(st.pages, st.fields * 507); // 1920 × 2 × 540 bytes a field, in pages
    }
    // The captures landed in the capture dummy, stamped.
    uint32_t stamp[4];
    memcpy(stamp, shim().bus_to_host(uint64_t(dummy(C)) << 12, nullptr), sizeof stamp);
    EXPECT_EQ(stamp[0], kx460sim::Board::kStampMagic);
    EXPECT_GE(stamp[1], 4u);
    // The output dummies were only read.
    EXPECT_TRUE(Holds(shim().bus_to_host(uint64_t(dummy(A)) << 12, nullptr), A));
    dev().DeinitDMATable();
    EXPECT_EQ(shim().ledgers().coherentPages, 0u);
}

// The engine catches what a faulty core would do: an entry that names no
// page, and a capture into a page mapped for the board to read.
TEST_F(Table, TheEngineReportsStrayEntries)
{
    auto p = kxtest::default_params();
    p.m_OutputsMask = 0x01;
    p.m_OutputModeMapping[0] = 1;
    p.m_InputModeMapping[1] = 1;
    up(p);
    board->set_record_violations(true);
    CKX460ML_DEVICE& d = dev();
    d.InitMap_DMA(1, 4096, 0x7FFFF); // slot 1 of output 0
    shim().advance_ns(100'000'000);
    ASSERT_FALSE(board->violations().empty());
    EXPECT_NE(board->violations()[0].find("names no mapped page"), std::string::npos);
    d.InitMap_DMA(1, 4096, dummy(A));

    qv_uaddr_t user = User::alloc(4096);
    qv_pages_t* pages = nullptr;
    ASSERT_EQ(qv_lock_pages(&pages, user, 4096), 1);
    uint64_t bus = qv_pci_dma_map_page(board->dev(), pages, nullptr, 0, QV_DMA_TO_DEVICE);
    ASSERT_NE(bus, 0u);
    d.InitMap_DMA(4096 * 4, 32768, uint32_t(bus >> 12)); // every slot of input 1
    size_t before = board->violations().size();
    kx460sim::InputSignal sig;
    sig.status = 0x43;
    sig.period27 = 1080000;
    sig.fieldBytes = 4096;
    board->set_input_signal(1, sig);
    shim().advance_ns(100'000'000);
    auto v = board->violations();
    ASSERT_GT(v.size(), before);
    EXPECT_NE(v.back().find("mapped for the board to read"), std::string::npos);
    d.InitMap_DMA(4096 * 4, 32768, dummy(C));
    board->set_input_signal(1, {});
    qv_pci_dma_unmap_page(board->dev(), bus, QV_DMA_TO_DEVICE);
    qv_unlock_pages(pages, 4096);
}

} // namespace
