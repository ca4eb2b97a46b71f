// Frame FIFOs through the node: attach, the ring and its placing, hostile
// headers, and clean-up by the file that attached.
#include <gtest/gtest.h>

#include "BringUp.h"
#include "FifoClient.h"
#include "KernelClient.h"

namespace {

using kxtest::Bench;
using kxtest::device_of;
using kxtest::FifoClient;
using kxtest::FifoLayout;
using kxtest::Node;
using kxtest::User;
using qvshim::shim;

// node is declared last, so it is destroyed first: the file closes while the bench and its board
// still exist. A test that needs the last close to happen earlier has to reset it itself.
struct Fifos : testing::Test {
    // The order matters: the board is added, probed, brought up and then opened through a node. A
    // failed bring-up ends SetUp, and gtest then skips the test body, so node is not used while it
    // is null.
    void SetUp() override
    {
        board = &bench.add_board({0x72010001, 0, 0});
        memory = bench.probe(*board);
        ASSERT_EQ(kxtest::bring_up_standard(memory, kxtest::default_params()), 0);
        node = std::make_unique<Node>();
    }
    CKX460ML_DEVICE& dev() { return device_of(memory); }
    Bench bench;
    kx460sim::Board* board = nullptr;
    void* memory = nullptr;
    std::unique_ptr<Node> node;
};

TEST_F(Fifos, AttachOnceAndMapWholePages)
{
    // The layout gives header size, data size, slot count and the most frames queued. Of the 10000
    // data bytes, 8192 fill two pages; the remaining 1808 get no mapping.
    FifoClient a(*node, 9, {0, 10000, 4, 3});
    uint32_t status = 0;
    EXPECT_EQ(a.attach(&status), 0);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(shim().ledgers().dmaMappings, 2u); // 10000 bytes: two whole pages
    FifoClient again(*node, 9, {0, 8192, 4, 3});
    // FIFO 9 is taken, so the second client gets -13 and status 0. The queue call below shows that
    // the refusal left the first attachment alone.
    EXPECT_EQ(again.attach(&status), -13);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(a.queue(0, 100, &status), 0);
    EXPECT_EQ(status, 1u); // the first attachment still works
    EXPECT_EQ(a.queued(), 1u);
    EXPECT_EQ(a.detach(), 0);
    EXPECT_EQ(shim().ledgers().dmaMappings, 0u);
    EXPECT_EQ(shim().ledgers().pins, 0u);
    EXPECT_EQ(a.queue(0, 100, &status), -13);

    // One byte short of 1 MiB, FIFO 20 is not attached, yet the call returns 0: the refusal shows
    // in status alone. At 1048576 bytes it attaches with 1048576 / 4096 = 256 mappings. A caller
    // must look at status as well as the result.
    FifoClient sound(*node, 20, {0, 1048575, 0, 0});
    EXPECT_EQ(sound.attach(&status), 0);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(sound.stream(true, &status), 0); // detached: nothing happens
    EXPECT_EQ(shim().ledgers().pins, 0u);
    FifoClient big(*node, 20, {0, 1048576, 0, 0});
    EXPECT_EQ(big.attach(&status), 0);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(shim().ledgers().dmaMappings, 256u);
    EXPECT_EQ(big.detach(), 0);

    struct Bad {
        uint32_t fifo;
        qv_uaddr_t buffer;
        int64_t result;
    };
    qv_uaddr_t st = User::alloc(4);
    // Status is primed with 7, so a 0 read back must have been written by the call. The first two
    // cases have a bad FIFO number, the third a good number with a null buffer.
    for (Bad b : {Bad{0, a.buffer(), -22}, Bad{65, a.buffer(), -22}, Bad{9, 0, -22}}) {
        User::write<uint32_t>(st, 7);
        EXPECT_EQ(node->call(KX460ML_FN_SET_BOARD_FIFO_BUFF, {b.fifo, b.buffer, 0, st}), b.result);
        EXPECT_EQ(User::read<uint32_t>(st), 0u); // written 0 before anything is checked
    }
    EXPECT_EQ(node->call(KX460ML_FN_RESET_BOARD_FIFO_BUFF, {65}), -22);
    EXPECT_EQ(node->call(KX460ML_FN_RESET_BOARD_FIFO_BUFF, {12}), 0); // never attached
}

TEST_F(Fifos, RingLimitsAndPlacing)
{
    // 400 data bytes and a limit of two frames on four slots, so space, count and slots can be
    // told apart. place() answers through found and returns 0 even when nothing fits, as for 401
    // bytes here.
    FifoClient f(*node, 1, {0, 400, 4, 2});
    uint32_t status = 0, offset = 0, found = 0;
    ASSERT_EQ(f.attach(&status), 0);
    EXPECT_EQ(f.place(401, &offset, &found), 0);
    EXPECT_EQ(found, 0u);
    EXPECT_EQ(f.place(150, &offset, &found), 0);
    EXPECT_EQ(found, 1u);
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(f.queue(0, 200, &status), 0);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(f.place(150, &offset, &found), 0);
    EXPECT_EQ(offset, 200u);
    EXPECT_EQ(f.queue(200, 100, &status), 0);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(f.queue(300, 10, &status), 0);
    EXPECT_EQ(status, 0u); // two queued is the most, though a slot is free
    EXPECT_EQ(f.place(50, &offset, &found), 0);
    EXPECT_EQ(found, 0u); // full by count
    EXPECT_EQ(f.skip(&status), 0);
    EXPECT_EQ(status, 1u);
    // The frame left covers bytes 200-299. Behind it 100 bytes remain, too few for 150, but 0-199
    // is free, so the answer is 0. The 250 asked next fit in neither gap: a frame is not split,
    // though 300 bytes are free in total.
    EXPECT_EQ(f.place(150, &offset, &found), 0);
    EXPECT_EQ(found, 1u);
    EXPECT_EQ(offset, 0u); // 100 bytes after the last frame: wrap to the start
    EXPECT_EQ(f.place(250, &offset, &found), 0);
    EXPECT_EQ(found, 0u);

    // What the client sees: consistent, with the queued flags and the bracket closed.
    kxtest::FifoView v = f.read();
    EXPECT_EQ(v.header.m_ReadIndex, 1u);
    EXPECT_EQ(v.header.m_WriteIndex, 2u);
    EXPECT_EQ(v.slots[0].m_Queued, 0u);
    EXPECT_EQ(v.slots[1].m_Queued, 1u);
    EXPECT_EQ(v.slots[1].m_Offset, 200u);
    // The refused third queue and the place() calls leave this counter alone. Equal begin and end
    // values mark a header that was not caught halfway through a change.
    EXPECT_EQ(v.header.m_ChangeBegin, 3u); // two queued, one dropped
    EXPECT_EQ(v.header.m_ChangeEnd, 3u);
    EXPECT_EQ(v.header.m_ChangesInProgress, 0u);
    EXPECT_EQ(v.header.m_FramesQueued, 1u);

    // A full ring of S = 4 holds three.
    FifoClient g(*node, 2, {0, 4096, 4, 100});
    // The limit of 100 is out of reach, so the slot count decides: one of the four slots stays
    // empty, and the fourth frame gets status 0 with result 0.
    ASSERT_EQ(g.attach(&status), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.queue(i * 100, 100, &status), 0);
        EXPECT_EQ(status, 1u);
    }
    EXPECT_EQ(g.queue(300, 100, &status), 0);
    EXPECT_EQ(status, 0u);
}

TEST_F(Fifos, SkipLeavesHeldFrames)
{
    FifoClient f(*node, 3, {0, 4096, 4, 3});
    uint32_t status = 9;
    ASSERT_EQ(f.attach(&status), 0);
    EXPECT_EQ(f.skip(&status), 0);
    EXPECT_EQ(status, 0u); // empty
    // The last argument marks the frame as held by the client. skip() then returns 0 with status 0
    // and the frame stays queued.
    ASSERT_EQ(f.queue(0, 100, &status, 1), 0);
    EXPECT_EQ(f.skip(&status), 0);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(f.queued(), 1u);
    // The second frame carries no hold mark but has field 1 pending, which blocks a skip just the
    // same.
    tag_CHardFifoFrameDescr d = {};
    d.m_Size = 100;
    d.m_Field[1].m_FldPending = 1;
    // Byte 592 + 416 = 1008: slots start at 592, take 424 bytes, and word 104 of slot 0 is the
    // hold mark. The client clears it in shared memory without a call, and the next skip() sees
    // it.
    f.poke<uint32_t>(592 + 424 * 0 + 104 * 4, 0); // the client lets the held one go
    ASSERT_EQ(f.skip(&status), 0);
    EXPECT_EQ(status, 1u);
    ASSERT_EQ(f.queue(d, &status), 0);
    EXPECT_EQ(f.skip(&status), 0);
    EXPECT_EQ(status, 0u); // a field still in transfer
    EXPECT_EQ(node->call(KX460ML_FN_SKIP_BOARD_FIFO_FRAME, {7, User::alloc(4)}), -13);
}

TEST_F(Fifos, OtherFunctions)
{
    FifoClient f(*node, 4, {0, 4096, 2, 1});
    uint32_t status = 0;
    EXPECT_EQ(f.stream(true, &status), 0);
    EXPECT_EQ(status, 1u); // detached: answered, nothing changed
    EXPECT_EQ(dev().m_Fifo[4].m_Streaming, 0u);
    ASSERT_EQ(f.attach(&status), 0);
    EXPECT_EQ(f.stream(true, &status), 0);
    EXPECT_EQ(dev().m_Fifo[4].m_Streaming, 1u);

    // 24 is refused and 25 accepted, which pins the lower edge of the FIFOs that take an event. An
    // event value of 0 is no error.
    EXPECT_EQ(node->call(KX460ML_FN_SET_FIFO_EVENT, {24, 0}), -22);
    EXPECT_EQ(node->call(KX460ML_FN_SET_FIFO_EVENT, {25, 0}), 0);
    EXPECT_EQ(node->call(KX460ML_FN_RECONNECT_RAWSDI, {26}), 0);
    EXPECT_EQ(dev().m_Fifo[26].m_RawReconnect, 1u);
    EXPECT_EQ(node->call(KX460ML_FN_RECONNECT_RAWSDI, {9}), -22);

    ASSERT_EQ(f.queue(0, 64, &status), 0);
    qv_uaddr_t copy = User::alloc(f.header_size());
    EXPECT_EQ(f.header_copy(copy, f.header_size() - 1), -22);
    EXPECT_EQ(f.header_copy(shim().user_unmapped(), f.header_size()), -22);
    // FIFO 5 was not attached. This function answers -22 for that, where queueing and skipping
    // answer -13.
    EXPECT_EQ(node->call(KX460ML_FN_GET_BOARD_FIFO_HEADER_COPY, {5, copy, f.header_size()}), -22);
    EXPECT_EQ(f.header_copy(copy, f.header_size()), 0);
    // The copy must match the client's own header byte for byte. The frame queued above gives the
    // two something beyond a fresh header to agree on.
    std::vector<uint8_t> mine(f.header_size()), theirs(f.header_size());
    shim().user_read(f.buffer(), mine.data(), mine.size());
    shim().user_read(copy, theirs.data(), theirs.size());
    EXPECT_EQ(mine, theirs);

    EXPECT_EQ(node->call(KX460ML_FN_SET_BOARD_FIFO_ATC_OPTIONS, {9, 1, 2, 3}), -22);
    EXPECT_EQ(node->call(KX460ML_FN_SET_BOARD_FIFO_ATC_OPTIONS, {1, 1, 2, 3}), -22); // detached
    // Argument slots are unsigned 64-bit, so -5 travels as 2^64 - 5 and must come out signed in
    // m_Offset.
    EXPECT_EQ(node->call(KX460ML_FN_SET_BOARD_FIFO_ATC_OPTIONS, {4, uint64_t(-5), 2, 3}), 0);
    EXPECT_EQ(dev().m_Fifo[4].m_TimeCode.m_Offset, -5);
    EXPECT_EQ(dev().m_Fifo[4].m_TimeCode.m_Date, 2u);
    EXPECT_EQ(dev().m_Fifo[4].m_TimeCode.m_Mode, 3u);
}

// Headers a client got wrong or changed: refused, nothing out of bounds,
// and no DMA mapping left behind.
TEST_F(Fifos, HostileHeaders)
{
    struct AtAttach {
        FifoLayout layout;
        const char* why;
    };
    // Four slots need 592 + 4 * 424 = 2288 bytes; the third row offers 1864. For 2^31 slots, 424 *
    // 2^31 is a multiple of 2^32, so a size worked out in 32 bits would come to 592 and seem to
    // fit in 4096.
    const AtAttach attach[] = {
        {{592 + 424, 4096, 0, 1}, "no slots"},
        {{4096, 4096, 0x80000000u, 1}, "2^31 slots"},
        {{592 + 424 * 3, 4096, 4, 1}, "header too small for its slots"},
        {{100, 4096, 1, 1}, "header smaller than the header"},
    };
    for (const AtAttach& c : attach) {
        SCOPED_TRACE(c.why);
        FifoClient f(*node, 9, c.layout);
        uint32_t status = 7;
        EXPECT_EQ(f.attach(&status), -22);
        EXPECT_EQ(status, 0u);
        EXPECT_EQ(shim().ledgers().pins, 0u);
        EXPECT_EQ(shim().ledgers().dmaMappings, 0u);
    }

    struct Later {
        uint32_t offset, value;
        const char* why;
    };
    // Offsets are bytes into the shared header, which the client can write at any time. With four
    // slots the valid indexes are 0-3, so a read index of 4 is the first wrong one.
    const Later later[] = {
        {576, 4, "read index at S"},          {580, 0xFFFFFFFF, "write index far out"}, {568, 5, "slot count changed"},
        {564, 1u << 30, "data size changed"}, {560, 592, "header size changed"},
    };
    for (const Later& c : later) {
        SCOPED_TRACE(c.why);
        FifoClient f(*node, 10, {0, 8192, 4, 3});
        uint32_t status = 0, offset = 0, found = 0;
        ASSERT_EQ(f.attach(&status), 0);
        ASSERT_EQ(f.stream(true, &status), 0);
        ASSERT_EQ(f.queue(0, 100, &status), 0);
        f.poke(c.offset, c.value);
        EXPECT_EQ(f.queue(100, 100, &status), -22);
        EXPECT_EQ(status, 0u);
        EXPECT_EQ(dev().m_Fifo[10].m_Streaming, 0u); // stopped
        // Stopped until detached, even once the header is mended.
        f.poke<uint32_t>(576, 0);
        // One frame was queued before the damage, so the mended header has read index 0 and write
        // index 1.
        f.poke<uint32_t>(580, 1);
        f.poke<uint32_t>(568, 4);
        f.poke<uint32_t>(564, 8192);
        f.poke<uint32_t>(560, f.header_size());
        EXPECT_EQ(f.skip(&status), -22);
        EXPECT_EQ(f.place(10, &offset, &found), -22);
        EXPECT_EQ(f.stream(true, &status), -22);
        EXPECT_EQ(f.detach(), 0);
        EXPECT_EQ(shim().ledgers().dmaMappings, 0u);
        EXPECT_EQ(f.attach(&status), 0);
        EXPECT_EQ(f.queue(0, 100, &status), 0);
        EXPECT_EQ(status, 1u);
        EXPECT_EQ(f.detach(), 0);
    }

    FifoClient f(*node, 11, {0, 8192, 4, 3});
    uint32_t status = 0;
    ASSERT_EQ(f.attach(&status), 0);
    // 8000 + 193 = 8193, one byte past the data area. The next pair sums to 0x100 in 32 bits and
    // would look in range if added there.
    EXPECT_EQ(f.queue(8000, 193, &status), -22);         // past D
    EXPECT_EQ(f.queue(0xFFFFFF00, 0x200, &status), -22); // wraps in 32 bits
    EXPECT_EQ(f.queued(), 0u);
    qv_uaddr_t unreadable = User::alloc(424, qvshim::Perm::None);
    EXPECT_EQ(node->call(KX460ML_FN_ADD_BOARD_FIFO_FRAME, {11, unreadable, User::alloc(4)}), -14);
    EXPECT_EQ(f.queued(), 0u);
    EXPECT_EQ(f.queue(8000, 192, &status), 0); // the last byte of D is fine
    EXPECT_EQ(status, 1u);
    // A frame the client itself placed outside D stops the FIFO when the core places after it.
    f.poke<uint32_t>(592 + 0, 9000);
    uint32_t offset = 0, found = 0;
    // The last frame now starts at 9000, beyond the 8192 data bytes, so no offset behind it can be
    // valid.
    EXPECT_EQ(f.place(10, &offset, &found), -22);
    EXPECT_EQ(f.detach(), 0);
}

TEST_F(Fifos, CloseDetachesOnlyTheClosingFilesFifos)
{
    auto a = std::make_unique<Node>();
    auto b = std::make_unique<Node>();
    FifoClient capture(*a, 9, {0, 8192, 4, 3});
    FifoClient playout(*b, 1, {0, 8192, 4, 3});
    uint32_t status = 0;
    ASSERT_EQ(capture.attach(&status), 0);
    ASSERT_EQ(playout.attach(&status), 0);
    EXPECT_EQ(shim().ledgers().dmaMappings, 4u);
    // Closing b's file detaches FIFO 1 and gives back its two page mappings; FIFO 9 was attached
    // through a and keeps its two.
    b.reset();
    EXPECT_TRUE(dev().m_Fifo[9].IsAttached());
    EXPECT_FALSE(dev().m_Fifo[1].IsAttached());
    EXPECT_EQ(shim().ledgers().dmaMappings, 2u);
    EXPECT_EQ(capture.queue(0, 100, &status), 0);
    EXPECT_EQ(status, 1u);
    // The fixture's own node is open too; close both for the last close.
    node.reset();
    EXPECT_TRUE(dev().m_Fifo[9].IsAttached());
    a.reset();
    EXPECT_FALSE(dev().m_Fifo[9].IsAttached());
    // The board is still probed here, so these zeros show that the last close itself gives the
    // memory back, not the removal of the device.
    qvshim::Ledgers l = shim().ledgers();
    EXPECT_EQ(l.pins, 0u);
    EXPECT_EQ(l.userMaps, 0u);
    EXPECT_EQ(l.dmaMappings, 0u);
    EXPECT_EQ(l.vmallocs, 0u);
    EXPECT_EQ(l.coherentPages, 0u);
    EXPECT_EQ(board->peek(0x00), 0u); // DMA off
}

} // namespace
