// Kx460Board: register file, hooks, journal and the interrupt line.
#include "Kx460Board.h"

#include <cstdio>
#include <cstdlib>

namespace kx460sim {

namespace {
constexpr uint32_t kI2cControl = 0x318;
constexpr uint32_t kI2cBusy = 1u << 24;
constexpr uint32_t kI2cError = 1u << 25;

void board_fault(const char* what, uint32_t offset) {
  fprintf(stderr, "kx460 board model: %s at %#x\n%s", what, offset,
          qvshim::shim().journal().c_str());
  abort();
}
} // namespace

Board::Board(const BoardSetup& setup)
    : m_ReadHooks(kRegisters), m_WriteHooks(kRegisters), m_I2c(128) {
  m_I2c[0x68].assign(256, 0); // Si5324 clock chip
  m_Regs[0x3FC / 4] = setup.firmwareId;
  m_Regs[0x340 / 4] = setup.boardIdLow;
  m_Regs[0x344 / 4] = setup.boardIdHigh;
}

Board::~Board() { set_threaded(false); }

qv_pci_dev_t* Board::plug() {
  if (!m_Dev) m_Dev = qvshim::shim().add_function(*this);
  return m_Dev;
}

void Board::on_read(uint32_t offset, ReadHook hook) {
  std::lock_guard<std::recursive_mutex> g(m_Mu);
  m_ReadHooks.at(offset / 4) = std::move(hook);
}

void Board::on_write(uint32_t offset, WriteHook hook) {
  std::lock_guard<std::recursive_mutex> g(m_Mu);
  m_WriteHooks.at(offset / 4) = std::move(hook);
}

uint32_t Board::peek(uint32_t offset) const {
  std::lock_guard<std::recursive_mutex> g(m_Mu);
  return m_Regs[(offset / 4) % kRegisters];
}

void Board::poke(uint32_t offset, uint32_t value) {
  std::lock_guard<std::recursive_mutex> g(m_Mu);
  m_Regs[(offset / 4) % kRegisters] = value;
}

std::vector<RegisterAccess> Board::journal() const {
  std::lock_guard<std::recursive_mutex> g(m_Mu);
  return m_Journal;
}

std::string Board::journal_text() const {
  std::lock_guard<std::recursive_mutex> g(m_Mu);
  std::string out = "--- board register journal ---\n";
  char line[128];
  for (auto& a : m_Journal) {
    snprintf(line, sizeof line, "%12.3f us %-8s %s %#05x %#010x\n", double(a.ns) / 1000.0,
             qvshim::context_name(a.context), a.write ? "W" : "R", a.offset, a.value);
    out += line;
  }
  return out;
}

void Board::clear_journal() {
  std::lock_guard<std::recursive_mutex> g(m_Mu);
  m_Journal.clear();
}

uint32_t Board::bar_length(int bar) const { return bar == 0 ? kBar0Bytes : 0; }

uint32_t Board::read32(int bar, uint32_t offset) {
  if (bar != 0 || offset >= kBar0Bytes || offset % 4) board_fault("read outside BAR 0", offset);
  std::lock_guard<std::recursive_mutex> g(m_Mu);
  uint32_t v = m_Regs[offset / 4];
  if (m_ReadHooks[offset / 4]) v = m_ReadHooks[offset / 4](v);
  m_Journal.push_back({qvshim::shim().now_ns(), offset, v, false, qvshim::shim().context()});
  return v;
}

void Board::write32(int bar, uint32_t offset, uint32_t value) {
  if (bar != 0 || offset >= kBar0Bytes || offset % 4) board_fault("write outside BAR 0", offset);
  std::lock_guard<std::recursive_mutex> g(m_Mu);
  uint32_t stored = value;
  if (m_WriteHooks[offset / 4]) stored = m_WriteHooks[offset / 4](m_Regs[offset / 4], value);
  m_Regs[offset / 4] = stored;
  m_Journal.push_back({qvshim::shim().now_ns(), offset, value, true, qvshim::shim().context()});
  if (offset == kI2cControl && (stored & kI2cBusy)) start_i2c(stored);
}

void Board::add_i2c_device(uint8_t address) {
  std::lock_guard<std::recursive_mutex> g(m_Mu);
  m_I2c.at(address).assign(256, 0);
}

void Board::set_i2c_switches(const I2cSwitches& switches) {
  std::lock_guard<std::recursive_mutex> g(m_Mu);
  m_I2cSwitches = switches;
}

uint8_t Board::i2c_register(uint8_t address, uint8_t reg) const {
  std::lock_guard<std::recursive_mutex> g(m_Mu);
  return m_I2c.at(address).at(reg);
}

void Board::set_i2c_register(uint8_t address, uint8_t reg, uint8_t value) {
  std::lock_guard<std::recursive_mutex> g(m_Mu);
  m_I2c.at(address).at(reg) = value;
}

unsigned Board::i2c_transfers() const {
  std::lock_guard<std::recursive_mutex> g(m_Mu);
  return m_I2cTransfers;
}

void Board::start_i2c(uint32_t command) {
  uint64_t generation = ++m_I2cGeneration;
  ++m_I2cTransfers;
  if (m_I2cSwitches.stuckBusy) return;
  qvshim::shim().schedule(qvshim::shim().now_ns() + kI2cTransferNs,
                          [this, generation, command] { finish_i2c(generation, command); });
}

void Board::finish_i2c(uint64_t generation, uint32_t command) {
  std::lock_guard<std::recursive_mutex> g(m_Mu);
  if (generation != m_I2cGeneration) return; // a newer command took over
  uint32_t address = command >> 17 & 0x7F, reg = command >> 8 & 0xFF;
  bool read = command >> 16 & 1;
  uint32_t result = command & ~(kI2cBusy | kI2cError);
  std::vector<uint8_t>& device = m_I2c[address];
  if (device.empty() || m_I2cSwitches.failTransfer) {
    result |= kI2cError;
  } else if (read) {
    result = (result & ~0xFFu) | device[reg];
  } else {
    device[reg] = uint8_t(command);
  }
  if (m_I2cSwitches.wrongEcho) result ^= 1u << 8;
  m_Regs[kI2cControl / 4] = result;
}

void Board::raise_interrupt() {
  {
    std::lock_guard<std::mutex> g(m_LineMu);
    if (m_Threaded) {
      ++m_Raised;
      m_LineCv.notify_all();
      return;
    }
  }
  qvshim::shim().raise_interrupt(plug());
}

void Board::set_threaded(bool on) {
  std::unique_lock<std::mutex> g(m_LineMu);
  if (on == m_Threaded) return;
  if (on) {
    m_Threaded = true;
    m_Stop = false;
    m_Line = std::thread([this] { run_line(); });
    return;
  }
  m_Stop = true;
  m_LineCv.notify_all();
  g.unlock();
  m_Line.join();
  g.lock();
  m_Threaded = false;
}

void Board::drain() {
  std::unique_lock<std::mutex> g(m_LineMu);
  m_LineCv.wait(g, [this] { return !m_Threaded || (m_Raised == 0 && !m_Busy); });
}

void Board::run_line() {
  std::unique_lock<std::mutex> g(m_LineMu);
  for (;;) {
    m_LineCv.wait(g, [this] { return m_Stop || m_Raised > 0; });
    if (m_Raised == 0 && m_Stop) return;
    --m_Raised;
    m_Busy = true;
    g.unlock();
    qvshim::shim().raise_interrupt(plug());
    g.lock();
    m_Busy = false;
    m_LineCv.notify_all();
  }
}

} // namespace kx460sim
