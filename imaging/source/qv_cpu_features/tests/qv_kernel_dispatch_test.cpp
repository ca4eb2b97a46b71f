// Row selection as pure data over real tables and any mask, and the
// first-call latch of a family's pointer.
#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_memory/qv_memory_families.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using QuovantSoftware::select_row;

template <class Impl>
std::string_view selected_name(uint32_t mask)
{
    return Impl::names[select_row(Impl::table.data(), Impl::tableSize, mask)];
}

struct SelectionCase {
    uint32_t mask;
    std::string_view copyNonTemporal;
    std::string_view copyTemporal;
    std::string_view setNonTemporal;
};

// The vendor and ERMS rows, which win by their place in the table rather
// than by what they require; the rising ladders are qv_kernel_check
// --ladders. Nothing is executed: masks no processor has are fine here.
const SelectionCase kSelections[] = {
    {eCpu_plain, "qv_copy_memory_non_temporal_reference", "qv_copy_memory_temporal_reference",
     "qv_set_memory_byte_non_temporal_reference"},
    {0xFFFFFFFF, "qv_copy_memory_non_temporal_erms_asm", "qv_copy_memory_temporal_penryn_asm",
     "qv_set_memory_byte_non_temporal_erms_asm"},
    // ERMS with Intel SSE4.1 takes the ERMS row; without ERMS the SSE4.1 row.
    {eCpu_penryn | eCpu_erms, "qv_copy_memory_non_temporal_erms_asm", "qv_copy_memory_temporal_penryn_asm",
     "qv_set_memory_byte_non_temporal_erms_asm"},
    {eCpu_penryn, "qv_copy_memory_non_temporal_penryn_asm", "qv_copy_memory_temporal_penryn_asm",
     "qv_set_memory_byte_non_temporal_sse2_asm"},
    // AMD with SSE4.1 but no ERMS: the AMD SSE3 row, the SSE4.1 one wants Intel.
    {eCpu_sse41 | eCpu_AMD, "qv_copy_memory_non_temporal_venice_asm", "qv_copy_memory_temporal_venice_asm",
     "qv_set_memory_byte_non_temporal_sse2_asm"},
    {eCpu_sse2 | eCpu_AMD, "qv_copy_memory_non_temporal_clawhammer_asm", "qv_copy_memory_temporal_clawhammer_asm",
     "qv_set_memory_byte_non_temporal_sse2_asm"},
    {eCpu_sse3 | eCpu_Intel, "qv_copy_memory_non_temporal_prescott_asm", "qv_copy_memory_temporal_prescott_asm",
     "qv_set_memory_byte_non_temporal_sse2_asm"},
    // Neither vendor: the copies fall back to the reference.
    {eCpu_avx2, "qv_copy_memory_non_temporal_reference", "qv_copy_memory_temporal_reference",
     "qv_set_memory_byte_non_temporal_sse2_asm"},
    // ERMS alone, without any SSE bit, still takes the ERMS rows.
    {eCpu_erms, "qv_copy_memory_non_temporal_erms_asm", "qv_copy_memory_temporal_reference",
     "qv_set_memory_byte_non_temporal_erms_asm"},
    // The AMD generation mask of a processor without AVX state.
    {eCpu_barcelona, "qv_copy_memory_non_temporal_venice_asm", "qv_copy_memory_temporal_venice_asm",
     "qv_set_memory_byte_non_temporal_sse2_asm"},
};

TEST(SelectRow, MemoryFamiliesUnderAnyMask)
{
    for (const SelectionCase& c : kSelections) {
        SCOPED_TRACE(testing::Message() << "mask 0x" << std::hex << c.mask);
        EXPECT_EQ(selected_name<qv_copy_memory_non_temporal_namespace::impl>(c.mask), c.copyNonTemporal);
        EXPECT_EQ(selected_name<qv_copy_memory_temporal_namespace::impl>(c.mask), c.copyTemporal);
        EXPECT_EQ(selected_name<qv_set_memory_byte_non_temporal_namespace::impl>(c.mask), c.setNonTemporal);
    }
}

// A table in the form of the block-codec families: the BMI row needs no SSE bit.
using row_t = QuovantSoftware::impl_table_row<void (*)()>;
constexpr row_t kBmiTable[] = {{nullptr, eCpu_plain, 0}, {nullptr, eCpu_sse2, 0}, {nullptr, eCpu_bmi, 0}};
constexpr row_t kSingle[] = {{nullptr, eCpu_plain, 0}};
constexpr row_t kNested[] = {{nullptr, eCpu_plain, 0}, {nullptr, eCpu_sse2, 0}, {nullptr, eCpu_sse3s, 0},
                             {nullptr, eCpu_sse41, 0}, {nullptr, eCpu_avx2, 0}, {nullptr, eCpu_avx512bwvl, 0}};

TEST(SelectRow, LastFittingRowWins)
{
    EXPECT_EQ(select_row(kSingle, 1, 0), 0u);
    EXPECT_EQ(select_row(kSingle, 1, 0xFFFFFFFF), 0u);
    EXPECT_EQ(select_row(kBmiTable, 3, eCpu_bmi), 2u);
    EXPECT_EQ(select_row(kBmiTable, 3, eCpu_abm), 0u) << "ABM without BMI1";
    EXPECT_EQ(select_row(kBmiTable, 3, eCpu_bmi2 | eCpu_sse2), 2u);
    EXPECT_EQ(select_row(kNested, 6, 0xFFFFFFFF), 5u);
    EXPECT_EQ(select_row(kNested, 6, eCpu_avx512bw), 4u) << "BW without VL";
    EXPECT_EQ(select_row(kNested, 6, eCpu_avx), 3u);
    EXPECT_EQ(select_row(kNested, 6, eCpu_sse42 | eCpu_Intel), 3u);
    EXPECT_EQ(select_row(kNested, 6, eCpu_sse3), 1u) << "SSE3 without SSSE3";
    EXPECT_EQ(select_row(kNested, 6, eCpu_sse), 0u);
    static_assert(select_row(kNested, 6, eCpu_avx2) == 4, "selection is usable at compile time");
}

// A family of our own whose rows report which of them ran; their masks need
// features this host may lack, which is harmless since they are plain C++.
namespace probe_namespace {
using function_t = int (*)(int, int*);
std::atomic<int> calls[3];
int probe_reference(int x, int* seen)
{
    calls[0]++;
    *seen = 0;
    return x + 1;
}
int probe_avx2_asm(int x, int* seen)
{
    calls[1]++;
    *seen = 1;
    return x + 2;
}
int probe_avx512vbmi2_asm(int x, int* seen)
{
    calls[2]++;
    *seen = 2;
    return x + 3;
}
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(probe_reference, eCpu_plain),
    QV_KERNEL_VARIANT(probe_avx2_asm, eCpu_avx2),
    QV_KERNEL_VARIANT(probe_avx512vbmi2_asm, eCpu_avx512vbmi2),
};
using impl = QuovantSoftware::kernel_family<variants>;

// Two slots of an outer table, resolved by the same template.
inline constinit QuovantSoftware::kernel_pointer<function_t> slots[2] = {
    QuovantSoftware::kernel_pointer<function_t>{QuovantSoftware::init_pointer_of<impl, slots, 0>},
    QuovantSoftware::kernel_pointer<function_t>{QuovantSoftware::init_pointer_of<impl, slots, 1>},
};
} // namespace probe_namespace

class FirstCall : public testing::Test {
protected:
    void TearDown() override { qvSetCpuType(eCpu_UNKNOWN); }
};

TEST_F(FirstCall, ResolvesOnceWithTheMaskOfThatCall)
{
    using namespace probe_namespace;
    using impl_table_t = impl::impl_table_t;
    static_assert(sizeof(impl_table_t) == 16);
    static_assert(impl::tableSize == 3 && impl::table.size() == 3, "the row count is known at compile time");
    static_assert(impl::family == "probe");
    auto& p = impl::p;
    qvSetCpuType(eCpu_avx2);
    int seen = -1;
    EXPECT_EQ(p(10, &seen), 12) << "the first call is passed on with its arguments and result";
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(p.load(), &probe_avx2_asm);

    // A later mask changes nothing for a family already resolved.
    qvSetCpuType(eCpu_avx512vbmi2);
    EXPECT_EQ(p(20, &seen), 22);
    EXPECT_EQ(seen, 1);

    // ...but decides for a slot that has not been called yet.
    EXPECT_EQ(slots[1](0, &seen), 3);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(slots[1].load(), &probe_avx512vbmi2_asm);
    constexpr auto unresolved = QuovantSoftware::init_pointer_of<impl, slots, 0>;
    EXPECT_EQ(slots[0].load(), unresolved) << "slot 0 still unresolved";
}

// A second family over the same functions, raced on its first call: a
// family is its table, so another table is another pointer.
namespace raced_namespace {
using probe_namespace::function_t;
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(probe_namespace::probe_reference, eCpu_plain),
    QV_KERNEL_VARIANT(probe_namespace::probe_avx2_asm, eCpu_avx2),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace raced_namespace

TEST_F(FirstCall, ConcurrentFirstCallsAgree)
{
    qvSetCpuType(eCpu_plain);
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&wrong] {
            for (int i = 0; i < 100; ++i) {
                int seen = -1;
                if (raced_namespace::impl::p(i, &seen) != i + 1 || seen != 0)
                    wrong++;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(raced_namespace::impl::p.load(), &probe_namespace::probe_reference);
}

} // namespace
