// Run under an emulator posing as another processor model: the detected
// mask holds what the model must have and lacks what it must not, the
// memory families choose the expected rows, and those rows run there.
//
// Expectations come from the environment:
//   QV_EXPECT_PRESENT  mask whose every bit must be detected
//   QV_EXPECT_ABSENT   mask none of whose bits may be detected
// The rows every registered family must choose follow from these by the
// selection rule.
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_memory/qv_memory.h"
#include "qv_memory/qv_memory_families.h"
#include "qv_test_system/kernel_registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

uint32_t env_mask(const char* name)
{
    const char* v = std::getenv(name);
    return v ? static_cast<uint32_t>(std::strtoul(v, nullptr, 0)) : 0;
}

TEST(Emulated, ModelFeatures)
{
    const uint32_t t = qvGetCpuType();
    const uint32_t present = env_mask("QV_EXPECT_PRESENT"), absent = env_mask("QV_EXPECT_ABSENT");
    EXPECT_EQ(t & present, present) << std::hex << "detected 0x" << t << " lacks 0x" << (present & ~t);
    EXPECT_EQ(t & absent, 0u) << std::hex << "detected 0x" << t << " has 0x" << (t & absent);
}

// Every registered family takes the row the selection rule gives for the
// model's features, and that row passes its check on the model.
TEST(Emulated, ModelRows)
{
    const uint32_t present = env_mask("QV_EXPECT_PRESENT"), absent = env_mask("QV_EXPECT_ABSENT");
    const uint32_t detected = qvGetCpuType();
    ASSERT_FALSE(qvts::registered_families().empty());
    for (const qvts::RegisteredFamily& f : qvts::registered_families()) {
        std::vector<QuovantSoftware::impl_table_row<const void*>> rows;
        for (const qvts::RegisteredRow& r : f.rows)
            rows.push_back({r.function, r.requiredCpu, 0});
        const size_t expected = QuovantSoftware::select_row(rows.data(), rows.size(), present);
        // The model's features must decide: bits it is not known to lack
        // must not change the choice.
        const size_t widest = QuovantSoftware::select_row(rows.data(), rows.size(), ~absent);
        EXPECT_EQ(f.rows[widest].shortName, f.rows[expected].shortName)
            << f.family << ": the model's masks leave the row open";
        const size_t chosen = QuovantSoftware::select_row(rows.data(), rows.size(), detected);
        EXPECT_EQ(f.rows[chosen].shortName, f.rows[expected].shortName) << f.family;

        std::vector<qvts::CheckFailure> failures;
        f.check(chosen, qvts::test_seed(), failures);
        for (const qvts::CheckFailure& x : failures)
            ADD_FAILURE() << x.label << ": " << x.detail;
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
