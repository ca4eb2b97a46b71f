// Where the MBAFF pair rows put each macroblock's samples. The real pair-row loops of I, P and B
// slices under both coders run over a stand-in for the parsing and construction layers: the
// stand-in answers the syntax from a script (pair kinds, skipped and intra macroblocks) and, in
// place of construction, marks the luma and chroma lines the macroblock is bound to. Every
// sample of the picture must then be written exactly once, by the macroblock that ITU-T H.264
// clause 6.4.1 places there: in a frame pair the top macroblock on the pair's upper 16 rows and
// the bottom one on the lower 16, in a field pair the top macroblock on the even rows and the
// bottom one on the odd rows (chroma alike, 8 or 16 rows a macroblock). Each macroblock is bound
// to its frame or to the field of its parity: picture and row, and in P and B rows the header,
// reference lists, scale factors and the origin and height motion compensation works in. Slices
// start and end inside pair rows; after each the contexts stand at the slice's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "h264_test_seed.h"
#include "qv_h264_decoder/macroblock/CH264DecompressorMBAFF.h"
#include "qv_h264_decoder/pictures/CH264Frame.h"
#include "qv_h264_decoder/pictures/CH264Slice.h"
#include "qv_h264_decoder/macroblock/TH264DecompressorTemplate.h"
#include "qv_h264_decoder/macroblock/TH264MotionCompensation.h"
#include "qv_h264_decoder/macroblock/TH264ProcessorMBAFF.h"
#include "qv_h264_decoder/headers/qv_h264_bit_stream.h"

using namespace QuovantSoftware;

namespace {

// What one macroblock saw when it was constructed.
struct Visit {
    uint32_t mbAddr;
    uint32_t mbY;
    const CH264Picture* pic;
    const H264_SLICE_HEADER* header;
    CH264Picture* const (*refs)[32];
    const int16_t* scaleFactors;
    const void* origin;  // the luma origin of the picture motion compensation places it in
    ptrdiff_t originStride;
    uint32_t lumaHeight;  // of that picture
};

// The picture the stand-in marks, the script it answers from and what it saw. Macroblocks are
// counted in decoding order over all slices: pair by pair, top then bottom.
struct Canvas {
    void* base = nullptr;  // the image: luma rows, then the chroma rows of Cb and Cr side by side
    size_t samples = 0;
    std::vector<uint32_t> writes;  // per sample
    std::vector<uint8_t> pairField;  // per pair in decoding order: the flag in the stream
    std::vector<uint8_t> skipped;    // per macroblock (P and B rows)
    std::vector<uint8_t> intra;      // per macroblock (P and B rows)
    std::vector<Visit> visits;
    std::vector<std::string> faults;
    uint32_t pairsRead = 0;  // pairs whose flag the stream carried or inferred so far
};

// The layers under the processor: the MBAFF walk, the decompressor template and motion
// compensation as the instances compose them, with the parser's and the constructor's
// operations answered from the canvas.
template <eChromaFormat chroma, class datatypes_t>
using MotionCompensation = TH264MotionCompensation<
    MBAFF, chroma, datatypes_t, TH264DecompressorTemplate<High, MBAFF, chroma, datatypes_t, CH264DecompressorMBAFF>>;

template <eChromaFormat chroma, class datatypes_t, eEntropyCoding coder>
class StandIn : public MotionCompensation<chroma, datatypes_t> {
public:
    using data_t = typename datatypes_t::data_t;
    static constexpr eEntropyCoding entropy_coding = coder;
    using bit_stream_t = std::conditional_t<coder == CABAC, H264_BIT_STREAM_CABAC, H264_BIT_STREAM>;
    bit_stream_t bitStream{};
    Canvas* canvas = nullptr;

    uint32_t Count() const { return uint32_t(canvas->visits.size()); }

    // Syntax.
    uint32_t DecodeMbPairStructure() {
        const uint32_t n = Count();
        if (n % 2 != 0)
            canvas->faults.push_back("pair flag read at a bottom macroblock " + std::to_string(n));
        return n / 2 < canvas->pairField.size() ? canvas->pairField[n / 2] : 0;
    }
    bool IsThereMoreData() const { return true; }
    bool DecodeEndOfSlice() { return false; }
    bool DecodeTopMBSkipFlag(uint32_t) { return Skipped(Count()); }
    bool DecodeBottomMBSkipFlag(uint32_t, bool ahead) { return Skipped(Count() + (ahead ? 1 : 0)); }
    // The CAVLC counter as the pair loop reads it: at 2 or more after a top the pair's flag is
    // left out (both macroblocks skipped).
    bool DecodeSkipping() {
        const uint32_t n = Count();
        const bool both = n % 2 == 0 && Skipped(n) && Skipped(n + 1);
        this->m_decCtx.mb_skip_run = both ? 2 : 0;
        return Skipped(n);
    }
    void DecodeIMacroBlockType() { this->m_pMbInfo->mb_type = I_16x16; }
    void DecodeIntraMacroBlockType(uint32_t) { this->m_pMbInfo->mb_type = I_16x16; }
    void DecodePMacroBlockType() { this->m_pMbInfo->mb_type = Intra(Count()) ? I_16x16 : P_16x16; }
    void DecodePMacroBlockType(uint32_t) { DecodePMacroBlockType(); }
    void DecodeBMacroBlockType() { this->m_pMbInfo->mb_type = Intra(Count()) ? I_16x16 : B_16x16; }
    void DecodeBMacroBlockType(uint32_t) { DecodeBMacroBlockType(); }
    void DecodePMacroBlock() {}
    void DecodeBMacroBlock() {}
    void DecodeDirectBMacroBlock() {}
    void DecodeSkipPMacroBlock() { this->m_pMbInfo->mb_type = P_Skip; }
    void DecodeSkipBMacroBlock() { this->m_pMbInfo->mb_type = B_Skip; }
    void PrepareColocated() override {}
    void SetColocatedMbTop() {}
    void SetColocatedMbBottom() {}
    void AdvanceColocated() {}

    // Construction: every sample of the macroblock's luma and chroma blocks.
    void ProcessIntraMacroBlock() { Mark(); }
    void ConstructPMacroBlock() { Mark(); }
    void ConstructBMacroBlock() { Mark(); }
    // The intra constructions of a row parsed ahead, which the walk here never takes.
    void ConstructIMacroBlock() { Mark(); }
    void ConstructI16x16MacroBlock() { Mark(); }
    void ConstructI8x8MacroBlock() { Mark(); }

private:
    bool Skipped(uint32_t n) const { return n < canvas->skipped.size() && canvas->skipped[n]; }
    bool Intra(uint32_t n) const { return n < canvas->intra.size() && canvas->intra[n]; }

    void Mark() {
        const uint32_t n = Count();
        const data_t mark = data_t(n + 1);
        const auto& rec = this->m_recCtx;
        auto block = [&](data_t* p, uint32_t width, uint32_t height) {
            data_t* const base = static_cast<data_t*>(canvas->base);
            for (uint32_t r = 0; r < height; ++r)
                for (uint32_t c = 0; c < width; ++c) {
                    const ptrdiff_t at = p - base + rec.planeStride * ptrdiff_t(r) + ptrdiff_t(c);
                    if (at < 0 || size_t(at) >= canvas->samples) {
                        canvas->faults.push_back("macroblock " + std::to_string(n) + " writes outside the picture");
                        return;
                    }
                    base[at] = mark;
                    ++canvas->writes[size_t(at)];
                }
        };
        block(rec.pPlanes[0], 16, 16);
        for (int i = 1; i < 3; ++i)
            block(rec.pPlanes[i], this->m_chromaBlockSize.width, this->m_chromaBlockSize.height);
        canvas->visits.push_back({this->m_mbAddr, this->m_mbY, this->m_pPic, this->m_pSlcHeader, this->m_pRefs,
                                  this->m_pDistScaleFactorsMV, this->m_pImagePlanes[0], this->m_imageStride,
                                  this->m_lumaFrameSize.height});
    }
};

enum class Rows { I, P, B };

template <eChromaFormat chroma, class datatypes_t, eEntropyCoding coder>
void RunScenes(Rows rows, uint32_t seed) {
    using data_t = typename datatypes_t::data_t;
    using processor_t = TH264ProcessorMBAFF<High, datatypes_t, StandIn<chroma, datatypes_t, coder>>;
    const bool c422 = chroma == Chroma422;
    const uint32_t cw = 8;
    const uint32_t ch = c422 ? 16 : 8;
    std::mt19937 rng(seed);
    for (int trial = 0; trial < 40; ++trial) {
        const uint32_t W = 2 + rng() % 4;
        const uint32_t H = 1 + rng() % 3;
        const uint32_t pairs = W * H;
        // The picture: luma rows then chroma rows, Cb on the left half of each, Cr from the
        // middle; a spare column run at each row's end that nothing may write.
        const ptrdiff_t S = ptrdiff_t(16 * W + 32);
        const uint32_t lumaH = 32 * H;
        const uint32_t chromaH = 2 * ch * H;
        std::vector<data_t> image(size_t(S) * (lumaH + chromaH));
        Canvas canvas;
        canvas.base = image.data();
        canvas.samples = image.size();
        canvas.writes.assign(image.size(), 0);

        CH264Frame frame;
        H264_SEQ_PARAM_SET& sps = frame.m_seqParamSet;
        sps.chroma_format_idc = c422 ? H264_CHROMA_FORMAT_IDC_422 : H264_CHROMA_FORMAT_IDC_420;
        sps.bit_depth_luma_minus8 = sps.bit_depth_chroma_minus8 = sizeof(data_t) > 1 ? 2 : 0;
        sps.pic_width_in_mbs_minus1 = W - 1;
        sps.pic_height_in_map_units_minus1 = H - 1;
        sps.mb_adaptive_frame_field_flag = 1;
        frame.m_picStructure = H264_PIC_FRAME;
        frame.m_frameStructure = H264_PIC_FRAME_MBAFF;
        std::vector<H264_MB_INFO> records(size_t(W) * 2 * H);
        frame.SetMbInfoPointer(records.data(), ptrdiff_t(W));
        frame.SetPlanePointers(image.data(), S, qvSize{16 * W, lumaH},
                               qvSize{cw * W, chromaH}, eH264ChromaFormatIdc(sps.chroma_format_idc),
                               H264_PIC_FRAME);

        // The script, and the slices: one to three, the later ones starting at random pairs.
        canvas.pairField.resize(pairs);
        for (uint8_t& f : canvas.pairField)
            f = uint8_t(rng() % 2);
        canvas.skipped.assign(2 * pairs, 0);
        canvas.intra.assign(2 * pairs, 0);
        if (rows != Rows::I)
            for (uint32_t n = 0; n < 2 * pairs; ++n) {
                canvas.skipped[n] = uint8_t(rng() % 3 == 0);
                canvas.intra[n] = uint8_t(rng() % 5 == 0);
            }
        std::vector<uint32_t> starts{0};
        for (int k = 0, slices = int(rng() % 3); k < slices; ++k)
            starts.push_back(1 + rng() % (pairs - 1));
        // A slice starting and ending inside one pair row, whenever the picture has room.
        if (trial % 4 == 0 && W >= 3)
            starts = {0, 1, W - 1};
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        auto sliceOf = [&](uint32_t pair) {
            return uint32_t(std::upper_bound(starts.begin(), starts.end(), pair) - starts.begin()) - 1;
        };

        // The kind of each pair: its flag, or for a pair of two skipped macroblocks the left
        // pair's in the same slice, else the above pair's, else frame (clause 7.4.4).
        std::vector<uint8_t> field(pairs);
        for (uint32_t p = 0; p < pairs; ++p) {
            const uint32_t x = p % W;
            const bool inferred = canvas.skipped[2 * p] && canvas.skipped[2 * p + 1];
            if (!inferred)
                field[p] = canvas.pairField[p];
            else if (x > 0 && sliceOf(p - 1) == sliceOf(p))
                field[p] = field[p - 1];
            else if (p >= W && sliceOf(p - W) == sliceOf(p))
                field[p] = field[p - W];
            else
                field[p] = 0;
        }

        processor_t proc;
        ASSERT_EQ(proc.Initialize(), QV_STATUS_OK);
        proc.canvas = &canvas;
        // Bits of 1 for whatever the pair loop reads itself: ue(v) 0 each.
        std::vector<uint8_t> ones(64 + SOURCE_SAFE_GUARD, 0xFF);
        const std::string scene = "trial " + std::to_string(trial) + " " + std::to_string(W) + "x" +
                                  std::to_string(H) + " pairs, slices from";
        std::string where = scene;
        for (uint32_t s : starts)
            where += " " + std::to_string(s);
        for (size_t k = 0; k < starts.size(); ++k) {
            CH264Slice slice;
            slice.SetOwningPicture(frame);
            slice.m_slcHeader.slice_type = rows == Rows::I ? I_SLICE : rows == Rows::P ? P_SLICE : B_SLICE;
            slice.m_slcHeader.mbaff_pic_flag = 1;
            slice.m_fieldSlcHeader[0] = slice.m_fieldSlcHeader[1] = slice.m_slcHeader;
            slice.m_fieldSlcHeader[1].bottom_field_flag = 1;
            const uint32_t f = starts[k];
            const uint32_t last = k + 1 < starts.size() ? 2 * starts[k + 1] - starts[k + 1] % W : 2 * pairs;
            H264_BASE_CONTEXT base{};
            base.pSlice = &slice;
            base.mbAddr = base.mbFirst = 2 * f - f % W;
            base.mbWidth = W;
            base.mbUnit = 2;
            base.mbLast = last;
            base.mbX = f % W;
            base.mbY = 2 * (f / W);
            base.pMBInfo = records.data() + ptrdiff_t(W) * base.mbY + base.mbX;
            base.mbInfoStride = ptrdiff_t(W);
            H264_DECODING_CONTEXT dec{};
            static_cast<H264_BASE_CONTEXT&>(dec) = base;
            dec.QPyPrev = 26;
            if constexpr (coder == CAVLC)
                InitializeBitStream(*reinterpret_cast<H264_BIT_STREAM*>(&dec.bitStream), ones.data(),
                                    ones.data() + 64);
            H264_RECONSTRUCTING_CONTEXT rec{};
            static_cast<H264_BASE_CONTEXT&>(rec) = base;
            rec.planeStride = S;
            // The slice's first pair: 32 luma rows and 2 chroma blocks a pair row, one block
            // across a pair.
            data_t* const luma = image.data();
            data_t* const cb = luma + S * ptrdiff_t(lumaH);
            const ptrdiff_t pairRow = f / W;
            const ptrdiff_t x0 = f % W;
            rec.pPlanes[0] = luma + 32 * pairRow * S + 16 * x0;
            rec.pPlanes[1] = cb + 2 * ptrdiff_t(ch) * pairRow * S + ptrdiff_t(cw) * x0;
            rec.pPlanes[2] = cb + S / 2 + 2 * ptrdiff_t(ch) * pairRow * S + ptrdiff_t(cw) * x0;
            proc.SetDecodingContext(dec);
            proc.SetReconstructingContext(rec);
            // A row a call, as the decoding unit hands them out, until the slice's end.
            for (int row = 0; row <= int(H); ++row) {
                const uint32_t at = proc.GetReconstructingContext().mbAddr;
                if (at >= last)
                    break;
                if (rows == Rows::I)
                    coder == CABAC ? proc.DecompressIMacroBlocksRowCABAC() : proc.DecompressIMacroBlocksRow();
                else if (rows == Rows::P)
                    coder == CABAC ? proc.DecompressPMacroBlocksRowCABAC() : proc.DecompressPMacroBlocksRow();
                else
                    coder == CABAC ? proc.DecompressBMacroBlocksRowCABAC() : proc.DecompressBMacroBlocksRow();
                const H264_RECONSTRUCTING_CONTEXT& r = proc.GetReconstructingContext();
                const uint32_t rowStart = at - at % (2 * W);
                const uint32_t next = std::min(rowStart + 2 * W, last);
                ASSERT_EQ(r.mbAddr, next) << where << ", slice " << k << " row at " << at;
                ASSERT_EQ(proc.GetDecodingContext().mbAddr, next) << where << ", slice " << k << " row at " << at;
                ASSERT_EQ(r.planeStride, S) << where << ", slice " << k << " row at " << at;
                ASSERT_EQ(r.mbX, 0u) << where;
                ASSERT_EQ(r.mbY, rowStart / W + 2) << where;
            }
            ASSERT_EQ(proc.GetReconstructingContext().mbAddr, last) << where << ", slice " << k;
            // The slice's macroblocks: bound to their frame or field, with its header and
            // references in P and B rows.
            for (size_t n = 2 * size_t(f); n < canvas.visits.size(); ++n) {
                const Visit& v = canvas.visits[n];
                const uint32_t p = uint32_t(n / 2);
                const uint32_t b = uint32_t(n % 2);
                const uint32_t x = p % W;
                const uint32_t y = p / W;
                const std::string mb = where + ", pair (" + std::to_string(x) + ", " + std::to_string(y) + ") " +
                                       (field[p] ? "field " : "frame ") + (b ? "bottom" : "top");
                EXPECT_EQ(v.mbAddr, 2 * y * W + x + b * W) << mb;
                EXPECT_EQ(v.mbY, field[p] ? y : 2 * y + b) << mb;
                EXPECT_EQ(v.pic, field[p] ? static_cast<const CH264Picture*>(&frame.m_fields[b]) : &frame) << mb;
                if (rows != Rows::I) {
                    // A field macroblock predicts in its field: the frame's lines of its parity,
                    // half the frame's height, from the field's lists.
                    EXPECT_EQ(v.header, field[p] ? &slice.m_fieldSlcHeader[b] : &slice.m_slcHeader) << mb;
                    EXPECT_EQ(v.refs, field[p] ? slice.m_fieldRefs[b].pRefs : slice.m_refs.pRefs) << mb;
                    EXPECT_EQ(v.scaleFactors, field[p] ? slice.m_fieldRefs[b].distScaleFactorsMV
                                                       : slice.m_refs.distScaleFactorsMV)
                        << mb;
                    EXPECT_EQ(v.origin, image.data() + (field[p] ? ptrdiff_t(b) * S : 0)) << mb;
                    EXPECT_EQ(v.originStride, field[p] ? 2 * S : S) << mb;
                    EXPECT_EQ(v.lumaHeight, field[p] ? lumaH / 2 : lumaH) << mb;
                }
            }
        }
        for (const std::string& fault : canvas.faults)
            ADD_FAILURE() << where << ": " << fault;
        ASSERT_EQ(canvas.visits.size(), 2 * size_t(pairs)) << where;

        // The owner of every sample as clause 6.4.1 places the macroblocks; nobody's for the
        // spare columns.
        std::vector<data_t> owner(image.size(), 0);
        for (uint32_t p = 0; p < pairs; ++p) {
            const uint32_t x = p % W;
            const uint32_t y = p / W;
            for (uint32_t b = 0; b < 2; ++b) {
                auto place = [&](size_t origin, uint32_t width, uint32_t height) {
                    for (uint32_t r = 0; r < height; ++r) {
                        // Frame pair: consecutive rows, the bottom macroblock below the top one;
                        // field pair: every other row, the bottom field's on the odd ones.
                        const uint32_t line = 2 * height * y + (field[p] ? 2 * r + b : height * b + r);
                        for (uint32_t c = 0; c < width; ++c)
                            owner[origin + size_t(S) * line + width * x + c] = data_t(2 * p + b + 1);
                    }
                };
                place(0, 16, 16);
                place(size_t(S) * lumaH, cw, ch);
                place(size_t(S) * lumaH + size_t(S / 2), cw, ch);
            }
        }
        for (size_t at = 0; at < image.size(); ++at) {
            if (image[at] != owner[at] || canvas.writes[at] != (owner[at] ? 1u : 0u)) {
                const bool inLuma = at < size_t(S) * lumaH;
                const size_t line = (inLuma ? at : at - size_t(S) * lumaH) / size_t(S);
                ADD_FAILURE() << where << ": " << (inLuma ? "luma" : "chroma") << " line " << line << " column "
                              << at % size_t(S) << " holds macroblock " << int(image[at]) - 1 << ", written "
                              << canvas.writes[at] << " times; its owner is macroblock " << int(owner[at]) - 1;
                break;
            }
        }
        if (::testing::Test::HasFailure())
            return;
    }
}

template <eChromaFormat chroma, class datatypes_t, eEntropyCoding coder>
void RunTraced(Rows rows, uint32_t seed, const char* instance) {
    SCOPED_TRACE(instance);
    RunScenes<chroma, datatypes_t, coder>(rows, seed);
}

// Every sample format and coder: 4:2:0 and 4:2:2, 8- and 16-bit samples, CAVLC and CABAC.
void RunEveryInstance(Rows rows) {
    const uint32_t seed = h264test::TestSeed();
    RunTraced<Chroma420, data_types_8bit, CAVLC>(rows, seed, "4:2:0 8-bit CAVLC");
    RunTraced<Chroma422, data_types_8bit, CAVLC>(rows, seed + 1, "4:2:2 8-bit CAVLC");
    RunTraced<Chroma420, data_types_16bit, CAVLC>(rows, seed + 2, "4:2:0 16-bit CAVLC");
    RunTraced<Chroma422, data_types_16bit, CAVLC>(rows, seed + 3, "4:2:2 16-bit CAVLC");
    RunTraced<Chroma420, data_types_8bit, CABAC>(rows, seed + 4, "4:2:0 8-bit CABAC");
    RunTraced<Chroma422, data_types_8bit, CABAC>(rows, seed + 5, "4:2:2 8-bit CABAC");
    RunTraced<Chroma420, data_types_16bit, CABAC>(rows, seed + 6, "4:2:0 16-bit CABAC");
    RunTraced<Chroma422, data_types_16bit, CABAC>(rows, seed + 7, "4:2:2 16-bit CABAC");
}

TEST(H264MbaffGeometry, IPairRowsWriteEveryLineOnceWhereTheStandardPlacesIt) { RunEveryInstance(Rows::I); }
// Skipped, intra and inter macroblocks; pairs of two skipped ones take the inferred kind.
TEST(H264MbaffGeometry, PPairRowsWriteEveryLineOnceWhereTheStandardPlacesIt) { RunEveryInstance(Rows::P); }
TEST(H264MbaffGeometry, BPairRowsWriteEveryLineOnceWhereTheStandardPlacesIt) { RunEveryInstance(Rows::B); }

}  // namespace
