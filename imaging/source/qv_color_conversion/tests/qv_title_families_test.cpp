// The compositing's 43 kernel families as a whole: each table's size, the
// vector rows per instruction set, every family in the kernel check's list,
// and, in one process per forced processor mask, the row each family's
// pointer takes on its first call: the last row whose instruction set the
// mask holds, read from the row's name.
#include <gtest/gtest.h>

#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_families.h"
#include "qv_color_conversion/qv_packed_422_title/qv_packed_422_title_families.h"
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_families.h"
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_families.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_test_system/kernel_registry.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

struct FamilyFacts {
    std::string name;
    size_t tableSize;
    std::vector<std::string> rowNames;
    std::vector<uint32_t> required;
    const void* chosen; // the pointer after its first call
    std::vector<const void*> rows;
};

// Calls the family once on empty images, so that its selector runs.
template <class Impl>
FamilyFacts facts()
{
    IMAGE d = {}, s = {};
    uint8_t pixels[64] = {};
    d.pvPlane[0] = s.pvPlane[0] = pixels;
    s.pvPlane[ALPHA_PLANE] = pixels;
    d.format.colorFormat = QV_FORMAT_UYVY;
    s.format.colorFormat = QV_FORMAT_UYVY;
    using F = typename Impl::function_t;
    if constexpr (std::is_invocable_v<F, const IMAGE*, const IMAGE*, uint32_t>)
        Impl::p(&d, &s, 127u);
    else
        Impl::p(&d, &s);
    FamilyFacts f{std::string(Impl::family), Impl::tableSize, {}, {}, reinterpret_cast<const void*>(Impl::p.load()), {}};
    for (size_t i = 0; i < Impl::tableSize; ++i) {
        f.rowNames.emplace_back(Impl::names[i]);
        f.required.push_back(Impl::table[i].requiredCpu);
        f.rows.push_back(reinterpret_cast<const void*>(Impl::table[i].pFunction));
    }
    return f;
}

const std::vector<FamilyFacts>& all_families()
{
    static const std::vector<FamilyFacts> all = {
        facts<qv_add_qv10_to_y216_buffer_16u_namespace::impl>(),
        facts<qv_add_xyzy_to_xyzy_buffer_8u_namespace::impl>(),
        facts<qv_add_xyzy_to_y216_buffer_8u16u_namespace::impl>(),
        facts<qv_add_y21x_to_y216_buffer_16u_namespace::impl>(),
        facts<qv_blend_qv10_to_y216_by_plane_16u_namespace::impl>(),
        facts<qv_blend_xyzy_to_xyzy_by_plane_8u_namespace::impl>(),
        facts<qv_blend_xyzy_to_y216_by_plane_8u16u_namespace::impl>(),
        facts<qv_blend_y21x_to_y216_by_plane_16u_namespace::impl>(),
        facts<qv_move_qv10_to_y216_buffer_16u_namespace::impl>(),
        facts<qv_move_xyzy_to_xyzy_buffer_8u_namespace::impl>(),
        facts<qv_move_xyzy_to_y216_buffer_8u16u_namespace::impl>(),
        facts<qv_move_y21x_to_y216_buffer_16u_namespace::impl>(),
        facts<qv_add_bgra_to_xyzy_buffer_8u_namespace::impl>(),
        facts<qv_add_bgra_to_xyzy_buffer_a255_8u_namespace::impl>(),
        facts<qv_add_bgra_to_y216_buffer_8u16u_namespace::impl>(),
        facts<qv_add_bgra_to_y216_buffer_a255_8u16u_namespace::impl>(),
        facts<qv_move_bgra_to_xyzy_buffer_8u_namespace::impl>(),
        facts<qv_move_bgra_to_xyzy_buffer_a255_8u_namespace::impl>(),
        facts<qv_move_bgra_to_y216_buffer_8u16u_namespace::impl>(),
        facts<qv_move_bgra_to_y216_buffer_a255_8u16u_namespace::impl>(),
        facts<qv_add_bgr_to_xyzy_buffer_8u_namespace::impl>(),
        facts<qv_add_bgr_to_y216_buffer_8u16u_namespace::impl>(),
        facts<qv_move_bgr_to_xyzy_buffer_8u_namespace::impl>(),
        facts<qv_move_bgr_to_y216_buffer_8u16u_namespace::impl>(),
        facts<qv_convert_uyvy_to_title_non_temporal_8u_namespace::impl>(),
        facts<qv_convert_uyvy_to_title_temporal_8u_namespace::impl>(),
        facts<qv_convert_yuy2_to_title_non_temporal_8u_namespace::impl>(),
        facts<qv_convert_yuy2_to_title_temporal_8u_namespace::impl>(),
        facts<qv_convert_yvyu_to_title_non_temporal_8u_namespace::impl>(),
        facts<qv_convert_yvyu_to_title_temporal_8u_namespace::impl>(),
        facts<qv_convert_bgra_to_title_non_temporal_8u_namespace::impl>(),
        facts<qv_convert_bgra_to_title_temporal_8u_namespace::impl>(),
        facts<qv_convert_bgra_to_np_title_non_temporal_8u_namespace::impl>(),
        facts<qv_convert_bgra_to_np_title_temporal_8u_namespace::impl>(),
        facts<qv_convert_bgr_to_title_non_temporal_8u_namespace::impl>(),
        facts<qv_convert_bgr_to_title_temporal_8u_namespace::impl>(),
        facts<qv_convert_title_to_bgra_non_temporal_8u_namespace::impl>(),
        facts<qv_convert_title_to_bgra_temporal_8u_namespace::impl>(),
        facts<qv_add_bgra_to_title_8u_namespace::impl>(),
        facts<qv_add_bgr_to_title_8u_namespace::impl>(),
        facts<qv_add_uyvy_to_title_8u_namespace::impl>(),
        facts<qv_add_yuy2_to_title_8u_namespace::impl>(),
        facts<qv_add_yvyu_to_title_8u_namespace::impl>(),
    };
    return all;
}

// The row counts every family must have.
const std::map<std::string, size_t> kCounts = {
    {"qv_add_qv10_to_y216_buffer_16u", 1},        {"qv_add_xyzy_to_xyzy_buffer_8u", 3},
    {"qv_add_xyzy_to_y216_buffer_8u16u", 3},      {"qv_add_y21x_to_y216_buffer_16u", 3},
    {"qv_blend_qv10_to_y216_by_plane_16u", 1},    {"qv_blend_xyzy_to_xyzy_by_plane_8u", 4},
    {"qv_blend_xyzy_to_y216_by_plane_8u16u", 1},  {"qv_blend_y21x_to_y216_by_plane_16u", 1},
    {"qv_move_qv10_to_y216_buffer_16u", 1},       {"qv_move_xyzy_to_xyzy_buffer_8u", 3},
    {"qv_move_xyzy_to_y216_buffer_8u16u", 3},     {"qv_move_y21x_to_y216_buffer_16u", 3},
    {"qv_add_bgra_to_xyzy_buffer_8u", 3},         {"qv_add_bgra_to_xyzy_buffer_a255_8u", 3},
    {"qv_add_bgra_to_y216_buffer_8u16u", 1},      {"qv_add_bgra_to_y216_buffer_a255_8u16u", 1},
    {"qv_move_bgra_to_xyzy_buffer_8u", 3},        {"qv_move_bgra_to_xyzy_buffer_a255_8u", 3},
    {"qv_move_bgra_to_y216_buffer_8u16u", 1},     {"qv_move_bgra_to_y216_buffer_a255_8u16u", 3},
    {"qv_add_bgr_to_xyzy_buffer_8u", 1},          {"qv_add_bgr_to_y216_buffer_8u16u", 1},
    {"qv_move_bgr_to_xyzy_buffer_8u", 1},         {"qv_move_bgr_to_y216_buffer_8u16u", 1},
    {"qv_convert_uyvy_to_title_non_temporal_8u", 5}, {"qv_convert_uyvy_to_title_temporal_8u", 5},
    {"qv_convert_yuy2_to_title_non_temporal_8u", 5}, {"qv_convert_yuy2_to_title_temporal_8u", 5},
    {"qv_convert_yvyu_to_title_non_temporal_8u", 3}, {"qv_convert_yvyu_to_title_temporal_8u", 3},
    {"qv_convert_bgra_to_title_non_temporal_8u", 6}, {"qv_convert_bgra_to_title_temporal_8u", 6},
    {"qv_convert_bgra_to_np_title_non_temporal_8u", 3}, {"qv_convert_bgra_to_np_title_temporal_8u", 3},
    {"qv_convert_bgr_to_title_non_temporal_8u", 4}, {"qv_convert_bgr_to_title_temporal_8u", 4},
    {"qv_convert_title_to_bgra_non_temporal_8u", 4}, {"qv_convert_title_to_bgra_temporal_8u", 4},
    {"qv_add_bgra_to_title_8u", 5},               {"qv_add_bgr_to_title_8u", 4},
    {"qv_add_uyvy_to_title_8u", 4},               {"qv_add_yuy2_to_title_8u", 3},
    {"qv_add_yvyu_to_title_8u", 3},
};

// Instruction sets by the suffix of a row's name, with the processor type
// each one needs.
struct Isa {
    std::string_view suffix;
    uint32_t mask;
};
constexpr Isa kIsas[] = {
    {"_reference", 0},          {"_sse2_asm", 0x1F},   {"_sse3s_asm", 0x7F},
    {"_sse41_asm", 0x17F},      {"_avx2_asm", 0x937F}, {"_avx512bw_asm", 0x14937F},
    {"_avx512bwvl_asm", 0x34937F},
};

const Isa* isa_of(std::string_view row)
{
    for (const Isa& i : kIsas)
        if (row.size() >= i.suffix.size() && row.substr(row.size() - i.suffix.size()) == i.suffix)
            return &i;
    return nullptr;
}

TEST(TitleFamilies, FortyThreeFamiliesWithTheirRowCounts)
{
    const auto& all = all_families();
    ASSERT_EQ(all.size(), 43u);
    std::set<std::string> seen;
    for (const FamilyFacts& f : all) {
        ASSERT_EQ(kCounts.count(f.name), 1u) << f.name;
        EXPECT_EQ(f.tableSize, kCounts.at(f.name)) << f.name;
        EXPECT_TRUE(seen.insert(f.name).second) << f.name;
    }
}

TEST(TitleFamilies, EightyFiveVectorRowsByInstructionSet)
{
    std::map<std::string_view, size_t> count;
    for (const FamilyFacts& f : all_families())
        for (size_t i = 0; i < f.tableSize; ++i) {
            const Isa* isa = isa_of(f.rowNames[i]);
            ASSERT_NE(isa, nullptr) << f.rowNames[i];
            EXPECT_EQ(f.required[i], isa->mask) << f.rowNames[i];
            EXPECT_EQ(i == 0, isa->mask == 0) << f.rowNames[i];
            ++count[isa->suffix];
        }
    EXPECT_EQ(count["_sse2_asm"], 19u);
    EXPECT_EQ(count["_sse3s_asm"], 27u);
    EXPECT_EQ(count["_sse41_asm"], 7u);
    EXPECT_EQ(count["_avx2_asm"], 25u);
    EXPECT_EQ(count["_avx512bw_asm"], 6u);
    EXPECT_EQ(count["_avx512bwvl_asm"], 1u);
}

TEST(TitleFamilies, EveryFamilyIsInTheKernelCheck)
{
    std::set<std::string> registered;
    for (const qvts::RegisteredFamily& r : qvts::registered_families())
        registered.insert(std::string(r.family));
    for (const FamilyFacts& f : all_families())
        EXPECT_EQ(registered.count(f.name), 1u) << f.name << " is not registered";
}

// In the forced-mask processes: the chosen row is the last one whose
// instruction set the processor type holds.
TEST(TitleFamilies, EachPointerTakesTheLastRowWithinTheProcessorType)
{
    const uint32_t cpu = qvGetCpuType();
    for (const FamilyFacts& f : all_families()) {
        size_t want = 0;
        for (size_t i = 0; i < f.tableSize; ++i)
            if (const Isa* isa = isa_of(f.rowNames[i]); isa != nullptr && (isa->mask & ~cpu) == 0)
                want = i;
        EXPECT_EQ(f.chosen, f.rows[want]) << f.name << " under " << std::hex << cpu << ": wanted " << f.rowNames[want];
    }
}

TEST(TitleFamilies, UnderSse2TheTitleRowsAreSse2AndTheBlendIsTheReference)
{
    if (qvGetCpuType() != eCpu_sse2)
        GTEST_SKIP() << "runs in the process forced to SSE2";
    for (const FamilyFacts& f : all_families()) {
        size_t chosen = 0;
        while (f.rows[chosen] != f.chosen)
            ++chosen;
        const std::string_view row = f.rowNames[chosen];
        if (f.name.rfind("qv_convert_bgra_to_", 0) == 0 || f.name.rfind("qv_add_bgra_to_title", 0) == 0) {
            EXPECT_NE(row.find("_sse2_asm"), std::string_view::npos) << row;
        }
        if (f.name == "qv_blend_xyzy_to_xyzy_by_plane_8u") {
            EXPECT_NE(row.find("_reference"), std::string_view::npos) << row;
        }
    }
}

} // namespace
