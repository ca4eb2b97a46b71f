// The deblocking processors' row jobs on whole synthetic pictures against a picture-level model
// of ITU-T H.264 8.7: I, P and B slices of random macroblocks (P and B rows run nowhere else
// before inter slices decode), two slices with the second starting mid-row, idc 0 or 2 and
// offsets per slice, every frame and field instance (4:2:0, 4:2:2, 8 to 14 bits). The model walks macroblocks in address order,
// derives bS from the partitions (8.7.2.1), thresholds from the quantisers (8.7.2.2) and filters
// line by line (8.7.2.3, 8.7.2.4); the processors' planes must equal its planes.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../../qv_h264_functions/tests/qv_h264_deblocking_model.h"
#include "h264_deblocking_records.h"
#include "h264_test_seed.h"
#include "qv_h264_decoder/pictures/CH264Picture.h"
#include "qv_h264_decoder/pictures/CH264Slice.h"
#include "qv_h264_decoder/pictures/IH264Processor.h"

using namespace QuovantSoftware;
using namespace h264test;

namespace {

// Three by three is the smallest picture with a macroblock, address 4, that has neighbours on all
// four sides.
constexpr uint32_t kMbW = 3, kMbH = 3;
// The picture covers 48 luma or 24 chroma samples of each row. The rest of the stride is filled
// and compared too, so a write past the right edge shows up as a mismatch.
constexpr int kStride = 64;  // samples, all three planes

// The processor instance under test and what it implies for the model.
struct Instance {
    const char* name;
    // Selects the processor in the factory call and also shifts the random seed, so each instance
    // gets its own pictures.
    uint32_t index;
    int depth;
    bool c422;
    bool field;  // field picture: vertical vector limit 2, intra macroblock tops 3
    bool high;   // High: no luma edges 1 and 3 under the 8x8 transform (Main has no 8x8 transform)
};

// One random picture with everything both sides need. mbs and records run parallel by macroblock
// address; planes hold the unfiltered input until ModelPicture overwrites them with the expected
// output.
struct PictureCase {
    Instance inst;
    int depth;
    eH264SliceType type;
    uint32_t secondSliceStart;
    uint8_t idc[2];
    int alphaDiv2[2], betaDiv2[2];
    // Indexed by chroma plane (0 for plane 1, 1 for plane 2), unlike idc, alphaDiv2 and betaDiv2
    // above, which are indexed by slice.
    int chromaOffset[2];
    std::vector<MbModel> mbs;
    std::vector<H264_MB_INFO> records;
    std::vector<int> planes[3];
};

// Slices are contiguous address ranges, so one comparison is enough: with secondSliceStart 4,
// addresses 0 to 3 give 0 and 4 to 8 give 1.
int SliceOf(const PictureCase& c, uint32_t addr) { return addr >= c.secondSliceStart ? 1 : 0; }

// 8.7 on the whole picture, in place.
void ModelPicture(PictureCase& c) {
    const int maxValue = (1 << c.depth) - 1, shift = c.depth - 8;
    const bool c422 = c.inst.c422, field = c.inst.field;
    for (uint32_t addr = 0; addr < kMbW * kMbH; ++addr) {
        const uint32_t x = addr % kMbW, y = addr / kMbW;
        const int sl = SliceOf(c, addr);
        const MbModel& q = c.mbs[addr];
        const H264_MB_INFO& qr = c.records[addr];
        // The order matters because filtering is in place: the horizontal edges must read samples
        // the vertical edges have already changed, and later macroblocks read what earlier ones
        // left.
        for (const bool vertical : {true, false}) {
            const bool edgeMb = vertical ? x > 0 : y > 0;
            // Wraps or names an unrelated macroblock on the picture's left column or top row;
            // edgeMb is tested first below, so the value is not used there.
            const uint32_t nbAddr = vertical ? addr - 1 : addr - kMbW;
            // The slice of the current macroblock decides, not the neighbour's. With the second
            // slice starting at 4 and its idc 2, macroblock 4 skips both outer edges, since 3 and
            // 1 belong to slice 0; with idc 0 it filters both.
            const bool haveNb = edgeMb && (c.idc[sl] == 0 || SliceOf(c, nbAddr) == sl);
            for (int plane = 0; plane < 3; ++plane) {
                const bool luma = plane == 0;
                const int width = luma ? 16 : 8, height = luma || c422 ? 16 : 8;
                // Chroma edges lie every four chroma samples, on the luma edge of the same sample:
                // 0 and 2 across a chroma row of 8, 0 to 3 down a 4:2:2 chroma column of 16.
                const int edges = luma || (c422 && !vertical) ? 4 : 2;
                const int lines = vertical ? height : width;
                // Luma rows or columns that one chroma line stands for. Down a vertical edge 4:2:0
                // halves the rows, while 4:2:2 keeps all 16; along a horizontal edge both halve
                // the columns.
                const int lumaPerLine = luma ? 1 : vertical ? (c422 ? 1 : 2) : 2;
                int* base = c.planes[plane].data() + (y * height) * kStride + x * width;
                for (int ce = 0; ce < edges; ++ce) {
                    // The luma edge whose strengths this edge borrows. With two chroma edges, the
                    // second (ce 1) takes luma edge 2; with four they match one to one.
                    const int le = luma || edges == 4 ? ce : 2 * ce;
                    if (le == 0 && !haveNb)
                        continue;
                    // Only luma skips these edges: 4:2:2 chroma keeps its 4x4 transform, so its
                    // horizontal edges 1 and 3 are still filtered.
                    if (luma && c.inst.high && q.transform8x8 && (le == 1 || le == 3))
                        continue;
                    for (int line = 0; line < lines; ++line) {
                        const int lumaPos = line * lumaPerLine;  // along the edge
                        const int seg = lumaPos / 4;
                        const int qi = vertical ? 4 * seg + le : 4 * le + seg;
                        int bS;
                        int qpP, qpQ = qr.QPy;
                        if (le == 0) {
                            // The facing block lies at the far side of the neighbour: the last
                            // column of the same row (8 becomes 11) or the bottom row of the same
                            // column (2 becomes 14).
                            const int pi = vertical ? qi + 3 : qi + 12;
                            bS = ModelStrength(c.mbs[nbAddr], pi, q, qi, true, vertical, field);
                            qpP = c.records[nbAddr].QPy;
                        } else {
                            bS = ModelStrength(q, vertical ? qi - 1 : qi - 4, q, qi, false, vertical, field);
                            qpP = qpQ;
                        }
                        if (!luma) {
                            // Each side is mapped to its chroma quantiser before averaging. The
                            // mapping is not linear, so averaging the luma quantisers first could
                            // give another result.
                            qpP = QPc(qpP, c.chromaOffset[plane - 1], c.depth);
                            qpQ = QPc(qpQ, c.chromaOffset[plane - 1], c.depth);
                        }
                        // Averages with rounding up: 27 and 30 give 29. An alphaDiv2 of -3 then
                        // yields indexA 23. Above 8 bits the average can be negative, and the
                        // clamp brings the index back to 0.
                        const int qpav = (qpP + qpQ + 1) >> 1;
                        const int indexA = std::clamp(qpav + 2 * c.alphaDiv2[sl], 0, 51);
                        const int indexB = std::clamp(qpav + 2 * c.betaDiv2[sl], 0, 51);
                        const int alpha = h264_deblocking_model::kAlpha[indexA] << shift;
                        const int beta = h264_deblocking_model::kBeta[indexB] << shift;
                        // The table has columns for bS 1 to 3, so bS 0 must bypass the lookup and
                        // bS 4 is held to the last column. Like alpha and beta, the value scales
                        // with depth: at 10 bits it is multiplied by 4.
                        const int tc0 = bS == 0 ? 0 : h264_deblocking_model::kTc0[indexA][std::min(bS, 3) - 1] << shift;
                        const int across = 4 * ce;
                        // Addresses samples across the edge: at(0) is q0 and at(-1) is p0. It
                        // returns a reference, so the same helper serves reading and writing back.
                        auto at = [&](int j) -> int& {
                            return vertical ? base[line * kStride + across + j] : base[(across + j) * kStride + line];
                        };
                        int p[4], qq[4];
                        for (int j = 0; j < 4; ++j) {
                            qq[j] = at(j);
                            // Chroma and the picture's first samples: only what the filter reads.
                            p[j] = j < (luma ? 4 : 2) ? at(-j - 1) : 0;
                        }
                        if (!luma)
                            qq[2] = qq[3] = p[2] = p[3] = 0;
                        h264_deblocking_model::FilterLine(p, qq, !luma, bS, alpha, beta, tc0, c.depth);
                        // Luma filtering can change up to three samples on each side, chroma only
                        // the one next to the edge.
                        for (int j = 0; j < (luma ? 3 : 1); ++j) {
                            at(j) = std::clamp(qq[j], 0, maxValue);
                            at(-j - 1) = std::clamp(p[j], 0, maxValue);
                        }
                    }
                }
            }
        }
    }
}

PictureCase RandomPicture(std::mt19937& rng, const Instance& inst, eH264SliceType type) {
    PictureCase c{};
    c.inst = inst;
    const int depth = inst.depth;
    c.depth = depth;
    c.type = type;
    // Ranges from 1 to 8, so neither slice is empty.
    c.secondSliceStart = 1 + rng() % (kMbW * kMbH - 1);
    for (int s = 0; s < 2; ++s) {
        c.idc[s] = rng() % 2 ? 2 : 0;
        // Gives -6 to 6, the header's range; the model doubles it to get an index offset of -12 to
        // 12.
        c.alphaDiv2[s] = int(rng() % 13) - 6;
        c.betaDiv2[s] = int(rng() % 13) - 6;
        c.chromaOffset[s] = int(rng() % 25) - 12;
    }
    const int low = -6 * (depth - 8);
    for (uint32_t i = 0; i < kMbW * kMbH; ++i) {
        const bool intra = type == I_SLICE || rng() % 4 == 0;
        c.mbs.push_back(RandomMb(rng, intra, type == B_SLICE, int(rng() % 3), int(rng() % 3)));
        if (!inst.high)
            c.mbs.back().transform8x8 = false;
        H264_MB_INFO r = Record(c.mbs.back(), rng, /*cavlc=*/true);  // the picture is CAVLC-coded
        // Mostly quantisers that filter; some anywhere down to -QpBdOffsetY, and 0 as I_PCM has.
        r.QPy = rng() % 4 == 0 ? low + int(rng() % uint32_t(52 - low)) : rng() % 16 == 0 ? 0 : int(20 + rng() % 32);
        c.records.push_back(r);
    }
    const int maxValue = (1 << depth) - 1, scale = 1 << (depth - 8);
    const int chromaRows = (inst.c422 ? 16 : 8) * int(kMbH);
    const int sizes[3][2] = {{16 * int(kMbH), 16}, {chromaRows, 8}, {chromaRows, 8}};
    for (int p = 0; p < 3; ++p) {
        c.planes[p].assign(size_t(kStride) * size_t(sizes[p][0]), 0);
        const int base = int(rng() % uint32_t(maxValue + 1));
        for (int y = 0; y < sizes[p][0]; ++y)
            for (int x = 0; x < int(kStride); ++x) {
                // Hashes the cell's position so that all samples of a 4x4 cell share one step.
                // Before clamping, samples within a cell differ by at most 4 times scale and
                // neighbouring cells by at most 44, which puts lines on both sides of the alpha
                // and beta thresholds.
                const uint32_t cell = uint32_t((y / 4) * 64 + x / 4) * 2654435761u + uint32_t(p) * 97u + uint32_t(base);
                const int step = int((cell >> 16) % 41) - 20;  // one level per 4x4 cell
                c.planes[p][size_t(y * int(kStride) + x)] =
                    std::clamp(base + (step + int(rng() % 5) - 2) * scale, 0, maxValue);
            }
    }
    return c;
}

// Filters planes in place, one slice after the other, with a single processor object, so state
// left over from the first slice would show in the second.
template <class T>
void RunProcessor(const PictureCase& c, std::vector<T> (&planes)[3]) {
    const uint32_t index = c.inst.index;
    const int chromaHeight = c.inst.c422 ? 16 : 8;
    CH264Picture pic;
    pic.m_seqParamSet.chroma_format_idc = c.inst.c422 ? H264_CHROMA_FORMAT_IDC_422 : H264_CHROMA_FORMAT_IDC_420;
    pic.m_seqParamSet.bit_depth_luma_minus8 = pic.m_seqParamSet.bit_depth_chroma_minus8 = uint8_t(c.depth - 8);
    pic.m_picParamSet.chroma_qp_index_offset[0] = int8_t(c.chromaOffset[0]);
    pic.m_picParamSet.chroma_qp_index_offset[1] = int8_t(c.chromaOffset[1]);
    // The processor works on a copy, which leaves c.records untouched for the model that runs
    // afterwards.
    std::vector<H264_MB_INFO> records = c.records;
    std::unique_ptr<IH264DeblockingProcessor> proc(qvCreateH264DeblockingProcessor(index, nullptr));
    ASSERT_NE(proc, nullptr);
    // Slice s covers firsts[s] up to, but not including, firsts[s + 1].
    const uint32_t firsts[3] = {0, c.secondSliceStart, kMbW * kMbH};
    for (int s = 0; s < 2; ++s) {
        CH264Slice slice;
        slice.SetOwningPicture(pic);
        slice.m_slcHeader.slice_type = c.type;
        slice.m_slcHeader.disable_deblocking_filter_idc = c.idc[s];
        slice.m_slcHeader.slice_alpha_c0_offset_div2 = int8_t(c.alphaDiv2[s]);
        slice.m_slcHeader.slice_beta_offset_div2 = int8_t(c.betaDiv2[s]);
        const uint32_t first = firsts[s], x = first % kMbW, y = first / kMbW;
        H264_DEBLOCKING_CONTEXT ctx{};
        ctx.pSlice = &slice;
        // Record and plane pointers start at the slice's first macroblock, not at the picture's
        // origin. For first 5, x is 2 and y is 1, so luma starts at 1 * 16 * 64 + 2 * 16 = 1056.
        ctx.pMBInfo = records.data() + first;
        ctx.mbInfoStride = kMbW;
        ctx.mbAddr = ctx.mbFirst = first;
        ctx.mbWidth = kMbW;
        ctx.mbUnit = 1;
        ctx.mbLast = firsts[s + 1];
        ctx.mbX = x;
        ctx.mbY = y;
        ctx.pPlanes[0] = planes[0].data() + y * 16 * kStride + x * 16;
        ctx.pPlanes[1] = planes[1].data() + y * chromaHeight * kStride + x * 8;
        ctx.pPlanes[2] = planes[2].data() + y * chromaHeight * kStride + x * 8;
        ctx.planeStride = kStride;
        for (int jobs = 0; ctx.mbAddr < ctx.mbLast; ++jobs) {
            // A slice touches at most three rows; the bound turns a context that stands still into
            // a failure instead of an endless loop.
            ASSERT_LT(jobs, int(kMbH) + 1) << "the row jobs do not advance";
            proc->SetDeblockingContext(ctx);
            if (c.type == P_SLICE)
                proc->DeblockPMacroBlocksRow();
            else if (c.type == I_SLICE)
                proc->DeblockIMacroBlocksRow();
            else
                proc->DeblockBMacroBlocksRow();
            // The next job continues from the position the processor reports, so this also checks
            // that a row job moves the context on properly.
            ctx = proc->GetDeblockingContext();
        }
    }
}

template <class T>
void ExpectPicturesEqual(const Instance& inst) {
    std::mt19937 rng(h264test::TestSeed() + inst.index);
    for (const eH264SliceType type : {I_SLICE, P_SLICE, B_SLICE})
        for (int run = 0; run < 200; ++run) {
            PictureCase c = RandomPicture(rng, inst, type);
            std::vector<T> planes[3];
            for (int p = 0; p < 3; ++p)
                planes[p].assign(c.planes[p].begin(), c.planes[p].end());
            // Must come after the planes are copied and before ModelPicture, which overwrites
            // c.planes.
            RunProcessor(c, planes);
            ModelPicture(c);
            for (int p = 0; p < 3; ++p)
                for (size_t i = 0; i < planes[p].size(); ++i)
                    ASSERT_EQ(int(planes[p][i]), c.planes[p][i])
                        << inst.name << " slice type " << type << " plane " << p << " x " << i % kStride << " y "
                        << i / kStride << " second slice at " << c.secondSliceStart << " idc " << int(c.idc[0]) << ","
                        << int(c.idc[1]);
        }
}

// A depth of 8 selects uint8_t samples and any other uint16_t, so depth has to agree with the
// sample size of the chosen processor.
const Instance kInstances[] = {
    {"main_frame", deblocking::MAIN_FRAME, 8, false, false, false},
    {"main_field", deblocking::MAIN_FIELD, 8, false, true, false},
    {"high_frame_420", deblocking::HIGH_FRAME_420, 8, false, false, true},
    {"high_frame_422", deblocking::HIGH_FRAME_422, 8, true, false, true},
    {"high_field_422", deblocking::HIGH_FIELD_422, 8, true, true, true},
    {"high_frame_420_10bit", deblocking::HIGH_FRAME_420_16BITS, 10, false, false, true},
    {"high_frame_422_12bit", deblocking::HIGH_FRAME_422_16BITS, 12, true, false, true},
    {"high_field_420_14bit", deblocking::HIGH_FIELD_420_16BITS, 14, false, true, true},
};

class H264DeblockingRows : public ::testing::TestWithParam<Instance> {};

TEST_P(H264DeblockingRows, PicturesEqualTheModel) {
    const Instance& inst = GetParam();
    if (inst.depth == 8)
        ExpectPicturesEqual<uint8_t>(inst);
    else
        ExpectPicturesEqual<uint16_t>(inst);
}

// Names the tests after the instances; googletest accepts only letters, digits and underscores
// here, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(Instances, H264DeblockingRows, ::testing::ValuesIn(kInstances),
                         [](const ::testing::TestParamInfo<Instance>& i) { return std::string(i.param.name); });

}  // namespace
