// The entry points against the registered families, the rows named
// processors get, the first-call latch and the routing of the record-testing
// MCU entry points.
#include "qv_codec/qv_codec.h"
#include "qv_codec/qv_codec_dispatch.h"
#include "qv_codec/block/qv_codec_block_families.h"
#include "qv_codec/tests/qv_codec_entry_points.h"
#include "qv_test_system/kernel_registry.h"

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
using qv_codec_test::entry_routing;
using qv_codec_test::entry_points;

// The codec's families as its check units register them.
std::vector<const qvts::RegisteredFamily*> codec_families()
{
    // The result points into the registry instead of copying it, so it holds only as long as the
    // registry's entries stay where they are. A family belongs to the codec when the source path
    // it registered with holds the folder, written with forward slashes.
    std::vector<const qvts::RegisteredFamily*> out;
    for (const auto& f : qvts::registered_families())
        if (f.source.find("/qv_codec/") != std::string_view::npos)
            out.push_back(&f);
    return out;
}

// First family of that name among the codec's own, or null when there is none. A family registered
// from another folder is not found even if its name matches.
const qvts::RegisteredFamily* find_family(std::string_view name)
{
    for (const auto* f : codec_families())
        if (f->family == name)
            return f;
    return nullptr;
}

// Every entry point calls registered families: one, or two where pbAlpha
// picks the family; none registered twice.
TEST(FamilyList, EveryEntryPointCallsRegisteredFamilies)
{
    // An empty table would let the loop below pass without checking a thing.
    ASSERT_FALSE(entry_points().empty());
    std::set<std::string_view> names;
    for (const auto& e : entry_points()) {
        SCOPED_TRACE(std::string(e.name));
        EXPECT_TRUE(names.insert(e.name).second) << "registered twice";
        const bool alpha = e.routing == entry_routing::alpha_then_width16 || e.routing == entry_routing::alpha_only;
        // Holds in both directions: a pair registered as width16 fails, and so does a single
        // family registered as alpha_only.
        EXPECT_EQ(e.families[1].empty(), !alpha);
        for (auto family : e.families)
            if (!family.empty()) {
                EXPECT_NE(find_family(family), nullptr) << family << " is not registered";
            }
    }
}

// ...and every registered family is called by exactly one entry point, so a
// family added without its entry point, or an entry point without its
// family, fails here.
TEST(FamilyList, EveryRegisteredFamilyHasOneEntryPoint)
{
    const auto families = codec_families();
    ASSERT_FALSE(families.empty());
    for (const auto* f : families) {
        SCOPED_TRACE(std::string(f->family));
        // Both family slots are searched, so a family shared by two entry points, or named twice
        // by one, counts 2 and fails just as an uncalled one does with 0.
        size_t callers = 0;
        for (const auto& e : entry_points())
            callers += std::count(e.families.begin(), e.families.end(), f->family);
        EXPECT_EQ(callers, 1u);
        EXPECT_TRUE(f->family.ends_with("_16s") || f->family.ends_with("_8u") || f->family == "qv_copy_bit_stream_jpeg");
    }
}

// The rows named processors get; every other row of every ladder is held
// against the selection rule by qv_kernel_check --ladders.
TEST(Selection, NamedRowsUnderNamedMasks)
{
    // Runs the library's own select_row on a registered family. The rows are copied in their order
    // into the row type it takes, so the index it returns also fits f.rows and yields the row's
    // name.
    auto select = [](const qvts::RegisteredFamily& f, uint32_t mask) {
        std::vector<QuovantSoftware::impl_table_row<const void*>> rows;
        for (const auto& r : f.rows)
            rows.push_back({r.function, r.requiredCpu, 0});
        return f.rows[QuovantSoftware::select_row(rows.data(), rows.size(), mask)].name;
    };
    // One mask, two outcomes: the first family has an avx2 row to take, while the second is
    // expected to settle for its avx row under the same mask.
    EXPECT_EQ(select(*find_family("qv_do_8x8_dct_scale_16s"), eCpu_avx2), "qv_do_8x8_dct_scale_16s_avx2_asm");
    EXPECT_EQ(select(*find_family("qv_do_8x8_dct_16s"), eCpu_avx2), "qv_do_8x8_dct_16s_avx_asm");
    // Tables of one row take their reference whatever the processor has.
    for (std::string_view name : {"qv_quantize_on_value_16s", "qv_do_8x8_idct_scaled15_16s",
                                  "qv_save_420_mcu_to_xyzy_mpeg2_8u"}) {
        const qvts::RegisteredFamily* f = find_family(name);
        ASSERT_NE(f, nullptr) << name;
        // With all 32 bits set no processor requirement can rule a row out, so a faster row added
        // to one of these tables shows up here.
        EXPECT_EQ(select(*f, 0xFFFFFFFFu), std::string(name) + "_reference");
    }
}

// --- first call, each in a process of its own ------------------------------

using scale_impl = qv_do_8x8_dct_scale_16s_namespace::impl;

// Tells which row the first call left in the family pointer by comparing it with the function in
// the table.
bool scale_row_is(size_t row)
{
    return scale_impl::p.load() == scale_impl::table[row].pFunction;
}

// Made for its effect on the family pointer; the zero block's result is not looked at.
void one_call()
{
    int16_t b[64] = {};
    qvDo8x8DCTScale_16s(b, 1);
}

TEST(Selection, PlainBeforeTheFirstCallTakesRowZero)
{
    // The threadsafe style starts the test program anew for the child, so the family pointer there
    // has not been touched by calls that earlier tests made in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code, since a failed expectation inside it would not
    // reach the parent. The type has to be set before one_call, which is what fixes the row.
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
    // The expected row is worked out before qvSetCpuType, while the processor's own type is still
    // in force. The second call must then leave the pointer on that row although plain is now set.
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
    // A start gate: the main thread waits until 16 threads have counted themselves ready, then
    // opens go, so their first calls fall as close together as possible. Success needs correct
    // output in each thread as well as the right row in the pointer afterwards.
    EXPECT_EXIT(
        {
            std::atomic<int> ready{0};
            std::atomic<bool> go{false};
            std::atomic<int> wrong{0};
            std::vector<std::thread> threads;
            for (int t = 0; t < 16; ++t)
                threads.emplace_back([&, t] {
                    int16_t b[64], want[64];
                    // Values run from -128 to 126 and differ by thread: i = 63, t = 15 gives 2496
                    // % 255 - 128 = 73.
                    for (int i = 0; i < 64; ++i)
                        b[i] = want[i] = static_cast<int16_t>((i * 37 + t * 11) % 255 - 128);
                    // Called by name and before the gate, so the expected result does not go
                    // through the family pointer whose first use is being tested.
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

// Two tables make two family types, each with its own pointer, so a spy in one leaves the other
// alone.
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
    // With spies in the pointers the outcome does not depend on the processor: a dispatched call
    // counts as 'p' whichever row would have run. The old pointers go back in after the call.
    const auto saved0 = with_alpha::p.exchange(&counting_pointer<0>);
    const auto saved1 = without_alpha::p.exchange(&counting_pointer<1>);
    entry(&rec);
    with_alpha::p.store(saved0);
    without_alpha::p.store(saved1);
    std::string s;
    for (int n = 0; n < 2; ++n) {
        // The letter is repeated once per call, so a double dispatch reads "pp0" and no call at
        // all gives an empty string; both fail the comparison.
        s += std::string(gPointerCalls[n], 'p') + (gPointerCalls[n] ? std::to_string(n) : "");
        s += std::string(gReferenceCalls[n], 'r') + (gReferenceCalls[n] ? std::to_string(n) : "");
    }
    return s;
}

void entry_width16(const QV_LOAD_MCU* r) { route_mcu<with_alpha, route::width16>(r); }
void entry_even(const QV_LOAD_MCU* r) { route_mcu<with_alpha, route::width16_even_height>(r); }
// The family for a given alpha plane comes first, and the digits in the expected strings follow
// that order.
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
    // Row three traced: width 8 without alpha sends both single-family routes to reference 0. The
    // alpha routes pick family 1, where the width test gives "r1" and alpha_only, which has no
    // width test, still gives "p1".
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
