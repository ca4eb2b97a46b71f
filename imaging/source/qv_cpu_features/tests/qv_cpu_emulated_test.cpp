// Run under an emulator posing as another processor model: the detected
// mask holds what the model must have and lacks what it must not, the
// memory families choose the expected rows, and those rows run there.
//
// Expectations come from the environment:
//   QV_EXPECT_PRESENT  mask whose every bit must be detected
//   QV_EXPECT_ABSENT   mask none of whose bits may be detected
//   QV_EXPECT_ROWS     "family=row,..." with the row's short name
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_memory/qv_memory.h"
#include "qv_memory/qv_memory_families.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

uint32_t env_mask(const char* name)
{
    const char* v = std::getenv(name);
    return v ? static_cast<uint32_t>(std::strtoul(v, nullptr, 0)) : 0;
}

template <class Impl>
std::string chosen_row()
{
    const std::string_view family = QuovantSoftware::dispatch_detail::ends_with(Impl::names[0], "_reference")
                                        ? Impl::names[0].substr(0, Impl::names[0].size() - 10)
                                        : Impl::names[0];
    std::string_view row = Impl::names[QuovantSoftware::select_row(Impl::table.data(), Impl::tableSize, qvGetCpuType())];
    row.remove_prefix(family.size() + 1);
    if (QuovantSoftware::dispatch_detail::ends_with(row, "_asm"))
        row.remove_suffix(4);
    return std::string(row);
}

std::map<std::string, std::string> chosen_rows()
{
    return {
        {"qv_copy_memory_temporal", chosen_row<qv_copy_memory_temporal_namespace::impl>()},
        {"qv_copy_memory_non_temporal", chosen_row<qv_copy_memory_non_temporal_namespace::impl>()},
        {"qv_set_memory_byte_temporal", chosen_row<qv_set_memory_byte_temporal_namespace::impl>()},
        {"qv_set_memory_word_non_temporal", chosen_row<qv_set_memory_word_non_temporal_namespace::impl>()},
        {"qv_zero_64byte_memory", chosen_row<qv_zero_64byte_memory_namespace::impl>()},
        {"qv_copy_128bytes_memory", chosen_row<qv_copy_128bytes_memory_namespace::impl>()},
    };
}

TEST(Emulated, ModelFeatures)
{
    const uint32_t t = qvGetCpuType();
    const uint32_t present = env_mask("QV_EXPECT_PRESENT"), absent = env_mask("QV_EXPECT_ABSENT");
    EXPECT_EQ(t & present, present) << std::hex << "detected 0x" << t << " lacks 0x" << (present & ~t);
    EXPECT_EQ(t & absent, 0u) << std::hex << "detected 0x" << t << " has 0x" << (t & absent);
}

TEST(Emulated, ModelRows)
{
    const char* expected = std::getenv("QV_EXPECT_ROWS");
    if (!expected)
        GTEST_SKIP() << "no QV_EXPECT_ROWS";
    const auto rows = chosen_rows();
    std::stringstream in(expected);
    for (std::string item; std::getline(in, item, ',');) {
        const auto eq = item.find('=');
        ASSERT_NE(eq, std::string::npos) << item;
        const std::string family = item.substr(0, eq);
        ASSERT_EQ(rows.count(family), 1u) << family;
        EXPECT_EQ(rows.at(family), item.substr(eq + 1)) << family;
    }
}

// The chosen rows run on the model: no instruction it lacks, right bytes.
TEST(Emulated, ChosenRowsRun)
{
    std::vector<unsigned char> src(20000), dst(20000 + 64), expected;
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<unsigned char>(i * 131 + 7);
    for (size_t n : {0u, 1u, 63u, 100u, 4097u, 8193u, 20000u}) {
        for (size_t off : {0u, 3u, 16u}) {
            std::memset(dst.data(), 0xEE, dst.size());
            ASSERT_EQ(qvCopyMemoryTemporal(dst.data() + off, src.data() + 1, n), QV_STATUS_OK);
            ASSERT_EQ(std::memcmp(dst.data() + off, src.data() + 1, n), 0) << "temporal n=" << n;
            ASSERT_EQ(qvCopyMemoryNonTemporal(dst.data() + off, src.data() + 2, n), QV_STATUS_OK);
            ASSERT_EQ(std::memcmp(dst.data() + off, src.data() + 2, n), 0) << "non-temporal n=" << n;
            ASSERT_EQ(dst[off + n], 0xEE);
        }
    }
    std::memset(dst.data(), 0xEE, dst.size());
    ASSERT_EQ(qvSetMemoryByteTemporal(dst.data() + 1, 0x5A, 999), QV_STATUS_OK);
    ASSERT_EQ(qvSetMemoryWordNonTemporal(dst.data() + 1001, 0xBEEF, 999), QV_STATUS_OK);
    for (size_t i = 0; i < 999; ++i)
        ASSERT_EQ(dst[1 + i], 0x5A);
    for (size_t i = 0; i < 999; ++i)
        ASSERT_EQ(dst[1001 + 2 * i] | dst[1002 + 2 * i] << 8, 0xBEEF);
    ASSERT_EQ(dst[1001 + 2 * 999], 0xEE);

    alignas(32) unsigned char a[128], b[128];
    std::memcpy(a, src.data(), 128);
    qvCopy128BytesMemory(b, a);
    EXPECT_EQ(std::memcmp(a, b, 128), 0);
    qvZero64ByteMemory(b, 2);
    for (unsigned char c : b)
        ASSERT_EQ(c, 0);
}

} // namespace
