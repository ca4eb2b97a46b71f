// Model of the KX460 board behind the simulated shim: BAR 0 as 1024
// registers with hooks and a timed journal, the identity registers from its
// set-up, and an interrupt line. Each part of the board the core drives is
// added here as the core grows.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ShimSim.h"

namespace kx460sim {

struct BoardSetup {
  // Register 0x3FC: board type in bits 31-16, revision in 15-0.
  uint32_t firmwareId = 0x72010001;
  // Registers 0x340 (low word) and 0x344 (high word).
  uint32_t boardIdLow = 0;
  uint32_t boardIdHigh = 0;
};

// The I2C controller at 0x318 and its failure switches.
struct I2cSwitches {
  bool stuckBusy = false;    // busy never clears
  bool wrongEcho = false;    // the register field comes back changed
  bool failTransfer = false; // every transfer ends with the error bit
};

struct RegisterAccess {
  uint64_t ns;
  uint32_t offset;
  uint32_t value;
  bool write;
  qvshim::Context context;
};

class Board : public qvshim::PciFunction {
public:
  static constexpr uint32_t kRegisters = 1024;
  static constexpr uint32_t kBar0Bytes = kRegisters * 4;

  explicit Board(const BoardSetup& setup = {});
  ~Board() override;

  // Puts the board on the simulated bus; the handle the shim probes.
  qv_pci_dev_t* plug();
  qv_pci_dev_t* dev() const { return m_Dev; }

  // A read hook answers in place of the stored word; a write hook returns
  // the word to store. Hooks run with the register file held and may use
  // peek and poke.
  using ReadHook = std::function<uint32_t(uint32_t stored)>;
  using WriteHook = std::function<uint32_t(uint32_t stored, uint32_t written)>;
  void on_read(uint32_t offset, ReadHook hook);
  void on_write(uint32_t offset, WriteHook hook);

  // The board's own view, not journalled.
  uint32_t peek(uint32_t offset) const;
  void poke(uint32_t offset, uint32_t value);

  std::vector<RegisterAccess> journal() const;
  std::string journal_text() const;
  void clear_journal();

  // Raises the interrupt line: at once on the calling thread, or in
  // threaded mode from the board's own thread.
  void raise_interrupt();
  void set_threaded(bool on);
  // Threaded mode: blocks until every raised interrupt was delivered.
  void drain();

  // I2C bus: 7-bit addresses of 256-byte register files. The Si5324 at
  // 0x68 is there from the start.
  static constexpr uint64_t kI2cTransferNs = 300'000;
  void add_i2c_device(uint8_t address);
  void set_i2c_switches(const I2cSwitches& switches);
  uint8_t i2c_register(uint8_t address, uint8_t reg) const;
  void set_i2c_register(uint8_t address, uint8_t reg, uint8_t value);
  unsigned i2c_transfers() const;

  uint32_t bar_length(int bar) const override;
  uint32_t read32(int bar, uint32_t offset) override;
  void write32(int bar, uint32_t offset, uint32_t value) override;

private:
  void run_line();
  void start_i2c(uint32_t command);
  void finish_i2c(uint64_t generation, uint32_t command);

  qv_pci_dev_t* m_Dev = nullptr;
  mutable std::recursive_mutex m_Mu;
  uint32_t m_Regs[kRegisters] = {};
  std::vector<ReadHook> m_ReadHooks;
  std::vector<WriteHook> m_WriteHooks;
  std::vector<RegisterAccess> m_Journal;
  std::vector<std::vector<uint8_t>> m_I2c; // by 7-bit address; empty: absent
  I2cSwitches m_I2cSwitches;
  uint64_t m_I2cGeneration = 0;
  unsigned m_I2cTransfers = 0;

  std::mutex m_LineMu;
  std::condition_variable m_LineCv;
  unsigned m_Raised = 0;
  bool m_Threaded = false, m_Stop = false, m_Busy = false;
  std::thread m_Line;
};

} // namespace kx460sim
