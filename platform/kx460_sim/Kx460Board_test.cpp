// The board model's register file as the core reaches it through the shim.
#include <gtest/gtest.h>

#include "Kx460Board.h"

namespace {

using qvshim::shim;

// The model is reached through the shim's BAR mapping, as the core does.
struct Mapped {
  explicit Mapped(kx460sim::Board& b) : dev(b.plug()) { EXPECT_EQ(qv_pci_map_bars(dev, bars), 0); }
  ~Mapped() { qv_pci_unmap_bars(dev, bars); }
  uint32_t read(uint32_t off) {
    return qv_mmio_read32(static_cast<const volatile uint8_t*>(bars[0].address) + off);
  }
  void write(uint32_t off, uint32_t v) {
    qv_mmio_write32(static_cast<volatile uint8_t*>(bars[0].address) + off, v);
  }
  qv_pci_dev_t* dev;
  qv_bar_t bars[QV_BAR_COUNT];
};

TEST(Kx460Board, IdentityRegistersComeFromTheSetUp) {
  shim().reset();
  kx460sim::Board board({0x73010004, 0x11112222, 0x33334444});
  Mapped m(board);
  EXPECT_EQ(m.bars[0].length, 4096u);
  for (int i = 1; i < QV_BAR_COUNT; ++i) EXPECT_EQ(m.bars[i].address, nullptr);
  EXPECT_EQ(m.read(0x3FC), 0x73010004u);
  EXPECT_EQ(m.read(0x340), 0x11112222u);
  EXPECT_EQ(m.read(0x344), 0x33334444u);
}

TEST(Kx460Board, RegistersKeepWhatIsWrittenAndHooksOverride) {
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

TEST(Kx460BoardDeathTest, AccessesOutsideTheRegisterFileAbort) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  shim().reset();
  kx460sim::Board board;
  Mapped m(board);
  EXPECT_DEATH(m.read(0x3FE), "unaligned register read");
  EXPECT_DEATH(qv_mmio_read32(static_cast<const volatile uint8_t*>(m.bars[0].address) + 4096),
               "register read outside every BAR");
  // The BAR's addresses are not memory: only the shim's accessors reach it.
  EXPECT_DEATH((void)*static_cast<const volatile uint32_t*>(m.bars[0].address),
               "direct access to a BAR");
}

} // namespace

namespace {

TEST(Kx460Board, I2cControllerIsBusyForATransferThenEchoesTheCommand) {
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
