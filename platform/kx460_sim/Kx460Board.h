// Model of the KX460 board behind the simulated shim: BAR 0 as 1024
// registers with hooks and a timed journal, the identity registers from its
// set-up, and an interrupt line. Each part of the board the core drives is
// added here as the core grows.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Flash.h"
#include "ShimSim.h"

namespace kx460sim {

struct BoardSetup {
    // Register 0x3FC: board type in bits 31-16, revision in 15-0.
    uint32_t firmwareId = 0x72010001;
    // Registers 0x340 (low word) and 0x344 (high word).
    uint32_t boardIdLow = 0;
    uint32_t boardIdHigh = 0;
    // The eight bytes both flashes hold at 0x1FFFFF8 (little-endian): by
    // default the value of a board never numbered, which names its node as
    // a board without flash.
    uint64_t softNumber = 0xBADBADBADull;
};

// The I2C controller at 0x318 and its failure switches.
struct I2cSwitches {
    bool stuckBusy = false;    // busy never clears
    bool wrongEcho = false;    // the register field comes back changed
    bool failTransfer = false; // every transfer ends with the error bit
};

// What a scripted input carries: the status bits 0-4 and 6-8 of its control
// register, its measured geometry and payload identifier, its frame period
// in 27 MHz ticks, and the bytes of one field the board captures.
struct InputSignal {
    uint32_t status = 0;   // 0x43 | ...: present and locked; bit 27 link status
    uint32_t lines = 0;    // +0x04: total lines 0-11, active 16-27
    uint32_t samples = 0;  // +0x08: total samples 0-12, active 16-28
    uint32_t blanking = 0; // +0x14: blank and post lines, bytes 0-3
    uint32_t vpid = 0;     // +0x1C
    uint32_t period27 = 0; // +0x20 bits 0-20; 0: no fields
    uint32_t fieldBytes = 0;
};

// Words an input's registers hold for one field, scripted by field number:
// quality (+0x2C), FIFO status (+0x28), input clock (+0x0C), sound received
// (+0x18), the window measurement (+0x34) and ancillary figures (+0x38, +0x3C).
struct InputFieldWords {
    uint32_t quality = 0, fifoStatus = 0, inputClock = 0, sound = 0, window = 0, ancA = 0, ancB = 0;
};
using InputFieldScript = std::function<InputFieldWords(uint64_t field)>;

// The time code an output sent: its three writes put back together.
struct TimeCodeSent {
    uint64_t word = 0;   // the 64-bit SMPTE word
    uint32_t second = 0; // 26 bits: field byte, type byte, options' low bits
    uint64_t count = 0;  // complete codes received
};

// A field start of a generator, an output or an input.
struct FieldEvent {
    uint64_t ns;
    uint32_t field; // the channel's 2-bit field counter at this start
    bool second;    // the second field of an interlaced frame
};

// An output's programmed raster as the board reads it back.
struct OutputRaster {
    uint32_t totalLines, totalSamples, activeSamples;
    uint32_t startLines[2], stopLines[2], switchLines[2]; // first, second field
    uint32_t vpid, link;
    uint32_t oddBytes, evenBytes;
    bool driven;        // bit 16: timed by a generator
    uint32_t generator; // bits 17-18
    bool active;        // bit 10
    bool repeat;        // bit 30
};

// A span of PCIe test traffic (bit 31 of a channel's control word).
struct TrafficWindow {
    uint32_t channel;
    uint64_t startNs, endNs; // endNs 0 while it runs
};

// What the DMA engine did for one channel.
struct DmaChannelStats {
    uint64_t fields = 0;
    uint64_t pages = 0;
    uint32_t lastFirstEntry = 0;
};

// One field an output played: its control bits 1 (hold), 10 (frame taken
// up) and 19 (time code sent) at the field start, the time code it carried,
// and the first 16 bytes of every page the engine read for it.
struct PlayedField {
    uint32_t field = 0;
    bool hold = false, taken = false, timeCodeSent = false;
    uint64_t timeCode = 0;
    std::vector<std::array<uint32_t, 4>> stamps;
};

// The analogue reference input (black burst or tri-level sync). While its
// frame period is set, 0x18 reads its line and field periods in 13.5 MHz
// ticks (H in bits 0-10, V in 11-30) and each of its frame starts latches
// the board clock into 0x74.
struct AnalogueReference {
    uint32_t lineTicks13 = 0;  // H
    uint32_t fieldTicks13 = 0; // V
    uint64_t frameNs = 0;      // nominal frame period; 0: no reference
    int64_t driftPpb = 0;      // the reference runs this much fast
    // Where frame n starts against its drifting timeline, in ns (may be null).
    std::function<int64_t(uint64_t frame)> jitterNs;
};

// One transfer on the SPI master as the board saw it: the bytes clocked
// between two writes of 0 to its control register (one chip select).
struct SpiFrame {
    uint64_t ns = 0;
    uint32_t device = 0;
    std::vector<uint8_t> sent;     // bytes the core sent through the data register
    std::vector<uint8_t> received; // bytes the core read back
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

    // Interrupts: INT_ENB (0x10) holds the enabled events, INT_STATUS (0x14)
    // collects every field event with its field number and is cleared by
    // writing ones. The line is raised when a field sets an enabled event;
    // raise_interrupt() alone is another device on the shared line.
    static constexpr uint32_t kEvents = 0x55249249;
    // The video clock's valid flags in 0x300 (bits 16 and 22).
    void set_video_clock_valid(bool valid);
    uint64_t interrupts_raised() const;

    // Video clock the generators and the board clock count, in Hz. The PLL
    // model sets it from the Si5342's N divider; a test may set it directly.
    void set_video_clock_hz(uint64_t hz);
    uint64_t video_clock_hz() const;

    // The SPI master: control 0x348 (device bits 24-31, bytes to receive
    // 15-23, bits to send 0-11; reads back the bits still shifting in 0-11)
    // and data 0x34C (four bytes a word, first byte in bits 24-31), full
    // duplex. A dead master stays busy for ever.
    static constexpr uint64_t kSpiBitNs = 40; // 25 MHz
    std::vector<SpiFrame> spi_journal() const;
    void clear_spi_journal();
    void set_spi_dead(bool dead);
    // The Si5342 on SPI device 2 of boards above type 0x7200: a paged 64 KiB
    // register file (page register 0x01), commands 0x00 address, 0x40 write,
    // 0x60 write and step, 0x80 read, 0xA0 read and step; a read answers in
    // the byte after its command.
    uint8_t si5342_register(uint16_t reg) const;
    void set_si5342_register(uint16_t reg, uint8_t value);
    // The PLL behind it. Writing 1 to 0x030C takes the N divider of
    // 0x0302 (48 bits) over 0x0308 (32 bits): video clock = 148.5 MHz × 45 ×
    // den / num, so 0x2328000000 over 0xC8000000 is 148.5 MHz. 0x0B24 = 0xC0
    // drops the clock-valid flags of 0x300 until the lock delay after 0xC3.
    static constexpr uint64_t kLockDelayNs = 20'000'000;
    void set_pll_lock_delay_ns(uint64_t ns);
    // The Si5324 (I2C 0x68) runs free while its register 3 holds 0x45 and
    // follows its input at 0x05.
    bool si5324_free_running() const;
    // Genlock. The clock chip follows a reference once it is on one and
    // released: on the Si5342 0x052A = 2i + 1 selects input i (0 analogue,
    // 1 and 2 SDI inputs 0 and 1) and 0x0535 = 0 releases it; the Si5324
    // follows while its register 3 holds 0x05, the input 0x1C bits 0-1 name
    // (0, 1 analogue, 2 and 3 SDI inputs 0 and 1). The video clock then runs
    // at the divider's rate times the reference's drift, and while bit 31 of
    // 0x20 is set generator 0 starts each frame at the reference's frame start
    // plus the delay of 0x1C bits 9-31 plus the signed correction of 0x2C
    // (video clock ticks, taken modulo its period).
    void set_analogue_reference(const AnalogueReference& reference);
    // The analogue reference's frame starts (ns), the first 100000.
    std::vector<uint64_t> reference_frames() const;
    bool generator0_following() const;
    // 0x328, the measured video clock in kHz: the true clock unless set here
    // (0 goes back to it).
    void set_measured_clock_khz(uint32_t khz);
    // Field starts since the generator was last programmed, and of a
    // channel since the board started timing it.
    std::vector<FieldEvent> generator_fields(uint32_t g) const;
    std::vector<FieldEvent> channel_fields(uint32_t k) const;
    uint32_t field_counter(uint32_t k) const;
    OutputRaster output_raster(uint32_t k) const;
    void set_input_signal(uint32_t k, const InputSignal& signal);
    void set_input_field_script(uint32_t k, InputFieldScript script);
    // An input that lost lock reads unlocked (status bits 1 and 6 clear)
    // until the core pulses bit 5 of its control word once the script has
    // restored the signal; the pulses (0 to 1 edges) are counted.
    uint64_t resync_pulses(uint32_t k) const;
    // PCIe test traffic: while bit 31 of a channel's control word is set the
    // channel moves this many counts a millisecond, inputs board to host,
    // outputs host to board; 0x60 reads the sums (bits 0-15 and 16-31,
    // saturated) of the traffic running at the read.
    void set_pcie_rates(uint32_t b2hPerMs, uint32_t h2bPerMs);
    std::vector<TrafficWindow> traffic_windows() const;
    // The field number the channel's next field gets (0-3).
    void set_next_field(uint32_t k, uint32_t field);
    // The board clock: 0x324 counts the video clock from the board's start,
    // integrated over every change of frequency, and each field start latches
    // it (inputs +0x10, generators 0x28 + 16g).
    void run_board_clock(bool on);
    uint32_t board_clock() const;
    uint64_t board_clock64() const; // the count itself, before the wrap at 2^32
    // Each field's interrupt reaches the line this long after the field starts.
    void set_interrupt_delay_ns(uint64_t ns);
    // The three 10-bit tables an input applies, loaded through its port +0x24.
    std::vector<uint16_t> input_lut(uint32_t k, uint32_t table) const;
    uint64_t lut_words(uint32_t k) const; // entries stored since the start
    // Each whole load (reset, then 1024 entries) as the three tables stood
    // when its last entry arrived; the first 64 loads are kept.
    std::vector<std::vector<uint16_t>> lut_loads(uint32_t k) const;
    TimeCodeSent time_code(uint32_t k) const;

    // The DMA engine. It runs while DMA_CSR (0x00) bit 31 is set and walks
    // PAGE_ADDR (0x04) → directory → entry page → host page. Convention (the
    // board's documentation leaves it open): at the start of field n an input
    // writes its field into window slot n & 3 and an output reads slot n & 1,
    // from entry c·32768 + slot·4096, one entry per 4096 bytes; a captured
    // page gets a 16-byte stamp {"KXCP", channel, field, page}. An entry that
    // names no mapped page, or a capture into a page mapped for the board to
    // read, is a violation.
    static constexpr uint32_t kStampMagic = 0x5043584B; // "KXCP"
    // An input's sound of a field, as many bytes as +0x18 reports (16-bit
    // units), goes to the second part of its slot (entry c·32768 + 16384 +
    // slot·256) as words kSoundMagic | channel << 20 | field << 16 | index.
    static constexpr uint32_t kSoundMagic = 0xA5000000;
    // Host page behind a table entry, or null (with the reason) when the walk fails.
    void* resolve_entry(uint32_t entry, std::string* why = nullptr) const;
    uint32_t entry_frame(uint32_t entry) const; // 0 when unresolvable
    DmaChannelStats dma_stats(uint32_t k) const;
    // Sound output: from an output's first field with DMA on, its read
    // position (+0x18, bytes in the 1 MiB window at entry c·32768 + 16384)
    // advances at 48000 × 16 × F bytes a second, F = control bits 8-9 + 1,
    // and the board reads the window as it goes. Each field start brings the
    // position up to date. Drift moves the position by that many bytes at
    // once, read or skipped.
    void add_sound_drift(uint32_t k, int64_t bytes);
    uint64_t sound_position(uint32_t k) const;
    // The first word of each 256-byte block read, the first 65536 blocks.
    std::vector<uint32_t> sound_read(uint32_t k) const;
    // The first 1024 fields an output played since it was last cleared.
    std::vector<PlayedField> played(uint32_t k) const;
    void clear_played(uint32_t k);
    // Violations abort the process with the journals unless recorded.
    void set_record_violations(bool on);
    std::vector<std::string> violations() const;

    // The configuration flash: the parallel one behind 0x31C (word address
    // 0-23, auto-increment 24, chip select 26, busy 27 when read) and 0x320
    // (data), and the serial one on SPI device 1. A board has both; its
    // firmware decides which the core drives. Direct access is for tests
    // that do not run the board's threads.
    BpiFlash& bpi_flash() { return m_Bpi; }
    SpiFlash& spi_flash() { return m_SpiFlash; }

    uint32_t bar_length(int bar) const override;
    uint32_t read32(int bar, uint32_t offset) override;
    void write32(int bar, uint32_t offset, uint32_t value) override;

private:
    void run_line();
    void restart_generator(uint32_t g);
    void schedule_generator(uint32_t g, uint64_t generation, uint64_t field);
    void generator_field(uint32_t g, uint64_t generation, uint64_t field);
    void restart_input(uint32_t k);
    void input_field(uint32_t k, uint64_t generation, uint64_t field);
    // Both answer whether the field set an enabled event.
    bool channel_field(uint32_t k, bool second, bool capture);
    bool post_event(uint32_t bits, uint32_t mask);
    void raise_line();
    void dma_channel(uint32_t k, uint32_t slot, uint32_t bytes, bool capture, uint32_t field);
    void capture_sound(uint32_t k, uint32_t slot, uint32_t bytes, uint32_t field);
    void violation(const std::string& what);
    bool is_output(uint32_t k) const { return m_Regs[0x330 / 4] >> k & 1; }
    uint32_t channel_reg(uint32_t k, uint32_t off) const { return m_Regs[(0x100 + 0x40 * k + off) / 4]; }
    uint64_t ticks_to_ns(uint64_t ticks) const;

    // Reference 0 analogue, 1 and 2 SDI inputs 0 and 1: whether the chip
    // follows it, and what one of its frame starts does.
    int followed_reference() const;
    void reference_frame(int reference, uint64_t ns);
    void analogue_frame(uint64_t generation, uint64_t frame);
    void analogue_frame_schedule(uint64_t generation, uint64_t frame);
    void schedule_generator_at(uint32_t g, uint64_t generation, uint64_t field, uint64_t ns);
    void update_video_clock();
    struct Analogue {
        AnalogueReference setup;
        uint64_t generation = 0, epochNs = 0;
        std::vector<uint64_t> frames;
    } m_Analogue;
    uint64_t m_PllHz = 148500000;
    uint32_t m_MeasuredKHz = 0;
    bool m_Gen0Following = false;
    uint64_t m_FollowField = 0;
    struct Generator {
        uint64_t generation = 0;
        uint64_t epochNs = 0;
        uint32_t period = 0, offset = 0;
        std::vector<FieldEvent> fields;
    };
    struct Channel {
        uint32_t counter = 0;
        std::vector<FieldEvent> fields;
        InputSignal signal;
        uint64_t generation = 0;
        uint64_t epochNs = 0;
        DmaChannelStats dma;
        InputFieldScript script;
        uint16_t lut[3][1024] = {};
        uint32_t lutAddress = 0;
        uint64_t lutWords = 0;
        uint32_t lutRun = 0; // entries since the last reset
        std::vector<std::vector<uint16_t>> lutLoads;
        TimeCodeSent timeCode, pending;
        std::vector<PlayedField> played;
        bool soundOn = false;
        uint64_t soundStartNs = 0, soundPos = 0;
        int64_t soundDrift = 0;
        std::vector<uint32_t> soundRead;
        bool lost = false; // lock lost: waits for a resync pulse
        uint64_t resyncs = 0;
        uint64_t trafficStartNs = 0;
        bool traffic = false;
    };
    uint32_t m_PcieB2H = 0, m_PcieH2B = 0;
    std::vector<TrafficWindow> m_Traffic;
    uint32_t pcie_counts() const;
    void advance_sound(uint32_t k);
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    uint64_t m_VideoClock = 148500000;
    Generator m_Gen[4];
    Channel m_Ch[8];
    bool m_RecordViolations = false;
    bool m_ClockValid = true;
    bool m_BoardClock = false;
    uint64_t m_IrqDelayNs = 0;
    uint64_t m_InterruptsRaised = 0;
    std::vector<std::string> m_Violations;
    void apply_video_clock(uint64_t hz);
    bool clock_valid_now() const;
    void spi_control(uint32_t value);
    void spi_data_write(uint32_t value);
    uint32_t spi_data_read();
    uint32_t spi_busy_bits() const;
    uint8_t spi_byte(uint8_t out);
    void si5342_written(uint16_t reg, uint8_t value);
    struct Spi {
        bool open = false, dead = false;
        SpiFrame frame;
        int32_t txLeft = 0, rxLeft = 0;
        std::vector<uint8_t> captured;
        uint64_t busyUntilNs = 0;
        std::vector<SpiFrame> journal;
    } m_Spi;
    BpiFlash m_Bpi;
    SpiFlash m_SpiFlash;
    void bpi_data_write(uint32_t value);
    uint32_t bpi_data_read();
    struct Si5342 {
        bool present = false;
        int state = -1; // the command whose argument comes next, or -1
        uint8_t address = 0, page = 0;
        std::vector<uint8_t> regs = std::vector<uint8_t>(65536);
    } m_Si5342;
    bool m_PllHeld = false;
    uint64_t m_PllValidAtNs = 0;
    uint64_t m_LockDelayNs = kLockDelayNs;
    uint64_t m_ClockBaseNs = 0, m_ClockBaseCount = 0;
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
