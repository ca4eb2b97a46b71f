// Test-side CABAC slice writer for pictures without MBAFF (frames, or fields of either parity):
// I_PCM, Intra 16x16 with or without residual, I_NxN with 4x4 blocks, P_L0_16x16 with ref_idx,
// mvd, coded_block_pattern and residual, P_Skip, and in B slices B_Skip, B_Direct_16x16 and
// B_L0, B_L1 and B_Bi_16x16, each element binarised as clause 9.3.2 says and its context picked as
// clauses 9.3.3.1.1.1 to 9.3.3.1.3 say, from the macroblocks the writer has written itself. The
// contexts start from the decoder's (m, n) initialisation; what the writer gets wrong shows up
// against ffmpeg's decode of its streams.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "h264_header_writer.h"

namespace h264test {

// One macroblock: 'S' P_Skip or B_Skip, 'P' P_L0_16x16, 'B' a B macroblock of bType, 'I' I_PCM,
// 'D' Intra 16x16, 'N' I_NxN with 4x4 blocks (their modes drawn by the writer among those whose
// samples exist).
struct CabacMb {
    char kind = 'S';
    uint32_t bType = 0;           // B: 0 B_Direct_16x16, 1 B_L0_16x16, 2 B_L1_16x16, 3 B_Bi_16x16
    uint32_t refIdx[2] = {0, 0};  // P and B, by list: written when the slice's range is above 0
    int32_t mvd[2][2] = {};       // P and B, by list: x, y
    uint32_t cbpLuma = 0;         // P, B and N: a bit per 8x8 block; D: 0 or 15
    uint32_t cbpChroma = 0;       // 0, 1 (DC) or 2 (DC and AC)
    uint32_t predMode = 2;        // D: Intra16x16PredMode; a mode whose neighbours are missing becomes DC
    uint32_t chromaPredMode = 0;  // D: likewise
    int32_t qpDelta = 0;          // written where the syntax has mb_qp_delta
    bool transform8x8 = false;    // inter with luma residual, where the PPS allows the 8x8 transform
};

// A coded picture other than an IDR one: 'I', 'P' or 'B', its frame_num and, when the stream
// counts picture order, pic_order_cnt_lsb; the active reference ranges of both lists; whether it
// is a reference.
struct PictureFields {
    char type = 'P';
    uint32_t frameNum = 0;
    uint32_t poc = 0;
    uint32_t ranges[2] = {0, 0};
    uint32_t cabacInitIdc = 0;
    bool spatial = true;  // direct_spatial_mv_pred_flag of B slices
    bool reference = true;
    // pred_weight_table, written where the picture parameter set asks for it: an entry per
    // index of each list's range.
    uint64_t lumaLog2WeightDenom = 0, chromaLog2WeightDenom = 0;
    std::vector<WeightEntry> weights[2];
};
using CabacMbList = std::vector<CabacMb>;

// Writes streams of 4:2:0 Main (or High) or 4:2:2 High pictures, 8 bits or deeper, under CABAC over mbWidth x mbHeight macroblocks
// of the frame; with fields allowed, each picture is the field of the parity set, or a frame.
class CabacStreamWriter {
public:
    CabacStreamWriter(uint32_t mbWidth, uint32_t mbHeight, uint32_t seed);

    SpsFields& Sps() { return m_sps; }
    PpsFields& Pps() { return m_pps; }
    // A further picture parameter set (its own pic_parameter_set_id), sent with the IDR's, which
    // the pictures after UsePps(id) refer to; 0 is Pps().
    void AddPps(const PpsFields& pps) { m_extraPps.push_back(pps); }
    void UsePps(uint32_t id) { m_ppsId = id; }
    // The SPS allows field pictures (mbHeight must be even).
    void AllowFields();
    // 0 top field, 1 bottom field, -1 frame.
    void SetField(int field) { m_field = field; }
    void SetDeblocking(uint32_t idc) { m_deblockIdc = idc; }
    // High profile with transform_8x8_mode_flag: P macroblocks may take the 8x8 transform.
    void AllowTransform8x8() {
        m_sps.profile_idc = 100;
        m_pps.extension = true;
    }
    // High 4:2:2 (profile 122): eight chroma blocks a plane.
    void UseChroma422() {
        m_sps.profile_idc = 122;
        m_sps.chroma_format_idc = 2;
        m_pps.chroma_format_idc = 2;
        m_chromaBlocks = 8;
    }
    // Samples of bits (9 to 14) in both planes: High 10 for 4:2:0 (call after UseChroma422).
    void SetBitDepth(uint32_t bits) {
        if (m_sps.profile_idc != 122)
            m_sps.profile_idc = 110;
        m_sps.bit_depth_luma_minus8 = m_sps.bit_depth_chroma_minus8 = bits - 8;
        m_bitDepth = bits;
    }
    // pic_order_cnt_type 0 (pictures carry pic_order_cnt_lsb) instead of 2 (decoding order).
    void CountPictureOrder() {
        m_sps.pic_order_cnt_type = 0;
        m_sps.log2_max_pic_order_cnt_lsb_minus4 = 4;
    }
    // The random intra macroblocks all I_PCM, none predicted.
    void SetPcmOnly(bool pcmOnly) { m_pcmOnly = pcmOnly; }
    // Residual levels of at most cap in magnitude (0: as drawn, up to 17), for scaling lists
    // that would take the drawn ones past the range of a conforming stream's transforms. The
    // draws stay the same, so only the levels above the cap change.
    void SetLevelCap(uint32_t cap) { m_levelCap = cap; }
    uint32_t MbRows() const { return m_field >= 0 ? m_mbHeight / 2 : m_mbHeight; }

    // An IDR I picture (with the parameter sets in front) of one slice of intra macroblocks.
    std::vector<uint8_t> Idr(uint32_t idrPicId, const CabacMbList& mbs);
    // A reference I picture (not IDR) of slices of intra macroblocks.
    std::vector<uint8_t> I(uint32_t frameNum, const std::vector<std::pair<uint32_t, CabacMbList>>& slices);
    // A reference P picture of slices, each from its first macroblock to the end of its list.
    std::vector<uint8_t> P(uint32_t frameNum, uint32_t refRange, uint32_t cabacInitIdc,
                           const std::vector<std::pair<uint32_t, CabacMbList>>& slices);
    // Any coded picture of slices.
    std::vector<uint8_t> Picture(const PictureFields& p, const std::vector<std::pair<uint32_t, CabacMbList>>& slices);

    // Random macroblocks: intra only ('I', 'D' and 'N'), or every kind of a P or a B slice.
    CabacMbList RandomIntraMbs(uint32_t count);
    CabacMbList RandomPMbs(uint32_t count, uint32_t refRange);
    CabacMbList RandomBMbs(uint32_t count, const uint32_t (&ranges)[2]);

private:
    struct Written;
    std::vector<uint8_t> Slice(const SliceFields& f, char sliceType, const uint32_t (&ranges)[2], const CabacMbList& mbs);
    void RandomIntra(CabacMb& mb);
    void RandomInter(CabacMb& mb, uint32_t lists, const uint32_t (&ranges)[2]);
    CabacMbList RandomInterMbs(uint32_t count, char kind, const uint32_t (&ranges)[2]);

    uint32_t m_mbWidth, m_mbHeight;
    uint32_t m_seed;
    std::mt19937 m_gen;  // the macroblocks drawn
    std::mt19937 m_rng;  // samples and levels
    const PpsFields& ActivePps() const;

    SpsFields m_sps;
    PpsFields m_pps;
    std::vector<PpsFields> m_extraPps;
    uint32_t m_ppsId = 0;
    int m_field = -1;
    uint32_t m_deblockIdc = 1;
    bool m_pcmOnly = false;
    uint32_t m_chromaBlocks = 4;  // 4x4 blocks of a chroma plane in a macroblock
    uint32_t m_bitDepth = 8;      // of the I_PCM samples
    uint32_t m_levelCap = 0;
    int64_t Capped(int64_t level) const { return m_levelCap ? std::min<int64_t>(level, m_levelCap) : level; }
};

}  // namespace h264test
