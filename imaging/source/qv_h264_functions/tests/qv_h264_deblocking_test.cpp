// The deblocking entry points and the filters behind them against a per-line model of ITU-T H.264
// 8.7.2.3 and 8.7.2.4: random records (table thresholds, standard and odd strength shapes) on
// step content, depths 8 to 14, ignored record fields random; fixed strength shapes the filters
// treat specially; and a plane that starts right after an inaccessible page.
#include "qv_h264_functions/qv_h264_deblocking_families.h"
#include "qv_h264_deblocking_model.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace h264_deblocking_model;

uint64_t PrintedSeed() {
    const uint64_t seed = std::random_device{}() | (uint64_t(std::random_device{}()) << 32);
    std::printf("deblocking seed %llu\n", static_cast<unsigned long long>(seed));
    return seed;
}

// Runs one entry point and the model on the same plane and record; the whole plane must agree,
// margins included. Returns the lines the model filtered.
template <class T>
int CompareOnce(const Entry<T>& e, const Case& c, std::string* where) {
    Plane<T> got(c.plane), want(c.plane);
    QV_DEBLOCKING_FILTER_PARAMETERS_H264<T> r = MakeRecord<T>(c, got.origin());
    e.fn(r);
    const int filtered = ModelEntry(e.kind, c, want);
    const int diff = got.FirstDifference(want);
    if (diff >= 0)
        *where = std::string(e.name) + " depth " + std::to_string(c.depth) + " first difference at sample " +
                 std::to_string(diff) + "\n" + Describe(c);
    return filtered;
}

template <class T, size_t N>
void RandomLines(const Entry<T> (&entries)[N], int depth, uint64_t seed) {
    std::mt19937_64 rng(seed);
    int64_t lines = 0, filtered = 0;
    for (int64_t calls = 0; lines < 1000000; ++calls) {
        const Entry<T>& e = entries[size_t(calls) % N];
        const Case c = RandomCase(rng, e.kind, depth);
        std::string where;
        filtered += CompareOnce(e, c, &where);
        lines += LinesOf(e.kind);
        ASSERT_TRUE(where.empty()) << where;
    }
    // Step content is there so that the filters take both branches often.
    EXPECT_GT(filtered, lines / 5);
    EXPECT_LT(filtered, lines * 4 / 5);
}

TEST(H264Deblocking, EightBitEntryPointsEqualTheModelOnRandomLines) {
    RandomLines(kEntries8, 8, PrintedSeed());
}

class H264DeblockingDepth : public ::testing::TestWithParam<int> {};

TEST_P(H264DeblockingDepth, SixteenBitEntryPointsEqualTheModelOnRandomLines) {
    RandomLines(kEntries16, GetParam(), PrintedSeed());
}

INSTANTIATE_TEST_SUITE_P(Depths, H264DeblockingDepth, ::testing::Range(8, 15));

// Shapes each filter treats by a rule of its own, on content that passes every threshold test.
struct Shape {
    const char* why;
    uint8_t strengths[16];
    bool alphaZero;
};
const Shape kShapes[] = {
    {"all 4 on edge 0: strong on every line", {4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, false},
    {"4,4,4,3 on edge 0: horizontal luma normal on all four segments", {4, 4, 4, 3, 0, 0, 0, 0, 2, 2, 2, 2}, false},
    {"4,0,2,4 on edge 0: vertical strong, skipped, normal, strong", {4, 0, 2, 4, 1, 0, 1, 0, 4, 4, 4, 4}, false},
    {"4,0,0,0 on edge 0: horizontal chroma strong on all columns", {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
    {"4s on an inner edge: 4:2:0 horizontal chroma stays normal", {0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4}, false},
    {"strong 4 on inner edge 2 of 4:2:2", {0, 0, 0, 0, 1, 1, 1, 1, 4, 0, 0, 0, 2, 2, 2, 2}, false},
    {"edge 0 zero: nothing before the macroblock is touched", {0, 0, 0, 0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, false},
    {"alpha 0: MBAFF edges change nothing", {4, 3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1}, true},
};

template <class T, size_t N>
void FixedShapes(const Entry<T> (&entries)[N], int depth, uint64_t seed) {
    std::mt19937_64 rng(seed);
    for (const Shape& s : kShapes)
        for (const Entry<T>& e : entries)
            for (int run = 0; run < 50; ++run) {
                Case c = RandomCase(rng, e.kind, depth);
                std::memcpy(c.strengths, s.strengths, 16);
                if (s.alphaZero)
                    c.alpha[0] = 0;
                SmoothContent(c, rng);
                std::string where;
                CompareOnce(e, c, &where);
                ASSERT_TRUE(where.empty()) << s.why << "\n" << where;
            }
}

TEST(H264Deblocking, FixedShapesEqualTheModel) {
    const uint64_t seed = PrintedSeed();
    FixedShapes(kEntries8, 8, seed);
    FixedShapes(kEntries16, 10, seed);
    FixedShapes(kEntries16, 14, seed);
}

// The first sample of the macroblock is the first one of a page after a PROT_NONE page: with
// zero strengths on edge 0 no filter reads before it.
template <class T, size_t N>
void AfterAProtectedPage(const Entry<T> (&entries)[N], int depth) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    void* map = mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    ASSERT_EQ(mprotect(map, page, PROT_NONE), 0);
    T* plane = reinterpret_cast<T*>(static_cast<char*>(map) + page);
    const int64_t pitch = 16;  // 16 rows of 16 samples fit in the page for both sample types
    std::mt19937_64 rng(7);
    for (const Entry<T>& e : entries) {
        for (int i = 0; i < 16 * 16; ++i)
            plane[i] = T(rng() & ((1u << depth) - 1));
        QV_DEBLOCKING_FILTER_PARAMETERS_H264<T> r{};
        const uint8_t strengths[16] = {0, 0, 0, 0, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1};
        r.pPlane = plane;
        r.planePitch = pitch;
        for (int i = 0; i < 2; ++i) {
            r.alpha[i] = T(255 << (depth - 8));
            r.beta[i] = T(18 << (depth - 8));
        }
        for (int i = 0; i < 16; ++i)
            r.clipValues[i] = T(4 << (depth - 8));
        const uint8_t* sp = strengths;
        std::memcpy(reinterpret_cast<char*>(&r) + offsetof(QV_DEBLOCKING_FILTER_PARAMETERS_H264<T>, strengths), &sp,
                    sizeof(sp));
        r.bitDepth = uint32_t(depth);
        e.fn(r);  // a read before the plane faults here
    }
    munmap(map, 3 * page);
}

TEST(H264Deblocking, NothingBeforeTheMacroblockIsReadWithoutAnEdge0) {
    AfterAProtectedPage(kEntries8, 8);
    AfterAProtectedPage(kEntries16, 12);
}

TEST(H264Deblocking, ClampTableAndDispatchedRows) {
    EXPECT_EQ(ClampTbl[0], 0);
    EXPECT_EQ(ClampTbl[256], 0);
    EXPECT_EQ(ClampTbl[300], 44);
    EXPECT_EQ(ClampTbl[511], 255);
    EXPECT_EQ(ClampTbl[767], 255);
    EXPECT_EQ(qv_deblocking_filter_luma_horz_edge_h264_8u_namespace::impl::family,
              "qv_deblocking_filter_luma_horz_edge_h264_8u");
    EXPECT_EQ(qv_deblocking_filter_luma_horz_edge_h264_16u_namespace::impl::family,
              "qv_deblocking_filter_luma_horz_edge_h264_16u");
    EXPECT_EQ(deblocking_chroma_horz_edge_h264_8u_namespace::impl::family, "deblocking_chroma_horz_edge_h264_8u");
    // The first call selects the row the processor type picks.
    EXPECT_EQ(qv_deblocking_filter_luma_horz_edge_h264_8u_namespace::impl::tableSize, 6u);
    EXPECT_EQ(qv_deblocking_filter_luma_horz_edge_h264_16u_namespace::impl::tableSize, 6u);
    EXPECT_EQ(deblocking_chroma_horz_edge_h264_8u_namespace::impl::tableSize, 3u);
    auto picked = [](const auto& table, size_t size) { return table[QuovantSoftware::select_row(table.data(), size, qvGetCpuType())].pFunction; };
    uint8_t strengths[16] = {};
    QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U r{};
    const uint8_t* sp = strengths;
    std::memcpy(reinterpret_cast<char*>(&r) + offsetof(QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U, strengths), &sp,
                sizeof(sp));
    qvDoDeblockingLumaHorzEdge_H264_8u(r);
    EXPECT_EQ(qv_deblocking_filter_luma_horz_edge_h264_8u_namespace::impl::p.load(),
              picked(qv_deblocking_filter_luma_horz_edge_h264_8u_namespace::impl::table, 6));
    uint8_t sample = 0;
    EXPECT_EQ(ippiFilterDeblockingChroma_HorEdge_H264_8u_C1IR(&sample, 16, strengths, strengths, strengths, strengths),
              ippStsNoErr);
    EXPECT_EQ(deblocking_chroma_horz_edge_h264_8u_namespace::impl::p.load(),
              picked(deblocking_chroma_horz_edge_h264_8u_namespace::impl::table, 3));
}

}  // namespace
