// Flash access (functions 24-32) on both kinds of flash and the board's
// identity kept in it (functions 13, 14, the node's name).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "BringUp.h"
#include "KernelClient.h"

namespace {

using kxtest::Bench;
using kxtest::device_of;
using kxtest::Node;
using kxtest::User;
using qvshim::shim;

// The upper half of the firmware word selects the kind of flash: 0x7001 is what bpi() looks for,
// and the tests treat the other value as SPI.
constexpr uint32_t kBpi = 0x70010001;
constexpr uint32_t kSpi = 0x72010001;

// A probed board with its node open and capability 21 granted. There is no bring-up, so the flash
// functions are exercised on a board that has merely been probed. The node path is built from
// m_ShortName because that name depends on the soft number.
struct Flash {
    explicit Flash(uint32_t firmware, uint64_t soft = 0xBADBADBADull)
    {
        kx460sim::BoardSetup setup{firmware, 0, 0};
        setup.softNumber = soft;
        board = &bench.add_board(setup);
        memory = bench.probe(*board);
        node = std::make_unique<Node>("kxext/" + std::string(dev().m_ShortName));
        shim().set_capabilities(shim().cap(21));
    }
    CKX460ML_DEVICE& dev() { return device_of(memory); }
    bool bpi() const { return (board->peek(0x3FC) >> 16) == 0x7001; }
    // The simulated storage itself, read without going through the driver, so a test can tell what
    // reached the flash from what the driver reports.
    const kx460sim::FlashArray& array() { return bpi() ? board->bpi_flash().array : board->spi_flash().array; }
    // The status word is handed over even when the call fails, so a caller has to check the result
    // before trusting it.
    int64_t Poll(uint32_t* status = nullptr)
    {
        const qv_uaddr_t at = User::alloc(4);
        const int64_t s = node->call(KX460ML_FN_FLASH_POLL_STATUS, {at});
        if (status)
            *status = User::read<uint32_t>(at);
        return s;
    }
    // Polls until the flash is idle; false after a simulated second.
    bool WaitIdle()
    {
        // Erase and Program return while the flash is still working, so tests wait here before the
        // next operation. Bit 0 of the status means busy. 1000 polls with 1 ms of simulated time
        // between them make the second; a failed poll ends the wait at once.
        for (int i = 0; i < 1000; ++i) {
            uint32_t s = 0;
            if (Poll(&s) != 0)
                return false;
            if ((s & 1) == 0)
                return true;
            shim().advance_ns(1'000'000);
        }
        return false;
    }
    int64_t Erase(uint32_t address) { return node->call(KX460ML_FN_FLASH_ERASE_SECTOR, {address}); }
    int64_t Program(uint32_t address, const std::vector<uint8_t>& bytes)
    {
        const qv_uaddr_t at = User::alloc(bytes.size());
        shim().user_write(at, bytes.data(), bytes.size());
        return node->call(KX460ML_FN_FLASH_PROGRAM_PAGE, {address, bytes.size(), at});
    }
    // The buffer contents come back even when the call failed, so pass status where that matters.
    // The function number is a parameter so that the nonvolatile read can share this path.
    std::vector<uint8_t> Read(uint32_t address, uint32_t bytes, int64_t* status = nullptr,
                              int64_t function = KX460ML_FN_FLASH_READ_PAGE)
    {
        const qv_uaddr_t at = User::alloc(bytes);
        const int64_t s = node->call(function, {address, bytes, at});
        if (status)
            *status = s;
        std::vector<uint8_t> out(bytes);
        shim().user_read(at, out.data(), bytes);
        return out;
    }
    Bench bench;
    kx460sim::Board* board = nullptr;
    void* memory = nullptr;
    std::unique_ptr<Node> node;
};

// SPI frames of the flash (device 1) as the board saw them.
std::vector<std::vector<uint8_t>> FlashFrames(const kx460sim::Board& b)
{
    std::vector<std::vector<uint8_t>> out;
    for (const kx460sim::SpiFrame& f : b.spi_journal())
        if (f.device == 1)
            out.push_back(f.sent);
    return out;
}

// The BPI bus cycles the core made: (word address, data) of every data
// register write with chip select on.
std::vector<std::pair<uint32_t, uint32_t>> BpiWrites(const kx460sim::Board& b)
{
    std::vector<std::pair<uint32_t, uint32_t>> out;
    // The control word is rebuilt from the journal. Until the first write to 0x31C is seen it is
    // 0, chip select counts as off, and data writes are left out; clearing the journal therefore
    // also forgets the address.
    uint32_t control = 0;
    for (const kx460sim::RegisterAccess& a : b.journal()) {
        if (!a.write)
            continue;
        if (a.offset == 0x31C)
            control = a.value;
        if (a.offset == 0x320 && (control >> 26 & 1)) {
            out.emplace_back(control & 0xFFFFFF, a.value & 0xFFFF);
            // With bit 24 set the address steps by one after each data write. After control names
            // word 0x20004, four data writes land on 0x20004 to 0x20007. The mask keeps a carry
            // out of the 24 address bits away from the control bits.
            if (control >> 24 & 1)
                control = (control & ~0xFFFFFFu) | ((control + 1) & 0xFFFFFF);
        }
    }
    return out;
}

TEST(FlashAccess, EraseProgramReadBackOnBothKinds)
{
    for (uint32_t firmware : {kBpi, kSpi}) {
        SCOPED_TRACE(firmware);
        Flash f(firmware);
        // Page and sector sizes differ by kind: 512 bytes and 128 KiB for BPI, 256 bytes and 64
        // KiB for SPI. The offsets below scale with them and reach the first and last page of a
        // sector.
        const uint32_t page = f.bpi() ? 512 : 256;
        const uint32_t sector = f.bpi() ? 0x20000 : 0x10000;
        const uint32_t base = 0x400000;
        ASSERT_EQ(f.Erase(base), 0);
        ASSERT_TRUE(f.WaitIdle());
        // Seeded with the firmware word, so the same bytes are written on each run.
        std::mt19937 rng(firmware);
        std::vector<std::vector<uint8_t>> pages;
        const uint32_t at[] = {0, page, 5 * page, sector - page};
        for (uint32_t offset : at) {
            std::vector<uint8_t> bytes(page);
            for (uint8_t& b : bytes)
                b = uint8_t(rng());
            ASSERT_EQ(f.Program(base + offset, bytes), 0);
            ASSERT_TRUE(f.WaitIdle());
            pages.push_back(bytes);
        }
        for (size_t i = 0; i < pages.size(); ++i) {
            int64_t s = -1;
            // Pages are checked through the driver and then in the storage. A byte order swapped
            // in both writing and reading would pass the first check and fail the second.
            EXPECT_EQ(f.Read(base + at[i], page, &s), pages[i]) << i;
            EXPECT_EQ(s, 0);
            for (uint32_t b = 0; b < page; ++b)
                ASSERT_EQ(f.array().read(base + at[i] + b), pages[i][b]);
        }
        // Between the pages the sector is erased; the next sector untouched.
        EXPECT_EQ(f.Read(base + 2 * page, page), std::vector<uint8_t>(page, 0xFF));
        // Programming again only clears bits: a page over a page ANDs them.
        std::vector<uint8_t> zeros(page, 0x0F);
        ASSERT_EQ(f.Program(base, zeros), 0);
        ASSERT_TRUE(f.WaitIdle());
        // The second pass wrote 0x0F bytes without an erase, so the upper four bits are cleared
        // and the lower four kept: 0xA7 becomes 0x07.
        std::vector<uint8_t> expected = pages[0];
        for (uint8_t& b : expected)
            b &= 0x0F;
        EXPECT_EQ(f.Read(base, page), expected);
        EXPECT_EQ(shim().ledgers().pins, 0u);
        EXPECT_EQ(shim().ledgers().userMaps, 0u);
    }
}

TEST(FlashAccess, ProtectionRefusesEraseUntilCleared)
{
    struct Case {
        uint32_t firmware;
        uint32_t first, second; // function 32's range
        uint32_t inside, outside;
    };
    // Protection is coarser than the request. The SPI row names 0 and 0x1000, yet its inside
    // address 0x10000 must be protected too, while 0x1000000 is the first byte beyond the lower 16
    // MiB.
    const Case cases[] = {
        {kBpi, 0, 0x40000, 0x0, 0x1000000},    // index 0: the first sector
        {kSpi, 0, 0x1000, 0x10000, 0x1000000}, // status 0x38: the lower 16 MiB
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        Flash f(c.firmware);
        const std::vector<uint8_t> data(16, 0x5A);
        // Both places get 0x5A first, because on a blank flash a refused erase and a completed one
        // would both read 0xFF.
        for (uint32_t a : {c.inside, c.outside}) {
            ASSERT_EQ(f.Program(a, data), 0);
            ASSERT_TRUE(f.WaitIdle());
        }
        ASSERT_EQ(f.node->call(KX460ML_FN_FLASH_LOCK_PAGES, {c.first, c.second}), 0);
        for (uint32_t a : {c.inside, c.outside}) {
            // Erase answers 0 for the protected sector as well; the refusal is visible only in the
            // data read back below.
            ASSERT_EQ(f.Erase(a), 0);
            ASSERT_TRUE(f.WaitIdle());
        }
        EXPECT_EQ(f.Read(c.inside, 16), data) << "protected: kept";
        EXPECT_EQ(f.Read(c.outside, 16), std::vector<uint8_t>(16, 0xFF)) << "outside: erased";
        ASSERT_EQ(f.node->call(KX460ML_FN_FLASH_UNLOCK_ALL), 0);
        ASSERT_EQ(f.Erase(c.inside), 0);
        ASSERT_TRUE(f.WaitIdle());
        EXPECT_EQ(f.Read(c.inside, 16), std::vector<uint8_t>(16, 0xFF));
    }
}

TEST(FlashAccess, SpiSequences)
{
    Flash f(kSpi);
    f.board->clear_spi_journal();
    // The address is rounded down to its 64 KiB sector: 0x1FFFFF8 becomes 0x1FF0000, sent as four
    // bytes, highest first. Write enable, 0x06, has to go before the erase in a frame of its own.
    ASSERT_EQ(f.Erase(0x1FFFFF8), 0);
    EXPECT_EQ(FlashFrames(*f.board), (std::vector<std::vector<uint8_t>>{{0x06}, {0xDC, 0x01, 0xFF, 0x00, 0x00}}));
    ASSERT_TRUE(f.WaitIdle());

    f.board->clear_spi_journal();
    f.board->clear_journal();
    ASSERT_EQ(f.Program(0x100, {0xC3, 0x3C}), 0);
    EXPECT_EQ(FlashFrames(*f.board),
              (std::vector<std::vector<uint8_t>>{{0x06}, {0x12, 0x00, 0x00, 0x01, 0x00, 0xC3, 0x3C}}));
    // The loop keeps the last write to the data register. If the two bytes were sent in separate
    // writes, the value left here would not hold both.
    uint32_t lastData = 0;
    for (const kx460sim::RegisterAccess& a : f.board->journal())
        if (a.write && a.offset == 0x34C)
            lastData = a.value;
    EXPECT_EQ(lastData, 0xC33C0000u) << "both bytes in one write, bits 24-31 and 16-23";
    ASSERT_TRUE(f.WaitIdle());

    // 300 bytes are fetched in pieces of at most 127: 127 + 127 + 46. The length sits from bit 12
    // up and counts bits, so shifting by 15 instead of 12 divides it by eight: 368 bits are 46
    // bytes.
    f.board->clear_journal();
    f.Read(0, 300);
    std::vector<uint32_t> receive;
    for (const kx460sim::RegisterAccess& a : f.board->journal())
        if (a.write && a.offset == 0x348 && (a.value >> 12 & 0xFFF) != 0)
            receive.push_back(a.value >> 15 & 0x1FF);
    EXPECT_EQ(receive, (std::vector<uint32_t>{127, 127, 46}));

    // Function 31 with status 0x02 (write enabled, nothing protected): one
    // status read, nothing written.
    f.board->spi_flash().status = 0x02;
    f.board->clear_spi_journal();
    EXPECT_EQ(f.node->call(KX460ML_FN_FLASH_UNLOCK_ALL), 0);
    EXPECT_EQ(FlashFrames(*f.board), (std::vector<std::vector<uint8_t>>{{0x05}}));
    // A range that starts at 16 MiB cannot be locked on this flash. The call must refuse it and
    // leave the protection bits, mask 0x7C, clear.
    EXPECT_EQ(f.node->call(KX460ML_FN_FLASH_LOCK_PAGES, {0x1000000, 0x1000}), -22);
    EXPECT_EQ(f.board->spi_flash().status & 0x7C, 0);
    int64_t s = 0;
    f.Read(0, 16, &s, KX460ML_FN_FLASH_READ_NONVOLATILE_PAGE);
    EXPECT_EQ(s, -53);
}

TEST(FlashAccess, BpiSequences)
{
    Flash f(kBpi);
    f.board->clear_journal();
    // Byte address 0x30000 lies in the sector at 0x20000, which is word address 0x10000 on the
    // 16-bit bus. The five cycles before it are the command sequence that the sector address and
    // 0x30 complete.
    ASSERT_EQ(f.Erase(0x30000), 0);
    using W = std::vector<std::pair<uint32_t, uint32_t>>;
    EXPECT_EQ(BpiWrites(*f.board),
              (W{{0x555, 0xAA}, {0x2AA, 0x55}, {0x555, 0x80}, {0x555, 0xAA}, {0x2AA, 0x55}, {0x10000, 0x30}}));
    ASSERT_TRUE(f.WaitIdle());
    f.board->clear_journal();
    // Byte 0x40008 is word 0x20004. Eight bytes make four words, and the count is sent as words
    // minus one, hence 3. The first byte of a pair goes into the low half, so 1, 2 becomes 0x0201.
    // 0x29 at the sector address starts the programming.
    ASSERT_EQ(f.Program(0x40008, {1, 2, 3, 4, 5, 6, 7, 8}), 0);
    EXPECT_EQ(BpiWrites(*f.board), (W{{0x555, 0xAA},
                                      {0x2AA, 0x55},
                                      {0x20000, 0x25},
                                      {0x20000, 3},
                                      {0x20004, 0x0201},
                                      {0x20005, 0x0403},
                                      {0x20006, 0x0605},
                                      {0x20007, 0x0807},
                                      {0x20000, 0x29}}));
    ASSERT_TRUE(f.WaitIdle());
    EXPECT_EQ(f.Read(0x40008, 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(FlashAccess, RefusedForms)
{
    {
        Flash f(0x72000001); // no flash of a known kind
        const qv_uaddr_t buf = User::alloc(16);
        struct Call {
            int64_t function;
            // The lists point at arrays that live as long as calls, because calls is initialised
            // in place. A Call filled by assignment from a temporary list would be left pointing
            // at a dead array.
            std::initializer_list<uint64_t> slots;
        };
        // The arguments are well formed, so -13 has to come from the kind of flash and not from a
        // bad address or length.
        const Call calls[] = {{24, {1}}, {25, {buf}},        {26, {0}}, {27, {0, 16, buf}}, {28, {0, 16, buf}},
                              {29, {}},  {30, {0, 16, buf}}, {31, {}},  {32, {0, 0x1000}}};
        for (const Call& c : calls)
            EXPECT_EQ(f.node->call(c.function, c.slots), -13) << c.function;
    }
    {
        Flash f(kSpi);
        const qv_uaddr_t buf = User::alloc(16);
        EXPECT_EQ(f.node->call(KX460ML_FN_FLASH_PROGRAM_PAGE, {0, 0, buf}), -22) << "no bytes";
        EXPECT_EQ(f.node->call(KX460ML_FN_FLASH_READ_PAGE, {0, 16, 0}), -22) << "no buffer";
        EXPECT_EQ(f.node->call(KX460ML_FN_FLASH_READ_PAGE, {0, 16, shim().user_unmapped()}), -22);
        EXPECT_EQ(shim().ledgers().pins, 0u);
        // A dead engine: the status poll gives up after its bound.
        f.board->set_spi_dead(true);
        // With the engine dead both the poll and the erase must come back with -110 instead of
        // waiting for good. The engine is revived before f goes out of scope and its board is
        // taken down.
        uint32_t status = 0;
        EXPECT_EQ(f.Poll(&status), -110);
        EXPECT_EQ(f.Erase(0), -110);
        f.board->set_spi_dead(false);
    }
}

TEST(FlashIdentity, SoftNumberNamesTheNode)
{
    {
        Bench bench;
        kx460sim::BoardSetup setup{kSpi, 0, 0};
        setup.softNumber = 5;
        void* m = bench.probe(bench.add_board(setup));
        EXPECT_STREQ(device_of(m).m_ShortName, "kx460ml-5");
        EXPECT_EQ(shim().nodes(), std::vector<std::string>{"kxext/kx460ml-5"});
    }
    {
        Bench bench;
        kx460sim::BoardSetup setup{kBpi, 0, 0};
        // All ones is what an erased flash reads, so it counts as no number, and the name falls
        // back to the device number.
        setup.softNumber = ~0ull; // erased
        void* m = bench.probe(bench.add_board(setup));
        const std::string expected = "kx460ml-" + std::to_string(device_of(m).m_DevNumber);
        EXPECT_EQ(std::string(device_of(m).m_ShortName), expected);
    }
}

TEST(FlashIdentity, ReadAndRewrite)
{
    for (uint32_t firmware : {kBpi, kSpi}) {
        SCOPED_TRACE(firmware);
        Bench bench;
        kx460sim::BoardSetup setup{firmware, 0, 0};
        setup.softNumber = 5;
        kx460sim::Board& board = bench.add_board(setup);
        // The chip's own number: the secured region's bytes at 0x200, or the
        // XOR of the unique id's halves.
        uint64_t chip = 0;
        // These values go into the simulated chip before the probe. Byte 0 is the least
        // significant, so 0x11, 0x22 up to 0x88 read as 0x8877665544332211.
        if (firmware == kBpi) {
            for (int i = 0; i < 8; ++i)
                board.bpi_flash().secured[0x200 + i] = uint8_t(0x11 * (i + 1));
            chip = 0x8877665544332211ull;
        } else {
            for (int i = 0; i < 16; ++i)
                board.spi_flash().uniqueId[i] = uint8_t(i * 37 + 1);
            uint64_t lo = 0, hi = 0;
            // Counting down from 7 shifts byte 0 in last and makes it the lowest. Bytes 0-7 form
            // one half and 8-15 the other.
            for (int i = 7; i >= 0; --i) {
                lo = lo << 8 | board.spi_flash().uniqueId[i];
                hi = hi << 8 | board.spi_flash().uniqueId[8 + i];
            }
            chip = lo ^ hi;
        }
        bench.probe(board);
        Node node("kxext/kx460ml-5");
        ASSERT_TRUE(node.is_open());
        shim().set_capabilities(shim().cap(21));
        // Two 8-byte results share the buffer: the soft number first, the chip's number at offset
        // 8.
        const qv_uaddr_t out = User::alloc(16);
        ASSERT_EQ(node.call(KX460ML_FN_GET_BOARD_ID_NUMBERS, {out, out + 8}), 0);
        EXPECT_EQ(User::read<uint64_t>(out), 5u);
        EXPECT_EQ(User::read<uint64_t>(out + 8), chip);

        // The chip's number acts as a check on the caller: with one bit wrong the rewrite is
        // refused, and the soft number must still read 5.
        EXPECT_EQ(node.call(KX460ML_FN_SET_BOARD_ID_NUMBERS, {chip ^ 1, 7}), -22);
        ASSERT_EQ(node.call(KX460ML_FN_GET_BOARD_ID_NUMBERS, {out, out + 8}), 0);
        EXPECT_EQ(User::read<uint64_t>(out), 5u) << "a wrong chip id changes nothing";

        ASSERT_EQ(node.call(KX460ML_FN_SET_BOARD_ID_NUMBERS, {chip, 7}), 0);
        ASSERT_EQ(node.call(KX460ML_FN_GET_BOARD_ID_NUMBERS, {out, out + 8}), 0);
        EXPECT_EQ(User::read<uint64_t>(out), 7u);
        uint64_t stored = 0;
        const kx460sim::FlashArray& a = firmware == kBpi ? board.bpi_flash().array : board.spi_flash().array;
        // The soft number is stored in the last eight bytes of the 32 MiB flash, 0x1FFFFF8 to
        // 0x1FFFFFF, lowest byte first.
        for (int i = 7; i >= 0; --i)
            stored = stored << 8 | a.read(0x1FFFFF8 + i);
        EXPECT_EQ(stored, 7u);

        // A flash that keeps refusing the write: the rewrite answers -5.
        board.spi_flash().status = 0x7C;
        // The SPI flash is blocked by its status bits, the BPI flash by a protected sector. Sector
        // 0xFF starts at 0xFF * 0x20000 = 0x1FE0000 and so contains the stored number.
        if (firmware == kBpi)
            board.bpi_flash().protectedSectors.insert(0xFF); // the last sector
        EXPECT_EQ(node.call(KX460ML_FN_SET_BOARD_ID_NUMBERS, {chip, 9}), -5);
    }
}

TEST(FlashIdentity, NextProbeTakesTheNewNumber)
{
    Bench bench;
    kx460sim::BoardSetup setup{kSpi, 0, 0};
    setup.softNumber = 5;
    kx460sim::Board& board = bench.add_board(setup);
    bench.probe(board);
    {
        // The inner scope closes the node before the board is removed.
        Node node("kxext/kx460ml-5");
        shim().set_capabilities(shim().cap(21));
        ASSERT_EQ(node.call(KX460ML_FN_SET_BOARD_ID_NUMBERS, {0, 7}), 0);
    }
    // The same simulated board is probed again, so its flash still holds the rewritten 7, and both
    // the short name and the node path must follow it.
    bench.remove(board);
    void* m = bench.probe(board);
    EXPECT_STREQ(device_of(m).m_ShortName, "kx460ml-7");
    EXPECT_TRUE(Node("kxext/kx460ml-7").is_open());
}

} // namespace
