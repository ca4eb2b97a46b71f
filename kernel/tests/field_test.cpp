// Field processing of inputs and outputs, judged through capture and
// playout FIFO headers and the board model's look-up tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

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

kx460sim::InputSignal Signal1080i50(uint32_t status = 0x43)
{
    kx460sim::InputSignal s;
    s.status = status;
    s.period27 = 1080000;
    return s;
}

// One board in service: input 0 bound to generator 0, channels 1-3 out,
// channel 1 a raw output.
struct World {
    explicit World(uint32_t parity = 1, uint32_t firmware = 0x72010001)
    {
        board = &bench.add_board({firmware, 0, 0});
        memory = bench.probe(*board);
        auto p = kxtest::default_params();
        p.m_FrameStartParity = parity;
        p.m_InputModeMapping[0] = 1;
        p.m_OutputsMask = 0x0E;
        p.m_OutputModeMapping[1] = 100;
        EXPECT_EQ(kxtest::bring_up_standard(memory, p), 0);
        node = std::make_unique<Node>();
    }
    CKX460ML_DEVICE& dev() { return device_of(memory); }
    Bench bench;
    kx460sim::Board* board = nullptr;
    void* memory = nullptr;
    std::unique_ptr<Node> node;
};

// 1080i50 on input 0 into FIFO 9: one frame per two fields, counted at the
// field number the parity option names; every field counted.
TEST(Fields, CaptureHeaderTiming)
{
    for (uint32_t parity : {1u, 0u}) {
        SCOPED_TRACE(parity);
        World w(parity);
        kx460sim::Board* board = w.board;
        FifoClient capture(*w.node, 9, {0, 8192, 4, 3});
        uint32_t status = 0;
        ASSERT_EQ(capture.attach(&status), 0);
        board->set_input_signal(0, Signal1080i50());
        shim().advance_ns(0); // the first field
        uint64_t lastFrame = capture.read().header.m_FieldCount;
        uint64_t lastField = capture.read().header.m_IrqCount;
        EXPECT_EQ(lastField, 1u);
        for (int i = 0; i < 12; ++i) {
            shim().advance_ns(20'000'000);
            auto fields = board->channel_fields(0);
            ASSERT_FALSE(fields.empty());
            uint32_t f = fields.back().field;
            kxtest::FifoView v = capture.read();
            EXPECT_EQ(v.header.m_IrqCount, lastField + 1) << i;
            bool starts = parity ? (f & 1) : !(f & 1);
            EXPECT_EQ(v.header.m_FieldCount, lastFrame + (starts ? 1 : 0)) << "field " << f;
            EXPECT_EQ(v.header.m_TicksPerSecond, shim().kTickRate);
            lastFrame = v.header.m_FieldCount;
            lastField = v.header.m_IrqCount;
        }
        EXPECT_GE(lastFrame, 6u);
    }
}

// The frame start is dated from the board clock latched at the field start,
// so a late interrupt does not move it.
TEST(Fields, FrameStartTicksSurviveALateInterrupt)
{
    World w;
    kx460sim::Board* board = w.board;
    auto& node = w.node;
    board->run_board_clock(true);
    board->set_interrupt_delay_ns(300'000);
    FifoClient capture(*node, 9, {0, 8192, 4, 3});
    uint32_t status = 0;
    ASSERT_EQ(capture.attach(&status), 0);
    shim().advance_ns(5'000'000);
    board->set_input_signal(0, Signal1080i50());
    shim().advance_ns(1'000'000); // each look 1 ms after a field start: its interrupt came
    for (int i = 0; i < 8; ++i) {
        shim().advance_ns(20'000'000);
        kxtest::FifoView v = capture.read();
        if (v.header.m_FieldCount == 0)
            continue;
        // The field that started the last frame.
        uint64_t startNs = 0;
        for (auto& f : board->channel_fields(0))
            if (f.field & 1)
                startNs = f.ns;
        int64_t trueTicks = int64_t(startNs * shim().kTickRate / 1000000000);
        EXPECT_LE(std::llabs(int64_t(v.header.m_FieldTicks) - trueTicks), 2)
            << i << " got " << v.header.m_FieldTicks << " true " << trueTicks << " irq " << v.header.m_PrevFieldTicks
            << " latency " << w.dev().m_Input[0].m_LatencyTicks << " clock " << w.dev().m_Input[0].m_LatencyClock
            << " div " << w.dev().m_Input[0].m_ClockDivisor;
        EXPECT_GT(v.header.m_PrevFieldTicks, v.header.m_FieldTicks); // the interrupt came later
    }
}

TEST(Fields, LevelBResyncsAndLostSignalsChangeNothing)
{
    World w;
    kx460sim::Board* board = w.board;
    auto& node = w.node;
    auto dev = [&]() -> CKX460ML_DEVICE& { return w.dev(); };
    FifoClient capture(*node, 9, {0, 8192, 4, 3});
    uint32_t status = 0;
    ASSERT_EQ(capture.attach(&status), 0);
    board->set_input_signal(0, Signal1080i50(0x43 | 0x04 | 0x80)); // 3G level B, progressive
    for (int i = 0; i < 6; ++i) {
        shim().advance_ns(20'000'000);
        auto fields = board->channel_fields(0);
        if (fields.back().field & 1) {
            EXPECT_EQ(capture.read().header.m_FieldCount % 2, 0u) << i;
        }
    }
    EXPECT_GT(dev().m_Input[0].m_Resyncs, 0u);

    board->set_input_signal(0, Signal1080i50(0x41)); // present, not locked
    kxtest::FifoView before = capture.read();
    shim().advance_ns(100'000'000);
    kxtest::FifoView after = capture.read();
    EXPECT_EQ(memcmp(&before.header, &after.header, sizeof before.header), 0);
    EXPECT_EQ(dev().m_Input[0].m_RestartCountdown, 10);

    // Field number 3 is field value 0 of the FIFO; 2 then 0 is out of sequence.
    // The board re-acquires the input at the worker's resynchronisation
    // pulse; the input then starts again at field number 3.
    board->set_input_signal(0, Signal1080i50());
    ASSERT_EQ(node->call(KX460ML_FN_PERIODIC_WORKER), 0);
    board->set_next_field(0, 3);
    board->set_input_signal(0, Signal1080i50());
    shim().advance_ns(0);
    EXPECT_EQ(dev().m_Fifo[9].m_WindowSlot, 0u);
    uint64_t seq = dev().m_NoSeqFilds;
    shim().advance_ns(40'000'000); // field values 1 and 2
    EXPECT_EQ(dev().m_NoSeqFilds, seq);
    board->set_next_field(0, 3); // field value 0, where 3 was due
    shim().advance_ns(20'000'000);
    EXPECT_EQ(dev().m_NoSeqFilds, seq + 1);
}

TEST(Fields, Outputs)
{
    World w;
    auto& node = w.node;
    CKX460ML_DEVICE& d = w.dev();
    FifoClient raw(*node, 34, {0, 8192, 4, 3}); // raw output of channel 1: progressive by rule
    uint32_t status = 0;
    ASSERT_EQ(raw.attach(&status), 0);
    EXPECT_EQ(d.m_Fifo[34].m_Progressive, 1u);
    d.m_Lock.Lock();
    for (uint32_t f = 0; f < 6; ++f)
        d.ProcessFieldOutput(1, f & 3);
    d.m_Lock.Unlock();
    EXPECT_EQ(raw.read().header.m_FieldCount, 6u);
    EXPECT_EQ(raw.read().header.m_IrqCount, 6u);

    // Without a generator and not progressive: frames on parity 0 with option
    // 1, on parity 1 with option 0.
    for (uint32_t option : {1u, 0u}) {
        d.m_InitParams.m_FrameStartParity = option;
        CFifo& f = d.m_Fifo[35];
        f = CFifo{};
        d.m_Lock.Lock();
        for (int32_t p : {0, 1, 0, 1, 0})
            d.ProcessPlayFieldIRQ(35, p, nullptr);
        d.m_Lock.Unlock();
        EXPECT_EQ(f.m_PubFrameNumber, option ? 3u : 2u) << option;
        EXPECT_EQ(f.m_PubFieldNumber, 5u);
    }
    d.m_InitParams.m_FrameStartParity = 1;

    // 3G level B is timed at every field; an idle output counts nothing.
    d.XWriteReg(0x180, 1u << 2);
    d.XWriteReg(0x1C0, 1u << 30);
    d.m_Lock.Lock();
    for (uint32_t f = 0; f < 4; ++f) {
        d.ProcessFieldOutput(2, f);
        d.ProcessFieldOutput(3, f);
    }
    d.m_Lock.Unlock();
    EXPECT_EQ(d.m_OutputTiming[2].m_Calls, 4u);
    EXPECT_GE(d.m_OutputTiming[2].m_FrameNumber, 4u);
    EXPECT_EQ(d.m_OutputTiming[2].m_FrameNumber % 2, 0u);
    EXPECT_EQ(d.m_OutputTiming[3].m_Calls, 0u);
}

TEST(Fields, SignalStatistics)
{
    for (uint32_t firmware : {0x72010001u, 0x73010001u}) {
        SCOPED_TRACE(firmware);
        World w(1, firmware);
        kx460sim::Board* board = w.board;
        auto dev = [&]() -> CKX460ML_DEVICE& { return w.dev(); };
        const unsigned seed = std::random_device{}();
        printf("statistics seed %u\n", seed);
        std::mt19937 rng(seed);
        std::vector<kx460sim::InputFieldWords> script(200);
        for (auto& w : script) {
            w.quality = rng() & 0x1FFFFFF;
            if (rng() % 3 == 0)
                w.quality &= ~0xFFFu;
            w.fifoStatus = (rng() % 5 == 0) ? 1u << 15 : 0;
            w.window = rng();
        }
        board->set_input_field_script(0, [&](uint64_t n) { return script[n % script.size()]; });
        dev().XWriteReg(0x130, 1u << 30);                          // window measurement on
        board->set_input_signal(0, Signal1080i50(0x43 | 2u << 3)); // rate class 2
        shim().advance_ns(99 * 20'000'000ull + 1);
        uint64_t crc = 0, crcFields = 0, stream[8] = {}, errs[5] = {}, over = 0;
        for (int n = 0; n < 100; ++n) {
            uint32_t q = script[n].quality;
            crc += q & 0xFFF, crcFields += (q & 0xFFF) != 0;
            for (int i = 0; i < 8; ++i)
                stream[i] += q >> (12 + i) & 1;
            for (int i = 0; i < 5; ++i)
                errs[i] += q >> (20 + i) & 1;
            over += script[n].fifoStatus != 0;
        }
        const tag_CInputSignalStats& st = dev().m_Input[0].m_Stats;
        EXPECT_EQ(st.m_LineCrcSum, crc);
        EXPECT_EQ(st.m_LineCrcFields, crcFields);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(st.m_StreamCrc[i], stream[i]) << i;
        EXPECT_EQ(st.m_SavErrors, errs[0]);
        EXPECT_EQ(st.m_EavErrors, errs[1]);
        EXPECT_EQ(st.m_FieldLenErrors, errs[2]);
        EXPECT_EQ(st.m_FrameLenErrors, errs[3]);
        EXPECT_EQ(st.m_LineNumErrors, errs[4]);
        EXPECT_EQ(st.m_Overflows, over);
        EXPECT_EQ(dev().m_B2H_DMAOverflow, over);
        uint32_t win = script[99].window;
        int64_t window = int64_t((uint64_t(win & 0xFFFF) + (win >> 16)) * 100 >> 7);
        if (firmware >> 16 == 0x7301)
            window /= 2;
        EXPECT_EQ(st.m_Window, window);
        EXPECT_EQ(st.m_InputRateClass, 2u);
        EXPECT_EQ(st.m_StatsValid, 1u);
        // The close at the end of this world still runs fields: not on the script.
        board->set_input_field_script(0, {});
    }
}

TEST(Fields, LookUpTablesReachTheBoardWhole)
{
    World w;
    kx460sim::Board* board = w.board;
    auto& node = w.node;
    qv_uaddr_t t[3];
    std::vector<int16_t> tables[3];
    for (int i = 0; i < 3; ++i) {
        tables[i].resize(1024);
        for (int e = 0; e < 1024; ++e)
            tables[i][e] = int16_t(e * (i + 3) - 2000); // negatives too
        t[i] = User::alloc(2048);
        shim().user_write(t[i], tables[i].data(), 2048);
    }
    ASSERT_EQ(node->call(KX460ML_FN_SET_INPUT_LUT, {0, t[0], t[1], t[2]}), 0);
    board->set_input_signal(0, Signal1080i50(0x41)); // no valid signal: nothing goes
    shim().advance_ns(100'000'000);
    EXPECT_EQ(board->lut_words(0), 0u);
    board->set_input_signal(0, Signal1080i50());
    shim().advance_ns(0);
    EXPECT_EQ(board->lut_words(0), 1024u);
    for (int i = 0; i < 3; ++i) {
        std::vector<uint16_t> got = board->input_lut(0, i);
        for (int e = 0; e < 1024; ++e)
            ASSERT_EQ(got[e], uint16_t(tables[i][e]) & 0x3FF) << "table " << i << " entry " << e;
    }
    shim().advance_ns(100'000'000);
    EXPECT_EQ(board->lut_words(0), 1024u); // once per change
}

} // namespace
