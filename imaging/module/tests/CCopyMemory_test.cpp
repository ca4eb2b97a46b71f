// The memory copy component: every operation writes exactly the bytes a
// plain loop writes, with the interface's (destination, count, value) order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "QVConvertImageFactories.h"
#include "QVConvertImageTestSupport.h"
#include "qv_test_system/guarded_buffer.h"
#include "qvcvi/ICopyMemory.h"

namespace {

enum class Op { Copy, Byte, Word, Dword, Zero };

const char* Name(Op op)
{
    switch (op) {
    case Op::Copy: return "CopyMemoryFast";
    case Op::Byte: return "SetMemoryByte";
    case Op::Word: return "SetMemoryWord";
    case Op::Dword: return "SetMemoryDword";
    case Op::Zero: return "ZeroMemoryFast";
    }
    return "?";
}

size_t ElementSize(Op op) { return op == Op::Word ? 2 : op == Op::Dword ? 4 : 1; }

// Counts in elements: lengths around the 16- and 64-byte steps, one past a
// page, and one beyond a quarter of any L2 cache up to 1 MiB, which takes
// the streaming-store path.
constexpr uint32_t kCounts[] = {0, 1, 15, 16, 17, 63, 64, 65, 300, 4097, 262145};
// Destination offsets within a 64-byte line; odd ones put word fills off
// their element size.
constexpr size_t kOffsets[] = {0, 1, 3, 16, 63};

class CopyMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        qvcvitest::CreateInProcess<qvcvi::ICopyMemory>(&qvcvi::CreateCopyMemoryFactory, m_copy);
        ASSERT_TRUE(m_copy.get() != nullptr);
    }
    qv::QVSmartPtr<qvcvi::ICopyMemory> m_copy;
};

TEST_F(CopyMemory, EveryOperationWritesWhatAPlainLoopWrites)
{
    auto& rng = qvts::test_rng();
    std::vector<uint8_t> source(262145 * 4 + 64);
    qvts::fill_random(source.data(), source.size(), rng);
    qvts::GuardedBuffer buffer(262145 * 4 + 64);
    std::vector<uint8_t> expected;

    for (Op op : {Op::Copy, Op::Byte, Op::Word, Op::Dword, Op::Zero})
        for (uint32_t count : kCounts)
            for (size_t offset : kOffsets) {
                const std::string label = std::string(Name(op)) + "/n" + std::to_string(count) + "_off" +
                                          std::to_string(offset);
                const size_t bytes = count * ElementSize(op);
                uint8_t* dst = buffer.place(bytes, offset, 0x5A);
                expected.assign(bytes, 0x5A);
                // Values whose bytes all differ, so a byte out of place shows.
                const uint8_t* src = source.data() + 7;
                HRESULT hr = E_FAIL;
                switch (op) {
                case Op::Copy:
                    std::copy_n(src, bytes, expected.begin());
                    hr = m_copy->CopyMemoryFast(dst, const_cast<uint8_t*>(src), count);
                    break;
                case Op::Byte:
                    std::fill(expected.begin(), expected.end(), 0xC3);
                    hr = m_copy->SetMemoryByte(dst, count, 0xC3);
                    break;
                case Op::Word:
                    for (size_t i = 0; i < count; ++i) {
                        expected[2 * i] = 0x34;
                        expected[2 * i + 1] = 0x12;
                    }
                    hr = m_copy->SetMemoryWord(reinterpret_cast<uint16_t*>(dst), count, 0x1234);
                    break;
                case Op::Dword:
                    for (size_t i = 0; i < count; ++i) {
                        const uint8_t le[4] = {0x78, 0x56, 0x34, 0x12};
                        std::memcpy(&expected[4 * i], le, 4);
                    }
                    hr = m_copy->SetMemoryDword(reinterpret_cast<uint32_t*>(dst), count, 0x12345678);
                    break;
                case Op::Zero:
                    std::fill(expected.begin(), expected.end(), 0);
                    hr = m_copy->ZeroMemoryFast(dst, count);
                    break;
                }
                ASSERT_EQ(hr, S_OK) << label;
                ASSERT_TRUE(std::equal(expected.begin(), expected.end(), dst)) << label;
                ASSERT_TRUE(buffer.canaries_intact()) << label << " at " << *buffer.damaged_canary();
            }
}

}  // namespace
