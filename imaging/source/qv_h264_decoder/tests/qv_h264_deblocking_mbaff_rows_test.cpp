// The MBAFF deblocking processors' pair-row jobs on whole synthetic frames against a
// sample-level model of ITU-T H.264 8.7 with MbaffFrameFlag 1: random frame and field pairs of
// I, P and B macroblocks, two slices with the second starting at any pair, idc 0 or 2 and
// offsets per slice, the five instances (4:2:0 and 4:2:2, 8 and 16 bits). The model walks the
// macroblocks in the standard's order (pairs in raster order, top before bottom), addresses
// each edge's p and q samples as 8.7.1 does for frame and field macroblocks (the top edge of a
// frame macroblock under a field pair once per field), takes bS from the macroblocks that hold
// p0 and q0 (8.7.2.1) and filters line by line (8.7.2.2 to 8.7.2.4).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../../qv_h264_functions/tests/qv_h264_deblocking_model.h"
#include "h264_mbaff_deblocking_model.h"
#include "h264_test_seed.h"
#include "qv_h264_decoder/pictures/CH264Picture.h"
#include "qv_h264_decoder/pictures/CH264Slice.h"
#include "qv_h264_decoder/pictures/IH264Processor.h"

using namespace QuovantSoftware;
using namespace h264test;
using namespace h264test::mbaff;

namespace {

constexpr int kPairsW = 3, kPairsH = 3;
constexpr int kStride = 64;  // samples, all three planes

struct Instance {
    const char* name;
    uint32_t index;
    int depth;
    bool c422;
    bool high;  // High: no luma edges 1 and 3 under the 8x8 transform
};

struct FrameCase {
    Instance inst;
    eH264SliceType type;
    bool cavlc;
    int secondSlicePair;  // the pair the second slice starts at
    uint8_t idc[2];
    int alphaDiv2[2], betaDiv2[2];
    int chromaOffset[2];
    PairFrame frame;
    std::vector<int> planes[3];
    int rows[3];
};

int SliceOf(const FrameCase& c, int pair) { return pair >= c.secondSlicePair ? 1 : 0; }

// One edge line: where p0 and q0 lie in the plane, the step from q_i to q_(i+1) (p runs the other
// way), and the luma samples whose bS the line takes.
struct Line {
    int x, yq, yp;  // q0 at (x, yq); p0 at (x - 1, yq) across a vertical edge, (x, yp) across a horizontal one
    int dy;          // rows between q_i and q_(i+1) across a horizontal edge
    Where lumaP, lumaQ;
};

class Model {
public:
    explicit Model(FrameCase& c) : c_(c), f_(c.frame) {}

    void Run() {
        for (int pair = 0; pair < f_.w * f_.h; ++pair)
            for (int t = 0; t < 2; ++t)
                Macroblock(pair, t);
    }

private:
    bool LeftAvailable(int pair) const {
        const int px = pair % f_.w;
        return px > 0 && (c_.idc[SliceOf(c_, pair)] == 0 || SliceOf(c_, pair - 1) == SliceOf(c_, pair));
    }
    // The top macroblock edge: within the pair for a bottom frame macroblock, else against the
    // pair above when there is one and the slice may filter against it.
    bool TopAvailable(int pair, int t) const {
        if (t == 1 && !f_.field[size_t(pair)])
            return true;
        if (pair < f_.w)
            return false;
        return c_.idc[SliceOf(c_, pair)] == 0 || SliceOf(c_, pair - f_.w) == SliceOf(c_, pair);
    }

    void Macroblock(int pair, int t) {
        const bool field = f_.field[size_t(pair)];
        const int px = pair % f_.w, py = pair / f_.w;
        const MbModel& q = f_.Model(pair, t);
        const bool left = LeftAvailable(pair), top = TopAvailable(pair, t);
        // A frame macroblock at the top of its pair under a field pair: its top edge per field.
        const bool twice = top && !field && t == 0 && f_.field[size_t(pair - f_.w)];
        for (const bool luma : {true, false}) {
            const int mbW = luma ? 16 : 8, mbH = luma ? 16 : f_.chromaHeight;
            // Vertical edges: luma 0 to 3 (not 1 and 3 under the 8x8 transform of High), chroma
            // at columns 0 and 4 on luma edges 0 and 2.
            for (int e = 0; e < (luma ? 4 : 2); ++e) {
                if (e == 0 && !left)
                    continue;
                if (luma && c_.inst.high && q.transform8x8 && (e == 1 || e == 3))
                    continue;
                for (int j = 0; j < mbH; ++j) {
                    Line l{};
                    l.x = px * mbW + 4 * e;
                    l.yq = FrameRow(f_, pair, t, j, mbH);
                    const int lumaRow = luma ? j : LumaRowOfChroma(f_, pair, j);
                    const int lumaCol = luma ? 4 * e : 8 * e;
                    l.lumaQ = {pair, t, lumaRow, lumaCol};
                    l.lumaP = LumaAt(f_, px * 16 + lumaCol - 1, FrameRow(f_, pair, t, lumaRow, 16));
                    Filter(l, true, e == 0, luma, pair, t);
                }
            }
            // Horizontal edges: luma 0 to 3, chroma every four rows (two edges in 4:2:0, four
            // in 4:2:2). Field macroblocks, and the doubled top edge, step two frame rows.
            const int edges = luma || f_.chromaHeight == 16 ? 4 : 2;
            for (int e = 0; e < edges; ++e) {
                if (e == 0 && !top)
                    continue;
                if (luma && c_.inst.high && q.transform8x8 && (e == 1 || e == 3))
                    continue;
                for (int parity = 0; parity < (e == 0 && twice ? 2 : 1); ++parity) {
                    const bool fieldMode = field || (e == 0 && twice);
                    for (int i = 0; i < mbW; ++i) {
                        Line l{};
                        l.x = px * mbW + i;
                        l.dy = fieldMode ? 2 : 1;
                        // The doubled edge: rows 0, 2, 4 against rows -2, -4, -6 of the pair,
                        // then rows 1, 3, 5 against -1, -3, -5.
                        const int jq = e == 0 && twice ? parity : 4 * e;
                        l.yq = e == 0 && twice ? py * 2 * mbH + parity : FrameRow(f_, pair, t, jq, mbH);
                        l.yp = l.yq - l.dy;
                        const int lumaRow = luma ? jq : LumaRowOfChroma(f_, pair, jq);
                        const int lumaCol = luma ? i : 2 * i;
                        l.lumaQ = {pair, t, lumaRow, lumaCol};
                        const int lumaY = e == 0 && twice ? py * 32 + lumaRow : FrameRow(f_, pair, t, lumaRow, 16);
                        l.lumaP = LumaAt(f_, px * 16 + lumaCol, lumaY - l.dy);
                        Filter(l, false, e == 0, luma, pair, t);
                    }
                }
            }
        }
    }

    void Filter(const Line& l, bool vertical, bool mbEdge, bool luma, int pair, int t) {
        const int sl = SliceOf(c_, pair);
        const int bS = Strength(f_, l.lumaP, l.lumaQ, vertical, mbEdge);
        const int depth = c_.inst.depth, shift = depth - 8;
        for (int plane = luma ? 0 : 1; plane < (luma ? 1 : 3); ++plane) {
            // qPp from the macroblock that holds p0 of this plane.
            const Where wp = luma ? LumaAt(f_, vertical ? l.x - 1 : l.x, vertical ? l.yq : l.yp)
                                  : ChromaAt(f_, vertical ? l.x - 1 : l.x, vertical ? l.yq : l.yp);
            int qpP = f_.RecordOf(wp.pair, wp.t).QPy, qpQ = f_.RecordOf(pair, t).QPy;
            if (!luma) {
                qpP = QPc(qpP, c_.chromaOffset[plane - 1], depth);
                qpQ = QPc(qpQ, c_.chromaOffset[plane - 1], depth);
            }
            const int qpav = (qpP + qpQ + 1) >> 1;
            const int indexA = std::clamp(qpav + 2 * c_.alphaDiv2[sl], 0, 51);
            const int indexB = std::clamp(qpav + 2 * c_.betaDiv2[sl], 0, 51);
            const int alpha = h264_deblocking_model::kAlpha[indexA] << shift;
            const int beta = h264_deblocking_model::kBeta[indexB] << shift;
            const int tc0 = bS == 0 ? 0 : h264_deblocking_model::kTc0[indexA][std::min(bS, 3) - 1] << shift;
            std::vector<int>& s = c_.planes[plane];
            auto at = [&](int j) -> int& {  // j >= 0: q_j, j < 0: p_(-j-1)
                if (vertical)
                    return s[size_t(l.yq * kStride + l.x + j)];
                const int y = j >= 0 ? l.yq + j * l.dy : l.yp + (j + 1) * l.dy;
                return s[size_t(y * kStride + l.x)];
            };
            int p[4] = {0, 0, 0, 0}, q[4] = {0, 0, 0, 0};
            for (int j = 0; j < (luma ? 4 : 2); ++j) {
                q[j] = at(j);
                p[j] = at(-j - 1);
            }
            h264_deblocking_model::FilterLine(p, q, !luma, bS, alpha, beta, tc0, depth);
            for (int j = 0; j < (luma ? 3 : 1); ++j) {
                at(j) = q[j];
                at(-j - 1) = p[j];
            }
        }
    }

    FrameCase& c_;
    const PairFrame& f_;
};

FrameCase RandomCase(std::mt19937& rng, const Instance& inst, eH264SliceType type) {
    FrameCase c{};
    c.inst = inst;
    c.type = type;
    c.cavlc = rng() % 2 == 0;
    c.secondSlicePair = 1 + int(rng() % uint32_t(kPairsW * kPairsH - 1));
    for (int s = 0; s < 2; ++s) {
        c.idc[s] = rng() % 2 ? 2 : 0;
        c.alphaDiv2[s] = int(rng() % 13) - 6;
        c.betaDiv2[s] = int(rng() % 13) - 6;
        c.chromaOffset[s] = int(rng() % 25) - 12;
    }
    c.frame = RandomFrame(rng, kPairsW, kPairsH, inst.c422, inst.high, type, inst.depth, c.cavlc);
    const int depth = inst.depth, maxValue = (1 << depth) - 1, scale = 1 << (depth - 8);
    c.rows[0] = 32 * kPairsH;
    c.rows[1] = c.rows[2] = 2 * c.frame.chromaHeight * kPairsH;
    for (int p = 0; p < 3; ++p) {
        c.planes[p].assign(size_t(kStride * c.rows[p]), 0);
        const int base = int(rng() % uint32_t(maxValue + 1));
        // One level per 4x4 cell of the frame, or per 4x4 cell of one field, and a little noise:
        // about half the lines pass the thresholds.
        const bool byField = rng() % 2 == 0;
        for (int y = 0; y < c.rows[p]; ++y)
            for (int x = 0; x < kStride; ++x) {
                const int cy = byField ? (y % 2) * 1000 + y / 8 : y / 4;
                const uint32_t cell = uint32_t(cy * 64 + x / 4) * 2654435761u + uint32_t(p) * 97u + uint32_t(base);
                const int step = int((cell >> 16) % 41) - 20;
                c.planes[p][size_t(y * kStride + x)] = std::clamp(base + (step + int(rng() % 5) - 2) * scale, 0, maxValue);
            }
    }
    return c;
}

// Planes whose first and last samples are those of the allocation, so that any read outside
// the frame reaches the sanitizer's red zones; 64-byte aligned as the frame buffers are.
template <class T>
struct AlignedPlane {
    std::unique_ptr<T, decltype(&std::free)> data{nullptr, &std::free};
    size_t size = 0;
    explicit AlignedPlane(const std::vector<int>& v) : size(v.size()) {
        data.reset(static_cast<T*>(std::aligned_alloc(64, (v.size() * sizeof(T) + 63) / 64 * 64)));
        for (size_t i = 0; i < size; ++i)
            data.get()[i] = T(v[i]);
    }
};

template <class T>
void RunProcessor(const FrameCase& c, AlignedPlane<T> (&planes)[3]) {
    const int W = kPairsW, pairs = kPairsW * kPairsH, chromaH = c.frame.chromaHeight;
    CH264Picture pic;
    pic.m_seqParamSet.chroma_format_idc = c.inst.c422 ? H264_CHROMA_FORMAT_IDC_422 : H264_CHROMA_FORMAT_IDC_420;
    pic.m_seqParamSet.bit_depth_luma_minus8 = pic.m_seqParamSet.bit_depth_chroma_minus8 = uint8_t(c.inst.depth - 8);
    pic.m_picParamSet.entropy_coding_mode_flag = c.cavlc ? 0 : 1;
    pic.m_picParamSet.chroma_qp_index_offset[0] = int8_t(c.chromaOffset[0]);
    pic.m_picParamSet.chroma_qp_index_offset[1] = int8_t(c.chromaOffset[1]);
    // Record row 2r holds the top macroblocks of pair row r, row 2r + 1 the bottom ones.
    std::vector<H264_MB_INFO> records(size_t(2 * pairs));
    for (int pair = 0; pair < pairs; ++pair)
        for (int t = 0; t < 2; ++t)
            records[size_t((2 * (pair / W) + t) * W + pair % W)] = c.frame.RecordOf(pair, t);
    std::unique_ptr<IH264DeblockingProcessor> proc(qvCreateH264DeblockingProcessor(c.inst.index, nullptr));
    ASSERT_NE(proc, nullptr);
    const int firsts[3] = {0, c.secondSlicePair, pairs};
    for (int s = 0; s < 2; ++s) {
        CH264Slice slice;
        slice.SetOwningPicture(pic);
        slice.m_slcHeader.slice_type = c.type;
        slice.m_slcHeader.mbaff_pic_flag = 1;
        slice.m_slcHeader.disable_deblocking_filter_idc = c.idc[s];
        slice.m_slcHeader.slice_alpha_c0_offset_div2 = int8_t(c.alphaDiv2[s]);
        slice.m_slcHeader.slice_beta_offset_div2 = int8_t(c.betaDiv2[s]);
        const uint32_t first = uint32_t(firsts[s]), x = first % W, r = first / W;
        H264_DEBLOCKING_CONTEXT ctx{};
        ctx.pSlice = &slice;
        ctx.mbAddr = ctx.mbFirst = 2 * first - x;
        ctx.mbLast = 2 * uint32_t(firsts[s + 1]) - uint32_t(firsts[s + 1] % W);
        ctx.mbWidth = W;
        ctx.mbUnit = 2;
        ctx.mbX = x;
        ctx.mbY = 2 * r;
        ctx.pMBInfo = records.data() + 2 * r * W + x;
        ctx.mbInfoStride = W;
        ctx.pPlanes[0] = planes[0].data.get() + 32 * r * kStride + 16 * x;
        ctx.pPlanes[1] = planes[1].data.get() + 2 * chromaH * r * kStride + 8 * x;
        ctx.pPlanes[2] = planes[2].data.get() + 2 * chromaH * r * kStride + 8 * x;
        ctx.planeStride = kStride;
        for (uint32_t row = r; ctx.mbAddr < ctx.mbLast; ++row) {
            ASSERT_LT(row, uint32_t(kPairsH)) << "the pair-row jobs do not advance";
            proc->SetDeblockingContext(ctx);
            if (c.type == P_SLICE)
                proc->DeblockPMacroBlocksRow();
            else if (c.type == I_SLICE)
                proc->DeblockIMacroBlocksRow();
            else
                proc->DeblockBMacroBlocksRow();
            ctx = proc->GetDeblockingContext();
            // The next job: the next pair row's first pair, or the slice's end.
            const uint32_t next = std::min(2 * (row + 1) * W, ctx.mbLast);
            ASSERT_EQ(ctx.mbAddr, next) << "pair row " << row;
            ASSERT_EQ(ctx.mbY, next / W);
            ASSERT_EQ(ctx.mbX, 0u);
            if (ctx.mbAddr < ctx.mbLast) {
                ASSERT_EQ(ctx.pMBInfo, records.data() + 2 * (row + 1) * W);
                ASSERT_EQ(ctx.pPlanes[0], planes[0].data.get() + 32 * (row + 1) * kStride);
                ASSERT_EQ(ctx.pPlanes[2], planes[2].data.get() + 2 * chromaH * (row + 1) * kStride);
            }
        }
    }
}

template <class T>
void ExpectFramesEqual(const Instance& inst, int runs) {
    std::mt19937 rng(h264test::TestSeed() + inst.index);
    for (const eH264SliceType type : {I_SLICE, P_SLICE, B_SLICE})
        for (int run = 0; run < runs; ++run) {
            FrameCase c = RandomCase(rng, inst, type);
            AlignedPlane<T> planes[3] = {AlignedPlane<T>(c.planes[0]), AlignedPlane<T>(c.planes[1]),
                                         AlignedPlane<T>(c.planes[2])};
            RunProcessor(c, planes);
            if (::testing::Test::HasFatalFailure())
                return;
            Model(c).Run();
            for (int p = 0; p < 3; ++p)
                for (size_t i = 0; i < planes[p].size; ++i) {
                    const int x = int(i % kStride), y = int(i / kStride);
                    const Where w = p == 0 ? LumaAt(c.frame, x % (16 * kPairsW), y) : ChromaAt(c.frame, x % (8 * kPairsW), y);
                    ASSERT_EQ(int(planes[p].data.get()[i]), c.planes[p][i])
                        << inst.name << " slice type " << type << " run " << run << " plane " << p << " x " << x
                        << " y " << y << " (pair " << w.pair << (c.frame.field[size_t(w.pair)] ? " field" : " frame")
                        << ", macroblock " << w.t << ", row " << w.row << ") second slice at pair " << c.secondSlicePair
                        << " idc " << int(c.idc[0]) << "," << int(c.idc[1]) << (c.cavlc ? " CAVLC" : " CABAC");
                }
        }
}

const Instance kInstances[] = {
    {"main_mbaff", deblocking::MAIN_MBAFF, 8, false, false},
    {"high_mbaff_420", deblocking::HIGH_MBAFF_420, 8, false, true},
    {"high_mbaff_422", deblocking::HIGH_MBAFF_422, 8, true, true},
    {"high_mbaff_420_10bit", deblocking::HIGH_MBAFF_420_16BITS, 10, false, true},
    {"high_mbaff_422_14bit", deblocking::HIGH_MBAFF_422_16BITS, 14, true, true},
};

class H264DeblockingMbaffRows : public ::testing::TestWithParam<Instance> {};

TEST_P(H264DeblockingMbaffRows, FramesEqualTheModel) {
    const Instance& inst = GetParam();
    if (inst.depth == 8)
        ExpectFramesEqual<uint8_t>(inst, 50);
    else
        ExpectFramesEqual<uint16_t>(inst, 50);
}

INSTANTIATE_TEST_SUITE_P(Instances, H264DeblockingMbaffRows, ::testing::ValuesIn(kInstances),
                         [](const ::testing::TestParamInfo<Instance>& i) { return std::string(i.param.name); });

}  // namespace
