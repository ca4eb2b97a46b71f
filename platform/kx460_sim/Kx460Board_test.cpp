// The board model's register file as the core reaches it through the shim.
#include <gtest/gtest.h>

#include "Kx460Board.h"

namespace {

using qvshim::shim;

// The model is reached through the shim's BAR mapping, as the core does.
struct Mapped {
    explicit Mapped(kx460sim::Board& b) : dev(b.plug()) { EXPECT_EQ(qv_pci_map_bars(dev, bars), 0); }
    ~Mapped() { qv_pci_unmap_bars(dev, bars); }
    uint32_t read(uint32_t off) { return qv_mmio_read32(static_cast<const volatile uint8_t*>(bars[0].address) + off); }
    void write(uint32_t off, uint32_t v) { qv_mmio_write32(static_cast<volatile uint8_t*>(bars[0].address) + off, v); }
    qv_pci_dev_t* dev;
    qv_bar_t bars[QV_BAR_COUNT];
};

TEST(Kx460Board, IdentityRegistersComeFromTheSetUp)
{
    shim().reset();
    kx460sim::Board board({0x73010004, 0x11112222, 0x33334444});
    Mapped m(board);
    EXPECT_EQ(m.bars[0].length, 4096u);
    for (int i = 1; i < QV_BAR_COUNT; ++i)
        EXPECT_EQ(m.bars[i].address, nullptr);
    EXPECT_EQ(m.read(0x3FC), 0x73010004u);
    EXPECT_EQ(m.read(0x340), 0x11112222u);
    EXPECT_EQ(m.read(0x344), 0x33334444u);
}

TEST(Kx460Board, RegistersKeepWhatIsWrittenAndHooksOverride)
{
    shim().reset();
    kx460sim::Board board;
    Mapped m(board);
    m.write(0x330, 0x000000F0);
    EXPECT_EQ(m.read(0x330), 0xF0u);
    // A write-one-to-clear register, as a hook.
    board.poke(0x14, 0x0000000F);
    board.on_write(0x14, [](uint32_t stored, uint32_t written) { return stored & ~written; });
    m.write(0x14, 0x5);
    EXPECT_EQ(board.peek(0x14), 0xAu);
    board.on_read(0x324, [](uint32_t) { return 1234u; });
    EXPECT_EQ(m.read(0x324), 1234u);

    shim().advance_ns(5000);
    m.write(0x3F8, 7);
    auto j = board.journal();
    ASSERT_EQ(j.size(), 5u); // peek and poke are not accesses
    EXPECT_TRUE(j[2].write);
    EXPECT_EQ(j[2].value, 0x5u); // the written word, not the stored one
    EXPECT_FALSE(j[3].write);
    EXPECT_EQ(j[3].value, 1234u);
    EXPECT_EQ(j[4].ns, 5000u);
    EXPECT_EQ(j[4].offset, 0x3F8u);
    EXPECT_EQ(j[4].context, qvshim::Context::Task);
}

TEST(Kx460BoardDeathTest, AccessesOutsideTheRegisterFileAbort)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    shim().reset();
    kx460sim::Board board;
    Mapped m(board);
    EXPECT_DEATH(m.read(0x3FE), "unaligned register read");
    EXPECT_DEATH(qv_mmio_read32(static_cast<const volatile uint8_t*>(m.bars[0].address) + 4096),
                 "register read outside every BAR");
    // The BAR's addresses are not memory: only the shim's accessors reach it.
    EXPECT_DEATH((void)*static_cast<const volatile uint32_t*>(m.bars[0].address), "direct access to a BAR");
}

// Output 0 on generator 0, a frame every 20 ms, every table entry on one
// host page whose word i holds i: the sound position, what the board reads,
// the played-field record and an ASI output's pace.
TEST(Kx460Board, OutputSoundAndPlayedFields)
{
    shim().reset();
    kx460sim::Board board;
    qv_pci_dev_t* dev = board.plug();
    Mapped m(board);
    uint64_t dirBus, entryBus, hostBus;
    auto* directory = static_cast<uint32_t*>(qv_dma_alloc_coherent(dev, 4096, &dirBus, 1));
    auto* entries = static_cast<uint32_t*>(qv_dma_alloc_coherent(dev, 4096, &entryBus, 1));
    auto* host = static_cast<uint32_t*>(qv_dma_alloc_coherent(dev, 4096, &hostBus, 1));
    for (int i = 0; i < 1024; ++i)
        directory[i] = i < 256 ? uint32_t(entryBus >> 12) : 0;
    for (int i = 0; i < 1024; ++i)
        entries[i] = uint32_t(hostBus >> 12);
    for (uint32_t i = 0; i < 1024; ++i)
        host[i] = i;
    m.write(0x04, uint32_t(dirBus >> 12));
    m.write(0x330, 0x03);    // channels 0 and 1 out
    m.write(0x24, 0x7FFFFF); // no second field
    // Driven by generator 0, sound factor 2, hold set, nothing taken up.
    m.write(0x100, 1u << 16 | 1u << 8 | 1u << 1);
    m.write(0x140, 0); // neither driven nor ASI: no fields
    m.write(0x00, 1u << 31);
    m.write(0x20, 2970000);
    shim().advance_ns(0);
    shim().advance_ns(980'000'000); // 50 fields, the last 0.98 s after the first
    EXPECT_EQ(board.channel_fields(0).size(), 50u);
    EXPECT_TRUE(board.channel_fields(1).empty());
    // 48000 × 0.98 sample periods of 16 × 2 bytes.
    EXPECT_EQ(board.sound_position(0), 47040u * 32);
    EXPECT_EQ(board.peek(0x118), (47040u * 32) & 0xFFFFF);
    std::vector<uint32_t> read = board.sound_read(0);
    ASSERT_EQ(read.size(), 47040u * 32 / 256);
    for (size_t i = 0; i < read.size(); ++i)
        ASSERT_EQ(read[i], i * 256 % 4096 / 4) << i;
    board.add_sound_drift(0, 1000);
    shim().advance_ns(20'000'000);
    EXPECT_EQ(board.sound_position(0), 48000u * 32 + 1000);

    std::vector<kx460sim::PlayedField> played = board.played(0);
    ASSERT_EQ(played.size(), 51u);
    for (const kx460sim::PlayedField& f : played) {
        EXPECT_TRUE(f.hold);
        EXPECT_FALSE(f.taken);
        EXPECT_TRUE(f.stamps.empty()); // not taken up: nothing read
    }
    // An ASI output keeps its generator's pace whatever its bit 16.
    m.write(0x140, 1u << 6);
    shim().advance_ns(40'000'000);
    EXPECT_EQ(board.channel_fields(1).size(), 2u);
    m.write(0x00, 0);
    qv_dma_free_coherent(dev, 4096, host, hostBus);
    qv_dma_free_coherent(dev, 4096, entries, entryBus);
    qv_dma_free_coherent(dev, 4096, directory, dirBus);
}

} // namespace

namespace {

TEST(Kx460Board, I2cControllerIsBusyForATransferThenEchoesTheCommand)
{
    shim().reset();
    kx460sim::Board board;
    Mapped m(board);
    board.set_i2c_register(0x68, 3, 0x45);
    const uint32_t read = 1u << 24 | 0x68u << 17 | 1u << 16 | 3u << 8;
    m.write(0x318, read);
    EXPECT_TRUE(m.read(0x318) & (1u << 24));
    shim().advance_ns(kx460sim::Board::kI2cTransferNs - 1);
    EXPECT_TRUE(m.read(0x318) & (1u << 24));
    shim().advance_ns(1);
    EXPECT_EQ(m.read(0x318), (read & ~(1u << 24)) | 0x45);

    const uint32_t write = 1u << 24 | 0x68u << 17 | 9u << 8 | 0x5A;
    m.write(0x318, write);
    shim().advance_ns(kx460sim::Board::kI2cTransferNs);
    EXPECT_EQ(m.read(0x318), write & ~(1u << 24));
    EXPECT_EQ(board.i2c_register(0x68, 9), 0x5A);

    m.write(0x318, 1u << 24 | 0x50u << 17 | 1u << 16); // nobody at 0x50
    shim().advance_ns(kx460sim::Board::kI2cTransferNs);
    EXPECT_EQ(m.read(0x318) >> 24, 2u); // error, not busy
}

} // namespace

namespace {

// Generator 0 at 1080i50 as the board's register text gives it: a frame of
// 1125 × 2640 × 2 ticks of the 148.5 MHz clock, the second field 563 lines in.
TEST(Kx460Board, GeneratorsRunFromTheirRegisters)
{
    shim().reset();
    kx460sim::Board board;
    Mapped m(board);
    m.write(0x24, 563 * 2640 * 2);
    m.write(0x20, 1125 * 2640 * 2);
    m.write(0x34, 0x7FFFFF);           // generator 1: progressive
    m.write(0x30, 1u << 31 | 2970000); // 1080p50, following generator 0
    const uint64_t t0 = shim().now_ns();
    shim().advance_ns(100'000'000);
    auto g0 = board.generator_fields(0);
    ASSERT_EQ(g0.size(), 5u); // 0, 20.0178, 40, 60.0178, 80 ms
    EXPECT_EQ(g0[0].ns - t0, 0u);
    EXPECT_EQ(g0[1].ns - t0, 20017777u);
    EXPECT_TRUE(g0[1].second);
    EXPECT_EQ(g0[2].ns - t0, 40000000u);
    EXPECT_EQ(g0[4].field, 0u); // the 2-bit counter wrapped
    auto g1 = board.generator_fields(1);
    ASSERT_EQ(g1.size(), 6u); // 0 to 100 ms, both ends
    for (size_t i = 0; i < g1.size(); ++i) {
        EXPECT_EQ(g1[i].ns - t0, i * 20000000u);
        EXPECT_FALSE(g1[i].second);
    }
    // A period of 0 stops the generator.
    m.write(0x20, 0);
    shim().advance_ns(100'000'000);
    EXPECT_TRUE(board.generator_fields(0).empty());
}

TEST(Kx460Board, OutputsFollowTheirGeneratorAndInputsServeTheirSignal)
{
    shim().reset();
    kx460sim::Board board;
    Mapped m(board);
    m.write(0x330, 0x01);                           // channel 0 out, the others in
    m.write(0x100, 1u << 16 | 1u << 17 | 1u << 10); // driven by generator 1
    m.write(0x108, 1920u << 16 | 2640);
    m.write(0x30, 2970000);
    m.write(0x34, 0x7FFFFF);
    shim().advance_ns(50'000'000);
    EXPECT_EQ(board.channel_fields(0).size(), 3u);
    EXPECT_EQ(board.field_counter(0), 3u);
    kx460sim::OutputRaster r = board.output_raster(0);
    EXPECT_EQ(r.activeSamples, 1920u);
    EXPECT_EQ(r.totalSamples, 2640u);
    EXPECT_EQ(r.generator, 1u);

    kx460sim::InputSignal sig;
    sig.status = 0x15F; // interlaced; bit 5 is the core's strobe, not the signal's
    sig.lines = 1125 | 1080 << 16;
    sig.vpid = 0x85052001;
    m.write(0x180, 0x04000420);
    EXPECT_EQ(m.read(0x180), 0x04000420u); // no signal: the status bits read 0
    sig.period27 = 1080000;
    board.set_input_signal(2, sig);
    EXPECT_EQ(m.read(0x180), 0x04000420u | 0x15F);
    EXPECT_EQ(m.read(0x184), 1125u | 1080u << 16);
    EXPECT_EQ(m.read(0x19C), 0x85052001u);
    EXPECT_EQ(m.read(0x1A0), 1080000u);
    m.write(0x1B0, 0x60640002);
    EXPECT_EQ(m.read(0x1B0), 0x60640002u); // everything else reads back as written
    shim().advance_ns(100'000'000);
    EXPECT_EQ(board.channel_fields(2).size(), 6u); // interlaced: a field every 20 ms
    // The same offsets of an output keep what was written.
    m.write(0x104, 750);
    EXPECT_EQ(m.read(0x104), 750u);
}

// A table built by hand in coherent pages, the way the engine expects it.
TEST(Kx460Board, DmaEngineWalksTheTable)
{
    shim().reset();
    kx460sim::Board board;
    qv_pci_dev_t* dev = board.plug();
    Mapped m(board);
    uint64_t dirBus, entryBus, hostBus;
    auto* directory = static_cast<uint32_t*>(qv_dma_alloc_coherent(dev, 4096, &dirBus, 1));
    auto* entries = static_cast<uint32_t*>(qv_dma_alloc_coherent(dev, 4096, &entryBus, 1));
    auto* host = static_cast<uint32_t*>(qv_dma_alloc_coherent(dev, 4096, &hostBus, 1));
    for (int i = 0; i < 16; ++i)
        directory[i] = uint32_t(entryBus >> 12); // entries 0-16383
    for (int i = 0; i < 1024; ++i)
        entries[i] = uint32_t(hostBus >> 12);
    m.write(0x04, uint32_t(dirBus >> 12));
    EXPECT_EQ(board.resolve_entry(5), host);
    EXPECT_EQ(board.entry_frame(5), uint32_t(hostBus >> 12));
    std::string why;
    EXPECT_EQ(board.resolve_entry(16384, &why), nullptr); // directory word 16 is 0
    EXPECT_NE(why.find("entry page"), std::string::npos);

    // Input 0 captures 2 pages a field into slot n & 3; the engine runs only with bit 31.
    m.write(0x100, 1u << 10);
    kx460sim::InputSignal sig;
    sig.status = 0xC3; // progressive
    sig.period27 = 540000;
    sig.fieldBytes = 8192;
    board.set_input_signal(0, sig);
    shim().advance_ns(30'000'000);
    EXPECT_EQ(board.dma_stats(0).fields, 0u);
    m.write(0x00, 1u << 31);
    shim().advance_ns(20'000'000);
    kx460sim::DmaChannelStats st = board.dma_stats(0);
    EXPECT_EQ(st.fields, 1u);
    EXPECT_EQ(st.pages, 2u);
    EXPECT_EQ(host[0], kx460sim::Board::kStampMagic);
    EXPECT_EQ(host[1], 0u); // channel
    EXPECT_EQ(host[3], 1u); // the second page was stamped last
    EXPECT_EQ(st.lastFirstEntry, board.field_counter(0) * 4096u);
    board.set_input_signal(0, {});
    qv_dma_free_coherent(dev, 4096, host, hostBus);
    qv_dma_free_coherent(dev, 4096, entries, entryBus);
    qv_dma_free_coherent(dev, 4096, directory, dirBus);
}

} // namespace

namespace {

// Fields post their events with the field number, enabled ones raise the
// line, and the status is cleared by writing ones.
TEST(Kx460Board, FieldEventsSetTheStatusAndRaiseEnabledOnes)
{
    shim().reset();
    kx460sim::Board board;
    Mapped m(board);
    m.write(0x330, 0x01);
    m.write(0x100, 1u << 16); // output 0 on generator 0
    m.write(0x24, 0x7FFFFF);
    m.write(0x20, 2970000);                   // a frame every 20 ms
    shim().advance_ns(0);                     // the first field starts now
    EXPECT_EQ(m.read(0x14), 0x01000003u);     // generator 0 field 0, channel 0 field 1
    EXPECT_EQ(board.interrupts_raised(), 0u); // nothing enabled
    m.write(0x14, 0x00000001);
    EXPECT_EQ(m.read(0x14), 0x01000002u);
    m.write(0x14, 0xFFFFFFFF);
    m.write(0x10, 0x01000000); // generator 0 only
    shim().advance_ns(20'000'000);
    EXPECT_EQ(m.read(0x14), 0x03000005u); // field bit 1 now; channel 0 at field 2
    EXPECT_EQ(board.interrupts_raised(), 1u);
    m.write(0x10, 0x00000001);
    m.write(0x14, 0xFFFFFFFF);
    shim().advance_ns(20'000'000);
    EXPECT_EQ(board.interrupts_raised(), 2u);

    EXPECT_EQ(m.read(0x300) & (1u << 16 | 1u << 22), 1u << 16 | 1u << 22);
    board.set_video_clock_valid(false);
    EXPECT_EQ(m.read(0x300), 0u);
}

} // namespace

namespace {

TEST(Kx460Board, LookUpTablePortAndTimeCodeRegister)
{
    shim().reset();
    kx460sim::Board board;
    Mapped m(board);
    m.write(0x330, 0x02); // channel 1 out, channel 0 in
    m.write(0x124, 0x80000000);
    for (uint32_t i = 0; i < 1024; ++i)
        m.write(0x124, 0xC0000000 | i << 20 | (1023 - i) << 10 | 7);
    EXPECT_EQ(board.input_lut(0, 0)[5], 7u);
    EXPECT_EQ(board.input_lut(0, 1)[5], 1018u);
    EXPECT_EQ(board.input_lut(0, 2)[5], 5u);
    EXPECT_EQ(board.lut_loads(0).size(), 1u);
    m.write(0x124, 0x80000000);
    m.write(0x124, 0xC0000000 | 99);
    EXPECT_EQ(board.input_lut(0, 0)[0], 99u); // the address went back to 0
    EXPECT_EQ(board.lut_loads(0).size(), 1u); // not a whole load

    // The three pieces of a time code: bits 0-29, 30-59 (marker 30), then
    // 60-63 and the second word's 26 bits (marker 31).
    const uint64_t word = 0xFEDCBA9876543210ull;
    m.write(0x16C, uint32_t(word & 0x3FFFFFFF));
    m.write(0x16C, uint32_t(word >> 30 & 0x3FFFFFFF) | 0x40000000);
    EXPECT_EQ(board.time_code(1).count, 0u);
    m.write(0x16C, uint32_t(word >> 60) | 0x2ABCDEFu << 4 | 0x80000000);
    kx460sim::TimeCodeSent tc = board.time_code(1);
    EXPECT_EQ(tc.count, 1u);
    EXPECT_EQ(tc.word, word);
    EXPECT_EQ(tc.second, 0x2ABCDEFu);
}

TEST(Kx460Board, InputScriptsAndTheBoardClock)
{
    shim().reset();
    kx460sim::Board board;
    Mapped m(board);
    board.run_board_clock(true);
    shim().advance_ns(1'000'000);
    EXPECT_EQ(m.read(0x324), 148500u); // 1 ms of the 148.5 MHz clock
    board.set_input_field_script(2, [](uint64_t n) {
        kx460sim::InputFieldWords w;
        w.quality = uint32_t(n + 1);
        w.ancB = 0xB;
        return w;
    });
    kx460sim::InputSignal sig;
    sig.status = 0xC3;
    sig.period27 = 540000; // 20 ms frames
    board.set_input_signal(2, sig);
    shim().advance_ns(20'000'000);
    EXPECT_EQ(m.read(0x1AC), 2u); // the second field's quality word
    EXPECT_EQ(m.read(0x1BC), 0xBu);
    EXPECT_EQ(m.read(0x190), 148500u + 20 * 148500u); // latched at that field's start
    board.set_interrupt_delay_ns(300'000);
    m.write(0x10, 1u << 6); // channel 2's events
    // Nothing handles this board's line: the shim notes each interrupt that reaches it.
    auto delivered = [] {
        std::string j = shim().journal();
        size_t n = 0;
        for (size_t at = j.find("with no handler"); at != std::string::npos; at = j.find("with no handler", at + 1))
            ++n;
        return n;
    };
    size_t before = delivered();
    shim().advance_ns(20'000'000);
    EXPECT_EQ(board.interrupts_raised(), 1u);
    EXPECT_EQ(delivered(), before); // raised, but not yet on the line
    shim().advance_ns(300'000);
    EXPECT_EQ(delivered(), before + 1);
}

// The SPI master and the Si5342 on device 2, driven word by word: one
// chip select per run between writes of 0 to the control register.
TEST(Kx460Board, SpiMasterAndSi5342)
{
    shim().reset();
    kx460sim::Board board({0x72010001, 0, 0});
    Mapped m(board);
    auto frame = [&](std::initializer_list<uint32_t> words, uint32_t tx, uint32_t rx) {
        std::vector<uint32_t> got;
        m.write(0x348, 0);
        m.write(0x348, 2u << 24 | rx << 15 | tx * 8);
        for (uint32_t w : words) {
            m.write(0x34C, w);
            if (rx)
                got.push_back(m.read(0x34C));
        }
        EXPECT_NE(m.read(0x348) & 0xFFF, 0u); // still shifting
        shim().advance_ns(tx * 8 * kx460sim::Board::kSpiBitNs);
        EXPECT_EQ(m.read(0x348) & 0xFFF, 0u);
        m.write(0x348, 0);
        return got;
    };
    frame({0x00014005}, 4, 0);             // page 5
    frame({0x00206011, 0x60226033}, 8, 0); // 0x0520 = 0x11, 0x0521 = 0x22, 0x0522 = 0x33
    frame({0x00304044, 0x40550000}, 6, 0); // 0x40 keeps the address: 0x0530 = 0x55
    EXPECT_EQ(board.si5342_register(0x0520), 0x11u);
    EXPECT_EQ(board.si5342_register(0x0521), 0x22u);
    EXPECT_EQ(board.si5342_register(0x0522), 0x33u);
    EXPECT_EQ(board.si5342_register(0x0530), 0x55u);
    EXPECT_EQ(board.si5342_register(0x0531), 0u);
    EXPECT_EQ(board.si5342_register(0x0001), 5u); // the page register in every page
    // Reads answer in the byte after the command, last byte in bits 0-7.
    std::vector<uint32_t> got = frame({0x0020A000, 0xA0008000}, 8, 8);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0] & 0xFF, 0x11u);
    EXPECT_EQ(got[1] >> 16 & 0xFF, 0x22u);
    EXPECT_EQ(got[1] & 0xFF, 0x33u); // 0x80 after 0xA0: 0x0522, no step
    std::vector<kx460sim::SpiFrame> j = board.spi_journal();
    ASSERT_EQ(j.size(), 4u);
    EXPECT_EQ(j[3].sent, (std::vector<uint8_t>{0x00, 0x20, 0xA0, 0x00, 0xA0, 0x00, 0x80, 0x00}));
    EXPECT_EQ(j[3].received.size(), 8u);
    // Another device hears nothing.
    m.write(0x348, 0);
    m.write(0x348, 1u << 24 | 32);
    m.write(0x34C, 0x00014009);
    m.write(0x348, 0);
    EXPECT_EQ(board.si5342_register(0x0001), 5u);
    board.set_spi_dead(true);
    EXPECT_EQ(m.read(0x348) & 0xFFF, 0xFFFu);
}

// The PLL: the N divider sets the video clock when 0x030C takes it, the
// board clock keeps what it counted at each rate, and 0x0B24 holds the
// clock-valid flags.
TEST(Kx460Board, PllDividerHoldAndBoardClock)
{
    shim().reset();
    kx460sim::Board board({0x72010001, 0, 0});
    Mapped m(board);
    auto write = [&](uint16_t reg, std::vector<uint8_t> bytes) {
        m.write(0x348, 0);
        m.write(0x348, 2u << 24 | 4 * 8);
        m.write(0x34C, 0x00014000u | uint32_t(reg >> 8));
        m.write(0x348, 0);
        for (size_t i = 0; i < bytes.size(); ++i) {
            m.write(0x348, 2u << 24 | 4 * 8);
            m.write(0x34C, uint32_t((reg + i) & 0xFF) << 16 | 0x4000u | bytes[i]);
            m.write(0x348, 0);
        }
    };
    board.run_board_clock(true);
    shim().advance_ns(1'000'000'000);
    EXPECT_EQ(board.board_clock64(), 148500000u);
    write(0x0302, {0x00, 0x00, 0x00, 0x31, 0x23, 0x00}); // 0x2331000000
    write(0x0308, {0x00, 0x00, 0x00, 0xC8});
    EXPECT_EQ(board.video_clock_hz(), 148500000u); // not taken yet
    write(0x030C, {0x01});
    EXPECT_EQ(board.video_clock_hz(), 148351648u);
    const uint64_t at = board.board_clock64();
    shim().advance_ns(1'000'000'000);
    EXPECT_EQ(board.board_clock64() - at, 148351648u);
    // 30 s more: the 32-bit counter wraps, its low word follows.
    shim().advance_ns(30'000'000'000);
    EXPECT_GT(board.board_clock64(), 1ull << 32);
    EXPECT_EQ(m.read(0x324), uint32_t(board.board_clock64()));

    EXPECT_NE(m.read(0x300) & (1u << 22), 0u);
    write(0x0B24, {0xC0});
    EXPECT_EQ(m.read(0x300) & (1u << 16 | 1u << 22), 0u);
    shim().advance_ns(400'000'000);
    EXPECT_EQ(m.read(0x300) & (1u << 22), 0u);
    write(0x0B24, {0xC3});
    shim().advance_ns(kx460sim::Board::kLockDelayNs - 1000);
    EXPECT_EQ(m.read(0x300) & (1u << 22), 0u);
    shim().advance_ns(1000);
    EXPECT_NE(m.read(0x300) & (1u << 22), 0u);
}

// The analogue reference: its periods at 0x18, the board clock latched at
// each frame start into 0x74, a drifting and jittered timeline; the Si5342
// released on it makes generator 0 start the delay after each of its frames.
TEST(Kx460Board, AnalogueReferenceAndGeneratorFollowing)
{
    shim().reset();
    kx460sim::Board board({0x72010001, 0, 0});
    Mapped m(board);
    auto write = [&](uint16_t reg, uint8_t value) {
        m.write(0x348, 0);
        m.write(0x348, 2u << 24 | 4 * 8);
        m.write(0x34C, 0x00014000u | uint32_t(reg >> 8));
        m.write(0x348, 0);
        m.write(0x348, 2u << 24 | 4 * 8);
        m.write(0x34C, uint32_t(reg & 0xFF) << 16 | 0x4000u | value);
        m.write(0x348, 0);
    };
    board.run_board_clock(true);
    EXPECT_EQ(m.read(0x328), 148500u);
    board.set_measured_clock_khz(140000);
    EXPECT_EQ(m.read(0x328), 140000u);
    board.set_measured_clock_khz(0);

    kx460sim::AnalogueReference r;
    r.lineTicks13 = 864;
    r.fieldTicks13 = 270000;
    r.frameNs = 40'000'000;
    r.driftPpb = 1000; // 1 ppm fast
    r.jitterNs = [](uint64_t n) { return n % 2 ? int64_t(500) : int64_t(-500); };
    const uint64_t t0 = shim().now_ns();
    board.set_analogue_reference(r);
    EXPECT_EQ(m.read(0x18), 864u | 270000u << 11);
    shim().advance_ns(200'000'000);
    std::vector<uint64_t> f = board.reference_frames();
    ASSERT_GE(f.size(), 5u);
    EXPECT_EQ(f[0], t0); // the first start cannot lie before the reference appeared
    EXPECT_EQ(f[1] - t0, 39'999'960u + 500);
    EXPECT_EQ(f[2] - t0, 79'999'920u - 500);
    EXPECT_EQ(m.read(0x74), uint32_t((f.back() - 0) * 148500000ull / 1'000'000'000u));

    // Generator 0 at 1080i50, delay 1000 ticks, correction -200: free running
    // until the chip is released on the analogue input (0x052A = 1).
    m.write(0x24, 563 * 2640 * 2);
    m.write(0x20, 1u << 31 | 1125 * 2640 * 2);
    m.write(0x1C, 1000u << 9);
    m.write(0x2C, uint32_t(-200));
    write(0x052A, 0x01);
    write(0x0535, 0x01);
    shim().advance_ns(100'000'000);
    EXPECT_FALSE(board.generator0_following());
    write(0x0535, 0x00);
    EXPECT_EQ(board.video_clock_hz(), 148500148u); // follows the drift
    shim().advance_ns(400'000'000);
    EXPECT_TRUE(board.generator0_following());
    f = board.reference_frames();
    std::vector<kx460sim::FieldEvent> g = board.generator_fields(0);
    const uint64_t delayNs = 800ull * 1'000'000'000 / 148500148;
    int matched = 0;
    for (const kx460sim::FieldEvent& e : g) {
        if (e.second)
            continue;
        for (uint64_t start : f)
            if (e.ns == start + delayNs)
                ++matched;
    }
    EXPECT_GE(matched, 8);
    // Free run again: the chip held, generator 0 on its own pace.
    write(0x0535, 0x01);
    EXPECT_FALSE(board.generator0_following());
    EXPECT_EQ(board.video_clock_hz(), 148500000u);
    const size_t before = board.generator_fields(0).size();
    shim().advance_ns(100'000'000);
    EXPECT_GE(board.generator_fields(0).size(), before + 4);
}

} // namespace

namespace {

// One SPI flash command with chip select around it, as the board's engine
// would clock it.
std::vector<uint8_t> SpiCommand(kx460sim::SpiFlash& f, std::vector<uint8_t> out, size_t receive)
{
    f.select(shim().now_ns());
    std::vector<uint8_t> in;
    for (uint8_t b : out)
        f.byte(b, shim().now_ns());
    for (size_t i = 0; i < receive; ++i)
        in.push_back(f.byte(0, shim().now_ns()));
    f.deselect(shim().now_ns());
    return in;
}

} // namespace

// The serial flash writes only with the write-enable latch set, reports a
// running write in WIP, and its protection field keeps sectors.
TEST(Kx460Board, SpiFlashLatchBusyAndProtection)
{
    kx460sim::SpiFlash f;
    EXPECT_EQ(SpiCommand(f, {0x13, 0, 0, 0, 0}, 2), (std::vector<uint8_t>{0xFF, 0xFF})) << "erased";
    SpiCommand(f, {0x12, 0, 0, 0, 0, 0x12, 0x34}, 0);
    EXPECT_EQ(f.array.read(0), 0xFF) << "no latch: refused";
    EXPECT_EQ(f.refused, 1u);
    SpiCommand(f, {0x06}, 0);
    EXPECT_EQ(SpiCommand(f, {0x05}, 1)[0], 0x02);
    SpiCommand(f, {0x12, 0, 0, 0, 0xFF, 0x0F, 0xF1}, 0); // the second byte wraps to the page's start
    EXPECT_EQ(SpiCommand(f, {0x05}, 1)[0] & 3, 1) << "WIP set, latch cleared";
    shim().advance_ns(kx460sim::SpiFlash::kProgramNs);
    EXPECT_EQ(SpiCommand(f, {0x05}, 1)[0], 0);
    EXPECT_EQ(f.array.read(0xFF), 0x0F);
    EXPECT_EQ(f.array.read(0x00), 0xF1);
    SpiCommand(f, {0x06}, 0);
    SpiCommand(f, {0x01, 0x38, 0x00}, 0);
    shim().advance_ns(kx460sim::SpiFlash::kStatusNs);
    SpiCommand(f, {0x06}, 0);
    SpiCommand(f, {0xDC, 0, 0, 0, 0}, 0);
    EXPECT_EQ(f.array.read(0xFF), 0x0F) << "lower half protected";
    SpiCommand(f, {0x06}, 0);
    SpiCommand(f, {0xDC, 0x01, 0, 0, 0}, 0);
    f.uniqueId[0] = 0x5A;
    EXPECT_EQ(SpiCommand(f, {0x4B, 0, 0, 0, 0}, 2), (std::vector<uint8_t>{0x5A, 0x00}));
}

// The parallel flash's AMD cycles: erase, buffered program ANDing bits, an
// aborted buffer, the secured region and sector protection.
TEST(Kx460Board, BpiFlashCommandCycles)
{
    kx460sim::BpiFlash f;
    uint64_t t = 0; // each operation 1 ms after the last, past any busy span but an erase's
    auto w = [&](uint32_t word, uint16_t v) { f.write(word, v, t); };
    auto unlock = [&] {
        w(0x555, 0xAA);
        w(0x2AA, 0x55);
    };
    auto program = [&](uint32_t word, uint16_t v, uint16_t end) {
        t += 1'000'000;
        unlock();
        w(word & ~0xFFFFu, 0x25);
        w(word & ~0xFFFFu, 0);
        w(word, v);
        w(word & ~0xFFFFu, end);
    };
    program(0x10, 0xF0F0, 0x29);
    EXPECT_EQ(f.read(0x10, t), 0xFFFF) << "busy";
    program(0x10, 0x3C3C, 0x29);
    EXPECT_EQ(f.read(0x10, t + kx460sim::BpiFlash::kProgramNs), 0x3030) << "bits only cleared";
    program(0x20, 0x0000, 0x30);
    EXPECT_EQ(f.read(0x20, t + 1'000'000), 0xFFFF) << "no 0x29: nothing programmed";
    f.secured[0x200] = 0x77;
    t += 1'000'000;
    unlock();
    w(0x555, 0x88);
    EXPECT_EQ(f.read(0x100, t), 0x0077) << "the secured region's byte 0x200";
    unlock();
    w(0x555, 0x90);
    w(0, 0x00);
    EXPECT_EQ(f.read(0x10, t), 0x3030) << "back to the array";
    f.protectedSectors.insert(0);
    unlock();
    w(0x555, 0x80);
    unlock();
    w(0x0, 0x30);
    EXPECT_EQ(f.read(0x10, t), 0x3030) << "protected sector kept, not busy";
    EXPECT_GE(f.refused, 2u);
    f.protectedSectors.clear();
    unlock();
    w(0x555, 0x80);
    unlock();
    w(0x0, 0x30);
    EXPECT_EQ(f.read(0x10, t + kx460sim::BpiFlash::kEraseNs), 0xFFFF) << "erased";
}
