// Start-code search against a plain scan of every position.
#include "qv_basic/qv_basic_find_start_code.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The first position with 00 00 01 and at least one byte after it.
size_t NaiveSearch(const std::vector<uint8_t>& bytes)
{
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 1)
            return i;
    return bytes.size();
}

// The search over all of bytes finds what the plain scan finds.
void ExpectNaiveResult(const std::vector<uint8_t>& bytes)
{
    const uint8_t* p = bytes.data();
    size_t size = bytes.size();
    const size_t expected = NaiveSearch(bytes);
    const eQvStatus status = qvFindStartCode(&p, &size);
    ASSERT_EQ(status, expected < bytes.size() ? QV_STATUS_OK : QV_STATUS_DATA_ISNT_ENOUGH);
    ASSERT_EQ(p, bytes.data() + expected);
    ASSERT_EQ(size, bytes.size() - expected);
}

TEST(FindStartCode, HandMadeCases)
{
    struct Case {
        std::vector<uint8_t> bytes;
        eQvStatus status;
        size_t offset;
    };
    const Case cases[] = {
        {{}, QV_STATUS_DATA_ISNT_ENOUGH, 0},
        {{0x00}, QV_STATUS_DATA_ISNT_ENOUGH, 1},
        {{0x00, 0x00, 0x01}, QV_STATUS_DATA_ISNT_ENOUGH, 3}, // no byte after the prefix
        {{0x00, 0x00, 0x01, 0xB3}, QV_STATUS_OK, 0},
        {{0x00, 0x00, 0x00, 0x01, 0xB3}, QV_STATUS_OK, 1},   // a four-byte code stops at its second zero
        {{0x00, 0x00, 0x00, 0x01}, QV_STATUS_DATA_ISNT_ENOUGH, 4},
        {{0xFF, 0x00, 0x00, 0x01, 0x09, 0x00, 0x00, 0x01, 0x67}, QV_STATUS_OK, 1},
        {{0x02, 0x00, 0x00, 0x02, 0x00, 0x00, 0x01, 0x65}, QV_STATUS_OK, 4},
        {{0x00, 0x01, 0x00, 0x00, 0x01, 0x00}, QV_STATUS_OK, 2},
    };
    for (const Case& c : cases) {
        // Exactly sized heap copies: any read past the end is caught by ASan.
        std::vector<uint8_t> heap(c.bytes);
        uint8_t* p = heap.empty() ? nullptr : heap.data();
        uint8_t* const start = p;
        size_t size = heap.size();
        EXPECT_EQ(qvFindStartCode(&p, &size), c.status);
        EXPECT_EQ(p - start, ptrdiff_t(c.offset));
        EXPECT_EQ(size, c.bytes.size() - c.offset);
    }
}

TEST(FindStartCode, AgreesWithAPlainScan)
{
    const uint32_t seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int trial = 0; trial < 20000; ++trial) {
        // Mostly zeros and ones, so prefixes and near misses are common.
        std::vector<uint8_t> bytes(random() % 24);
        for (uint8_t& b : bytes) {
            const uint32_t r = random() % 8;
            b = r < 4 ? 0 : r < 6 ? 1 : r == 6 ? 2 : uint8_t(random());
        }
        ASSERT_NO_FATAL_FAILURE(ExpectNaiveResult(bytes));
    }
}

// Long runs without a zero byte, ended by start codes, near misses and lone
// zeros at every offset, so that runs are passed a word at a time and stop at
// each place a word can end.
TEST(FindStartCode, AgreesWithAPlainScanOverLongRuns)
{
    const uint32_t seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::vector<uint8_t> tails[] = {{0, 0, 1, 0x65}, {0, 0, 1}, {0, 0, 2, 7}, {0, 1, 7}, {0, 7}, {0, 0, 0, 1, 9}};
    for (int trial = 0; trial < 20000; ++trial) {
        std::vector<uint8_t> bytes;
        const int pieces = 1 + random() % 4;
        for (int k = 0; k < pieces; ++k) {
            const size_t run = random() % 40;
            for (size_t j = 0; j < run; ++j)
                bytes.push_back(uint8_t(1 + random() % 255));
            const std::vector<uint8_t>& tail = tails[random() % std::size(tails)];
            bytes.insert(bytes.end(), tail.begin(), tail.begin() + random() % (tail.size() + 1));
        }
        ASSERT_NO_FATAL_FAILURE(ExpectNaiveResult(bytes));
    }
}

TEST(FindStartCode, RefusesNullArguments)
{
    uint8_t byte = 0;
    uint8_t* p = &byte;
    const uint8_t* cp = &byte;
    size_t size = 1;
    EXPECT_EQ(qvFindStartCode(static_cast<uint8_t**>(nullptr), &size), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvFindStartCode(&p, nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvFindStartCode(&cp, nullptr), QV_ERROR_NULL_POINTER);
    p = nullptr;
    EXPECT_EQ(qvFindStartCode(&p, &size), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(size, 1u);
    size = 0;
    EXPECT_EQ(qvFindStartCode(&p, &size), QV_STATUS_DATA_ISNT_ENOUGH);
    EXPECT_EQ(p, nullptr);
}

} // namespace
