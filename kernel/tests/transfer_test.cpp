// Frame transfers end to end: a client of the node queues and reads frames
// while the board model's DMA engine captures and plays them through the
// DMA table. Every case ends with no DMA violation and empty ledgers.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>

#include "BringUp.h"
#include "FifoClient.h"
#include "KernelClient.h"

namespace {

using kxtest::Bench;
using kxtest::device_of;
using kxtest::FifoClient;
using kxtest::Node;
using kxtest::User;
using qvshim::shim;

// 1080i50, 8 bits, no ancillary lines: 540 lines of 1920 samples of 2 bytes.
constexpr uint32_t kField1080 = 1920 * 2 * 540;
constexpr uint32_t kStampMagic = 0x5043584B;
constexpr uint64_t kFieldNs = 20'000'000;

kx460sim::InputSignal Signal1080i50()
{
    kx460sim::InputSignal s;
    s.status = 0x43;
    s.period27 = 1080000;
    s.fieldBytes = kField1080;
    return s;
}

// One board in service for a record, by default the standard one: input 0
// and output 1 on generator 0 at 1080i50. A video clock rate, where given,
// is the board's from before the bring-up. Every case ends with no DMA
// violation and empty ledgers.
struct World {
    explicit World(uint32_t parity = 1, int64_t lateLimit = 0) : World(Standard(parity, lateLimit)) {}
    explicit World(const _tag_C460BoardInitParams& p, uint64_t videoClockHz = 0)
    {
        board = &bench.add_board({0x72010001, 0, 0});
        memory = bench.probe(*board);
        if (videoClockHz)
            board->set_video_clock_hz(videoClockHz);
        EXPECT_EQ(kxtest::bring_up_standard(memory, p), 0);
        node = std::make_unique<Node>();
    }
    ~World()
    {
        EXPECT_TRUE(board->violations().empty());
        node.reset();
        bench.remove(*board);
        EXPECT_TRUE(shim().ledgers().empty());
    }
    static _tag_C460BoardInitParams Standard(uint32_t parity = 1, int64_t lateLimit = 0)
    {
        auto p = kxtest::default_params();
        p.m_FrameStartParity = parity;
        p.m_InputModeMapping[0] = 1;
        p.m_OutputsMask = 0x02;
        p.m_OutputModeMapping[1] = 1;
        p.m_LateOutputLimit = lateLimit;
        return p;
    }
    CKX460ML_DEVICE& dev() { return device_of(memory); }
    Bench bench;
    kx460sim::Board* board = nullptr;
    void* memory = nullptr;
    std::unique_ptr<Node> node;
};

struct Stamp {
    uint32_t magic, channel, field, page;
};

Stamp StampAt(qv_uaddr_t a) { return User::read<Stamp>(a); }

qv_uaddr_t DataAt(const FifoClient& c, uint64_t offset) { return c.buffer() + c.header_size() + offset; }

// Checks the pages of one captured field: each stamped with the channel,
// one field number and its page index, from the record's data offset.
void ExpectFieldStamped(const FifoClient& c, const tag_CHardFifoFrameDescr& d, uint32_t i, uint32_t* field,
                        uint32_t bytes = kField1080)
{
    const tag_CHardFifoField& r = d.m_Field[i];
    ASSERT_EQ(r.m_FldDataSize, bytes);
    const uint32_t pages = (r.m_FldDataSize + 4095) / 4096;
    const uint64_t at = uint64_t(d.m_Offset) + r.m_FldDataOffset;
    ASSERT_EQ(at % 4096, 0u);
    *field = StampAt(DataAt(c, at)).field;
    for (uint32_t p = 0; p < pages; ++p) {
        Stamp s = StampAt(DataAt(c, at + uint64_t(p) * 4096));
        ASSERT_EQ(s.magic, kStampMagic) << "field " << i << " page " << p;
        ASSERT_EQ(s.channel, 0u);
        ASSERT_EQ(s.field, *field) << "page " << p;
        ASSERT_EQ(s.page, p);
    }
}

// Attaches a client's FIFO and starts its streaming.
void AttachAndStream(FifoClient& c)
{
    uint32_t status = 0;
    ASSERT_EQ(c.attach(&status), 0);
    ASSERT_EQ(c.stream(true, &status), 0);
}

bool Done(const tag_CHardFifoFrameDescr& d) { return !d.m_Field[0].m_FldPending && !d.m_Field[1].m_FldPending; }

// The client's release of the oldest frame: hold off, then function 11.
void Release(FifoClient& c, uint32_t slot)
{
    c.poke<uint32_t>(592 + 424 * slot + 104 * 4, 0);
    uint32_t dropped = 0;
    ASSERT_EQ(c.skip(&dropped), 0);
    ASSERT_EQ(dropped, 1u);
}

TEST(Capture, FiftyFramesInOrder)
{
    World w;
    const uint32_t kD = 24u << 20;
    FifoClient capture(*w.node, 9, {0, kD, 8, 7});
    ASSERT_NO_FATAL_FAILURE(AttachAndStream(capture));
    // A clean data area, so that a stamp past a field shows.
    std::vector<uint8_t> zero(kD, 0);
    shim().user_write(DataAt(capture, 0), zero.data(), zero.size());
    w.board->set_input_signal(0, Signal1080i50());

    std::vector<tag_CHardFifoFrameDescr> frames;
    for (int round = 0; round < 400 && frames.size() < 50; ++round) {
        shim().advance_ns(kFieldNs);
        kxtest::FifoView v = capture.read();
        const uint32_t s = v.header.m_SlotCount;
        for (uint32_t i = v.header.m_ReadIndex; i != v.header.m_WriteIndex; i = (i + 1) % s) {
            const tag_CHardFifoFrameDescr& d = v.slots[i];
            if (!Done(d))
                break;
            ASSERT_EQ(d.m_Queued, 1u);
            ASSERT_EQ(d.m_Content, 1u);
            ASSERT_EQ(d.m_FrameProgressive, 0u);
            ASSERT_LE(uint64_t(d.m_Offset) + d.m_Size, kD);
            uint32_t f1 = 0, f2 = 0;
            ExpectFieldStamped(capture, d, 0, &f1);
            ExpectFieldStamped(capture, d, 1, &f2);
            EXPECT_EQ(f2, (f1 + 1) & 3) << "the second field follows the first";
            // Field 2 starts at the first page boundary after field 1.
            EXPECT_EQ(d.m_Field[1].m_FldDataOffset, d.m_Field[0].m_FldDataOffset + (kField1080 + 4095) / 4096 * 4096);
            // Nothing past the fields: the sound area and the tail stay clean.
            for (uint64_t a = d.m_VideoEnd; a < d.m_Size; a += 4096)
                ASSERT_NE(StampAt(DataAt(capture, d.m_Offset + a)).magic, kStampMagic) << a;
            EXPECT_EQ(d.m_TailSize, 65536u);
            EXPECT_EQ(d.m_Size, d.m_VideoEnd + d.m_FrameSoundArea + 65536);
            frames.push_back(d);
            std::vector<uint8_t> clean(d.m_Size, 0);
            shim().user_write(DataAt(capture, d.m_Offset), clean.data(), clean.size());
            Release(capture, i);
        }
    }
    ASSERT_EQ(frames.size(), 50u);
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].m_PresentationFrame, frames[i - 1].m_PresentationFrame + 1) << i;
        // 40 ms a frame, within 1 %.
        const int64_t ticks = int64_t(frames[i].m_Ticks - frames[i - 1].m_Ticks);
        EXPECT_NEAR(double(ticks), 0.040 * shim().kTickRate, 0.0004 * shim().kTickRate) << i;
    }
    const kxtest::FifoView v = capture.read();
    EXPECT_EQ(v.header.m_CapActiveSamples, 1920u);
    EXPECT_EQ(v.header.m_CapActiveLines, 1080u);
    EXPECT_EQ(v.header.m_CapProgressive, 0u);
    EXPECT_EQ(v.header.m_CapDetectedMode, 0u);

    ASSERT_EQ(capture.detach(), 0);
    // The channel's whole picture window is back on the capture dummy.
    const uint32_t dummyC = w.board->entry_frame(7 * 32768);
    for (uint32_t e = 0; e < 16384; e += 97)
        ASSERT_EQ(w.board->entry_frame(e), dummyC) << e;
    shim().advance_ns(4 * kFieldNs);
}

// Sound travels with each field: the block ahead of it is sized from what
// the board reported, and the field's record ends up with the bytes the
// board wrote there.
TEST(Capture, SoundBlocksBesideTheFields)
{
    World w;
    FifoClient capture(*w.node, 9, {0, 24u << 20, 8, 7});
    ASSERT_NO_FATAL_FAILURE(AttachAndStream(capture));
    constexpr uint32_t kUnits = 1920; // 16-bit units a field: 3840 bytes
    w.board->set_input_field_script(0, [](uint64_t) {
        kx460sim::InputFieldWords words;
        words.sound = kUnits;
        return words;
    });
    w.board->set_input_signal(0, Signal1080i50());
    int checked = 0;
    for (int round = 0; round < 40 && checked < 4; ++round) {
        shim().advance_ns(kFieldNs);
        kxtest::FifoView v = capture.read();
        for (uint32_t i = v.header.m_ReadIndex; i != v.header.m_WriteIndex; i = (i + 1) % 8) {
            const tag_CHardFifoFrameDescr& d = v.slots[i];
            if (!Done(d))
                break;
            // The block ahead of a field: the reported bytes + 0x14FFF, in pages.
            const uint32_t x = (kUnits * 2 + 0x14FFF) & ~0xFFFu;
            if (d.m_Field[0].m_FldDataOffset == x) {
                for (uint32_t f = 0; f < 2; ++f) {
                    const tag_CHardFifoField& r = d.m_Field[f];
                    EXPECT_EQ(r.m_FldSoundSize, kUnits * 2) << f;
                    EXPECT_EQ(r.m_FldDataOffset, r.m_FldSoundOffset + x);
                    uint32_t picture = 0;
                    ExpectFieldStamped(capture, d, f, &picture);
                    for (uint32_t j = 0; j < kUnits / 2; ++j) {
                        const uint32_t word =
                            User::read<uint32_t>(DataAt(capture, uint64_t(d.m_Offset) + r.m_FldSoundOffset + 4 * j));
                        ASSERT_EQ(word, kx460sim::Board::kSoundMagic | picture << 16 | j) << f << " " << j;
                    }
                }
                ++checked;
            }
            Release(capture, i);
        }
    }
    EXPECT_GE(checked, 4);
    ASSERT_EQ(capture.detach(), 0);
}

// Ancillary lines on: each field stores them ahead of its picture, the
// board fills them with the rest, and the picture starts where the board's
// first ancillary figure says.
TEST(Capture, AncillaryLinesAheadOfThePicture)
{
    auto p = kxtest::default_params();
    p.m_InputModeMapping[0] = 1;
    p.m_LayoutOptions[0] = 1;
    World w(p);
    tag_CFrameLayout l;
    memset(&l, 0, sizeof l);
    ASSERT_EQ(l.SetVideoMode(7, 1, 0, 0, 0, 0, 4096), 1u);
    const uint32_t vanc = l.m_Field[0].m_VancBytes, bytes = l.m_Field[0].m_FieldBytes;
    ASSERT_GT(vanc, 4096u);
    ASSERT_GT(bytes, kField1080 + vanc - 1);
    FifoClient capture(*w.node, 9, {0, 24u << 20, 8, 7});
    ASSERT_NO_FATAL_FAILURE(AttachAndStream(capture));
    w.board->set_input_field_script(0, [vanc](uint64_t) {
        kx460sim::InputFieldWords words;
        words.ancA = vanc;
        return words;
    });
    kx460sim::InputSignal s = Signal1080i50();
    s.fieldBytes = bytes;
    w.board->set_input_signal(0, s);
    int checked = 0;
    for (int round = 0; round < 40 && checked < 3; ++round) {
        shim().advance_ns(kFieldNs);
        kxtest::FifoView v = capture.read();
        for (uint32_t i = v.header.m_ReadIndex; i != v.header.m_WriteIndex; i = (i + 1) % 8) {
            const tag_CHardFifoFrameDescr& d = v.slots[i];
            if (!Done(d))
                break;
            for (uint32_t f = 0; f < 2; ++f) {
                const tag_CHardFifoField& r = d.m_Field[f];
                uint32_t field = 0;
                ExpectFieldStamped(capture, d, f, &field, l.m_Field[f].m_FieldBytes);
                EXPECT_EQ(r.m_FldVideoOffset, r.m_FldDataOffset + vanc);
                EXPECT_EQ(r.m_FldVancLines, l.m_Field[f].m_VancLines);
                // The first ancillary page carries the field's stamp.
                EXPECT_EQ(StampAt(DataAt(capture, uint64_t(d.m_Offset) + r.m_FldDataOffset)).page, 0u);
            }
            ++checked;
            Release(capture, i);
        }
    }
    EXPECT_GE(checked, 3);
    ASSERT_EQ(capture.detach(), 0);
}

// 1080p50: one field a frame, stored whole in the first record.
TEST(Capture, Progressive1080p50)
{
    uint32_t mode = 0;
    for (uint32_t m = 1; m <= 54 && !mode; ++m) {
        tag_CFrameLayout l;
        memset(&l, 0, sizeof l);
        if (l.SetVideoMode(m, 0, 0, 0, 0, 0, 4096) && l.m_Progressive && l.m_FrameRate == 50 &&
            l.m_FrameRateScale == 1 && l.m_ActiveSamples == 1920 && l.m_ActiveFrameLines == 1080)
            mode = m;
    }
    ASSERT_NE(mode, 0u);
    auto p = kxtest::default_params();
    p.m_SyncGenModes[0] = mode;
    p.m_InputModeMapping[0] = 1;
    World w(p);
    constexpr uint32_t kFrame = 1920 * 2 * 1080;
    FifoClient capture(*w.node, 9, {0, 24u << 20, 8, 7});
    uint32_t status = 0;
    ASSERT_EQ(capture.attach(&status), 0);
    ASSERT_EQ(capture.stream(true, &status), 0);
    kx460sim::InputSignal s;
    s.status = 0x43 | 0x80;
    s.period27 = 540000;
    s.fieldBytes = kFrame;
    w.board->set_input_signal(0, s);
    std::vector<tag_CHardFifoFrameDescr> frames;
    for (int round = 0; round < 60 && frames.size() < 10; ++round) {
        shim().advance_ns(kFieldNs);
        kxtest::FifoView v = capture.read();
        for (uint32_t i = v.header.m_ReadIndex; i != v.header.m_WriteIndex; i = (i + 1) % 8) {
            const tag_CHardFifoFrameDescr& d = v.slots[i];
            if (!Done(d))
                break;
            EXPECT_EQ(d.m_FrameProgressive, 1u);
            uint32_t f = 0;
            ExpectFieldStamped(capture, d, 0, &f, kFrame);
            EXPECT_EQ(d.m_Field[1].m_FldDataSize, 0u);
            EXPECT_EQ(d.m_VideoEnd, (kFrame + 4095) / 4096 * 4096);
            frames.push_back(d);
            Release(capture, i);
        }
    }
    ASSERT_GE(frames.size(), 10u);
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ(frames[i].m_PresentationFrame, frames[i - 1].m_PresentationFrame + 1) << i;
    EXPECT_EQ(capture.read().header.m_CapProgressive, 1u);
    ASSERT_EQ(capture.detach(), 0);
}

// Option 0: an interlaced frame starts at the field numbered 1, and its
// first field fills the second record (the records follow the field
// number's parity, not the order of arrival).
TEST(Capture, FieldOrderOptionZeroStartsAtOddFields)
{
    for (uint32_t parity : {1u, 0u}) {
        SCOPED_TRACE(parity);
        World w(parity);
        FifoClient capture(*w.node, 9, {0, 24u << 20, 8, 7});
        ASSERT_NO_FATAL_FAILURE(AttachAndStream(capture));
        w.board->set_input_signal(0, Signal1080i50());
        for (int round = 0; round < 12; ++round)
            shim().advance_ns(kFieldNs);
        kxtest::FifoView v = capture.read();
        ASSERT_NE(v.header.m_ReadIndex, v.header.m_WriteIndex);
        const tag_CHardFifoFrameDescr& d = v.slots[v.header.m_ReadIndex];
        ASSERT_TRUE(Done(d));
        uint32_t f1 = 0, f2 = 0;
        ExpectFieldStamped(capture, d, 0, &f1);
        ExpectFieldStamped(capture, d, 1, &f2);
        // The board numbers fields 0-3; the window slot of field n is n & 3.
        EXPECT_EQ(f1 & 1, 0u) << f1;
        if (parity)
            EXPECT_EQ(f2, (f1 + 1) & 3);
        else
            EXPECT_EQ(f1, (f2 + 1) & 3);
        ASSERT_EQ(capture.detach(), 0);
    }
}

// A ring full of held frames: new frames are lost, and streaming goes on.
TEST(Capture, HeldRingLosesNewFrames)
{
    World w;
    FifoClient capture(*w.node, 9, {0, 24u << 20, 4, 3});
    ASSERT_NO_FATAL_FAILURE(AttachAndStream(capture));
    w.board->set_input_signal(0, Signal1080i50());
    for (int round = 0; round < 20; ++round)
        shim().advance_ns(kFieldNs);
    kxtest::FifoView v = capture.read();
    ASSERT_EQ(capture.queued(), 3u);
    const uint64_t lastKept = v.header.m_LastFramePresentation;
    for (int round = 0; round < 10; ++round)
        shim().advance_ns(kFieldNs);
    v = capture.read();
    EXPECT_EQ(v.header.m_LastFramePresentation, lastKept);
    EXPECT_EQ(capture.queued(), 3u);
    // Releasing one frame makes room for the next.
    Release(capture, v.header.m_ReadIndex);
    for (int round = 0; round < 6; ++round)
        shim().advance_ns(kFieldNs);
    v = capture.read();
    EXPECT_GT(v.header.m_LastFramePresentation, lastKept);
    ASSERT_EQ(capture.detach(), 0);
}

// Detach while fields are in flight: the pages are unpinned only after
// their entries left the table, so the engine never reaches them.
TEST(Capture, DetachMidTransfer)
{
    World w;
    FifoClient capture(*w.node, 9, {0, 24u << 20, 8, 7});
    ASSERT_NO_FATAL_FAILURE(AttachAndStream(capture));
    w.board->set_input_signal(0, Signal1080i50());
    shim().advance_ns(3 * kFieldNs + 5'000'000);
    ASSERT_EQ(capture.detach(), 0);
    EXPECT_EQ(shim().ledgers().pins, 0u);
    const uint64_t pages = w.board->dma_stats(0).pages;
    for (int round = 0; round < 6; ++round)
        shim().advance_ns(kFieldNs);
    // The engine goes on into the dummy page, never into a freed page.
    EXPECT_GT(w.board->dma_stats(0).pages, pages);
}

// B's close leaves A's capture running.
TEST(Capture, AnotherFilesCloseLeavesItRunning)
{
    World w;
    auto other = std::make_unique<Node>();
    FifoClient capture(*w.node, 9, {0, 24u << 20, 8, 7});
    ASSERT_NO_FATAL_FAILURE(AttachAndStream(capture));
    w.board->set_input_signal(0, Signal1080i50());
    for (int round = 0; round < 6; ++round)
        shim().advance_ns(kFieldNs);
    const uint64_t before = capture.read().header.m_LastFramePresentation;
    other.reset();
    for (int round = 0; round < 6; ++round)
        shim().advance_ns(kFieldNs);
    Release(capture, capture.read().header.m_ReadIndex);
    for (int round = 0; round < 6; ++round)
        shim().advance_ns(kFieldNs);
    EXPECT_GT(capture.read().header.m_LastFramePresentation, before);
    ASSERT_EQ(capture.detach(), 0);
}

// Input loss: the stand-in for function 17 inserts empty frames once no
// frame started for half a second, and real frames follow the recovery.
TEST(Capture, DummyFramesWhileTheInputIsLost)
{
    World w;
    FifoClient capture(*w.node, 9, {0, 24u << 20, 8, 7});
    uint32_t status = 0;
    ASSERT_EQ(capture.attach(&status), 0);
    ASSERT_EQ(capture.stream(true, &status), 0);
    w.board->set_input_signal(0, Signal1080i50());
    struct Seen {
        uint64_t ns;
        bool dummy;
    };
    std::vector<Seen> seen;
    auto drain = [&] {
        kxtest::FifoView v = capture.read();
        const uint32_t s = v.header.m_SlotCount;
        for (uint32_t i = v.header.m_ReadIndex; i != v.header.m_WriteIndex; i = (i + 1) % s) {
            const tag_CHardFifoFrameDescr& d = v.slots[i];
            if (!Done(d))
                break;
            const bool dummy = d.m_FieldInterval == 0 && d.m_Field[0].m_FldTransferNo == 0;
            if (dummy) {
                EXPECT_EQ(d.m_FrameKind, 0u);
                EXPECT_EQ(d.m_Field[0].m_FldDataSize, kField1080);
                EXPECT_EQ(d.m_Field[1].m_FldDataSize, kField1080);
            }
            seen.push_back({shim().now_ns(), dummy});
            Release(capture, i);
        }
    };
    // 100 ms steps, each ending with the worker's pass.
    auto run = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            for (int f = 0; f < 5; ++f)
                shim().advance_ns(kFieldNs);
            ASSERT_EQ(w.node->call(KX460ML_FN_PERIODIC_WORKER), 0);
            drain();
        }
    };
    run(5);
    ASSERT_FALSE(seen.empty());
    for (const Seen& s : seen)
        EXPECT_FALSE(s.dummy);
    const uint64_t lostAt = shim().now_ns();
    w.board->set_input_signal(0, kx460sim::InputSignal{}); // no fields at all
    seen.clear();
    run(10);
    ASSERT_FALSE(seen.empty());
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.dummy);
        EXPECT_GE(s.ns - lostAt, 500'000'000u) << "a dummy before half a second";
    }
    w.board->set_input_signal(0, Signal1080i50());
    seen.clear();
    run(5);
    ASSERT_FALSE(seen.empty());
    EXPECT_FALSE(seen.back().dummy);
    ASSERT_EQ(capture.detach(), 0);
}

// Input 0 mapped raw (101, or 102 for the group word's layout) with mode 0
// found on it (625 lines, 50 fields a second), its FIFO 25 attached and
// streaming.
struct RawInput : World {
    explicit RawInput(uint32_t mapping) : World(Params(mapping)), raw(*node, 25, {0, 8u << 20, 8, 7})
    {
        kxtest::set_input_mode(memory, 0, 0);
        AttachAndStream(raw);
    }
    static _tag_C460BoardInitParams Params(uint32_t mapping)
    {
        auto p = kxtest::default_params();
        p.m_SyncGenModes[0] = 0;
        p.m_InputModeMapping[0] = mapping;
        return p;
    }
    FifoClient raw;
};

// Raw capture on FIFO 25 from input 0 mapped raw, with the mode found on
// the input: one frame a field, sized by the field's raw bytes.
TEST(RawCapture, FieldsAtTheirRawSizes)
{
    RawInput w(101);
    FifoClient& raw = w.raw;
    kx460sim::InputSignal s;
    s.status = 0x43;
    s.period27 = 1080000;
    s.fieldBytes = 673920; // the first field's 288 lines of 864 samples, 20 bits each
    w.board->set_input_signal(0, s);
    std::set<uint32_t> sizes;
    int frames = 0;
    for (int round = 0; round < 40 && frames < 12; ++round) {
        shim().advance_ns(kFieldNs);
        kxtest::FifoView v = raw.read();
        for (uint32_t i = v.header.m_ReadIndex; i != v.header.m_WriteIndex; i = (i + 1) % 8) {
            const tag_CHardFifoFrameDescr& d = v.slots[i];
            if (d.m_Field[0].m_FldPending)
                break;
            EXPECT_EQ(d.m_Content, 6u);
            EXPECT_EQ(d.m_FrameProgressive, 1u);
            const tag_CHardFifoField& r = d.m_Field[0];
            sizes.insert(r.m_FldVideoSize);
            EXPECT_EQ(r.m_FldDataSize, (r.m_FldVideoSize + 4095) / 4096 * 4096);
            EXPECT_EQ(d.m_Size, r.m_FldDataSize);
            const uint32_t pages = 673920 / 4096; // the pages the board filled whole
            for (uint32_t pg = 0; pg < pages; ++pg) {
                Stamp st = StampAt(DataAt(raw, uint64_t(d.m_Offset) + r.m_FldDataOffset + pg * 4096ull));
                ASSERT_EQ(st.magic, kStampMagic) << pg;
                ASSERT_EQ(st.page, pg);
            }
            ++frames;
            uint32_t dropped = 0;
            ASSERT_EQ(raw.skip(&dropped), 0);
            ASSERT_EQ(dropped, 1u);
        }
    }
    EXPECT_GE(frames, 12);
    EXPECT_EQ(sizes, (std::set<uint32_t>{673920, 676080}));
    ASSERT_EQ(raw.detach(), 0);
}

// Group word 102: the picture as 8-bit active and 10-bit blanking lines,
// then a sound area sized from what the board reported, cut to it at the end.
TEST(RawCapture, GroupWord102Sizes)
{
    RawInput w(102);
    FifoClient& raw = w.raw;
    w.board->set_input_field_script(0, [](uint64_t) {
        kx460sim::InputFieldWords words;
        words.sound = 1000; // 2000 bytes
        return words;
    });
    kx460sim::InputSignal s;
    s.status = 0x43;
    s.period27 = 1080000;
    s.fieldBytes = 40960;
    w.board->set_input_signal(0, s);
    tag_CFrameLayout l;
    memset(&l, 0, sizeof l);
    ASSERT_EQ(l.SetVideoMode(0, 0, 0, 0, 0, 0, 4096), 1u);
    std::set<uint64_t> pictures;
    for (const tag_CFieldLayout& f : l.m_Field)
        pictures.insert((uint64_t(f.m_ActiveLines) * 8 + uint64_t(f.m_BlankLines + f.m_PostLines) * 10) *
                        l.m_ActiveSamples / 4);
    const uint32_t area = (2000 + 45055) & ~4095u;
    int frames = 0;
    for (int round = 0; round < 40 && frames < 6; ++round) {
        shim().advance_ns(kFieldNs);
        kxtest::FifoView v = raw.read();
        for (uint32_t i = v.header.m_ReadIndex; i != v.header.m_WriteIndex; i = (i + 1) % 8) {
            const tag_CHardFifoFrameDescr& d = v.slots[i];
            if (d.m_Field[0].m_FldPending)
                break;
            const tag_CHardFifoField& r = d.m_Field[0];
            EXPECT_EQ(pictures.count(r.m_FldVideoSize), 1u) << r.m_FldVideoSize;
            EXPECT_EQ(d.m_VideoEnd, (r.m_FldVideoSize + 4095) / 4096 * 4096);
            EXPECT_EQ(d.m_Size, d.m_VideoEnd + area);
            EXPECT_EQ(d.m_FrameSoundArea, 2000u); // cut to what came
            EXPECT_EQ(d.m_FormatWord, -1);        // no valid signal check yet: kept
            ++frames;
            uint32_t dropped = 0;
            ASSERT_EQ(raw.skip(&dropped), 0);
        }
    }
    EXPECT_GE(frames, 6);
    ASSERT_EQ(raw.detach(), 0);
}

// The hold word of the header stops raw capture's frames.
TEST(RawCapture, HoldStopsFrames)
{
    RawInput w(101);
    FifoClient& raw = w.raw;
    raw.poke<uint32_t>(552, 1);
    kx460sim::InputSignal s;
    s.status = 0x43;
    s.period27 = 1080000;
    s.fieldBytes = 673920;
    w.board->set_input_signal(0, s);
    for (int round = 0; round < 8; ++round)
        shim().advance_ns(kFieldNs);
    EXPECT_EQ(raw.queued(), 0u);
    raw.poke<uint32_t>(552, 0);
    for (int round = 0; round < 4; ++round)
        shim().advance_ns(kFieldNs);
    EXPECT_GT(raw.queued(), 0u);
    ASSERT_EQ(raw.detach(), 0);
}

// ---- Playout ---------------------------------------------------------------

constexpr uint32_t kPlayMagic = 0x59414C50; // "PLAY"
constexpr uint32_t kFieldStep = (kField1080 + 4095) / 4096 * 4096;
constexpr uint32_t kFrame1080 = 2 * kFieldStep;

// A client's frame on output FIFO 2 (channel 1): two fields, each page
// marked with the frame's presentation, its field and the page's index.
tag_CHardFifoFrameDescr QueueFrame(FifoClient& c, uint64_t presentation, uint64_t ticks = ~0ull,
                                   void (*edit)(tag_CHardFifoFrameDescr&) = nullptr)
{
    uint32_t offset = 0, found = 0;
    EXPECT_EQ(c.place(kFrame1080, &offset, &found), 0);
    EXPECT_EQ(found, 1u);
    tag_CHardFifoFrameDescr d;
    memset(&d, 0, sizeof d);
    d.m_Offset = offset;
    d.m_Size = kFrame1080;
    d.m_Content = 1;
    for (uint32_t i = 0; i < 2; ++i) {
        d.m_Field[i].m_FldDataOffset = i * kFieldStep;
        d.m_Field[i].m_FldDataSize = kField1080;
        for (uint32_t p = 0; p < kFieldStep / 4096; ++p) {
            const Stamp s = {kPlayMagic, uint32_t(presentation), i, p};
            User::write(DataAt(c, uint64_t(offset) + i * kFieldStep + uint64_t(p) * 4096), s);
        }
    }
    d.m_PresentationFrame = presentation;
    d.m_Ticks = ticks == ~0ull ? 0 : ticks;
    if (edit)
        edit(d);
    uint32_t status = 0;
    EXPECT_EQ(c.queue(d, &status), 0);
    EXPECT_EQ(status, 1u);
    return d;
}

// The presentation frames whose pages channel 1 read, in order of fields,
// each page checked. An active output reads the idle page until the first
// frame is mapped: those leading fields are left out.
std::vector<uint32_t> PlayedFrames(kx460sim::Board& board)
{
    std::vector<uint32_t> out;
    for (const kx460sim::PlayedField& f : board.played(1)) {
        if (!f.taken || f.stamps.empty())
            continue;
        if (out.empty() && f.stamps[0][0] != kPlayMagic)
            continue;
        const uint32_t frame = f.stamps[0][1];
        for (size_t p = 0; p < f.stamps.size() && p < kFieldStep / 4096; ++p) {
            EXPECT_EQ(f.stamps[p][0], kPlayMagic) << p;
            EXPECT_EQ(f.stamps[p][1], frame) << p;
            EXPECT_EQ(f.stamps[p][3], p);
        }
        out.push_back(frame);
    }
    return out;
}

struct Playout : testing::Test {
    void Start(int64_t lateLimit = 0)
    {
        w = std::make_unique<World>(1, lateLimit);
        out = std::make_unique<FifoClient>(*w->node, 2, FifoLayoutFor());
        uint32_t status = 0;
        ASSERT_EQ(out->attach(&status), 0);
    }
    static kxtest::FifoLayout FifoLayoutFor() { return {0, 16u << 20, 8, 7}; }
    void Stream()
    {
        uint32_t status = 0;
        ASSERT_EQ(out->stream(true, &status), 0);
    }
    void Fields(int n)
    {
        for (int i = 0; i < n; ++i)
            shim().advance_ns(kFieldNs);
    }
    // Streaming takes effect at a frame boundary; until the first transfer
    // after it the output plays by the set-up's control bits.
    void FirstField()
    {
        Fields(3);
        w->board->clear_played(1);
    }
    void TearDown() override
    {
        if (out) {
            EXPECT_EQ(out->detach(), 0);
        }
        out.reset();
        w.reset();
    }
    std::unique_ptr<World> w;
    std::unique_ptr<FifoClient> out;
};

// Due at 10, 11 and 12 with the count at 12: the two late frames are marked
// skipped (-2) unshown and the board reads frame 12.
TEST_F(Playout, LateFramesSkippedTheDueOneShown)
{
    Start();
    for (uint64_t p : {10, 11, 12})
        QueueFrame(*out, p);
    kxtest::set_generator_frame(w->memory, 0, 12);
    Stream();
    Fields(6);
    kxtest::FifoView v = out->read();
    for (uint32_t i : {0u, 1u}) {
        EXPECT_EQ(v.slots[i].m_Field[0].m_FldTransferNo, -2) << i;
        EXPECT_EQ(v.slots[i].m_Field[1].m_FldTransferNo, -2) << i;
    }
    EXPECT_GT(v.slots[2].m_Field[0].m_FldTransferNo, 0);
    std::vector<uint32_t> shown = PlayedFrames(*w->board);
    ASSERT_GE(shown.size(), 3u);
    for (uint32_t f : shown)
        EXPECT_EQ(f, 12u);
    // Both fields of frame 12 were read, each from its own record.
    std::set<uint32_t> fields;
    for (const kx460sim::PlayedField& f : w->board->played(1))
        if (f.taken && !f.stamps.empty() && f.stamps[0][0] == kPlayMagic)
            fields.insert(f.stamps[0][2]);
    EXPECT_EQ(fields, (std::set<uint32_t>{0, 1}));
}

// The oldest frame is due at 20 and the count is 15: nothing is shown, and
// without a late limit the hold bit stays clear.
TEST_F(Playout, NothingDueShowsNothing)
{
    Start();
    QueueFrame(*out, 20);
    QueueFrame(*out, 21);
    kxtest::set_generator_frame(w->memory, 0, 15);
    Stream();
    FirstField();
    Fields(6);
    EXPECT_TRUE(PlayedFrames(*w->board).empty());
    size_t looked = 0;
    for (const kx460sim::PlayedField& f : w->board->played(1)) {
        EXPECT_FALSE(f.hold);
        EXPECT_FALSE(f.taken);
        ++looked;
    }
    EXPECT_GE(looked, 5u);
    kxtest::FifoView v = out->read();
    EXPECT_EQ(v.slots[0].m_Field[0].m_FldTransferNo, 0);
    // Once due, it plays: the count reaches 20 at the next frame start.
    kxtest::set_generator_frame(w->memory, 0, 19);
    Fields(4);
    std::vector<uint32_t> shown = PlayedFrames(*w->board);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 20u);
}

// With a late limit, the newest frame waits once it is older than the
// limit: hold on, nothing taken up, nothing read.
TEST_F(Playout, LateLimitHoldsTheNewestFrame)
{
    Start(1);
    QueueFrame(*out, 12, 0); // queued at tick 0: older than the limit at once
    kxtest::set_generator_frame(w->memory, 0, 12);
    Stream();
    FirstField();
    Fields(6);
    EXPECT_TRUE(PlayedFrames(*w->board).empty());
    bool held = false;
    for (const kx460sim::PlayedField& f : w->board->played(1)) {
        EXPECT_FALSE(f.taken);
        held = held || f.hold;
    }
    EXPECT_TRUE(held);
    kxtest::FifoView v = out->read();
    EXPECT_EQ(v.slots[0].m_Field[0].m_FldTransferNo, 0);
}

// ---- Raw output --------------------------------------------------------------

// Output 2 raw (mapping 100) on FIFO 35: it counts its own frames, one a
// field. A frame plays exactly at its presentation (control bit 16).
// Output 2 mapped raw, its FIFO 35 attached.
struct RawOut : World {
    RawOut() : World(Params())
    {
        out = std::make_unique<FifoClient>(*node, 35, kxtest::FifoLayout{0, 4u << 20, 8, 7});
        uint32_t status = 0;
        EXPECT_EQ(out->attach(&status), 0);
    }
    ~RawOut()
    {
        EXPECT_EQ(out->detach(), 0);
        out.reset();
    }
    static _tag_C460BoardInitParams Params()
    {
        auto p = kxtest::default_params();
        p.m_OutputsMask = 0x04;
        p.m_OutputModeMapping[2] = 100;
        return p;
    }
    void Queue(uint64_t presentation, uint32_t hold = 0)
    {
        uint32_t offset = 0, found = 0;
        ASSERT_EQ(out->place(65536, &offset, &found), 0);
        ASSERT_EQ(found, 1u);
        tag_CHardFifoFrameDescr d;
        memset(&d, 0, sizeof d);
        d.m_Offset = offset;
        d.m_Size = 65536;
        d.m_Field[0].m_FldDataSize = 65536;
        d.m_PresentationFrame = presentation;
        d.m_HoldFrame = hold;
        uint32_t status = 0;
        ASSERT_EQ(out->queue(d, &status), 0);
        ASSERT_EQ(status, 1u);
    }
    bool Playing() const { return board->peek(0x100 + 0x40 * 2) >> 16 & 1; }
    std::unique_ptr<FifoClient> out;
};

TEST(RawOutput, TheDueFramePlays)
{
    RawOut r;
    uint32_t status = 0;
    ASSERT_EQ(r.out->stream(true, &status), 0);
    shim().advance_ns(kFieldNs);
    const uint64_t now = r.out->read().header.m_FieldCount;
    r.Queue(now + 3);
    r.Queue(now + 6);
    // Half-field steps, so that each field is looked at on its own.
    std::vector<uint64_t> playedAt;
    for (int i = 0; i < 20; ++i) {
        shim().advance_ns(kFieldNs / 2);
        const uint64_t count = r.out->read().header.m_FieldCount;
        if (r.Playing() && (playedAt.empty() || playedAt.back() != count))
            playedAt.push_back(count);
    }
    EXPECT_EQ(playedAt, (std::vector<uint64_t>{now + 3, now + 6}));
    // Played frames leave the ring; the core moves the read index.
    EXPECT_EQ(r.out->queued(), 0u);
}

TEST(RawOutput, FlushDropsEveryDroppableFrame)
{
    RawOut r;
    // Past the first transfers: a frame never shown carries transfer number
    // 0, which the first transfer takes for one just shown.
    shim().advance_ns(3 * kFieldNs);
    const uint64_t now = r.out->read().header.m_FieldCount;
    r.Queue(now + 100);
    r.Queue(now + 101);
    r.Queue(now + 102, 1); // held: it and what follows stay
    r.Queue(now + 103);
    r.out->poke<uint32_t>(544, 1);
    shim().advance_ns(kFieldNs);
    kxtest::FifoView v = r.out->read();
    EXPECT_EQ(v.header.m_Flush, 0u);
    EXPECT_EQ(r.out->queued(), 2u);
    EXPECT_EQ(v.slots[v.header.m_ReadIndex].m_PresentationFrame, now + 102);
    EXPECT_EQ(v.slots[0].m_Queued, 0u);
    // Without a flush nothing early is dropped.
    shim().advance_ns(4 * kFieldNs);
    EXPECT_EQ(r.out->queued(), 2u);
}

// ---- Sound output ------------------------------------------------------------

// The first progressive mode at 30000/1001.
uint32_t Mode2997p()
{
    for (uint32_t m = 0; m <= 54; ++m) {
        tag_CFrameLayout l;
        memset(&l, 0, sizeof l);
        if (l.SetVideoMode(m, 0, 0, 0, 0, 0, 4096) && l.m_Progressive && l.m_FrameRate == 30000 &&
            l.m_FrameRateScale == 1001)
            return m;
    }
    return 0;
}

// Output 1 plays sound from FIFO 18 at 30000/1001 progressive, F = 1: the
// board takes 48000 × 16 bytes a second and the core keeps the window
// ahead of it, correcting only a drift past 320 bytes.
TEST(SoundOutput, RingReadInOrderAndDriftCorrected)
{
    const uint32_t mode = Mode2997p();
    ASSERT_NE(mode, 0u);
    auto p = kxtest::default_params();
    p.m_SyncGenModes[0] = mode;
    p.m_OutputsMask = 0x02;
    p.m_OutputModeMapping[1] = 1;
    World w(p, 148351648);
    // A ring of 1 MiB + 64 KiB, so that its wrap and the window's differ;
    // word i of the ring holds i.
    const uint32_t kD = (1u << 20) + (64u << 10);
    FifoClient sound(*w.node, 18, {0, kD, 0, 0});
    uint32_t status = 0;
    ASSERT_EQ(sound.attach(&status), 0);
    ASSERT_EQ(status, 1u);
    std::vector<uint32_t> words(kD / 4);
    for (uint32_t i = 0; i < words.size(); ++i)
        words[i] = i;
    shim().user_write(DataAt(sound, 0), words.data(), kD);
    ASSERT_EQ(sound.stream(true, &status), 0);
    // The generator counts the frames the sound follows.
    const uint64_t frameNs = 1001'000'000'000ull / 30000;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            shim().advance_ns(frameNs);
    };
    auto correction = [&] { return sound.read().header.m_SoundCorrection; };

    frames(10); // the first look at the board's position sets the correction
    const int64_t settled = correction();
    const size_t from = w.board->sound_read(1).size();
    frames(60); // two seconds: both units and the ring's wrap
    EXPECT_EQ(correction(), settled);
    std::vector<uint32_t> read = w.board->sound_read(1);
    ASSERT_GT(read.size(), from + 5900);
    for (size_t i = from + 1; i < read.size(); ++i)
        ASSERT_EQ(read[i], (read[i - 1] + 64) % (kD / 4)) << i;

    // The count of whole samples due and the board's own whole samples part
    // by up to three samples (48 bytes), so the drift inside the margin keeps
    // that far from its edge.
    w.board->add_sound_drift(1, 250);
    frames(10);
    EXPECT_EQ(correction(), settled) << "250 bytes lie inside the margin";
    w.board->add_sound_drift(1, 150);
    frames(3);
    const int64_t corrected = correction();
    EXPECT_NE(corrected, settled);
    EXPECT_NEAR(double(corrected - settled), 400.0, 40.0);
    frames(10);
    EXPECT_EQ(correction(), corrected) << "one correction";

    ASSERT_EQ(sound.detach(), 0);
}

// Linear time code digits (frame units 0-3, tens 8-9; seconds 16-19 and
// 24-26; minutes 32-35 and 40-42; hours 48-51 and 56-57) against a count of
// frames at 25 a second.
TEST_F(Playout, TimeCodeOfEveryFieldNamesTheFrame)
{
    Start();
    QueueFrame(*out, 12, ~0ull, [](tag_CHardFifoFrameDescr& d) {
        for (tag_CHardFifoField& r : d.m_Field) {
            r.m_FldTimeCodeMode = 1;
            r.m_FldTimeCodeOffset = (3600 + 60 + 1) * 25; // 01:01:01:00 at count 0
        }
    });
    kxtest::set_generator_frame(w->memory, 0, 12);
    Stream();
    FirstField();
    Fields(6);
    auto digits = [](uint64_t w) {
        auto b = [w](int lo, int n) { return int(w >> lo & ((1u << n) - 1)); };
        return std::array<int, 4>{b(56, 2) * 10 + b(48, 4), b(40, 3) * 10 + b(32, 4), b(24, 3) * 10 + b(16, 4),
                                  b(8, 2) * 10 + b(0, 4)};
    };
    // The code names the generator's count, which goes on from 12 by one a
    // frame: both fields of a frame carry the same label.
    const int64_t offset = (3600 + 60 + 1) * 25;
    size_t sent = 0;
    int64_t previous = -1;
    std::vector<int64_t> counts;
    for (const kx460sim::PlayedField& f : w->board->played(1)) {
        EXPECT_TRUE(f.timeCodeSent);
        const std::array<int, 4> d = digits(f.timeCode);
        const int64_t n = ((int64_t(d[0]) * 60 + d[1]) * 60 + d[2]) * 25 + d[3] - offset;
        if (previous >= 0) {
            EXPECT_TRUE(n == previous || n == previous + 1) << previous << " then " << n;
        }
        previous = n;
        counts.push_back(n);
        sent += f.timeCodeSent;
    }
    EXPECT_GE(sent, 5u);
    ASSERT_FALSE(counts.empty());
    EXPECT_GE(counts.front(), 12);
    for (size_t i = 2; i < counts.size(); ++i)
        EXPECT_GT(counts[i], counts[i - 2]) << i;
    // The board got one whole code a field.
    EXPECT_GE(w->board->time_code(1).count, sent);
}

// The payload identifier sent with a frame: the mode's, with bit 15 from
// the frame's flags for modes 0 and 1, and bits 12, 13, 20 and 21 from its
// bits for modes 24-26.
TEST(PlayoutVpid, FlagsOfTheFrame)
{
    struct Case {
        uint32_t mode;
        uint64_t flags;
        uint32_t bits;
        uint32_t replaced;
    };
    const Case cases[] = {
        {0, 1, 0, 1u << 15},
        {0, 0, 0xFFFFFFFF, 1u << 15},
        {1, 1, 0, 1u << 15},
        {24, 0, 0x00303000, 0x00303000},
        {25, 0, 0x00100000, 0x00303000},
        {26, 1, 0xFFFFFFFF, 0x00303000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto p = kxtest::default_params();
        p.m_SyncGenModes[0] = c.mode;
        p.m_OutputsMask = 0x02;
        p.m_OutputModeMapping[1] = 1;
        World w(p);
        const uint32_t vpidReg = 0x100 + 0x40 + 0x1C;
        const uint32_t modeVpid = w.board->peek(vpidReg); // what the set-up sends
        FifoClient out(*w.node, 2, {0, 1u << 20, 4, 3});
        uint32_t status = 0, offset = 0, found = 0;
        ASSERT_EQ(out.attach(&status), 0);
        ASSERT_EQ(out.place(8192, &offset, &found), 0);
        tag_CHardFifoFrameDescr d;
        memset(&d, 0, sizeof d);
        d.m_Offset = offset;
        d.m_Size = 8192;
        d.m_Field[0].m_FldDataSize = 4096;
        d.m_Field[1].m_FldDataOffset = 4096;
        d.m_Field[1].m_FldDataSize = 4096;
        d.m_VpidFlags = c.flags;
        d.m_VpidBits = c.bits;
        ASSERT_EQ(out.queue(d, &status), 0);
        ASSERT_EQ(out.stream(true, &status), 0);
        for (int i = 0; i < 6; ++i)
            shim().advance_ns(kFieldNs);
        const uint32_t sent = w.board->peek(vpidReg);
        const uint32_t from = c.mode <= 1 ? uint32_t(c.flags & 1) << 15 : c.bits;
        EXPECT_EQ(sent & ~c.replaced, modeVpid & ~c.replaced);
        EXPECT_EQ(sent & c.replaced, from & c.replaced);
        ASSERT_EQ(out.detach(), 0);
    }
}

// ---- Hostile descriptors --------------------------------------------------

// The client rewrites a queued frame after function 10 checked it: a field
// past the data area, or a run past the page list. The FIFO stops (-22),
// and nothing of the data area is mapped.
TEST_F(Playout, HostileDescriptorsStopTheFifo)
{
    struct Case {
        const char* what;
        uint32_t wordOffset; // in the first slot
        uint32_t value;
    };
    const Case cases[] = {
        {"field offset past D", 6 * 4, 16u << 20},
        {"field size past the page list", 7 * 4, 0xFFFFF000u},
        {"frame offset past D", 0, 0xFFFFF000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        QueueFrame(*out, 12);
        out->poke<uint32_t>(592 + c.wordOffset, c.value);
        kxtest::set_generator_frame(w->memory, 0, 12);
        Stream();
        Fields(4);
        EXPECT_TRUE(PlayedFrames(*w->board).empty());
        uint32_t status = 0;
        EXPECT_EQ(out->stream(true, &status), -22);
        TearDown();
    }
}

// An index the client moved to S or beyond: refused, stopped, nothing mapped.
TEST_F(Playout, WriteIndexPastTheRingStops)
{
    Start();
    QueueFrame(*out, 12);
    out->set_write_index(8);
    kxtest::set_generator_frame(w->memory, 0, 12);
    Stream();
    Fields(4);
    EXPECT_TRUE(PlayedFrames(*w->board).empty());
    uint32_t status = 0;
    EXPECT_EQ(out->stream(true, &status), -22);
}

} // namespace
