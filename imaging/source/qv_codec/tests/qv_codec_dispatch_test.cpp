// The family list, the tables built so far against it, row selection, the
// first-call latch and the routing of the record-testing MCU entry points.
#include "qv_codec/qv_codec.h"
#include "qv_codec/qv_codec_dispatch.h"
#include "qv_codec/qv_codec_family_list.h"
#include "qv_codec/tests/qv_codec_built_families.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace QuovantSoftware::codec;
using qv_codec_test::built_families;

TEST(FamilyList, CountsAndEntryPoints)
{
    std::set<std::string_view> families, entries;
    for (const auto& f : kFamilies) {
        EXPECT_TRUE(families.insert(f.family).second) << f.family << " listed twice";
        entries.insert(f.entryPoint);
        for (auto tag : f.tags) {
            if (!tag.empty()) {
                EXPECT_NE(tag_mask(tag), 0xFFFFFFFFu) << f.family << ": unknown tag " << tag;
            }
        }
        EXPECT_TRUE(f.family.substr(f.family.size() - 4) == "_16s" || f.family.substr(f.family.size() - 3) == "_8u" ||
                    f.family == "qv_copy_bit_stream_jpeg")
            << f.family;
    }
    EXPECT_EQ(families.size(), 122u);
    EXPECT_EQ(entries.size(), 117u);
    std::set<std::string_view> listed;
    size_t plain = 0, testing = 0, special = 0, chooseTwo = 0;
    for (const auto& e : kEntryPoints) {
        EXPECT_TRUE(listed.insert(e.name).second);
        EXPECT_TRUE(entries.count(e.name)) << e.name;
        switch (e.routing) {
        case entry_routing::plain: ++plain; break;
        case entry_routing::partial_byte_only: ++special; break;
        default: ++testing;
        }
        size_t n = 0;
        for (const auto& f : kFamilies)
            n += f.entryPoint == e.name;
        const bool alpha = e.routing == entry_routing::alpha_then_width16 || e.routing == entry_routing::alpha_only;
        EXPECT_EQ(n, alpha ? 2u : 1u) << e.name;
        chooseTwo += n == 2;
    }
    EXPECT_EQ(plain, 86u);
    EXPECT_EQ(testing, 30u);
    EXPECT_EQ(special, 1u);
    EXPECT_EQ(chooseTwo, 5u);
    size_t referenceOnly = 0, rows = 0;
    for (const auto& f : kFamilies) {
        const size_t n = std::count_if(f.tags.begin(), f.tags.end(), [](auto t) { return !t.empty(); });
        referenceOnly += n == 0;
        rows += n;
    }
    EXPECT_EQ(referenceOnly, 5u);
    // 201 rows, and the AVX2 rows of the two MCU inverse DCTs and of the
    // three motion-JPEG 4:2:2 BGR saves.
    EXPECT_EQ(rows, 206u);
}

// Every built table is its listed ladder: the tags in order, row names
// <family>_<tag>_asm, masks of the tags, no function twice.
TEST(FamilyList, BuiltTablesFollowTheList)
{
    std::string notBuilt;
    const auto built = built_families();
    for (const auto& entry : kFamilies) {
        auto it = std::find_if(built.begin(), built.end(), [&](const auto& b) { return b.name == entry.family; });
        if (it == built.end()) {
            notBuilt += (notBuilt.empty() ? "" : " ") + std::string(entry.family);
            continue;
        }
        SCOPED_TRACE(std::string(entry.family));
        std::vector<std::string_view> tags;
        for (auto t : entry.tags)
            if (!t.empty())
                tags.push_back(t);
        ASSERT_EQ(it->rowNames.size(), tags.size() + 1);
        EXPECT_EQ(it->rowNames[0], std::string(entry.family) + "_reference");
        EXPECT_EQ(it->masks[0], 0u);
        for (size_t i = 0; i < tags.size(); ++i) {
            EXPECT_EQ(it->rowNames[i + 1], std::string(entry.family) + "_" + std::string(tags[i]) + "_asm");
            EXPECT_EQ(it->masks[i + 1], tag_mask(tags[i]));
        }
        std::set<const void*> distinct(it->functions.begin(), it->functions.end());
        EXPECT_EQ(distinct.size(), it->functions.size()) << "a function serves two rows";
    }
    std::printf("families not yet built (%zu of %zu): %s\n", std::size(kFamilies) - built.size(), std::size(kFamilies),
                notBuilt.c_str());
    EXPECT_EQ(built.size(), 122u);
}

TEST(Selection, LastFittingRowWins)
{
    const auto built = built_families();
    auto find = [&](std::string_view n) {
        return *std::find_if(built.begin(), built.end(), [&](const auto& b) { return b.name == n; });
    };
    const auto scale = find("qv_do_8x8_dct_scale_16s"), plain = find("qv_do_8x8_dct_16s");
    EXPECT_EQ(scale.rowNames[scale.select(eCpu_avx2)], "qv_do_8x8_dct_scale_16s_avx2_asm");
    EXPECT_EQ(plain.rowNames[plain.select(eCpu_avx2)], "qv_do_8x8_dct_16s_avx_asm");
    EXPECT_EQ(scale.rowNames[scale.select(eCpu_avx512bwvl)], "qv_do_8x8_dct_scale_16s_avx512bwvl_asm");
    EXPECT_EQ(scale.select(eCpu_sse3s), 1u);
    for (const auto& f : built) {
        SCOPED_TRACE(std::string(f.name));
        EXPECT_EQ(f.select(eCpu_plain), 0u);
        // A mask lacking any one bit a row needs selects an earlier row.
        for (size_t i = 1; i < f.masks.size(); ++i)
            for (uint32_t bit = 1; bit != 0; bit <<= 1) {
                if (f.masks[i] & bit) {
                    EXPECT_LT(f.select(f.masks[i] & ~bit), i) << "row " << i << " without bit " << bit;
                }
            }
        if (f.masks.size() == 1)
            EXPECT_EQ(f.select(0xFFFFFFFFu), 0u);
        else
            EXPECT_EQ(f.select(0xFFFFFFFFu), f.masks.size() - 1);
    }
}

// --- first call, each in a process of its own ------------------------------

using scale_impl = qv_do_8x8_dct_scale_16s_namespace::impl;

bool scale_row_is(size_t row)
{
    return scale_impl::p.load() == scale_impl::table[row].pFunction;
}

void one_call()
{
    int16_t b[64] = {};
    qvDo8x8DCTScale_16s(b, 1);
}

TEST(Selection, PlainBeforeTheFirstCallTakesRowZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qvSetCpuType(eCpu_plain);
            one_call();
            std::_Exit(scale_row_is(0) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Selection, PlainAfterTheFirstCallChangesNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            one_call();
            const size_t picked = QuovantSoftware::select_row(scale_impl::table.data(), scale_impl::tableSize, qvGetCpuType());
            qvSetCpuType(eCpu_plain);
            one_call();
            std::_Exit(scale_row_is(picked) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Selection, SixteenThreadsMakeTheFirstCallAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atomic<int> ready{0};
            std::atomic<bool> go{false};
            std::atomic<int> wrong{0};
            std::vector<std::thread> threads;
            for (int t = 0; t < 16; ++t)
                threads.emplace_back([&, t] {
                    int16_t b[64], want[64];
                    for (int i = 0; i < 64; ++i)
                        b[i] = want[i] = static_cast<int16_t>((i * 37 + t * 11) % 255 - 128);
                    qv_do_8x8_dct_scale_16s_reference(want, 1);
                    ++ready;
                    while (!go.load())
                        std::this_thread::yield();
                    qvDo8x8DCTScale_16s(b, 1);
                    if (!std::equal(b, b + 64, want))
                        ++wrong;
                });
            while (ready.load() < 16)
                std::this_thread::yield();
            go = true;
            for (auto& th : threads)
                th.join();
            const size_t picked = QuovantSoftware::select_row(scale_impl::table.data(), scale_impl::tableSize, qvGetCpuType());
            std::_Exit(wrong.load() == 0 && scale_row_is(picked) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// --- the routing template on stand-in families ------------------------------

int gReferenceCalls[2], gRowCalls[2], gPointerCalls[2];

void stand_in0_reference(const QV_LOAD_MCU*) { ++gReferenceCalls[0]; }
void stand_in1_reference(const QV_LOAD_MCU*) { ++gReferenceCalls[1]; }
void stand_in0_sse2_asm(const QV_LOAD_MCU*) { ++gRowCalls[0]; }
void stand_in1_sse2_asm(const QV_LOAD_MCU*) { ++gRowCalls[1]; }
template <int N>
void counting_pointer(const QV_LOAD_MCU*) { ++gPointerCalls[N]; }

inline constexpr QuovantSoftware::kernel_variant<void (*)(const QV_LOAD_MCU*)> kStandIn0[] = {
    QV_KERNEL_VARIANT(stand_in0_reference, eCpu_plain),
    QV_KERNEL_VARIANT(stand_in0_sse2_asm, eCpu_sse2),
};
inline constexpr QuovantSoftware::kernel_variant<void (*)(const QV_LOAD_MCU*)> kStandIn1[] = {
    QV_KERNEL_VARIANT(stand_in1_reference, eCpu_plain),
    QV_KERNEL_VARIANT(stand_in1_sse2_asm, eCpu_sse2),
};
using with_alpha = QuovantSoftware::kernel_family<kStandIn0>;
using without_alpha = QuovantSoftware::kernel_family<kStandIn1>;

// Which way one call went: 'p' through the family pointer, 'r' straight to
// the reference; the digit is the family.
std::string went(void (*entry)(const QV_LOAD_MCU*), const QV_LOAD_MCU& rec)
{
    std::fill(std::begin(gReferenceCalls), std::end(gReferenceCalls), 0);
    std::fill(std::begin(gPointerCalls), std::end(gPointerCalls), 0);
    const auto saved0 = with_alpha::p.exchange(&counting_pointer<0>);
    const auto saved1 = without_alpha::p.exchange(&counting_pointer<1>);
    entry(&rec);
    with_alpha::p.store(saved0);
    without_alpha::p.store(saved1);
    std::string s;
    for (int n = 0; n < 2; ++n) {
        s += std::string(gPointerCalls[n], 'p') + (gPointerCalls[n] ? std::to_string(n) : "");
        s += std::string(gReferenceCalls[n], 'r') + (gReferenceCalls[n] ? std::to_string(n) : "");
    }
    return s;
}

void entry_width16(const QV_LOAD_MCU* r) { route_mcu<with_alpha, route::width16>(r); }
void entry_even(const QV_LOAD_MCU* r) { route_mcu<with_alpha, route::width16_even_height>(r); }
void entry_alpha_width16(const QV_LOAD_MCU* r) { route_mcu_alpha<with_alpha, without_alpha, route::width16>(r); }
void entry_alpha_only(const QV_LOAD_MCU* r) { route_mcu_alpha<with_alpha, without_alpha, route::alpha_only>(r); }

TEST(Routing, RecordTestsPickFamilyOrReference)
{
    uint8_t alpha[16];
    struct Case {
        uint32_t width, height;
        bool alpha;
        const char *w16, *even, *alphaW16, *alphaOnly;
    };
    const Case cases[] = {
        {16, 8, false, "p0", "p0", "p1", "p1"},
        {16, 7, false, "p0", "r0", "p1", "p1"}, // odd height: only the 4:2:0 saves care
        {8, 8, false, "r0", "r0", "r1", "p1"},
        {17, 8, true, "r0", "r0", "r0", "p0"},  // wider is not 16 either
        {16, 8, true, "p0", "p0", "p0", "p0"},
        {8, 7, true, "r0", "r0", "r0", "p0"},
    };
    for (const Case& c : cases) {
        QV_LOAD_MCU rec{};
        rec.width = c.width;
        rec.height = c.height;
        rec.pbAlpha = c.alpha ? alpha : nullptr;
        SCOPED_TRACE("width " + std::to_string(c.width) + " height " + std::to_string(c.height) +
                     (c.alpha ? " alpha" : ""));
        EXPECT_EQ(went(entry_width16, rec), c.w16);
        EXPECT_EQ(went(entry_even, rec), c.even);
        EXPECT_EQ(went(entry_alpha_width16, rec), c.alphaW16);
        EXPECT_EQ(went(entry_alpha_only, rec), c.alphaOnly);
    }
}

} // namespace
