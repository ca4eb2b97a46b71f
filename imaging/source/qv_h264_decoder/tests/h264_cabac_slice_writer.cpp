// Test-side CABAC slice writer: see h264_cabac_slice_writer.h. The context numbers are the
// standard's (Tables 9-34 and 9-40), written out here rather than taken from the decoder.
#include "h264_cabac_slice_writer.h"

#include <algorithm>
#include <cstring>

#include "cabac_block_encoder.h"
#include "cabac_encoder.h"
#include "h264_bit_writer.h"
#include "h264_cabac_bins.h"
#include "qv_h264_decoder/entropy/qv_h264_bit_stream_cabac.h"

namespace h264test {

namespace {

// ctxIdxOffset of the elements (Table 9-34).
constexpr uint32_t kMbSkipP = 11, kMbTypeI = 3, kMbTypePPrefix = 14, kMbTypePSuffix = 17;
constexpr uint32_t kMbSkipB = 24, kMbTypeB = 27, kMbTypeBSuffix = 32;
constexpr uint32_t kMvdX = 40, kMvdY = 47, kQpDelta = 60, kChromaPred = 64;
constexpr uint32_t kCbpLuma = 73, kCbpChroma = 77, kCodedBlockFlag = 85, kLevel = 227;
constexpr uint32_t kPrevIntraMode = 68, kRemIntraMode = 69;
// significant_coeff_flag and last_significant_coeff_flag of blocks of categories 0-4: frame
// coded macroblocks, then field coded ones.
constexpr uint32_t kSignificant[2] = {105, 277}, kLast[2] = {166, 338};
// ctxBlockCatOffset (Table 9-40) of coded_block_flag, of the significance and last flags, of
// coeff_abs_level_minus1, by category: 0 Intra 16x16 DC, 1 its AC, 2 luma 4x4, 3 chroma DC, 4
// chroma AC.
constexpr uint32_t kCatCbf[5] = {0, 4, 8, 12, 16};
constexpr uint32_t kCatSig[5] = {0, 15, 29, 44, 47};
constexpr uint32_t kCatLevel[5] = {0, 10, 20, 30, 39};

// Blocks of category 5 (8x8 luma): significant_coeff_flag frame and field, last_significant_
// coeff_flag, coeff_abs_level_minus1 (Table 9-34), and the increments of the first two by scan
// position (Table 9-43; the last one's are the same for frame and field coded macroblocks).
constexpr uint32_t kSignificant8x8[2] = {402, 436}, kLast8x8[2] = {417, 451}, kLevel8x8 = 426;
constexpr uint8_t kSignificant8x8Inc[2][63] = {
    {0,  1,  2,  3,  4,  5, 5,  4,  4,  3,  3,  4,  4,  4,  5, 5,  4,  4,  4,  4,  3,
     3,  6,  7,  7,  7,  8, 9,  10, 9,  8,  7,  7,  6,  11, 12, 13, 11, 6,  7,  8,  9,
     14, 10, 9,  8,  6,  11, 12, 13, 11, 6,  9,  14, 10, 9,  11, 12, 13, 11, 14, 10, 12},
    {0, 1, 1, 2,  2,  3,  3,  4,  5,  6,  7,  7,  7,  8,  4,  5,  6,  9,  10, 10, 8,
     11, 12, 11, 9, 9, 10, 10, 8,  11, 12, 11, 9,  9,  10, 10, 8,  11, 12, 11, 9, 9,
     10, 10, 8,  13, 13, 9, 9, 10, 10, 8, 13, 13, 9, 9, 10, 10, 14, 14, 14, 14, 14}};
constexpr uint8_t kLast8x8Inc[63] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2,
                                     2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4,
                                     4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8};
constexpr uint32_t kTransform8x8 = 399;

// luma4x4BlkIdx to the raster index of its 4x4 block in the macroblock.
constexpr uint8_t kBlkToRaster[16] = {0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15};

}  // namespace

// What a written macroblock leaves for its neighbours' contexts.
struct CabacStreamWriter::Written {
    bool present = false;  // written in the current slice
    char kind = 'S';
    uint32_t cbpLuma = 0, cbpChroma = 0;
    uint32_t chromaPredMode = 0;
    uint32_t pred = 0;  // lists of a 16x16 partition not predicted in direct mode: bit 0 list 0, bit 1 list 1
    uint32_t refIdx[2] = {0, 0};
    int32_t mvd[2][2] = {};  // by list, then x and y
    bool direct = false;     // B_Skip or B_Direct_16x16
    bool transform8x8 = false;
    uint8_t intraModes[16] = {};  // Intra4x4PredMode of an I_NxN macroblock, raster order
    bool dc = false;              // coded_block_flag of the Intra 16x16 DC block
    bool luma[16] = {};           // of the 4x4 blocks, raster order
    bool chromaDc[2] = {};
    bool chromaAc[2][8] = {};     // raster order of the 2x2 (4:2:0) or 2x4 (4:2:2) blocks
};

CabacStreamWriter::CabacStreamWriter(uint32_t mbWidth, uint32_t mbHeight, uint32_t seed)
    : m_mbWidth(mbWidth), m_mbHeight(mbHeight), m_seed(seed), m_gen(seed) {
    m_sps.profile_idc = 77;
    m_sps.level_idc = 30;
    m_sps.pic_width_in_mbs_minus1 = mbWidth - 1;
    m_sps.pic_height_in_map_units_minus1 = mbHeight - 1;
    m_sps.num_ref_frames = 4;
    m_sps.log2_max_frame_num_minus4 = 4;
    m_sps.pic_order_cnt_type = 2;
    m_pps.entropy_coding_mode_flag = true;
}

const PpsFields& CabacStreamWriter::ActivePps() const {
    for (const PpsFields& p : m_extraPps)
        if (p.pic_parameter_set_id == m_ppsId)
            return p;
    return m_pps;
}

void CabacStreamWriter::AllowFields() {
    m_sps.frame_mbs_only_flag = false;
    m_sps.pic_height_in_map_units_minus1 = m_mbHeight / 2 - 1;
}

std::vector<uint8_t> CabacStreamWriter::Idr(uint32_t idrPicId, const CabacMbList& mbs) {
    std::vector<uint8_t> out = JoinUnits({WriteSps(m_sps), WritePps(m_pps)});
    for (const PpsFields& p : m_extraPps) {
        const std::vector<uint8_t> unit = JoinUnits({WritePps(p)});
        out.insert(out.end(), unit.begin(), unit.end());
    }
    SliceFields f;
    f.pic_parameter_set_id = m_ppsId;
    f.idr_pic_id = idrPicId;
    f.field_pic_flag = m_field >= 0;
    f.bottom_field_flag = m_field == 1;
    f.disable_deblocking_filter_idc = m_deblockIdc;
    f.slice_data = false;
    m_rng.seed(m_seed + 7 * idrPicId + (m_field == 1 ? 3 : 0));
    const uint32_t ranges[2] = {0, 0};
    const std::vector<uint8_t> slice = Slice(f, 'I', ranges, mbs);
    out.insert(out.end(), slice.begin(), slice.end());
    return out;
}

std::vector<uint8_t> CabacStreamWriter::I(uint32_t frameNum, const std::vector<std::pair<uint32_t, CabacMbList>>& slices) {
    PictureFields p;
    p.type = 'I';
    p.frameNum = frameNum;
    return Picture(p, slices);
}

std::vector<uint8_t> CabacStreamWriter::P(uint32_t frameNum, uint32_t refRange, uint32_t cabacInitIdc,
                                          const std::vector<std::pair<uint32_t, CabacMbList>>& slices) {
    PictureFields p;
    p.frameNum = frameNum;
    p.ranges[0] = refRange;
    p.cabacInitIdc = cabacInitIdc;
    return Picture(p, slices);
}

std::vector<uint8_t> CabacStreamWriter::Picture(const PictureFields& p,
                                                const std::vector<std::pair<uint32_t, CabacMbList>>& slices) {
    std::vector<uint8_t> out;
    for (const auto& [first, mbs] : slices) {
        SliceFields f;
        f.nal_unit_type = 1;
        f.nal_ref_idc = p.reference ? 2 : 0;
        f.slice_type = p.type == 'I' ? 7 : p.type == 'B' ? 6 : 5;
        f.first_mb_in_slice = first;
        f.pic_parameter_set_id = m_ppsId;
        f.frame_num = p.frameNum;
        f.pic_order_cnt_lsb = p.poc;
        f.field_pic_flag = m_field >= 0;
        f.bottom_field_flag = m_field == 1;
        f.override = true;
        f.num_ref_idx_l0_active_minus1 = p.ranges[0];
        f.num_ref_idx_l1_active_minus1 = p.ranges[1];
        f.direct_spatial_mv_pred_flag = p.spatial;
        f.cabac_init_idc = p.cabacInitIdc;
        f.disable_deblocking_filter_idc = m_deblockIdc;
        f.luma_log2_weight_denom = p.lumaLog2WeightDenom;
        f.chroma_log2_weight_denom = p.chromaLog2WeightDenom;
        f.weights[0] = p.weights[0];
        f.weights[1] = p.weights[1];
        f.slice_data = false;
        // Each slice draws its samples and levels afresh, so a change in one slice leaves the
        // others' alone.
        m_rng.seed(m_seed + 1000 * p.frameNum + 100 * p.poc + first + (m_field == 1 ? 500 : 0));
        const std::vector<uint8_t> slice = Slice(f, p.type, p.ranges, mbs);
        out.insert(out.end(), slice.begin(), slice.end());
    }
    return out;
}

std::vector<uint8_t> CabacStreamWriter::Slice(const SliceFields& f, char sliceType, const uint32_t (&ranges)[2],
                                              const CabacMbList& mbs) {
    const bool intraSlice = sliceType == 'I';
    const bool bSlice = sliceType == 'B';
    size_t headerBits = 0;
    const PpsFields& pps = ActivePps();
    const std::vector<uint8_t> header = WriteSliceHeader(f, m_sps, pps, &headerBits);
    BitWriter w;
    for (size_t i = 0; i < headerBits; ++i)
        w.Bits((header[4 + i / 8] >> (7 - i % 8)) & 1, 1);
    while (w.BitCount() % 8)
        w.Bits(1, 1);  // cabac_alignment_one_bit

    const int32_t sliceQp = 26 + int32_t(pps.pic_init_qp_minus26) + int32_t(f.slice_qp_delta);
    // Deeper samples allow QP down to -6 per bit above 8; the contexts start from QP 0 and up.
    const int32_t minQp = -6 * int32_t(m_bitDepth - 8);
    const int32_t ctxQp = std::clamp(sliceQp, 0, 51);
    H264_BIT_STREAM_CABAC init{};
    if (intraSlice)
        QuovantSoftware::InitializeCABACContextIntra(init, ctxQp);
    else
        QuovantSoftware::InitializeCABACContextInter(init, ctxQp, uint32_t(f.cabac_init_idc));
    std::vector<uint8_t> ctx(init.context, init.context + CABAC_CONTEXT_NUMBER);
    CabacEncoder enc(w);
    BlockEncoder blocks{enc, ctx};
    CabacBins bins(enc, ctx);
    auto decision = [&](uint32_t c, unsigned bin) { bins.Decision(c, bin); };

    const uint32_t field = m_field >= 0 ? 1 : 0;
    const uint32_t first = uint32_t(f.first_mb_in_slice);
    std::vector<Written> pic(size_t(m_mbWidth) * MbRows());
    int32_t qp = sliceQp;
    const Written* prev = nullptr;  // the previous macroblock in decoding order, in the slice
    int32_t prevQpDelta = 0;

    for (size_t i = 0; i < mbs.size(); ++i) {
        const uint32_t addr = first + uint32_t(i);
        const uint32_t x = addr % m_mbWidth;
        Written& cur = pic[addr];
        cur = Written{};
        cur.present = true;
        const Written* left = x > 0 && pic[addr - 1].present ? &pic[addr - 1] : nullptr;
        const Written* above = addr >= m_mbWidth && pic[addr - m_mbWidth].present ? &pic[addr - m_mbWidth] : nullptr;
        const Written* aboveLeft =
            x > 0 && addr > m_mbWidth && pic[addr - m_mbWidth - 1].present ? &pic[addr - m_mbWidth - 1] : nullptr;
        CabacMb mb = mbs[i];
        if (intraSlice && mb.kind != 'I' && mb.kind != 'D' && mb.kind != 'N')
            mb.kind = 'D';
        if (!bSlice && mb.kind == 'B')
            mb.kind = 'P';
        if (bSlice && mb.kind == 'P')
            mb.kind = 'B';
        cur.kind = mb.kind;
        const bool intra = mb.kind == 'I' || mb.kind == 'D' || mb.kind == 'N';

        // mb_skip_flag (9.3.3.1.1.1): a neighbour counts unless absent or skipped.
        if (!intraSlice) {
            const uint32_t inc = uint32_t(left && left->kind != 'S') + uint32_t(above && above->kind != 'S');
            decision((bSlice ? kMbSkipB : kMbSkipP) + inc, mb.kind == 'S');
        }
        // coded_block_pattern (9.3.2.6, 9.3.3.1.1.4): four luma bins, then up to two chroma.
        auto writeCbp = [&]() {
            for (uint32_t b8 = 0; b8 < 4; ++b8) {
                // The 8x8 block to the left and above: in this macroblock or its neighbour.
                auto lumaTerm = [&](const Written* n, uint32_t b8N, bool inside) -> uint32_t {
                    if (inside)
                        return ((cur.cbpLuma >> b8N) & 1) ? 0 : 1;
                    if (n == nullptr || n->kind == 'I')
                        return 0;
                    if (n->kind != 'S' && ((n->cbpLuma >> b8N) & 1))
                        return 0;
                    return 1;
                };
                const uint32_t a = b8 & 1 ? lumaTerm(nullptr, b8 - 1, true) : lumaTerm(left, b8 + 1, false);
                const uint32_t b = b8 & 2 ? lumaTerm(nullptr, b8 - 2, true) : lumaTerm(above, b8 + 2, false);
                decision(kCbpLuma + a + 2 * b, (cur.cbpLuma >> b8) & 1);
            }
            auto chromaTerm = [](const Written* n, uint32_t bin) -> uint32_t {
                if (n == nullptr || n->kind == 'S')
                    return 0;
                if (n->kind == 'I')
                    return 1;
                return bin == 0 ? uint32_t(n->cbpChroma != 0) : uint32_t(n->cbpChroma == 2);
        };
        decision(kCbpChroma + chromaTerm(left, 0) + 2 * chromaTerm(above, 0), cur.cbpChroma != 0);
        if (cur.cbpChroma != 0)
            decision(kCbpChroma + 4 + chromaTerm(left, 1) + 2 * chromaTerm(above, 1), cur.cbpChroma == 2);
        };
        bool qpDeltaWritten = false;
        if (mb.kind == 'S') {
            cur.direct = bSlice;
        } else if (mb.kind == 'P' || mb.kind == 'B') {
            if (mb.kind == 'P') {
                // mb_type P_L0_16x16: bins 0 0 0 (Table 9-37), contexts 14, 15, 16.
                decision(kMbTypePPrefix + 0, 0);
                decision(kMbTypePPrefix + 1, 0);
                decision(kMbTypePPrefix + 2, 0);
                cur.pred = 1;
            } else {
                // mb_type B_Direct_16x16 "0", B_L0_16x16 "1 0 0", B_L1_16x16 "1 0 1", B_Bi_16x16
                // "1 1 0 0 0 0" (Table 9-37); the first bin's increment counts neighbours that are
                // neither B_Skip nor B_Direct_16x16, the third bin takes 4 after a 1, else 5.
                const uint32_t inc = uint32_t(left && !left->direct) + uint32_t(above && !above->direct);
                const uint32_t type = std::min(mb.bType, 3u);
                decision(kMbTypeB + inc, type != 0);
                if (type == 0) {
                    cur.direct = true;
                } else if (type < 3) {
                    decision(kMbTypeB + 3, 0);
                    decision(kMbTypeB + 5, type == 2);
                    cur.pred = type;
                } else {
                    decision(kMbTypeB + 3, 1);
                    for (int b = 0; b < 4; ++b)
                        decision(kMbTypeB + (b == 0 ? 4 : 5), 0);
                    cur.pred = 3;
                }
            }
            for (int l = 0; l < 2; ++l)
                if ((cur.pred >> l) & 1) {
                    cur.refIdx[l] = std::min(mb.refIdx[l], ranges[l]);
                    cur.mvd[l][0] = mb.mvd[l][0];
                    cur.mvd[l][1] = mb.mvd[l][1];
                }
            // ref_idx_l0, then ref_idx_l1 (9.3.3.1.1.6, unary): neighbours that predict from the
            // list outside direct mode with an index above 0.
            for (int l = 0; l < 2; ++l) {
                if (((cur.pred >> l) & 1) == 0 || ranges[l] == 0)
                    continue;
                auto refTerm = [l](const Written* n) { return uint32_t(n && ((n->pred >> l) & 1) && n->refIdx[l] > 0); };
                bins.RefIdx(cur.refIdx[l], refTerm(left) + 2 * refTerm(above));
            }
            // mvd_l0, then mvd_l1 (9.3.3.1.1.7 and 9.3.2.3, UEG3 with uCoff 9), x then y.
            for (int l = 0; l < 2; ++l) {
                if (((cur.pred >> l) & 1) == 0)
                    continue;
                for (int comp = 0; comp < 2; ++comp) {
                    auto absMvd = [l, comp](const Written* n) {
                        return n && ((n->pred >> l) & 1) ? uint32_t(std::abs(n->mvd[l][comp])) : 0u;
                    };
                    const uint32_t sum = absMvd(left) + absMvd(above);
                    bins.Mvd(cur.mvd[l][comp], comp == 0 ? kMvdX : kMvdY, sum < 3 ? 0 : sum <= 32 ? 1 : 2);
                }
            }
            cur.cbpLuma = mb.cbpLuma & 15;
            cur.cbpChroma = std::min(mb.cbpChroma, 2u);
            writeCbp();
            // transform_size_8x8_flag (9.3.3.1.1.10): neighbours that took the 8x8 transform.
            if (pps.extension && cur.cbpLuma != 0) {
                cur.transform8x8 = mb.transform8x8;
                const uint32_t inc = uint32_t(left && left->transform8x8) + uint32_t(above && above->transform8x8);
                decision(kTransform8x8 + inc, cur.transform8x8);
            }
            qpDeltaWritten = cur.cbpLuma != 0 || cur.cbpChroma != 0;
        } else {
            // mb_type of an intra macroblock (Table 9-36): in an I slice with context offset 3, its
            // first bin's increment from neighbours not I_NxN; in a P slice behind the prefix bin 1,
            // with offset 17 and no neighbour increment.
            uint32_t bin0, b2, b3, b4[2], b5;
            if (intraSlice) {
                bin0 = kMbTypeI + uint32_t(left && left->kind != 'N') + uint32_t(above && above->kind != 'N');
                b2 = kMbTypeI + 3;
                b3 = kMbTypeI + 4;
                b4[0] = kMbTypeI + 6;  // b3 == 0
                b4[1] = kMbTypeI + 5;
                b5 = kMbTypeI + 6;     // b3 != 0; with b3 == 0 the fifth bin takes 7
            } else {
                uint32_t suffix = kMbTypePSuffix;
                if (bSlice) {
                    // The B prefix "1 1 1 1 0 1", then the suffix with offset 32.
                    const uint32_t inc = uint32_t(left && !left->direct) + uint32_t(above && !above->direct);
                    decision(kMbTypeB + inc, 1);
                    decision(kMbTypeB + 3, 1);
                    decision(kMbTypeB + 4, 1);
                    for (unsigned b : {1u, 0u, 1u})
                        decision(kMbTypeB + 5, b);
                    suffix = kMbTypeBSuffix;
                } else {
                    decision(kMbTypePPrefix, 1);
                }
                bin0 = suffix;
                b2 = suffix + 1;
                b3 = suffix + 2;
                b4[0] = suffix + 3;
                b4[1] = suffix + 2;
                b5 = suffix + 3;
            }
            const uint32_t last = intraSlice ? kMbTypeI + 7 : bin0 + 3;
            decision(bin0, mb.kind != 'N');
            if (mb.kind == 'N') {
                // I_NxN with 4x4 blocks: transform_size_8x8_flag 0 where the PPS has the flag,
                // then each block's mode against its prediction (8.3.1.1).
                if (pps.extension)
                    decision(kTransform8x8 + uint32_t(left && left->transform8x8) + uint32_t(above && above->transform8x8), 0);
                for (uint32_t blk = 0; blk < 16; ++blk) {
                    const uint32_t r = kBlkToRaster[blk], bx = r % 4, by = r / 4;
                    const Written* mbA = bx ? &cur : left;
                    const Written* mbB = by ? &cur : above;
                    uint32_t predicted = 2;
                    if (mbA && mbB) {
                        const uint32_t modeA = mbA->kind == 'N' ? mbA->intraModes[bx ? r - 1 : r + 3] : 2;
                        const uint32_t modeB = mbB->kind == 'N' ? mbB->intraModes[by ? r - 4 : r + 12] : 2;
                        predicted = std::min(modeA, modeB);
                    }
                    // A mode whose samples exist: left for 1 and 8, above for 0, 3 and 7, the
                    // three and the corner for 4 to 6 (missing above-right samples are
                    // substituted).
                    const bool hasLeft = mbA != nullptr, hasAbove = mbB != nullptr;
                    const bool hasCorner = bx && by ? true : bx ? above != nullptr : by ? left != nullptr : aboveLeft != nullptr;
                    std::vector<uint32_t> modes = {2};
                    if (hasLeft)
                        modes.insert(modes.end(), {1, 8});
                    if (hasAbove)
                        modes.insert(modes.end(), {0, 3, 7});
                    if (hasLeft && hasAbove && hasCorner)
                        modes.insert(modes.end(), {4, 5, 6});
                    const uint32_t mode = m_rng() % 3 == 0 ? predicted : modes[m_rng() % modes.size()];
                    // The prediction is a mode the block may take: both neighbours exist, or DC.
                    cur.intraModes[r] = uint8_t(mode);
                    decision(kPrevIntraMode, mode == predicted);
                    if (mode != predicted) {
                        const uint32_t rem = mode < predicted ? mode : mode - 1;
                        for (uint32_t b = 0; b < 3; ++b)  // FL, least significant bit first
                            decision(kRemIntraMode, (rem >> b) & 1);
                    }
                }
                uint32_t chroma = mb.chromaPredMode & 3;
                if ((chroma == 1 && !left) || (chroma == 2 && !above) || (chroma == 3 && !(left && above && aboveLeft)))
                    chroma = 0;
                cur.chromaPredMode = chroma;
                auto chromaPredTerm = [](const Written* n) {
                    return uint32_t(n && (n->kind == 'D' || n->kind == 'N') && n->chromaPredMode != 0);
                };
                const uint32_t inc = chromaPredTerm(left) + chromaPredTerm(above);
                for (uint32_t b = 0; b < 3 && b <= chroma; ++b)
                    decision(kChromaPred + (b == 0 ? inc : 3), b < chroma ? 1 : 0);
                cur.cbpLuma = mb.cbpLuma & 15;
                cur.cbpChroma = std::min(mb.cbpChroma, 2u);
                writeCbp();
                qpDeltaWritten = cur.cbpLuma != 0 || cur.cbpChroma != 0;
            } else if (mb.kind == 'I') {
                enc.EncodeTerminate(1);
                w.AlignZero();  // pcm_alignment_zero_bit
                for (uint32_t s = 0; s < 256 + 2 * 16 * m_chromaBlocks; ++s)
                    w.Bits(1 + m_rng() % ((1u << m_bitDepth) - 1), m_bitDepth);
                enc.Init();
                cur.cbpLuma = 15;
                cur.cbpChroma = 2;
            } else {
                enc.EncodeTerminate(0);
                cur.cbpLuma = mb.cbpLuma ? 15 : 0;
                cur.cbpChroma = std::min(mb.cbpChroma, 2u);
                // Modes whose neighbours are missing fall back to DC.
                uint32_t pred = mb.predMode & 3;
                if ((pred == 0 && !above) || (pred == 1 && !left) || (pred == 3 && !(left && above && aboveLeft)))
                    pred = 2;
                uint32_t chroma = mb.chromaPredMode & 3;
                if ((chroma == 1 && !left) || (chroma == 2 && !above) || (chroma == 3 && !(left && above && aboveLeft)))
                    chroma = 0;
                cur.chromaPredMode = chroma;
                decision(b2, cur.cbpLuma != 0);
                decision(b3, cur.cbpChroma != 0);
                if (cur.cbpChroma != 0) {
                    decision(b4[1], cur.cbpChroma == 2);
                    decision(b5, pred >> 1);
                    decision(last, pred & 1);
                } else {
                    decision(b4[0], pred >> 1);
                    decision(last, pred & 1);
                }
                // intra_chroma_pred_mode (9.3.3.1.1.8): TU with cMax 3.
                auto chromaPredTerm = [](const Written* n) {
                    return uint32_t(n && (n->kind == 'D' || n->kind == 'N') && n->chromaPredMode != 0);
                };
                const uint32_t inc = chromaPredTerm(left) + chromaPredTerm(above);
                for (uint32_t b = 0; b < 3 && b <= chroma; ++b)
                    decision(kChromaPred + (b == 0 ? inc : 3), b < chroma ? 1 : 0);
                qpDeltaWritten = true;
            }
        }

        if (qpDeltaWritten) {
            // mb_qp_delta (9.3.3.1.1.5): the previous macroblock's own delta, where it had one.
            // QP kept near the slice's: with the small levels, no transform leaves its range.
            const int32_t delta =
                std::clamp(mb.qpDelta, std::max(minQp, sliceQp - 6) - qp, std::min(51, sliceQp + 6) - qp);
            const bool prevCounts = prev && prev->kind != 'S' && prev->kind != 'I' &&
                                    (prev->kind == 'D' || prev->cbpLuma || prev->cbpChroma) && prevQpDelta != 0;
            const uint32_t mapped = delta > 0 ? uint32_t(2 * delta - 1) : uint32_t(-2 * delta);
            for (uint32_t b = 0; b <= mapped; ++b)
                decision(kQpDelta + (b == 0 ? uint32_t(prevCounts) : b == 1 ? 2 : 3), b < mapped ? 1 : 0);
            qp += delta;
            prevQpDelta = delta;
        } else {
            prevQpDelta = 0;
        }

        // Residual (7.3.5.3) with coded_block_flag (9.3.3.1.1.9) from the neighbouring blocks.
        if (mb.kind == 'D' || ((mb.kind == 'P' || mb.kind == 'B' || mb.kind == 'N') && (cur.cbpLuma || cur.cbpChroma))) {
            // condTermFlagN of a neighbouring block in macroblock n (null: absent), given whether
            // the block exists there and its flag.
            auto term = [intra](const Written* n, bool exists, bool flag) -> uint32_t {
                if (n == nullptr)
                    return intra ? 1 : 0;
                if (n->kind == 'I')
                    return 1;
                if (n->kind == 'S' || !exists)
                    return 0;
                return flag ? 1 : 0;
            };
            auto codeBlock = [&](uint32_t cat, uint32_t inc, size_t n) {
                // Small levels keep the transforms inside the range a conforming stream stays in;
                // now and then a level of 15 to 17 takes the Exp-Golomb suffix, never in a DC
                // block, where sixteen or four of them add up.
                std::vector<int64_t> c(n, 0);
                const uint32_t density = m_rng() % 3;  // 0: an empty block
                for (int64_t& v : c)
                    if (density && m_rng() % 6 < density) {
                        const uint32_t r = m_rng() % 20;
                        const int64_t a = r < 14 ? 1 : r < 19 || cat == 0 || cat == 3 ? 2 + int64_t(m_rng() % 2)
                                                                                      : 15 + int64_t(m_rng() % 3);
                        v = m_rng() % 2 ? -Capped(a) : Capped(a);
                    }
                const bool coded = std::any_of(c.begin(), c.end(), [](int64_t v) { return v != 0; });
                decision(kCodedBlockFlag + kCatCbf[cat] + inc, coded);
                // The chroma DC increments of 4:2:2 count pairs of positions (NumC8x8 2).
                const uint32_t dcStep = cat == 3 ? m_chromaBlocks / 4 : 1;
                if (coded)
                    blocks.Block(c, kSignificant[field] + kCatSig[cat], kLast[field] + kCatSig[cat],
                                 kLevel + kCatLevel[cat], cat == 3,
                                 [dcStep](uint32_t k) { return dcStep == 1 ? k : std::min(k / dcStep, 2u); });
                return coded;
            };
            auto lumaBlock = [&](uint32_t cat, uint32_t raster, size_t n) {
                const uint32_t bx = raster % 4, by = raster / 4;
                auto at = [](const Written* m, uint32_t r) {
                    const uint32_t b8 = (r / 8) * 2 + (r % 4) / 2;
                    return std::pair<bool, bool>{((m->cbpLuma >> b8) & 1) != 0, m->luma[r]};
                };
                uint32_t a, b;
                if (bx > 0) {
                    const auto [e, fl] = at(&cur, raster - 1);
                    a = term(&cur, e, fl);
                } else if (left) {
                    const auto [e, fl] = at(left, raster + 3);
                    a = term(left, e, fl);
                } else {
                    a = term(nullptr, false, false);
                }
                if (by > 0) {
                    const auto [e, fl] = at(&cur, raster - 4);
                    b = term(&cur, e, fl);
                } else if (above) {
                    const auto [e, fl] = at(above, raster + 12);
                    b = term(above, e, fl);
                } else {
                    b = term(nullptr, false, false);
                }
                cur.luma[raster] = codeBlock(cat, a + 2 * b, n);
            };
            if (mb.kind == 'D') {
                auto dcTerm = [&](const Written* n) { return term(n, n && n->kind == 'D', n && n->dc); };
                cur.dc = codeBlock(0, dcTerm(left) + 2 * dcTerm(above), 16);
                if (cur.cbpLuma)
                    for (uint32_t blk = 0; blk < 16; ++blk)
                        lumaBlock(1, kBlkToRaster[blk], 15);
            } else if (cur.transform8x8) {
                // 64 levels per coded 8x8 block, without coded_block_flag (4:2:0); its four 4x4
                // blocks count as coded for their neighbours, as every such block has a level.
                for (uint32_t b8 = 0; b8 < 4; ++b8) {
                    if (((cur.cbpLuma >> b8) & 1) == 0)
                        continue;
                    std::vector<int64_t> c(64, 0);
                    const uint32_t count = 1 + m_rng() % 12;
                    for (uint32_t k = 0; k < count; ++k) {
                        const int64_t a = m_rng() % 16 == 0 ? 15 + int64_t(m_rng() % 3) : 1 + int64_t(m_rng() % 2);
                        const uint32_t reach = m_rng() % 2 ? 16 : 64;  // mostly the low frequencies
                        const uint32_t at = m_rng() % reach;
                        c[at] = m_rng() % 2 ? -Capped(a) : Capped(a);
                    }
                    size_t lastPos = 0;
                    for (size_t k = 0; k < 64; ++k)
                        if (c[k] != 0)
                            lastPos = k;
                    for (size_t k = 0; k < 63 && k <= lastPos; ++k) {
                        decision(kSignificant8x8[field] + kSignificant8x8Inc[field][k], c[k] != 0);
                        if (c[k] != 0)
                            decision(kLast8x8[field] + kLast8x8Inc[k], k == lastPos);
                    }
                    blocks.Levels(c, kLevel8x8, false);
                    const uint32_t r0 = (b8 / 2) * 8 + (b8 % 2) * 2;
                    for (uint32_t r : {r0, r0 + 1, r0 + 4, r0 + 5})
                        cur.luma[r] = true;
                }
            } else {
                for (uint32_t blk = 0; blk < 16; ++blk)
                    if ((cur.cbpLuma >> (blk / 4)) & 1)
                        lumaBlock(2, kBlkToRaster[blk], 16);
            }
            if (cur.cbpChroma) {
                for (int c = 0; c < 2; ++c) {
                    auto dcTerm = [&](const Written* n) {
                        return term(n, n && n->cbpChroma != 0, n && n->chromaDc[c]);
                    };
                    cur.chromaDc[c] = codeBlock(3, dcTerm(left) + 2 * dcTerm(above), m_chromaBlocks);
                }
            }
            if (cur.cbpChroma == 2) {
                for (int c = 0; c < 2; ++c)
                    for (uint32_t blk = 0; blk < m_chromaBlocks; ++blk) {
                        const uint32_t bx = blk % 2, by = blk / 2;
                        auto acTerm = [&](const Written* n, uint32_t k) {
                            return term(n, n && n->cbpChroma == 2, n && n->chromaAc[c][k]);
                        };
                        const uint32_t a = bx ? acTerm(&cur, blk - 1) : acTerm(left, blk + 1);
                        const uint32_t b = by ? acTerm(&cur, blk - 2) : acTerm(above, blk + m_chromaBlocks - 2);
                        cur.chromaAc[c][blk] = codeBlock(4, a + 2 * b, 15);
                    }
            }
        }
        prev = &cur;
        // end_of_slice_flag
        enc.EncodeTerminate(i + 1 == mbs.size() ? 1 : 0);
    }
    // The flush wrote the rbsp_stop_one_bit; then the alignment zeros.
    w.AlignZero();
    std::vector<uint8_t> unit(header.begin(), header.begin() + 4);
    unit.insert(unit.end(), w.Bytes().begin(), w.Bytes().end());
    return JoinUnits({unit});
}

void CabacStreamWriter::RandomIntra(CabacMb& mb) {
    const uint32_t r = m_gen() % 6;
    if (r == 0 || m_pcmOnly) {
        mb.kind = 'I';
        return;
    }
    mb.kind = r < 3 ? 'N' : 'D';
    mb.predMode = m_gen() % 4;
    mb.chromaPredMode = m_gen() % 4;
    mb.cbpLuma = m_gen() % 2 ? 15 : 0;
    mb.cbpChroma = m_gen() % 3;
    mb.qpDelta = int32_t(m_gen() % 5) - 2;
}

CabacMbList CabacStreamWriter::RandomIntraMbs(uint32_t count) {
    CabacMbList mbs(count);
    for (CabacMb& mb : mbs)
        RandomIntra(mb);
    return mbs;
}

void CabacStreamWriter::RandomInter(CabacMb& mb, uint32_t lists, const uint32_t (&ranges)[2]) {
    for (int l = 0; l < 2; ++l) {
        if (((lists >> l) & 1) == 0)
            continue;
        mb.refIdx[l] = m_gen() % (ranges[l] + 1);
        for (int32_t& d : mb.mvd[l])
            d = m_gen() % 8 == 0 ? int32_t(m_gen() % 161) - 80 : int32_t(m_gen() % 21) - 10;
    }
    static constexpr uint32_t kLuma[] = {0, 0, 15, 1, 6, 9, 8};
    mb.cbpLuma = kLuma[m_gen() % std::size(kLuma)];
    mb.cbpChroma = m_gen() % 3;
    mb.qpDelta = int32_t(m_gen() % 5) - 2;
    mb.transform8x8 = m_gen() % 2 != 0;
}

CabacMbList CabacStreamWriter::RandomInterMbs(uint32_t count, char kind, const uint32_t (&ranges)[2]) {
    CabacMbList mbs(count);
    for (CabacMb& mb : mbs) {
        const uint32_t r = m_gen() % 20;
        if (r < 5)
            continue;  // P_Skip or B_Skip
        if (r < 7) {
            RandomIntra(mb);
            continue;
        }
        mb.kind = kind;
        // B: the type's value is the lists it predicts from.
        mb.bType = kind == 'B' ? m_gen() % 4 : 0;
        RandomInter(mb, kind == 'B' ? mb.bType : 1, ranges);
    }
    return mbs;
}

CabacMbList CabacStreamWriter::RandomPMbs(uint32_t count, uint32_t refRange) {
    const uint32_t ranges[2] = {refRange, 0};
    return RandomInterMbs(count, 'P', ranges);
}

CabacMbList CabacStreamWriter::RandomBMbs(uint32_t count, const uint32_t (&ranges)[2]) {
    return RandomInterMbs(count, 'B', ranges);
}

}  // namespace h264test
