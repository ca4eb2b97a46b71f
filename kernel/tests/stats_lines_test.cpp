// Function 5 over a board in service: the framing every line keeps, and the
// lines whose values the board model knows on its own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

constexpr uint8_t kCanary = 0xAB;
constexpr int64_t kCanaryWord = int64_t(0xABABABABABABABABull);
constexpr uint32_t kRecords = 4096;

kx460sim::InputSignal Signal1080i50()
{
    kx460sim::InputSignal s;
    s.status = 0x43;
    s.period27 = 1080000;
    return s;
}

struct Lines {
    int64_t status = 0;
    uint32_t index = 0;
    std::vector<tag_CStatsCnt> all;
    static std::string Text(const tag_CStatsCnt& l)
    {
        return std::string(l.m_Format, strnlen(l.m_Format, sizeof l.m_Format));
    }
    const tag_CStatsCnt* Find(const std::string& format) const
    {
        for (uint32_t i = 0; i < index; ++i)
            if (Text(all[i]) == format)
                return &all[i];
        return nullptr;
    }
};

// Every line function 5 writes into canary-filled records.
Lines Collect(Node& node)
{
    Lines out;
    const qv_uaddr_t array = User::alloc(uint64_t(kRecords) * sizeof(tag_CStatsCnt));
    std::vector<uint8_t> fill(kRecords * sizeof(tag_CStatsCnt), kCanary);
    shim().user_write(array, fill.data(), fill.size());
    const qv_uaddr_t at = User::alloc(4);
    User::write(at, uint32_t(0));
    out.status = node.call(KX460ML_FN_GET_STATS_CNTS, {array, kRecords, at});
    out.index = User::read<uint32_t>(at);
    out.all.resize(kRecords);
    shim().user_read(array, out.all.data(), fill.size());
    return out;
}

// The number of values a format converts: "%%" is none, any other % one.
int Conversions(const std::string& f)
{
    int n = 0;
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i] == '%') {
            if (i + 1 < f.size() && f[i + 1] == '%')
                ++i;
            else
                ++n;
        }
    return n;
}

struct Service {
    explicit Service(uint32_t firmware)
    {
        board = &bench.add_board({firmware, 0, 0});
        memory = bench.probe(*board);
        board->run_board_clock(true);
        auto p = kxtest::default_params();
        p.m_InputModeMapping[0] = 1;
        p.m_OutputsMask = 0x0E;
        p.m_OutputModeMapping[1] = 1;
        EXPECT_EQ(kxtest::bring_up_standard(memory, p), 0);
        node = std::make_unique<Node>();
    }
    CKX460ML_DEVICE& dev() { return device_of(memory); }
    Bench bench;
    kx460sim::Board* board = nullptr;
    void* memory = nullptr;
    std::unique_ptr<Node> node;
};

// Each line: its text NUL-padded to 64 bytes and shorter than that, a value
// for each conversion and no other value word written, the reserved word
// never written, a flag of 0 or 1. The whole list fits, ending with the
// live phase lines; the clock chip's lines are those of the board's chip.
TEST(StatsLines, FramingOfEveryLine)
{
    struct Case {
        uint32_t firmware;
        const char* chipLine;
        const char* notThere;
    };
    const Case cases[] = {
        {0x72010001, "SI5342_REV= %X", "CLOCK_DEVIATION_CSR = D %d  V %d -> %d"},
        {0x70010300, "CLOCK_DEVIATION_CSR = D %d  V %d -> %d", "SI5342_REV= %X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        Service s(c.firmware);
        FifoClient capture(*s.node, 9, {0, 8192, 4, 3});
        uint32_t status = 0;
        ASSERT_EQ(capture.attach(&status), 0);
        ASSERT_EQ(capture.stream(true), 0);
        s.board->set_input_signal(0, Signal1080i50());
        shim().advance_ns(200'000'000);
        ASSERT_EQ(s.node->call(KX460ML_FN_PERIODIC_WORKER), 0);
        const Lines l = Collect(*s.node);
        ASSERT_EQ(l.status, 0);
        ASSERT_GT(l.index, 200u);
        ASSERT_LT(l.index, kRecords);
        for (uint32_t i = 0; i < l.index; ++i) {
            const tag_CStatsCnt& r = l.all[i];
            const std::string text = Lines::Text(r);
            SCOPED_TRACE(std::to_string(i) + ": " + text);
            ASSERT_LT(text.size(), 64u);
            for (size_t b = text.size(); b < 64; ++b)
                ASSERT_EQ(r.m_Format[b], 0) << b;
            // A candidate's line carries its state as a third value whatever
            // its mode's name converts.
            const bool candidate = text.rfind("Genlock %d signal = Syncable %d  ", 0) == 0;
            const int n = candidate ? 3 : Conversions(text);
            ASSERT_LE(n, 6);
            for (int v = n; v < 6; ++v)
                EXPECT_EQ(r.m_Values[v], kCanaryWord) << v;
            EXPECT_EQ(int64_t(r.m_Reserved), kCanaryWord);
            EXPECT_LE(r.m_Flag, 1u);
            EXPECT_NE(r.m_Attention, kCanaryWord);
        }
        EXPECT_EQ(Lines::Text(l.all[l.index]), std::string(64, char(kCanary)));
        EXPECT_EQ(Lines::Text(l.all[l.index - 1]), "Direct Buffer Number = SG0 %d  io0 %d  io3 %d");
        EXPECT_NE(l.Find(c.chipLine), nullptr);
        EXPECT_EQ(l.Find(c.notThere), nullptr);
        // The running capture's lines.
        EXPECT_NE(l.Find("SDISrcFr_1\t= PSTRE %05I64x / %d / %d / %d / %d / %d"), nullptr);
        EXPECT_NE(l.Find("Input_1= %d / %d / %d / %d / %d / %d"), nullptr);
        EXPECT_NE(l.Find("SysGen_1= %d / %d / %d / %d / %d / %d"), nullptr);
        const tag_CStatsCnt* fifo = l.Find("SDISrcFr_1\t= PSTRE %05I64x / %d / %d / %d / %d / %d");
        EXPECT_EQ(fifo->m_Values[0] & 0xF, 1) << "streaming";
        EXPECT_EQ(shim().ledgers().pins, 2u) << "the FIFO's header and data, no more";
    }
}

// Interrupts raised by another device on the shared line.
TEST(StatsLines, ForeignInterrupts)
{
    Bench bench;
    kx460sim::Board& board = bench.add_board({0x72010001, 0, 0});
    bench.probe(board);
    Node node;
    for (int i = 0; i < 5; ++i)
        board.raise_interrupt();
    const Lines l = Collect(node);
    const tag_CStatsCnt* third = l.Find("3Party IntEvent    = %d  Mask  %x  curr  %x");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->m_Values[0], 5);
}

// The firmware word, the flash kind it names, and the monitor's temperature
// from a word the board reports: 10-bit fields, the formula of the board type.
TEST(StatsLines, FirmwareAndMonitor)
{
    struct Case {
        uint32_t firmware;
        int64_t kind;
        int64_t t[3];
    };
    // Fields 0x000, 0x2A5 and 0x3FF: (v × 503975 >> 10) − 273150, on 0x7301
    // boards (v × 509314 >> 10) − 280230.
    const Case cases[] = {
        {0x72010001, 2, {-273150, 60044, 230332}},
        {0x73010004, 3, {-280230, 56494, 228586}},
        {0x70010002, 1, {-273150, 60044, 230332}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        Bench bench;
        kx460sim::Board& board = bench.add_board({c.firmware, 0, 0});
        bench.probe(board);
        Node node;
        board.poke(0x308, 0x000 | 0x2A5 << 10 | 0x3FF << 20);
        board.poke(0x30C, 0x155); // 341 × 3000 >> 10
        const Lines l = Collect(node);
        const tag_CStatsCnt* fw = l.Find("FIRMWARE_VERSION\t= %X / %X   %d / %d BV %d");
        ASSERT_NE(fw, nullptr);
        EXPECT_EQ(fw->m_Values[0], int64_t(c.firmware));
        EXPECT_EQ(fw->m_Values[1], 0) << "0xFC is closed until the firmware is recognised";
        EXPECT_EQ(fw->m_Values[2], int64_t(c.firmware & 0xFFFF));
        EXPECT_EQ(fw->m_Values[4], c.kind);
        EXPECT_EQ(fw->m_Flag, 1u);
        const tag_CStatsCnt* t = l.Find("T * 1000 = %d / %d /%d");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(std::vector<int64_t>(t->m_Values, t->m_Values + 3), std::vector<int64_t>(c.t, c.t + 3));
        const tag_CStatsCnt* vk = l.Find("VK * 1000 = %d / %d /%d");
        ASSERT_NE(vk, nullptr);
        EXPECT_EQ(vk->m_Values[0], 999);
    }
}

// The PCIe test's averages from the board's scripted traffic, and the rate
// of the traffic running at the call.
TEST(StatsLines, TransferRates)
{
    Bench bench;
    kx460sim::Board& board = bench.add_board({0x72010001, 0, 0});
    void* memory = bench.probe(board);
    board.run_board_clock(true);
    board.set_pcie_rates(100, 60);
    auto p = kxtest::default_params();
    p.m_OutputsMask = 0x04;
    p.m_InputModeMapping[0] = p.m_InputModeMapping[1] = 1;
    p.m_OutputModeMapping[2] = 1;
    ASSERT_EQ(kxtest::bring_up_standard(memory, p), 0);
    Node node;
    // 100 ms of 100 counts a millisecond per input and 60 per output, each
    // count 2000000000 / 2^26 KB/s; test "11" is one input beside one output.
    auto scaled = [](int64_t counts) { return counts * 2000000000 >> 26; };
    Lines l = Collect(node);
    const tag_CStatsCnt* b2h = l.Find("B2H Avg KB/Sec    = 22  %d  11  %d  10  %d  Curr  %d");
    const tag_CStatsCnt* h2b = l.Find("H2B Avg KB/Sec    = 22  %d  11  %d  01  %d  Curr  %d");
    ASSERT_NE(b2h, nullptr);
    ASSERT_NE(h2b, nullptr);
    EXPECT_EQ(b2h->m_Values[1], scaled(10000));
    EXPECT_EQ(h2b->m_Values[1], scaled(6000));
    EXPECT_EQ(b2h->m_Values[3], 0) << "no traffic now";
    EXPECT_EQ(b2h->m_Flag, 1u);
    // Test traffic on input 0 for 10 ms when the statistics are read: the
    // board's count register then holds 1000.
    CKX460ML_DEVICE& d = device_of(memory);
    d.XWriteReg(0x100, d.XReadRegCached(0x100) | 0x80000000);
    shim().advance_ns(10'000'000);
    l = Collect(node);
    b2h = l.Find("B2H Avg KB/Sec    = 22  %d  11  %d  10  %d  Curr  %d");
    ASSERT_NE(b2h, nullptr);
    EXPECT_EQ(b2h->m_Values[3], scaled(1000));
    EXPECT_EQ(d.m_B2HCurrRate, uint64_t(scaled(1000)));
    d.XWriteReg(0x100, d.XReadRegCached(0x100) & ~0x80000000u);
}

// Fields the board numbers out of sequence: each skip is counted once.
TEST(StatsLines, OutOfSequenceFields)
{
    Service s(0x72010001);
    FifoClient capture(*s.node, 9, {0, 8192, 4, 3});
    uint32_t status = 0;
    ASSERT_EQ(capture.attach(&status), 0);
    s.board->set_input_signal(0, Signal1080i50());
    shim().advance_ns(100'000'000);
    Lines l = Collect(*s.node);
    const tag_CStatsCnt* seq = l.Find("NoSeqFilds = %d / %d / %d");
    ASSERT_NE(seq, nullptr);
    const int64_t before = seq->m_Values[0];
    for (int skip = 0; skip < 2; ++skip) {
        const uint32_t next = (s.board->field_counter(0) + 2) & 3; // one field left out
        s.board->set_next_field(0, next);
        shim().advance_ns(60'000'000);
    }
    l = Collect(*s.node);
    seq = l.Find("NoSeqFilds = %d / %d / %d");
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->m_Values[0], before + 2);
    EXPECT_EQ(seq->m_Flag, 1u) << "more than one";
    EXPECT_EQ(seq->m_Attention, 0);
}

// The phase of two outputs against the generator they follow: the parity
// of the generator's field bit plus each output's field number, as the
// board numbered them at the generator's last field.
TEST(StatsLines, OutputDeltaFromTheFieldPhases)
{
    Bench bench;
    kx460sim::Board& board = bench.add_board({0x72010001, 0, 0});
    void* memory = bench.probe(board);
    board.run_board_clock(true);
    auto p = kxtest::default_params();
    p.m_OutputsMask = 0x03;
    p.m_OutputModeMapping[0] = p.m_OutputModeMapping[1] = 1;
    ASSERT_EQ(kxtest::bring_up_standard(memory, p), 0);
    Node node;
    shim().advance_ns(100'000'000);
    board.set_next_field(1, (board.field_counter(1) + 2) & 3); // output 1 a field out of step
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        shim().advance_ns(30'000'000);
        const auto gen = board.generator_fields(0);
        const auto out0 = board.channel_fields(0), out1 = board.channel_fields(1);
        ASSERT_FALSE(gen.empty() || out0.empty() || out1.empty());
        ASSERT_EQ(out0.back().ns, gen.back().ns) << "the outputs start with their generator";
        const Lines l = Collect(node);
        const tag_CStatsCnt* d = l.Find("OutputDelta   = %d / %d / %d / %d");
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->m_Values[0], int64_t((gen.back().field + out0.back().field) & 1));
        EXPECT_EQ(d->m_Values[1], int64_t((gen.back().field + out1.back().field) & 1));
        EXPECT_NE(d->m_Values[0], d->m_Values[1]);
    }
}

} // namespace
