// The entry points' choice between the memory families and what they do
// with a row's failure. Every row against memcpy and memset is in the
// kernel check (qv_memory_check.cpp).
#include "qv_memory/qv_memory.h"
#include "qv_memory/qv_memory_families.h"

#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/kernel_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {


// Expected fill bytes from the value's little-endian bytes, element after
// element from the destination's first byte.
void expected_fill(std::vector<unsigned char>& out, size_t elementSize, uint32_t value, size_t count)
{
    out.resize(elementSize * count);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * (i % elementSize)));
}

// Spies stand in for a family's pointer while a test watches which family
// an entry point calls.
enum class Called { None, Temporal, NonTemporal };
Called g_called = Called::None;

template <Called Which, class... A>
void spy(A...)
{
    g_called = Which;
}

template <class... A>
void thrower(A...)
{
    throw std::runtime_error("kernel failure");
}

template <class Pointer>
class SpyScope {
public:
    SpyScope(Pointer& p, typename Pointer::function_t f) : m_p(p), m_saved(p.exchange(f)) {}
    ~SpyScope() { m_p.store(m_saved); }

private:
    Pointer& m_p;
    typename Pointer::function_t m_saved;
};

template <class Pointer, class Call>
void expect_family_by_count(Pointer& temporal, Pointer& nonTemporal, size_t count, Called expected, Call call)
{
    SpyScope t(temporal, spy<Called::Temporal>);
    SpyScope nt(nonTemporal, spy<Called::NonTemporal>);
    g_called = Called::None;
    EXPECT_EQ(call(count), QV_STATUS_OK);
    EXPECT_EQ(g_called, expected) << "count " << count;
}

// A quarter of the L2 cache is still written with ordinary stores; one
// element more, counted in bytes, is streamed.
TEST(FrontEnd, TemporalLimitIsAQuarterOfTheL2CountedInBytes)
{
    const size_t limit = qvGetCpuL2CacheSize() / 4;
    ASSERT_GT(limit, 4u);
    using ct = qv_copy_memory_temporal_namespace::impl;
    using cn = qv_copy_memory_non_temporal_namespace::impl;
    using bt = qv_set_memory_byte_temporal_namespace::impl;
    using bn = qv_set_memory_byte_non_temporal_namespace::impl;
    using wt = qv_set_memory_word_temporal_namespace::impl;
    using wn = qv_set_memory_word_non_temporal_namespace::impl;
    using dt = qv_set_memory_dword_temporal_namespace::impl;
    using dn = qv_set_memory_dword_non_temporal_namespace::impl;
    auto copy = [](size_t n) { return qvCopyMemory(nullptr, nullptr, n); };
    expect_family_by_count(ct::p, cn::p, limit, Called::Temporal, copy);
    expect_family_by_count(ct::p, cn::p, limit + 1, Called::NonTemporal, copy);

    auto bytes = [](size_t n) { return qvSetMemoryByte(nullptr, 0, n); };
    expect_family_by_count(bt::p, bn::p, limit, Called::Temporal, bytes);
    expect_family_by_count(bt::p, bn::p, limit + 1, Called::NonTemporal, bytes);

    // limit / 2 + 1 words are fewer elements than the limit but more bytes.
    auto words = [](size_t n) { return qvSetMemoryWord(nullptr, 0, n); };
    expect_family_by_count(wt::p, wn::p, limit / 2, Called::Temporal, words);
    expect_family_by_count(wt::p, wn::p, limit / 2 + 1, Called::NonTemporal, words);

    auto dwords = [](size_t n) { return qvSetMemoryDword(nullptr, 0, n); };
    expect_family_by_count(dt::p, dn::p, limit / 4, Called::Temporal, dwords);
    expect_family_by_count(dt::p, dn::p, limit / 4 + 1, Called::NonTemporal, dwords);

    // Counts whose byte size does not fit in size_t still take the streaming path.
    expect_family_by_count(dt::p, dn::p, SIZE_MAX / 2, Called::NonTemporal, dwords);
}

TEST(FrontEnd, AnEscapedExceptionBecomesAStatus)
{
    {
        SpyScope s(qv_copy_memory_non_temporal_namespace::impl::p, thrower<void*, const void*, size_t>);
        EXPECT_EQ(qvCopyMemoryNonTemporal(nullptr, nullptr, 1), QV_ERROR_EXCEPTION_OCCURED);
        EXPECT_EQ(qvCopyMemory(nullptr, nullptr, SIZE_MAX), QV_ERROR_EXCEPTION_OCCURED);
    }
    {
        SpyScope s(qv_set_memory_word_temporal_namespace::impl::p, thrower<void*, uint32_t, size_t>);
        EXPECT_EQ(qvSetMemoryWord(nullptr, 0, 1), QV_ERROR_EXCEPTION_OCCURED);
    }
}

// Through the entry points, as a forced processor type leaves them.
TEST(FrontEnd, EntryPointsCopyAndFillThroughTheRowOfTheProcessorType)
{
    // Past the temporal limit, so that the plain entry points stream too.
    const size_t big = qvGetCpuL2CacheSize() / 4 + 100;
    std::vector<unsigned char> src(big + 64), dst(big + 64, 0xEE);
    qvts::fill_random(src.data(), src.size(), qvts::test_rng());
    for (size_t n : {size_t{0}, size_t{5}, size_t{333}, big}) {
        ASSERT_EQ(qvCopyMemory(dst.data() + 3, src.data(), n), QV_STATUS_OK);
        ASSERT_EQ(std::memcmp(dst.data() + 3, src.data(), n), 0) << n;
        ASSERT_EQ(dst[3 + n], 0xEE);
        ASSERT_EQ(qvCopyMemoryTemporal(dst.data() + 1, src.data() + 2, n), QV_STATUS_OK);
        ASSERT_EQ(std::memcmp(dst.data() + 1, src.data() + 2, n), 0) << n;
        ASSERT_EQ(qvCopyMemoryNonTemporal(dst.data(), src.data() + 7, n), QV_STATUS_OK);
        ASSERT_EQ(std::memcmp(dst.data(), src.data() + 7, n), 0) << n;
    }

    std::vector<unsigned char> expected;
    const struct {
        eQvStatus (*fill)(void*, uint32_t, size_t);
        size_t size;
        uint32_t value;
    } fills[] = {
        {qvSetMemoryByte, 1, 0x1AB},          {qvSetMemoryByteTemporal, 1, 0x17},
        {qvSetMemoryByteNonTemporal, 1, 0x29}, {qvSetMemoryWord, 2, 0x12345},
        {qvSetMemoryWordTemporal, 2, 0xA55A},  {qvSetMemoryWordNonTemporal, 2, 0x0102},
        {qvSetMemoryDword, 4, 0xDEADBEEF},     {qvSetMemoryDwordTemporal, 4, 0x01020304},
        {qvSetMemoryDwordNonTemporal, 4, 0xCAFEF00D},
    };
    for (const auto& f : fills) {
        for (size_t count : {size_t{0}, size_t{77}, big / f.size}) {
            std::memset(dst.data(), 0xEE, dst.size());
            ASSERT_EQ(f.fill(dst.data() + 1, f.value, count), QV_STATUS_OK);
            expected_fill(expected, f.size, f.value, count);
            ASSERT_EQ(qvts::first_difference(dst.data() + 1, expected.data(), expected.size()), -1)
                << f.size << "/" << count;
            ASSERT_EQ(dst[1 + expected.size()], 0xEE);
        }
    }

    alignas(32) unsigned char a[128], b[160];
    std::memcpy(a, src.data(), 128);
    std::memset(b, 0x11, sizeof b);
    qvCopy128BytesMemory(b, a);
    EXPECT_EQ(std::memcmp(a, b, 128), 0);
    EXPECT_EQ(b[128], 0x11);
    qvZero64ByteMemory(b + 1, 2);
    EXPECT_EQ(b[0], a[0]);
    for (size_t i = 1; i <= 128; ++i)
        ASSERT_EQ(b[i], 0);
    EXPECT_EQ(b[129], 0x11);
    qvZero64ByteMemory(b, 0);
    EXPECT_EQ(b[0], a[0]);
}

template <class Impl, class Pointer>
void expect_resolved_for_cpu_type(const Pointer& p)
{
    const auto expected = Impl::table[QuovantSoftware::select_row(Impl::table.data(), Impl::tableSize, qvGetCpuType())];
    EXPECT_EQ(p.load(), expected.pFunction) << qvts::family_name<Impl>() << " under "
                                            << qvts::cpu_mask_name(qvGetCpuType());
}

TEST(FrontEnd, PointersHoldTheRowOfTheProcessorType)
{
    alignas(32) unsigned char a[128] = {}, b[128];
    qvCopyMemoryTemporal(b, a, 1);
    qvCopyMemoryNonTemporal(b, a, 1);
    qvSetMemoryByteTemporal(b, 0, 1);
    qvSetMemoryWordNonTemporal(b, 0, 1);
    qvSetMemoryDwordNonTemporal(b, 0, 1);
    qvZero64ByteMemory(b, 1);
    qvCopy128BytesMemory(b, a);
    expect_resolved_for_cpu_type<qv_copy_memory_temporal_namespace::impl>(qv_copy_memory_temporal_namespace::impl::p);
    expect_resolved_for_cpu_type<qv_copy_memory_non_temporal_namespace::impl>(
        qv_copy_memory_non_temporal_namespace::impl::p);
    expect_resolved_for_cpu_type<qv_set_memory_byte_temporal_namespace::impl>(
        qv_set_memory_byte_temporal_namespace::impl::p);
    expect_resolved_for_cpu_type<qv_set_memory_word_non_temporal_namespace::impl>(
        qv_set_memory_word_non_temporal_namespace::impl::p);
    expect_resolved_for_cpu_type<qv_set_memory_dword_non_temporal_namespace::impl>(
        qv_set_memory_dword_non_temporal_namespace::impl::p);
    expect_resolved_for_cpu_type<qv_zero_64byte_memory_namespace::impl>(qv_zero_64byte_memory_namespace::impl::p);
    expect_resolved_for_cpu_type<qv_copy_128bytes_memory_namespace::impl>(qv_copy_128bytes_memory_namespace::impl::p);
}

} // namespace
