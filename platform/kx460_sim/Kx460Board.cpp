// Kx460Board: register file, hooks, journal and the interrupt line.
#include "Kx460Board.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kx460sim {

namespace {
constexpr uint32_t kI2cControl = 0x318;
constexpr uint32_t kSpiControl = 0x348;
constexpr uint32_t kSpiData = 0x34C;
constexpr uint32_t kSi5342Device = 2;
constexpr uint32_t kFlashDevice = 1;
constexpr uint32_t kBpiControl = 0x31C;
constexpr uint32_t kBpiData = 0x320;
constexpr uint32_t kBpiAutoIncrement = 1u << 24;
constexpr uint32_t kBpiSelect = 1u << 26;
constexpr uint32_t kBpiBusy = 1u << 27;
constexpr size_t kSpiFramesKept = 100000;
constexpr uint32_t kI2cBusy = 1u << 24;
constexpr uint32_t kI2cError = 1u << 25;
constexpr uint32_t kDmaCsr = 0x00;
constexpr uint32_t kPageAddr = 0x04;
constexpr uint32_t kDmaOn = 1u << 31;
constexpr size_t kPlayedKept = 1024;
constexpr uint32_t kNoSecondField = 0x7FFFFF;
constexpr uint32_t kSignalServed = 0x80001DF; // status bits 0-4, 6-8 and 27
constexpr uint32_t kLocked = 0x42;
constexpr uint32_t kSignalValid = 0x43;
constexpr uint32_t kEntriesPerPage = 1024;
constexpr uint32_t kEntries = 0x40000;

void board_fault(const char* what, uint32_t offset)
{
    fprintf(stderr, "kx460 board model: %s at %#x\n%s", what, offset, qvshim::shim().journal().c_str());
    abort();
}
} // namespace

Board::Board(const BoardSetup& setup) : m_ReadHooks(kRegisters), m_WriteHooks(kRegisters), m_I2c(128)
{
    m_I2c[0x68].assign(256, 0); // Si5324 clock chip
    m_Si5342.present = (setup.firmwareId >> 16) > 0x7200;
    m_Regs[0x3FC / 4] = setup.firmwareId;
    m_Regs[0x340 / 4] = setup.boardIdLow;
    m_Regs[0x344 / 4] = setup.boardIdHigh;
    for (uint32_t i = 0; i < 8; ++i) {
        m_Bpi.array.set(0x1FFFFF8 + i, uint8_t(setup.softNumber >> (8 * i)));
        m_SpiFlash.array.set(0x1FFFFF8 + i, uint8_t(setup.softNumber >> (8 * i)));
    }
}

Board::~Board()
{
    set_threaded(false);
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    m_Alive.reset(); // fields still queued in the shim find the board gone
}

qv_pci_dev_t* Board::plug()
{
    if (!m_Dev)
        m_Dev = qvshim::shim().add_function(*this);
    return m_Dev;
}

void Board::on_read(uint32_t offset, ReadHook hook)
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    m_ReadHooks.at(offset / 4) = std::move(hook);
}

void Board::on_write(uint32_t offset, WriteHook hook)
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    m_WriteHooks.at(offset / 4) = std::move(hook);
}

uint32_t Board::peek(uint32_t offset) const
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    return m_Regs[(offset / 4) % kRegisters];
}

void Board::poke(uint32_t offset, uint32_t value)
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    m_Regs[(offset / 4) % kRegisters] = value;
}

std::vector<RegisterAccess> Board::journal() const
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    return m_Journal;
}

std::string Board::journal_text() const
{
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

void Board::clear_journal()
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    m_Journal.clear();
}

uint32_t Board::bar_length(int bar) const { return bar == 0 ? kBar0Bytes : 0; }

uint32_t Board::read32(int bar, uint32_t offset)
{
    if (bar != 0 || offset >= kBar0Bytes || offset % 4)
        board_fault("read outside BAR 0", offset);
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    uint32_t v = m_Regs[offset / 4];
    if (offset >= 0x100 && offset < 0x300 && !is_output((offset - 0x100) / 0x40)) {
        const InputSignal& in = m_Ch[(offset - 0x100) / 0x40].signal;
        switch (offset & 0x3F) {
        case 0x00: {
            uint32_t s = in.status & kSignalServed;
            if (m_Ch[(offset - 0x100) / 0x40].lost)
                s &= ~kLocked;
            v = (v & ~kSignalServed) | s;
            break;
        }
        case 0x04: v = in.lines; break;
        case 0x08: v = in.samples; break;
        case 0x14: v = in.blanking; break;
        case 0x1C: v = in.vpid; break;
        case 0x20: v = in.period27 & 0x1FFFFF; break;
        default: break;
        }
    }
    if (offset == 0x300 && clock_valid_now())
        v |= 1u << 16 | 1u << 22;
    if (offset == kSpiControl)
        v = (v & ~0xFFFu) | spi_busy_bits();
    if (offset == kSpiData)
        v = spi_data_read();
    if (offset == kBpiControl)
        v = (v & ~kBpiBusy) | (m_Bpi.busy(qvshim::shim().now_ns()) ? kBpiBusy : 0);
    if (offset == kBpiData)
        v = bpi_data_read();
    if (offset == 0x324 && m_BoardClock)
        v = board_clock();
    if (offset == 0x18 && m_Analogue.setup.frameNs)
        v = (m_Analogue.setup.lineTicks13 & 0x7FF) | (m_Analogue.setup.fieldTicks13 & 0xFFFFF) << 11;
    if (offset == 0x60)
        v = pcie_counts();
    if (offset == 0x328)
        v = m_MeasuredKHz ? m_MeasuredKHz : uint32_t(m_VideoClock / 1000);
    if (m_ReadHooks[offset / 4])
        v = m_ReadHooks[offset / 4](v);
    m_Journal.push_back({qvshim::shim().now_ns(), offset, v, false, qvshim::shim().context()});
    return v;
}

void Board::write32(int bar, uint32_t offset, uint32_t value)
{
    if (bar != 0 || offset >= kBar0Bytes || offset % 4)
        board_fault("write outside BAR 0", offset);
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    uint32_t stored = value;
    const uint32_t before = m_Regs[offset / 4];
    if (offset == 0x14)
        stored = m_Regs[offset / 4] & ~value; // write 1 to clear
    if (m_WriteHooks[offset / 4])
        stored = m_WriteHooks[offset / 4](m_Regs[offset / 4], value);
    m_Regs[offset / 4] = stored;
    m_Journal.push_back({qvshim::shim().now_ns(), offset, value, true, qvshim::shim().context()});
    if (offset == kI2cControl && (stored & kI2cBusy))
        start_i2c(stored);
    if (offset == kSpiControl)
        spi_control(value);
    if (offset == kSpiData)
        spi_data_write(value);
    if (offset == kBpiData)
        bpi_data_write(value);
    if (offset >= 0x20 && offset < 0x60 && (offset & 0xF) <= 4)
        restart_generator((offset - 0x20) / 16);
    if (offset == 0x1C)
        update_video_clock();
    if (offset >= 0x100 && offset < 0x300) {
        const uint32_t k = (offset - 0x100) / 0x40;
        Channel& ch = m_Ch[k];
        if ((offset & 0x3F) == 0) {
            const uint64_t now = qvshim::shim().now_ns();
            const bool on = stored >> 31 & 1;
            if (on && !ch.traffic) {
                ch.traffic = true;
                ch.trafficStartNs = now;
                m_Traffic.push_back({k, now, 0});
            } else if (!on && ch.traffic) {
                ch.traffic = false;
                for (auto& w : m_Traffic)
                    if (w.channel == k && w.endNs == 0)
                        w.endNs = now;
            }
            if (!is_output(k) && (stored & 0x20) && !(before & 0x20)) {
                ch.resyncs += 1;
                if ((ch.signal.status & kLocked) == kLocked)
                    ch.lost = false;
            }
        }
        if ((offset & 0x3F) == 0x24 && !is_output(k)) {
            if (value == 0x80000000) {
                ch.lutAddress = 0;
                ch.lutRun = 0;
            } else if ((value & 0xC0000000) == 0xC0000000) {
                for (int t = 0; t < 3; ++t)
                    ch.lut[t][ch.lutAddress] = uint16_t(value >> (10 * t) & 0x3FF);
                ch.lutAddress = (ch.lutAddress + 1) & 1023;
                ch.lutWords += 1;
                if (++ch.lutRun == 1024 && ch.lutLoads.size() < 64)
                    ch.lutLoads.emplace_back(&ch.lut[0][0], &ch.lut[0][0] + 3 * 1024);
            }
        }
        if ((offset & 0x3F) == 0x2C && is_output(k)) {
            if (value & 0x80000000) {
                ch.pending.word |= uint64_t(value & 0xF) << 60;
                ch.pending.second = value >> 4 & 0x3FFFFFF;
                ch.pending.count = ch.timeCode.count + 1;
                ch.timeCode = ch.pending;
            } else if (value & 0x40000000) {
                ch.pending.word |= uint64_t(value & 0x3FFFFFFF) << 30;
            } else {
                ch.pending.word = value & 0x3FFFFFFF;
            }
        }
    }
}

void Board::set_input_field_script(uint32_t k, InputFieldScript script)
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    m_Ch[k & 7].script = std::move(script);
}

void Board::set_next_field(uint32_t k, uint32_t field)
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    m_Ch[k & 7].counter = (field - 1) & 3;
}

void Board::run_board_clock(bool on)
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    m_BoardClock = on;
}

uint32_t Board::board_clock() const { return uint32_t(board_clock64()); }

uint64_t Board::board_clock64() const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    const uint64_t since = qvshim::shim().now_ns() - m_ClockBaseNs;
    return m_ClockBaseCount + uint64_t((unsigned __int128)since * m_VideoClock / 1000000000u);
}

void Board::set_interrupt_delay_ns(uint64_t ns)
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    m_IrqDelayNs = ns;
}

std::vector<uint16_t> Board::input_lut(uint32_t k, uint32_t table) const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    const uint16_t* t = m_Ch[k & 7].lut[table % 3];
    return std::vector<uint16_t>(t, t + 1024);
}

uint64_t Board::lut_words(uint32_t k) const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    return m_Ch[k & 7].lutWords;
}

std::vector<std::vector<uint16_t>> Board::lut_loads(uint32_t k) const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    return m_Ch[k & 7].lutLoads;
}

TimeCodeSent Board::time_code(uint32_t k) const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    return m_Ch[k & 7].timeCode;
}

void Board::add_i2c_device(uint8_t address)
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    m_I2c.at(address).assign(256, 0);
}

void Board::set_i2c_switches(const I2cSwitches& switches)
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    m_I2cSwitches = switches;
}

uint8_t Board::i2c_register(uint8_t address, uint8_t reg) const
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    return m_I2c.at(address).at(reg);
}

void Board::set_i2c_register(uint8_t address, uint8_t reg, uint8_t value)
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    m_I2c.at(address).at(reg) = value;
}

unsigned Board::i2c_transfers() const
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    return m_I2cTransfers;
}

void Board::start_i2c(uint32_t command)
{
    uint64_t generation = ++m_I2cGeneration;
    ++m_I2cTransfers;
    if (m_I2cSwitches.stuckBusy)
        return;
    qvshim::shim().schedule(qvshim::shim().now_ns() + kI2cTransferNs,
                            [this, generation, command] { finish_i2c(generation, command); });
}

void Board::finish_i2c(uint64_t generation, uint32_t command)
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    if (generation != m_I2cGeneration)
        return; // a newer command took over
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
        if (address == 0x68 && reg == 3)
            update_video_clock();
    }
    if (m_I2cSwitches.wrongEcho)
        result ^= 1u << 8;
    m_Regs[kI2cControl / 4] = result;
}

void Board::raise_interrupt()
{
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

void Board::set_threaded(bool on)
{
    std::unique_lock<std::mutex> g(m_LineMu);
    if (on == m_Threaded)
        return;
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

void Board::drain()
{
    std::unique_lock<std::mutex> g(m_LineMu);
    m_LineCv.wait(g, [this] { return !m_Threaded || (m_Raised == 0 && !m_Busy); });
}

void Board::run_line()
{
    std::unique_lock<std::mutex> g(m_LineMu);
    for (;;) {
        m_LineCv.wait(g, [this] { return m_Stop || m_Raised > 0; });
        if (m_Raised == 0 && m_Stop)
            return;
        --m_Raised;
        m_Busy = true;
        g.unlock();
        qvshim::shim().raise_interrupt(plug());
        g.lock();
        m_Busy = false;
        m_LineCv.notify_all();
    }
}

// ---- Generators, channels and the DMA engine ------------------------------

void Board::set_video_clock_hz(uint64_t hz)
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    if (hz == 0)
        return;
    m_PllHz = hz;
    update_video_clock();
}

uint64_t Board::video_clock_hz() const
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    return m_VideoClock;
}

void Board::apply_video_clock(uint64_t hz)
{
    if (hz == 0 || hz == m_VideoClock)
        return;
    // The counter keeps what it counted at the old rate.
    m_ClockBaseCount = board_clock64();
    m_ClockBaseNs = qvshim::shim().now_ns();
    m_VideoClock = hz;
    // Generators count the video clock: their fields start again at the new pace.
    for (uint32_t g = 0; g < 4; ++g)
        if (m_Gen[g].period != 0)
            restart_generator(g);
}

bool Board::clock_valid_now() const { return m_ClockValid && !m_PllHeld && qvshim::shim().now_ns() >= m_PllValidAtNs; }

void Board::set_pll_lock_delay_ns(uint64_t ns)
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    m_LockDelayNs = ns;
}

bool Board::si5324_free_running() const
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    return m_I2c[0x68][3] == 0x45;
}

std::vector<SpiFrame> Board::spi_journal() const
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    return m_Spi.journal;
}

void Board::clear_spi_journal()
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    m_Spi.journal.clear();
}

void Board::set_spi_dead(bool dead)
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    m_Spi.dead = dead;
}

uint8_t Board::si5342_register(uint16_t reg) const
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    if ((reg & 0xFF) == 0x01)
        return m_Si5342.page;
    return m_Si5342.regs[reg];
}

void Board::set_si5342_register(uint16_t reg, uint8_t value)
{
    std::lock_guard<std::recursive_mutex> g(m_Mu);
    m_Si5342.regs[reg] = value;
}

void Board::spi_control(uint32_t value)
{
    Spi& spi = m_Spi;
    if (value == 0) {
        // Chip select goes away: the frame is over and the chip forgets its command.
        if (spi.open && spi.journal.size() < kSpiFramesKept)
            spi.journal.push_back(spi.frame);
        if (spi.open && spi.frame.device == kFlashDevice)
            m_SpiFlash.deselect(qvshim::shim().now_ns());
        spi.open = false;
        spi.captured.clear();
        spi.txLeft = spi.rxLeft = 0;
        m_Si5342.state = -1;
        return;
    }
    if (!spi.open) {
        spi.open = true;
        spi.frame = SpiFrame{};
        spi.frame.ns = qvshim::shim().now_ns();
        spi.frame.device = value >> 24;
        m_Si5342.state = -1;
        if (spi.frame.device == kFlashDevice)
            m_SpiFlash.select(spi.frame.ns);
    }
    spi.txLeft = int32_t((value & 0xFFF) / 8);
    spi.rxLeft = int32_t(value >> 15 & 0x1FF);
    spi.captured.clear();
}

uint32_t Board::spi_busy_bits() const
{
    if (m_Spi.dead)
        return 0xFFF;
    const uint64_t now = qvshim::shim().now_ns();
    if (m_Spi.busyUntilNs <= now)
        return 0;
    const uint64_t bits = (m_Spi.busyUntilNs - now + kSpiBitNs - 1) / kSpiBitNs;
    return uint32_t(bits > 0xFFF ? 0xFFF : bits);
}

void Board::spi_data_write(uint32_t value)
{
    Spi& spi = m_Spi;
    if (!spi.open || spi.txLeft <= 0)
        return;
    const int32_t n = spi.txLeft < 4 ? spi.txLeft : 4;
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t b = uint8_t(value >> (24 - 8 * i));
        spi.frame.sent.push_back(b);
        spi.captured.push_back(spi_byte(b));
    }
    spi.txLeft -= n;
    const uint64_t now = qvshim::shim().now_ns();
    spi.busyUntilNs = std::max(now, spi.busyUntilNs) + uint64_t(n) * 8 * kSpiBitNs;
}

uint32_t Board::spi_data_read()
{
    Spi& spi = m_Spi;
    if (!spi.open || spi.rxLeft <= 0)
        return 0;
    const int32_t n = spi.rxLeft < 4 ? spi.rxLeft : 4;
    // Receiving beyond what was sent clocks zeros out.
    int32_t clocked = 0;
    while (int32_t(spi.captured.size()) < n) {
        spi.captured.push_back(spi_byte(0));
        ++clocked;
    }
    uint32_t word = 0;
    for (int32_t i = 0; i < n; ++i) {
        word = word << 8 | spi.captured[size_t(i)];
        spi.frame.received.push_back(spi.captured[size_t(i)]);
    }
    spi.captured.clear();
    spi.rxLeft -= n;
    const uint64_t now = qvshim::shim().now_ns();
    if (clocked)
        spi.busyUntilNs = std::max(now, spi.busyUntilNs) + uint64_t(clocked) * 8 * kSpiBitNs;
    return word;
}

void Board::bpi_data_write(uint32_t value)
{
    uint32_t& control = m_Regs[kBpiControl / 4];
    if (!(control & kBpiSelect))
        return;
    m_Bpi.write(control & 0xFFFFFF, uint16_t(value), qvshim::shim().now_ns());
    if (control & kBpiAutoIncrement)
        control = (control & ~0xFFFFFFu) | ((control + 1) & 0xFFFFFF);
}

uint32_t Board::bpi_data_read()
{
    uint32_t& control = m_Regs[kBpiControl / 4];
    if (!(control & kBpiSelect))
        return 0xFFFF;
    const uint32_t v = m_Bpi.read(control & 0xFFFFFF, qvshim::shim().now_ns());
    if (control & kBpiAutoIncrement)
        control = (control & ~0xFFFFFFu) | ((control + 1) & 0xFFFFFF);
    return v;
}

uint8_t Board::spi_byte(uint8_t out)
{
    if (m_Spi.open && m_Spi.frame.device == kFlashDevice)
        return m_SpiFlash.byte(out, qvshim::shim().now_ns());
    Si5342& c = m_Si5342;
    if (!m_Spi.open || m_Spi.frame.device != kSi5342Device || !c.present)
        return 0xFF;
    const uint16_t at = uint16_t(c.page << 8 | c.address);
    switch (c.state) {
    case 0x00:
        c.address = out;
        c.state = -1;
        return 0xFF;
    case 0x40:
    case 0x60:
        if (c.address == 0x01)
            c.page = out;
        else
            c.regs[at] = out;
        si5342_written(at, out);
        if (c.state == 0x60)
            c.address = uint8_t(c.address + 1);
        c.state = -1;
        return 0xFF;
    case 0x80:
    case 0xA0: {
        const uint8_t v = c.address == 0x01 ? c.page : c.regs[at];
        if (c.state == 0xA0)
            c.address = uint8_t(c.address + 1);
        c.state = -1;
        return v;
    }
    default:
        if (out == 0x00 || out == 0x40 || out == 0x60 || out == 0x80 || out == 0xA0)
            c.state = out;
        return 0xFF;
    }
}

void Board::si5342_written(uint16_t reg, uint8_t value)
{
    const uint64_t now = qvshim::shim().now_ns();
    if (reg == 0x0B24 && value == 0xC0) {
        m_PllHeld = true;
    } else if (reg == 0x0B24 && value == 0xC3) {
        m_PllHeld = false;
        m_PllValidAtNs = now + m_LockDelayNs;
    } else if (reg == 0x030C && (value & 1)) {
        const std::vector<uint8_t>& r = m_Si5342.regs;
        uint64_t num = 0, den = 0;
        for (int i = 5; i >= 0; --i)
            num = num << 8 | r[0x0302 + i];
        for (int i = 3; i >= 0; --i)
            den = den << 8 | r[0x0308 + i];
        if (num != 0 && den != 0) {
            m_PllHz = uint64_t((unsigned __int128)148500000u * 45 * den / num);
            update_video_clock();
        }
    } else if (reg == 0x0535 || reg == 0x052A) {
        update_video_clock();
    }
}

int Board::followed_reference() const
{
    if (m_Si5342.present) {
        const uint8_t select = m_Si5342.regs[0x052A];
        if (m_Si5342.regs[0x0535] != 0 || !(select & 1) || select > 5)
            return -1;
        return (select - 1) / 2;
    }
    if (m_I2c[0x68][3] != 0x05)
        return -1;
    const uint32_t source = m_Regs[0x1C / 4] & 3;
    return source <= 1 ? 0 : int(source - 1);
}

void Board::update_video_clock()
{
    uint64_t hz = m_PllHz;
    const int r = followed_reference();
    if (r == 0 && m_Analogue.setup.frameNs)
        hz = uint64_t((unsigned __int128)hz * uint64_t(1000000000 + m_Analogue.setup.driftPpb) / 1000000000u);
    apply_video_clock(hz);
    if (m_Gen0Following && r < 0)
        restart_generator(0);
}

void Board::set_analogue_reference(const AnalogueReference& reference)
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    Analogue& a = m_Analogue;
    a.setup = reference;
    a.generation += 1;
    a.frames.clear();
    a.epochNs = qvshim::shim().now_ns();
    update_video_clock();
    if (m_Gen0Following && followed_reference() == 0 && !reference.frameNs)
        restart_generator(0);
    if (reference.frameNs)
        analogue_frame_schedule(a.generation, 0);
}

void Board::analogue_frame_schedule(uint64_t generation, uint64_t frame)
{
    const Analogue& a = m_Analogue;
    const uint64_t periodNs =
        uint64_t((unsigned __int128)a.setup.frameNs * 1000000000u / uint64_t(1000000000 + a.setup.driftPpb));
    int64_t at = int64_t(a.epochNs + frame * periodNs);
    if (a.setup.jitterNs)
        at += a.setup.jitterNs(frame);
    const int64_t now = int64_t(qvshim::shim().now_ns());
    if (at < now)
        at = now;
    std::weak_ptr<bool> alive = m_Alive;
    qvshim::shim().schedule(uint64_t(at), [this, alive, generation, frame] {
        if (alive.expired())
            return;
        analogue_frame(generation, frame);
    });
}

void Board::analogue_frame(uint64_t generation, uint64_t frame)
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    if (m_Alive == nullptr || generation != m_Analogue.generation || !m_Analogue.setup.frameNs)
        return;
    const uint64_t now = qvshim::shim().now_ns();
    if (m_BoardClock)
        m_Regs[0x74 / 4] = board_clock();
    if (m_Analogue.frames.size() < 100000)
        m_Analogue.frames.push_back(now);
    reference_frame(0, now);
    analogue_frame_schedule(generation, frame + 1);
}

void Board::reference_frame(int reference, uint64_t ns)
{
    Generator& gen = m_Gen[0];
    if (followed_reference() != reference || !(m_Regs[0x20 / 4] >> 31) || gen.period == 0)
        return;
    if (!m_Gen0Following) {
        // The free-running frames give way to the reference's.
        m_Gen0Following = true;
        gen.generation += 1;
        m_FollowField = 0;
    }
    int64_t d = int64_t(m_Regs[0x1C / 4] >> 9) + int32_t(m_Regs[0x2C / 4]);
    d %= int64_t(gen.period);
    if (d < 0)
        d += gen.period;
    const uint64_t start = ns + ticks_to_ns(uint64_t(d));
    gen.epochNs = start;
    const bool interlaced = gen.offset != kNoSecondField && gen.offset < gen.period;
    schedule_generator_at(0, gen.generation, m_FollowField, start);
    if (interlaced)
        schedule_generator_at(0, gen.generation, m_FollowField + 1, start + ticks_to_ns(gen.offset));
    m_FollowField += interlaced ? 2 : 1;
}

void Board::schedule_generator_at(uint32_t g, uint64_t generation, uint64_t field, uint64_t ns)
{
    std::weak_ptr<bool> alive = m_Alive;
    qvshim::shim().schedule(ns, [this, alive, g, generation, field] {
        if (alive.expired())
            return;
        generator_field(g, generation, field);
    });
}

std::vector<uint64_t> Board::reference_frames() const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    return m_Analogue.frames;
}

bool Board::generator0_following() const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    return m_Gen0Following;
}

void Board::set_measured_clock_khz(uint32_t khz)
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    m_MeasuredKHz = khz;
}

uint64_t Board::ticks_to_ns(uint64_t ticks) const
{
    return uint64_t((unsigned __int128)ticks * 1000000000u / m_VideoClock);
}

std::vector<FieldEvent> Board::generator_fields(uint32_t g) const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    return m_Gen[g & 3].fields;
}

std::vector<FieldEvent> Board::channel_fields(uint32_t k) const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    return m_Ch[k & 7].fields;
}

uint32_t Board::field_counter(uint32_t k) const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    return m_Ch[k & 7].counter;
}

OutputRaster Board::output_raster(uint32_t k) const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    auto lo = [](uint32_t v) { return v & 0xFFF; };
    auto hi = [](uint32_t v) { return v >> 16 & 0xFFF; };
    OutputRaster r{};
    r.totalLines = channel_reg(k, 0x04) & 0xFFF;
    r.totalSamples = channel_reg(k, 0x08) & 0x1FFF;
    r.activeSamples = channel_reg(k, 0x08) >> 16 & 0x1FFF;
    const uint32_t start = channel_reg(k, 0x0C), stop = channel_reg(k, 0x10), sw = channel_reg(k, 0x14);
    r.startLines[0] = lo(start), r.startLines[1] = hi(start);
    r.stopLines[0] = lo(stop), r.stopLines[1] = hi(stop);
    r.switchLines[0] = lo(sw), r.switchLines[1] = hi(sw);
    r.vpid = channel_reg(k, 0x1C);
    r.link = r.vpid >> 6 & 3;
    r.oddBytes = channel_reg(k, 0x20);
    r.evenBytes = channel_reg(k, 0x24);
    const uint32_t c = channel_reg(k, 0x00);
    r.driven = c >> 16 & 1;
    r.generator = c >> 17 & 3;
    r.active = c >> 10 & 1;
    r.repeat = c >> 30 & 1;
    return r;
}

void Board::restart_generator(uint32_t g)
{
    Generator& gen = m_Gen[g];
    // Generator 0 runs free again until the reference's next frame start.
    if (g == 0)
        m_Gen0Following = false;
    const uint32_t p = m_Regs[(0x20 + 16 * g) / 4];
    gen.period = p & 0x7FFFFF;
    gen.offset = m_Regs[(0x24 + 16 * g) / 4] & 0x7FFFFF;
    gen.generation += 1;
    gen.fields.clear();
    const uint64_t now = qvshim::shim().now_ns();
    // A follower keeps generator 0's frame starts; any other starts now.
    gen.epochNs = (g > 0 && (p >> 31)) ? m_Gen[0].epochNs : now;
    if (gen.period == 0)
        return;
    const bool interlaced = gen.offset != kNoSecondField && gen.offset < gen.period;
    uint64_t frame = now > gen.epochNs ? (now - gen.epochNs) / (ticks_to_ns(gen.period) + 1) : 0;
    uint64_t field = interlaced ? 2 * frame : frame;
    auto start = [&](uint64_t f) {
        uint64_t t = interlaced ? (f / 2) * gen.period + (f & 1) * gen.offset : f * gen.period;
        return gen.epochNs + ticks_to_ns(t);
    };
    while (start(field) < now)
        ++field;
    schedule_generator(g, gen.generation, field);
}

void Board::schedule_generator(uint32_t g, uint64_t generation, uint64_t field)
{
    const Generator& gen = m_Gen[g];
    const bool interlaced = gen.offset != kNoSecondField && gen.offset < gen.period;
    uint64_t t = interlaced ? (field / 2) * gen.period + (field & 1) * gen.offset : field * gen.period;
    std::weak_ptr<bool> alive = m_Alive;
    qvshim::shim().schedule(gen.epochNs + ticks_to_ns(t), [this, alive, g, generation, field] {
        if (alive.expired())
            return;
        generator_field(g, generation, field);
    });
}

void Board::generator_field(uint32_t g, uint64_t generation, uint64_t field)
{
    bool raise = false;
    {
        std::lock_guard<std::recursive_mutex> l(m_Mu);
        if (m_Alive == nullptr || generation != m_Gen[g].generation)
            return;
        Generator& gen = m_Gen[g];
        const bool interlaced = gen.offset != kNoSecondField && gen.offset < gen.period;
        const bool second = interlaced && (field & 1);
        gen.fields.push_back({qvshim::shim().now_ns(), uint32_t(field & 3), second});
        if (m_BoardClock)
            m_Regs[(0x28 + 16 * g) / 4] = board_clock();
        raise = post_event(1u << (24 + 2 * g) | uint32_t(field & 1) << (25 + 2 * g), 3u << (24 + 2 * g));
        for (uint32_t k = 0; k < 8; ++k) {
            const uint32_t c = channel_reg(k, 0);
            // An ASI output (bits 6 and 11) has no raster of its own; here it
            // keeps the pace of the generator bits 17-18 name, and its bit 16
            // says whether it plays.
            const bool asi = (c >> 6 & 1) || (c >> 11 & 1);
            if (is_output(k) && ((c >> 16 & 1) || asi) && (c >> 17 & 3) == g)
                raise |= channel_field(k, second, false);
        }
        if (g != 0 || !m_Gen0Following)
            schedule_generator(g, generation, field + 1);
    }
    if (raise)
        raise_line();
}

void Board::set_input_signal(uint32_t k, const InputSignal& signal)
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    Channel& ch = m_Ch[k & 7];
    const bool hadLock = (ch.signal.status & kLocked) == kLocked;
    if (hadLock && (signal.status & kLocked) != kLocked)
        ch.lost = true;
    ch.signal = signal;
    restart_input(k & 7);
}

uint64_t Board::resync_pulses(uint32_t k) const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    return m_Ch[k & 7].resyncs;
}

void Board::set_pcie_rates(uint32_t b2hPerMs, uint32_t h2bPerMs)
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    m_PcieB2H = b2hPerMs;
    m_PcieH2B = h2bPerMs;
}

std::vector<TrafficWindow> Board::traffic_windows() const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    return m_Traffic;
}

uint32_t Board::pcie_counts() const
{
    const uint64_t now = qvshim::shim().now_ns();
    uint64_t b2h = 0, h2b = 0;
    for (uint32_t k = 0; k < 8; ++k) {
        const Channel& ch = m_Ch[k];
        if (!ch.traffic)
            continue;
        const uint64_t counts = (now - ch.trafficStartNs) / 1000000 * (is_output(k) ? m_PcieH2B : m_PcieB2H);
        (is_output(k) ? h2b : b2h) += counts;
    }
    if (b2h > 0xFFFF)
        b2h = 0xFFFF;
    if (h2b > 0xFFFF)
        h2b = 0xFFFF;
    return uint32_t(h2b << 16 | b2h);
}

void Board::restart_input(uint32_t k)
{
    Channel& ch = m_Ch[k];
    ch.generation += 1;
    ch.epochNs = qvshim::shim().now_ns();
    if (ch.signal.period27 == 0 || !(ch.signal.status & 1))
        return;
    std::weak_ptr<bool> alive = m_Alive;
    uint64_t generation = ch.generation;
    qvshim::shim().schedule(ch.epochNs, [this, alive, k, generation] {
        if (alive.expired())
            return;
        input_field(k, generation, 0);
    });
}

void Board::input_field(uint32_t k, uint64_t generation, uint64_t field)
{
    bool raise = false;
    {
        std::lock_guard<std::recursive_mutex> l(m_Mu);
        Channel& ch = m_Ch[k];
        if (m_Alive == nullptr || generation != ch.generation)
            return;
        const bool progressive = ch.signal.status >> 7 & 1;
        const uint64_t fieldsPerFrame = progressive ? 1 : 2;
        if (!is_output(k)) {
            const uint32_t base = 0x100 + 0x40 * k;
            if (ch.script) {
                InputFieldWords w = ch.script(field);
                m_Regs[(base + 0x2C) / 4] = w.quality;
                m_Regs[(base + 0x28) / 4] = w.fifoStatus;
                m_Regs[(base + 0x0C) / 4] = w.inputClock;
                m_Regs[(base + 0x18) / 4] = w.sound;
                m_Regs[(base + 0x34) / 4] = w.window;
                m_Regs[(base + 0x38) / 4] = w.ancA;
                m_Regs[(base + 0x3C) / 4] = w.ancB;
            }
            if (m_BoardClock)
                m_Regs[(base + 0x10) / 4] = board_clock();
            raise = channel_field(k, !progressive && (field & 1), true);
            if (k < 2 && (progressive || !(field & 1)))
                reference_frame(int(k) + 1, qvshim::shim().now_ns());
        }
        // A frame lasts period27 ticks of 27 MHz, shared by its fields.
        uint64_t next = ch.epochNs + (field + 1) * uint64_t(ch.signal.period27) * 1000 / (27 * fieldsPerFrame);
        std::weak_ptr<bool> alive = m_Alive;
        qvshim::shim().schedule(next, [this, alive, k, generation, field] {
            if (alive.expired())
                return;
            input_field(k, generation, field + 1);
        });
    }
    if (raise)
        raise_line();
}

bool Board::post_event(uint32_t bits, uint32_t mask)
{
    uint32_t& status = m_Regs[0x14 / 4];
    status = (status & ~mask) | bits;
    return (bits & kEvents & m_Regs[0x10 / 4]) != 0;
}

bool Board::channel_field(uint32_t k, bool second, bool capture)
{
    Channel& ch = m_Ch[k];
    ch.counter = (ch.counter + 1) & 3;
    ch.fields.push_back({qvshim::shim().now_ns(), ch.counter, second});
    const bool raise = post_event(1u << (3 * k) | ch.counter << (3 * k + 1), 7u << (3 * k));
    const uint32_t c = channel_reg(k, 0);
    if (!capture && ch.played.size() < kPlayedKept) {
        PlayedField p;
        p.field = ch.counter;
        p.hold = c >> 1 & 1;
        p.taken = c >> 10 & 1;
        p.timeCodeSent = c >> 19 & 1;
        p.timeCode = ch.timeCode.word;
        ch.played.push_back(p);
    }
    if (!(m_Regs[kDmaCsr / 4] & kDmaOn))
        return raise;
    if (!capture)
        advance_sound(k);
    if (!(c >> 10 & 1))
        return raise; // an output not active, an input not bound
    if (capture) {
        if ((ch.signal.status & kSignalValid) != kSignalValid)
            return raise;
        dma_channel(k, ch.counter & 3, ch.signal.fieldBytes, true, ch.counter);
        capture_sound(k, ch.counter & 3, (channel_reg(k, 0x18) & 0xFFFFF) * 2, ch.counter);
    } else {
        dma_channel(k, ch.counter & 1, second ? channel_reg(k, 0x24) : channel_reg(k, 0x20), false, ch.counter);
    }
    return raise;
}

void Board::raise_line()
{
    uint64_t delay;
    {
        std::lock_guard<std::recursive_mutex> l(m_Mu);
        ++m_InterruptsRaised;
        delay = m_IrqDelayNs;
    }
    if (delay == 0) {
        raise_interrupt();
        return;
    }
    std::weak_ptr<bool> alive = m_Alive;
    qvshim::shim().schedule(qvshim::shim().now_ns() + delay, [this, alive] {
        if (!alive.expired())
            raise_interrupt();
    });
}

void Board::set_video_clock_valid(bool valid)
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    m_ClockValid = valid;
}

uint64_t Board::interrupts_raised() const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    return m_InterruptsRaised;
}

namespace {
struct Walk {
    void* host = nullptr;
    uint32_t direction = 0;
    uint32_t frame = 0;
};

Walk walk_entry(uint32_t directoryFrame, uint32_t entry, std::string* why)
{
    Walk w;
    char text[160];
    auto fail = [&](const char* what, uint64_t frame) {
        snprintf(text, sizeof text, "entry %u: %s frame %#llx names no mapped page", entry, what,
                 (unsigned long long)frame);
        if (why)
            *why = text;
        return Walk{};
    };
    if (entry >= kEntries) {
        if (why)
            *why = "entry beyond the table";
        return w;
    }
    uint32_t dir = 0;
    auto* directory = static_cast<uint32_t*>(qvshim::shim().bus_to_host(uint64_t(directoryFrame) << 12, &dir));
    if (!directory)
        return fail("directory", directoryFrame);
    const uint32_t pageFrame = __atomic_load_n(&directory[entry / kEntriesPerPage], __ATOMIC_RELAXED);
    auto* page = static_cast<uint32_t*>(qvshim::shim().bus_to_host(uint64_t(pageFrame) << 12, &dir));
    if (!page)
        return fail("entry page", pageFrame);
    w.frame = __atomic_load_n(&page[entry % kEntriesPerPage], __ATOMIC_RELAXED);
    w.host = qvshim::shim().bus_to_host(uint64_t(w.frame) << 12, &w.direction);
    if (!w.host)
        return fail("host", w.frame);
    return w;
}
} // namespace

void* Board::resolve_entry(uint32_t entry, std::string* why) const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    return walk_entry(m_Regs[kPageAddr / 4], entry, why).host;
}

uint32_t Board::entry_frame(uint32_t entry) const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    return walk_entry(m_Regs[kPageAddr / 4], entry, nullptr).frame;
}

DmaChannelStats Board::dma_stats(uint32_t k) const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    return m_Ch[k & 7].dma;
}

void Board::dma_channel(uint32_t k, uint32_t slot, uint32_t bytes, bool capture, uint32_t field)
{
    Channel& ch = m_Ch[k];
    const uint32_t first = k * 32768 + slot * 4096;
    const uint32_t pages = (bytes + 4095) / 4096;
    ch.dma.fields += 1;
    ch.dma.lastFirstEntry = first;
    for (uint32_t i = 0; i < pages; ++i) {
        std::string why;
        Walk w = walk_entry(m_Regs[kPageAddr / 4], first + i, &why);
        char text[200];
        if (!w.host) {
            snprintf(text, sizeof text, "DMA of channel %u, field %u: %s", k, field, why.c_str());
            violation(text);
            return;
        }
        if (capture && !(w.direction & QV_DMA_FROM_DEVICE)) {
            snprintf(text, sizeof text,
                     "DMA of channel %u, field %u: capture into frame %#x, mapped for the board to read", k, field,
                     w.frame);
            violation(text);
            return;
        }
        if (capture) {
            const uint32_t stamp[4] = {kStampMagic, k, field, i};
            memcpy(w.host, stamp, sizeof stamp);
        } else {
            std::array<uint32_t, 4> seen;
            memcpy(seen.data(), w.host, sizeof seen);
            if (!ch.played.empty() && ch.played.back().field == field)
                ch.played.back().stamps.push_back(seen);
        }
        ch.dma.pages += 1;
    }
}

void Board::advance_sound(uint32_t k)
{
    Channel& ch = m_Ch[k];
    const uint64_t now = qvshim::shim().now_ns();
    if (!ch.soundOn) {
        ch.soundOn = true;
        ch.soundStartNs = now;
    }
    const uint64_t factor = (channel_reg(k, 0) >> 8 & 3) + 1;
    // Whole 48 kHz sample periods of 16 × F bytes.
    const uint64_t samples = uint64_t((unsigned __int128)(now - ch.soundStartNs) * 48000 / 1000000000u);
    const int64_t target = int64_t(samples * 16 * factor) + ch.soundDrift;
    const uint64_t to = target > 0 ? uint64_t(target) : 0;
    for (uint64_t block = (ch.soundPos + 255) / 256 * 256; block < to; block += 256) {
        const uint64_t at = block & 0xFFFFF;
        std::string why;
        Walk w = walk_entry(m_Regs[kPageAddr / 4], k * 32768 + 16384 + uint32_t(at >> 12), &why);
        if (!w.host) {
            violation("sound of channel " + std::to_string(k) + ": " + why);
            return;
        }
        if (ch.soundRead.size() < 65536) {
            uint32_t word;
            memcpy(&word, static_cast<uint8_t*>(w.host) + (at & 4095), sizeof word);
            ch.soundRead.push_back(word);
        }
    }
    if (to > ch.soundPos)
        ch.soundPos = to;
    m_Regs[(0x100 + 0x40 * k + 0x18) / 4] = uint32_t(ch.soundPos & 0xFFFFF);
}

void Board::add_sound_drift(uint32_t k, int64_t bytes)
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    m_Ch[k & 7].soundDrift += bytes;
}

uint64_t Board::sound_position(uint32_t k) const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    return m_Ch[k & 7].soundPos;
}

std::vector<uint32_t> Board::sound_read(uint32_t k) const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    return m_Ch[k & 7].soundRead;
}

std::vector<PlayedField> Board::played(uint32_t k) const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    return m_Ch[k & 7].played;
}

void Board::clear_played(uint32_t k)
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    m_Ch[k & 7].played.clear();
}

void Board::capture_sound(uint32_t k, uint32_t slot, uint32_t bytes, uint32_t field)
{
    const uint32_t first = k * 32768 + 16384 + slot * 256;
    for (uint32_t at = 0; at < bytes; at += 4) {
        std::string why;
        Walk w = walk_entry(m_Regs[kPageAddr / 4], first + at / 4096, &why);
        char text[200];
        if (!w.host) {
            snprintf(text, sizeof text, "sound of channel %u, field %u: %s", k, field, why.c_str());
            violation(text);
            return;
        }
        if (!(w.direction & QV_DMA_FROM_DEVICE)) {
            snprintf(text, sizeof text, "sound of channel %u, field %u: into frame %#x, mapped for the board to read",
                     k, field, w.frame);
            violation(text);
            return;
        }
        const uint32_t word = kSoundMagic | k << 20 | field << 16 | (at / 4 & 0xFFFF);
        memcpy(static_cast<uint8_t*>(w.host) + at % 4096, &word, sizeof word);
    }
}

void Board::set_record_violations(bool on)
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    m_RecordViolations = on;
}

std::vector<std::string> Board::violations() const
{
    std::lock_guard<std::recursive_mutex> l(m_Mu);
    return m_Violations;
}

void Board::violation(const std::string& what)
{
    if (m_RecordViolations) {
        m_Violations.push_back(what);
        return;
    }
    fprintf(stderr, "kx460 board model: %s\n%s%s", what.c_str(), qvshim::shim().journal().c_str(),
            journal_text().c_str());
    abort();
}

} // namespace kx460sim
