// The inter-prediction families against the row lists they are built to have: every family
// holds exactly its rows, in order, with their processor levels, and its first call under the
// processor type of the run (the program runs once per forced mask) settles on the row the
// list gives for that type. The lists below are written out from the design's tables, family
// kind by family kind, not from the families header.
#include "qv_h264_functions/qv_h264_functions.h"
#include "qv_h264_functions/qv_h264_inter_prediction_families.h"

#include "qv_cpu_features/qv_cpu_type.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Used both for the rows a family holds and for the rows the lists ask for, so the two can be
// compared field by field.
struct Row {
    std::string name;
    uint32_t mask;
};

// Turns one tag of the lists into the processor bits its row must require. The starred tag has the
// same bits as the plain one, since only the row's name differs.
uint32_t mask_of(const std::string& tag)
{
    if (tag == "ref")
        return eCpu_plain;
    if (tag == "sse2" || tag == "sse2*")
        return eCpu_sse2;
    if (tag == "sse3s")
        return eCpu_sse3s;
    if (tag == "avx2")
        return eCpu_avx2;
    // An unknown tag marks the test as failed but does not stop it; a row with all bits set is
    // returned so that the caller can go on.
    ADD_FAILURE() << "no tag " << tag;
    return ~0u;
}

// tags: "ref sse2 sse3s ..."; a starred sse2 row is the chroma copy row of the same width
// and depth, named in borrowed.
std::vector<Row> rows_of(const std::string& family, const std::string& tags, const std::string& borrowed = "")
{
    std::vector<Row> out;
    std::istringstream in(tags);
    // The order of the tags becomes the order of the rows, which the test checks and also uses as
    // the ranking. For the family qv_predict_inter_chroma_copy_w4_h264_8u, "ref sse2" gives that
    // name with _reference and then with _sse2_asm.
    for (std::string tag; in >> tag;) {
        if (tag == "ref")
            out.push_back({family + "_reference", eCpu_plain});
        else if (tag == "sse2*")
            out.push_back({borrowed, eCpu_sse2});
        else
            out.push_back({family + "_" + tag + "_asm", mask_of(tag)});
    }
    return out;
}

// Luma: positions in slot order, widths 4, 8, 16.
const char* const kPositions = "0abcdefghijknpqr";
// Indexed by position and then by width. At position 0 widths 4 and 8 borrow the chroma copy row;
// width 16 has no chroma copy family to borrow from, as those end at width 8, so it lists rows of
// its own.
const char* const kLuma8u[16][3] = {
    {"ref sse2*", "ref sse2*", "ref sse2 sse3s"},                             // 0
    {"ref sse2 sse3s", "ref sse2 sse3s", "ref sse2 sse3s avx2"},              // a
    {"ref sse2 sse3s", "ref sse2 sse3s", "ref sse2 sse3s avx2"},              // b
    {"ref sse2 sse3s", "ref sse2 sse3s", "ref sse2 sse3s avx2"},              // c
    {"ref sse2 sse3s", "ref sse2 sse3s", "ref sse2 sse3s avx2"},              // d
    {"ref sse2 sse3s", "ref sse2 sse3s", "ref sse2 sse3s avx2"},              // e
    {"ref sse2 sse3s", "ref sse2 sse3s", "ref sse2 sse3s avx2"},              // f
    {"ref sse2 sse3s", "ref sse2 sse3s", "ref sse2 sse3s avx2"},              // g
    {"ref sse2 sse3s", "ref sse2 sse3s", "ref sse2 sse3s avx2"},              // h
    {"ref sse2", "ref sse2", "ref sse2"},                                     // i
    {"ref sse2 sse3s", "ref sse2 sse3s", "ref sse2 sse3s avx2"},              // j
    {"ref sse2", "ref sse2", "ref sse2"},                                     // k
    {"ref sse2 sse3s", "ref sse2 sse3s", "ref sse2 sse3s avx2"},              // n
    {"ref sse2 sse3s", "ref sse2 sse3s", "ref sse2 sse3s avx2"},              // p
    {"ref sse2 sse3s", "ref sse2 sse3s", "ref sse2 sse3s avx2"},              // q
    {"ref sse2 sse3s", "ref sse2 sse3s", "ref sse2 sse3s avx2"},              // r
};
// Here only width 4 borrows the chroma copy row at position 0. Position j has the reference row
// alone, so it settles there on every processor type, while f, i, k and q stop at sse2.
const char* const kLuma16u[16][3] = {
    {"ref sse2*", "ref sse2 sse3s", "ref sse2 sse3s"},                        // 0
    {"ref sse2", "ref sse2 avx2", "ref sse2 avx2"},                           // a
    {"ref sse2", "ref sse2 avx2", "ref sse2 avx2"},                           // b
    {"ref sse2", "ref sse2 avx2", "ref sse2 avx2"},                           // c
    {"ref sse2", "ref sse2 avx2", "ref sse2 avx2"},                           // d
    {"ref sse2", "ref sse2 avx2", "ref sse2 avx2"},                           // e
    {"ref sse2", "ref sse2", "ref sse2"},                                     // f
    {"ref sse2", "ref sse2 avx2", "ref sse2 avx2"},                           // g
    {"ref sse2", "ref sse2 avx2", "ref sse2 avx2"},                           // h
    {"ref sse2", "ref sse2", "ref sse2"},                                     // i
    {"ref", "ref", "ref"},                                                    // j
    {"ref sse2", "ref sse2", "ref sse2"},                                     // k
    {"ref sse2", "ref sse2 avx2", "ref sse2 avx2"},                           // n
    {"ref sse2", "ref sse2 avx2", "ref sse2 avx2"},                           // p
    {"ref sse2", "ref sse2", "ref sse2"},                                     // q
    {"ref sse2", "ref sse2 avx2", "ref sse2 avx2"},                           // r
};
// Chroma: kinds copy, horz, vert, frac; widths 2, 4, 8.
const char* const kChroma8u[4][3] = {
    {"ref sse2", "ref sse2", "ref sse2"},
    {"ref sse2 sse3s", "ref sse2 sse3s", "ref sse2 sse3s"},
    {"ref sse2 sse3s", "ref sse2 sse3s", "ref sse2 sse3s"},
    {"ref sse2 sse3s", "ref sse2 sse3s", "ref sse2 sse3s"},
};
// The 8-wide block with both fractions is the one chroma family at this depth with a third row.
const char* const kChroma16u[4][3] = {
    {"ref sse2", "ref sse2", "ref sse2"},
    {"ref sse2", "ref sse2", "ref sse2"},
    {"ref sse2", "ref sse2", "ref sse2"},
    {"ref sse2", "ref sse2", "ref sse2 avx2"},
};
// Weighting: sizes in the table's order; averaging, one-direction, two-direction, each 8u then
// 16u; "" where no family exists.
const char* const kSizes[12] = {"2x2", "4x2", "2x4", "4x4", "8x4", "2x8", "4x8", "8x8", "16x8", "4x16", "8x16", "16x16"};
// The column is 2 * kind + depth index: column 3 is one-direction weighting on 16-bit samples. The
// six empty cells leave 72 - 6 = 66 families. An empty cell differs from "ref", which names a
// family holding just its reference row, as two-direction 8x16 does for 16-bit samples.
const char* const kWeight[12][6] = {
    {"ref sse2", "ref sse2", "ref sse2", "ref sse2", "ref sse2", "ref sse2"},
    {"ref sse2", "ref sse2", "ref sse2", "ref sse2", "ref sse2", "ref sse2"},
    {"ref sse2", "ref sse2", "ref sse2", "ref sse2", "ref sse2", "ref sse2"},
    {"ref sse2", "ref sse2", "ref sse2", "ref sse2", "ref sse2", "ref sse2"},
    {"ref sse2", "ref sse2", "ref sse2", "ref sse2", "ref sse2", "ref sse2"},
    {"ref sse2", "ref sse2", "ref sse2", "ref sse2", "ref sse2", "ref sse2"},
    {"ref sse2", "ref sse2", "ref sse2", "ref sse2", "ref sse2", "ref sse2"},
    {"ref sse2", "ref sse2", "ref sse2 sse3s", "ref sse2", "ref sse2", "ref sse2"},
    {"ref sse2", "ref sse2 avx2", "ref sse2 sse3s", "ref sse2", "ref sse2 sse3s", "ref sse2"},
    {"ref sse2", "ref sse2", "ref sse2 sse3s", "ref sse2", "ref sse2", "ref sse2"},
    {"ref sse2", "ref sse2", "", "", "ref sse2", "ref"},
    {"ref sse2", "ref sse2 avx2", "", "", "", ""},
};

// One family as built: its rows and the row its pointer settles on.
struct Built {
    std::string family;
    std::vector<Row> rows;
    std::string settled;
};

// Reads a family through the static members of its impl type, without calling any kernel. The
// names and table arrays are parallel: entry i of one describes entry i of the other.
template <class Impl>
Built built()
{
    Built b;
    b.family = std::string(Impl::family);
    for (size_t i = 0; i < Impl::tableSize; ++i)
        b.rows.push_back({std::string(Impl::names[i]), Impl::table[i].requiredCpu});
    // Asks the library's own selection for the row that suits this run's processor type. The test
    // later compares the answer with a choice worked out from the lists alone.
    const auto chosen = Impl::table[QuovantSoftware::select_row(Impl::table.data(), Impl::tableSize, qvGetCpuType())];
    // The chosen row is a copy without its index, so its name is found again by function pointer.
    // Were two rows to share a function, the later name would be kept.
    for (size_t i = 0; i < Impl::tableSize; ++i)
        if (Impl::table[i].pFunction == chosen.pFunction)
            b.settled = std::string(Impl::names[i]);
    return b;
}

// The arguments are pasted into the namespace name: QV_LUMA_W(a, 4) gives the families
// qv_predict_inter_luma_type_a_w4_h264_8u and its 16u twin. A family that does not exist therefore
// stops the build rather than failing the test.
#define QV_LUMA_W(l, w) built<qv_predict_inter_luma_type_##l##_w##w##_h264_8u_namespace::impl>(), \
                        built<qv_predict_inter_luma_type_##l##_w##w##_h264_16u_namespace::impl>()
#define QV_LUMA(l) QV_LUMA_W(l, 4), QV_LUMA_W(l, 8), QV_LUMA_W(l, 16)
#define QV_CHROMA_W(k, w) built<qv_predict_inter_chroma_##k##_w##w##_h264_8u_namespace::impl>(), \
                          built<qv_predict_inter_chroma_##k##_w##w##_h264_16u_namespace::impl>()
#define QV_CHROMA(k) QV_CHROMA_W(k, 2), QV_CHROMA_W(k, 4), QV_CHROMA_W(k, 8)
#define QV_WEIGHT_S(kind, s) built<qv_##kind##_prediction_##s##_h264_8u_namespace::impl>(), \
                             built<qv_##kind##_prediction_##s##_h264_16u_namespace::impl>()
// Covers the ten sizes that all three kinds have, two families each, so 20 entries. The sizes 8x16
// and 16x16 are left out because not every kind has them; every_family adds them one by one.
#define QV_WEIGHT_SMALL(kind)                                                                                          \
    QV_WEIGHT_S(kind, 2x2), QV_WEIGHT_S(kind, 4x2), QV_WEIGHT_S(kind, 2x4), QV_WEIGHT_S(kind, 4x4),                 \
        QV_WEIGHT_S(kind, 8x4), QV_WEIGHT_S(kind, 2x8), QV_WEIGHT_S(kind, 4x8), QV_WEIGHT_S(kind, 8x8),              \
        QV_WEIGHT_S(kind, 16x8), QV_WEIGHT_S(kind, 4x16)

std::vector<Built> every_family()
{
    // The entries add up to 16 * 6 = 96 for luma, 4 * 6 = 24 for chroma, and 24 + 20 + 22 = 66 for
    // averaging, one-direction and two-direction weighting, 186 in all. A new family has to be
    // added here, to the lists and to the totals in the test.
    return {QV_LUMA(0), QV_LUMA(a), QV_LUMA(b), QV_LUMA(c), QV_LUMA(d), QV_LUMA(e), QV_LUMA(f), QV_LUMA(g),
            QV_LUMA(h), QV_LUMA(i), QV_LUMA(j), QV_LUMA(k), QV_LUMA(n), QV_LUMA(p), QV_LUMA(q), QV_LUMA(r),
            QV_CHROMA(copy), QV_CHROMA(horz), QV_CHROMA(vert), QV_CHROMA(frac),
            QV_WEIGHT_SMALL(average), QV_WEIGHT_S(average, 8x16), QV_WEIGHT_S(average, 16x16),
            QV_WEIGHT_SMALL(weight_unidir),
            QV_WEIGHT_SMALL(weight_bidir), QV_WEIGHT_S(weight_bidir, 8x16)};
}

// The listed rows of every family, by family name.
std::vector<std::pair<std::string, std::vector<Row>>> listed()
{
    // The order differs from that of every_family, where all averaging comes before all weighting,
    // so the test pairs the two by name and not by index.
    std::vector<std::pair<std::string, std::vector<Row>>> out;
    const int widths[3] = {4, 8, 16};
    for (int pos = 0; pos < 16; ++pos)
        for (int w = 0; w < 3; ++w)
            for (const char* depth : {"8u", "16u"}) {
                const std::string family = std::string("qv_predict_inter_luma_type_") + kPositions[pos] + "_w" +
                                           std::to_string(widths[w]) + "_h264_" + depth;
                // Built for each width and depth, but rows_of uses it only where a tag is starred.
                // The name for width 16 is thus never looked at.
                const std::string copy = "qv_predict_inter_chroma_copy_w" + std::to_string(widths[w]) + "_h264_" + depth + "_sse2_asm";
                out.push_back({family, rows_of(family, std::string(depth) == "8u" ? kLuma8u[pos][w] : kLuma16u[pos][w], copy)});
            }
    const char* kinds[4] = {"copy", "horz", "vert", "frac"};
    for (int k = 0; k < 4; ++k)
        for (int w = 0; w < 3; ++w)
            for (const char* depth : {"8u", "16u"}) {
                // The widths come from the shift: 2 << 0 = 2, 2 << 1 = 4 and 2 << 2 = 8.
                const std::string family = std::string("qv_predict_inter_chroma_") + kinds[k] + "_w" +
                                           std::to_string(2 << w) + "_h264_" + depth;
                out.push_back({family, rows_of(family, std::string(depth) == "8u" ? kChroma8u[k][w] : kChroma16u[k][w])});
            }
    const char* weights[3] = {"average", "weight_unidir", "weight_bidir"};
    for (int s = 0; s < 12; ++s)
        for (int k = 0; k < 3; ++k)
            for (int d = 0; d < 2; ++d) {
                // Size 8 with kind 0 and depth index 1 reads kWeight[8][1], "ref sse2 avx2", for
                // the family qv_average_prediction_16x8_h264_16u.
                const std::string tags = kWeight[s][2 * k + d];
                if (tags.empty())
                    continue;
                const std::string family = std::string("qv_") + weights[k] + "_prediction_" + kSizes[s] + "_h264_" + (d ? "16u" : "8u");
                out.push_back({family, rows_of(family, tags)});
            }
    return out;
}

TEST(H264InterRows, EveryFamilyHoldsTheListedRowsAndSettlesOnTheBestForThisProcessor)
{
    const std::vector<Built> all = every_family();
    const auto lists = listed();
    // Both totals matter: the listed names are all different and each must be found below, so with
    // equal counts no built family can be left without a list.
    ASSERT_EQ(all.size(), 186u);
    ASSERT_EQ(lists.size(), 186u);
    size_t rows = 0;
    const uint32_t mask = qvGetCpuType();
    for (const auto& [family, want] : lists) {
        const Built* b = nullptr;
        for (const Built& x : all)
            if (x.family == family)
                b = &x;
        ASSERT_NE(b, nullptr) << family;
        rows += b->rows.size();
        // Has to stop the test on a mismatch, because the loop below indexes the built rows by the
        // position in the list.
        ASSERT_EQ(b->rows.size(), want.size()) << family;
        // Keeps the last listed row whose processor bits are all present, so later rows outrank
        // earlier ones. With the list "ref sse2 sse3s avx2" on a processor that lacks only what
        // avx2 requires, the loop ends on the sse3s row.
        std::string best;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(b->rows[i].name, want[i].name) << family << " row " << i;
            EXPECT_EQ(b->rows[i].mask, want[i].mask) << family << " row " << i;
            if ((want[i].mask & ~mask) == 0)
                best = want[i].name;
        }
        EXPECT_EQ(b->settled, best) << family << " under mask " << mask;
    }
    // The sum over the lists: 149 + 115 for luma, 33 + 25 for chroma and 137 for averaging and
    // weighting, in each pair 8-bit first. Adding or removing a row anywhere changes it.
    EXPECT_EQ(rows, 459u);
}

// A first call through an outer slot settles on the same row as the table names: a 16x16 luma
// block at position j, a 16-bit one at position k (composed of the reference j and the best h)
// and an 8x8 chroma block with both fractions.
TEST(H264InterRows, FirstCallsThroughTheEntryPointsSettleOnTheListedRow)
{
    alignas(64) static uint8_t plane8[64 * 64];
    alignas(64) static uint16_t plane16[64 * 64];
    alignas(64) static uint8_t dst8[16 * 16];
    alignas(64) static uint16_t dst16[16 * 16];
    // The 8-bit samples wrap at 256, and the 16-bit ones are masked to 0..1023 to fit the depth of
    // 10 given in r16 below.
    for (int i = 0; i < 64 * 64; ++i) {
        plane8[i] = uint8_t(i * 7);
        plane16[i] = uint16_t((i * 37) & 1023);
    }
    QV_PREDICT_INTER_8U r8{dst8, 16, plane8, 64, {4, 4}, {24, 24}, {64, 64}, {}, 8};
    // Luma vectors count quarter samples, so (2, 2) is the half-sample point in both directions,
    // position j. The block at (24, 24) in a 64x64 plane stays well away from every edge.
    r8.mv.vector.x = 2;
    r8.mv.vector.y = 2;
    qvPredictInterLuma_H264_8u(&r8);
    QV_PREDICT_INTER_16U r16{dst16, 16, plane16, 64, {4, 4}, {24, 24}, {64, 64}, {}, 10};
    // A fraction of 3 across and 2 down selects position k.
    r16.mv.vector.x = 3;
    r16.mv.vector.y = 2;
    qvPredictInterLuma_H264_16u(&r16);
    QV_PREDICT_INTER_8U c8{dst8, 16, plane8, 64, {3, 3}, {8, 8}, {64, 64}, {}, 8};
    // Chroma vectors count eighths of a sample; 3 and 5 leave a fraction in both directions, which
    // selects the frac kind.
    c8.mv.vector.x = 3;
    c8.mv.vector.y = 5;
    qvPredictInterChroma_H264_8u(&c8);
    // Compares the pointer a slot holds now with the row the selection names, so it must run after
    // the calls above. The second argument is passed for its type alone. The casts to const void*
    // let pointers of any function type be compared and printed.
    auto expect_slot = [](auto& slot, auto impl) {
        using Impl = decltype(impl);
        const auto chosen = Impl::table[QuovantSoftware::select_row(Impl::table.data(), Impl::tableSize, qvGetCpuType())];
        EXPECT_EQ(reinterpret_cast<const void*>(slot.load()), reinterpret_cast<const void*>(chosen.pFunction)) << Impl::family;
    };
    // Slots follow kPositions within a width, 16 to each: width 16 is the third group, so position
    // j, the tenth after 0, is at 2 * 16 + 10 = 42, and k follows at 43.
    expect_slot(qv_predict_inter_luma_h264_8u_namespace::table[42], qv_predict_inter_luma_type_j_w16_h264_8u_namespace::impl{});
    expect_slot(qv_predict_inter_luma_h264_16u_namespace::table[43], qv_predict_inter_luma_type_k_w16_h264_16u_namespace::impl{});
    // The composition runs its operands through their families' own pointers; the reference
    // row of k, taken without SSE2, touches neither.
    if ((eCpu_sse2 & ~qvGetCpuType()) == 0) {
        expect_slot(qv_predict_inter_luma_type_h_w16_h264_16u_namespace::impl::p, qv_predict_inter_luma_type_h_w16_h264_16u_namespace::impl{});
        expect_slot(qv_predict_inter_luma_type_j_w16_h264_16u_namespace::impl::p, qv_predict_inter_luma_type_j_w16_h264_16u_namespace::impl{});
    }
    expect_slot(qv_predict_inter_chroma_h264_8u_namespace::table[11], qv_predict_inter_chroma_frac_w8_h264_8u_namespace::impl{});
}

} // namespace
