// CRC-32/MPEG-2 against a bitwise CRC written here and against Python's crcmod.
#include "util/Crc32.h"

#include "peer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// The textbook bit-at-a-time form: each data bit enters at the top of the
// register, no table involved.
uint32_t BitwiseCrc(const unsigned char* data, size_t n, uint32_t reg = 0xFFFFFFFF) {
    for (size_t i = 0; i < n; ++i)
        for (int bit = 7; bit >= 0; --bit) {
            const bool in = ((data[i] >> bit) & 1) != 0;
            const bool top = (reg & 0x80000000u) != 0;
            reg <<= 1;
            if (in != top) reg ^= 0x04C11DB7u;
        }
    return reg;
}

const unsigned char* U(const char* s) {
    return reinterpret_cast<const unsigned char*>(s);
}

TEST(Crc32, CheckValueAndEmptyInput) {
    // The catalogued check value of CRC-32/MPEG-2 over the ASCII digits 1-9.
    EXPECT_EQ(util::crc32(U("123456789"), 9), 0x0376E6E7u);
    EXPECT_EQ(util::crc32(nullptr, 0), 0xFFFFFFFFu);
}

TEST(Crc32, TableMatchesTheBitwiseRegister) {
    EXPECT_EQ(util::crc_table[1], 0x04C11DB7u);
    EXPECT_EQ(util::crc_table[255], 0xB1F740B4u);
    for (unsigned i = 0; i < 256; ++i) {
        const auto byte = static_cast<unsigned char>(i);
        // One byte through a zero register is exactly table entry i.
        EXPECT_EQ(util::crc_table[i], BitwiseCrc(&byte, 1, 0)) << "entry " << i;
    }
}

TEST(Crc32, RunningStateAndReverseFeed) {
    const unsigned char forward[] = {1, 2, 3};
    const unsigned char backward[] = {3, 2, 1};
    util::Crc32 a;
    util::Crc32 b;
    EXPECT_EQ(a.update_r(forward, 3), b.update(backward, 3));
    EXPECT_EQ(a.value(), b.value());

    util::Crc32 c;
    const uint32_t before = c.value();
    EXPECT_EQ(c.update(forward, 0), before);
    EXPECT_EQ(c.update_r(forward, 0), before);

    // Byte by byte gives what the block form gives.
    util::Crc32 d;
    for (unsigned char x : backward) d.update(x);
    EXPECT_EQ(d.value(), b.value());
}

TEST(Crc32, RandomBuffersAgreeWithBitwiseAndCrcmod) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::vector<std::vector<unsigned char>> buffers;
    for (size_t n : {1, 2, 3, 4, 5, 7, 8, 31, 188, 1000, 4096}) {
        std::vector<unsigned char> buffer(n);
        for (auto& x : buffer) x = static_cast<unsigned char>(rng());
        buffers.push_back(buffer);
    }
    buffers.push_back(std::vector<unsigned char>(64, 0x00));
    buffers.push_back(std::vector<unsigned char>(64, 0xFF));

    std::string input;
    for (const auto& b : buffers) input += tstest::Hex(b) + "\n";
    const std::string script = R"(
import sys, crcmod
crc = crcmod.mkCrcFun(0x104C11DB7, initCrc=0xFFFFFFFF, rev=False, xorOut=0)
for line in sys.stdin.read().split():
    print('%08x' % crc(bytes.fromhex(line)))
)";
    const std::vector<std::string> theirs = tstest::Lines(tstest::RunPython(script, input));
    ASSERT_EQ(theirs.size(), buffers.size());
    for (size_t i = 0; i < buffers.size(); ++i) {
        const auto& b = buffers[i];
        const uint32_t ours = util::crc32(b.data(), b.size());
        EXPECT_EQ(ours, BitwiseCrc(b.data(), b.size())) << "buffer " << i << " (" << b.size() << " bytes)";
        EXPECT_EQ(std::stoul(theirs[i], nullptr, 16), ours) << "buffer " << i << " (" << b.size() << " bytes)";

        // Appending the CRC big-endian leaves a zero remainder: what a
        // receiver checks.
        std::vector<unsigned char> sealed = b;
        for (int shift = 24; shift >= 0; shift -= 8) sealed.push_back(static_cast<unsigned char>(ours >> shift));
        EXPECT_EQ(util::crc32(sealed.data(), sealed.size()), 0u) << "buffer " << i;
    }
}

}  // namespace
