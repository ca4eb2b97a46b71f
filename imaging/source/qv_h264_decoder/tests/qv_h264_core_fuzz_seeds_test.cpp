// Writes the seeds of qv_h264_core_fuzz (run by hand, never by ctest):
//   QV_H264_CORE_SEEDS=imaging/source/qv_h264_decoder/tests/qv_h264_core_fuzz_seeds
//     build/default/bin/qv_h264_references_test --gtest_also_run_disabled_tests
//     --gtest_filter='H264CoreFuzzSeeds.*'
// (one command line)
// Each seed is the target's choice byte and one sample per picture (2-byte big-endian length
// first) of slice headers laid out for the parameter sets that byte gives: every POC type, field
// pairs and lone fields, MBAFF frames, frame_num gaps, B pictures out of order under a small
// level-1.0 DPB, long-term marking, list modification and a memory_management_control_operation
// 5. Every seed goes through the core harness here and must come out as frames: one whose
// headers the core refused would start the fuzzer at the parameter-set readers again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "h264_core_harness.h"
#include "h264_header_writer.h"

using namespace QuovantSoftware;

namespace {

enum Field { kFrame, kTop, kBottom };

struct Pic {
    char type;  // 'I', 'P' or 'B'
    bool idr;
    unsigned refIdc;
    uint64_t frameNum;
    uint64_t poc;  // pic_order_cnt_lsb (type 0) or delta_pic_order_cnt[0] (type 1) as unsigned
    Field field = kFrame;
    uint64_t l0 = 0, l1 = 0;  // active minus 1, always written
    std::vector<std::pair<uint64_t, uint64_t>> modification = {};
    std::vector<std::vector<uint64_t>> mmco = {};
    bool longTerm = false;
    int slices = 1;
};

std::vector<uint8_t> Sample(const Pic& p, const h264test::SpsFields& sps, const h264test::PpsFields& pps) {
    std::vector<uint8_t> out;
    // Macroblocks of the picture, or of its pairs in an MBAFF frame, that its slices share.
    uint64_t mbs = (sps.pic_width_in_mbs_minus1 + 1) * (sps.pic_height_in_map_units_minus1 + 1);
    if (!sps.frame_mbs_only_flag && p.field == kFrame && !sps.mb_adaptive_frame_field_flag)
        mbs *= 2;
    for (int s = 0; s < p.slices; ++s) {
        h264test::SliceFields f;
        f.nal_unit_type = p.idr ? 5 : 1;
        f.nal_ref_idc = p.refIdc;
        f.first_mb_in_slice = mbs * uint64_t(s) / uint64_t(p.slices);
        f.slice_type = p.type == 'I' ? 7 : p.type == 'P' ? 5 : 6;
        f.frame_num = p.frameNum;
        f.field_pic_flag = p.field != kFrame;
        f.bottom_field_flag = p.field == kBottom;
        f.idr_pic_id = p.idr ? p.frameNum & 1 : 0;
        f.pic_order_cnt_lsb = p.poc;
        f.delta_pic_order_cnt[0] = int64_t(p.poc);
        f.delta_pic_order_cnt_bottom = p.field == kFrame ? 1 : 0;
        f.delta_pic_order_cnt[1] = f.delta_pic_order_cnt_bottom;
        f.override = p.type != 'I';
        f.num_ref_idx_l0_active_minus1 = p.l0;
        f.num_ref_idx_l1_active_minus1 = p.l1;
        f.modification_l0 = p.modification;
        f.weights[0].resize(p.l0 + 1);
        f.weights[1].resize(p.l1 + 1);
        for (auto& w : f.weights[0]) {
            w.luma_weight_flag = true;
            w.luma_weight = 24;
            w.luma_offset = -2;
        }
        f.luma_log2_weight_denom = 4;
        f.mmco = p.mmco;
        f.long_term_reference_flag = p.longTerm;
        f.cabac_init_idc = uint64_t(s % 3);
        f.disable_deblocking_filter_idc = uint64_t(s % 2);
        const auto unit = h264test::JoinUnits({h264test::WriteSliceHeader(f, sps, pps)});
        out.insert(out.end(), unit.begin(), unit.end());
    }
    return out;
}

struct Seed {
    const char* name;
    uint8_t choice;
    std::vector<Pic> pictures;
    size_t frames;  // that the harness converts, the drain's included
    size_t gapFrames = 0;  // set up for frame_num gaps, never output
};

std::vector<Seed> Seeds() {
    const std::vector<std::vector<uint64_t>> none;
    return {
        // POC type 0, two references, weighted B: reordered output, a modified list, the
        // sliding window and a picture of three slices.
        {"poc0_ipb_refs",
         0x04,
         {{'I', true, 3, 0, 0},
          {'P', false, 2, 1, 8},
          {'B', false, 0, 2, 4, kFrame, 0, 0},
          {'P', false, 2, 2, 14, kFrame, 1, 0, {{0, 0}}, {}, false, 3},
          {'B', false, 1, 3, 11, kFrame, 1, 1},
          {'P', false, 2, 4, 2, kFrame, 1, 0, {{1, 0}}, {{1, 0}}}},
         6},
        // CABAC, long-term references: the IDR as long-term, a maximum index, the current
        // picture and a short-term one made long-term, one dropped, a long-term list entry, and a
        // memory_management_control_operation 5 with the frames after it.
        {"poc0_long_term_cabac",
         0x84,
         {{'I', true, 3, 0, 0, kFrame, 0, 0, {}, {}, true},
          {'P', false, 2, 1, 2, kFrame, 0, 0, {}, {{4, 2}, {6, 1}}},
          {'P', false, 2, 2, 4, kFrame, 1, 0, {}, {{3, 0, 0}}},
          {'P', false, 2, 3, 6, kFrame, 1, 0, {{2, 1}}, {{2, 0}}},
          {'P', false, 2, 4, 8, kFrame, 0, 0, {}, {{5}}},
          {'P', false, 2, 1, 2, kFrame, 0, 0},
          {'P', false, 2, 2, 4, kFrame, 1, 0}},
         7},
        // POC type 1 with a non-reference B picture between its references.
        {"poc1_ipb",
         0x01,
         {{'I', true, 3, 0, 0}, {'P', false, 2, 1, 0}, {'B', false, 0, 2, uint64_t(-1)}, {'P', false, 2, 2, 0}},
         4},
        // POC type 2 with frame_num gaps allowed and taken.
        {"poc2_gaps",
         0x26,
         {{'I', true, 3, 0, 0}, {'P', false, 2, 1, 0}, {'P', false, 2, 4, 0, kFrame, 1, 0}, {'P', false, 2, 5, 0},
          {'P', false, 2, 9, 0, kFrame, 1, 0}},
         5,
         5},
        // Field pictures: an IDR top field with a P bottom field, a frame, a P field pair, a
        // non-reference B pair, a lone top field and a frame after it.
        {"fields",
         0x08,
         {{'I', true, 3, 0, 0, kTop},
          {'P', false, 3, 0, 1, kBottom},
          {'P', false, 2, 1, 4, kFrame, 1, 0},
          {'P', false, 2, 2, 12, kTop, 3, 0, {{0, 1}}},
          {'P', false, 2, 2, 13, kBottom, 3, 0, {}, {{1, 2}}},
          {'B', false, 0, 3, 8, kTop, 1, 1},
          {'B', false, 0, 3, 9, kBottom, 1, 1},
          {'P', false, 2, 3, 16, kTop, 2, 0},
          {'P', false, 2, 4, 20, kFrame, 1, 0}},
         6},
        // MBAFF frames beside field pairs of the same sequence.
        {"mbaff",
         0x18,
         {{'I', true, 3, 0, 0},
          {'P', false, 2, 1, 8, kFrame, 1, 0},
          {'B', false, 0, 2, 4, kFrame, 1, 0},
          {'P', false, 2, 2, 12, kTop, 2, 0},
          {'P', false, 2, 2, 13, kBottom, 2, 0},
          {'P', false, 2, 3, 16, kFrame, 2, 0, {}, {}, false, 2}},
         5},
        // Level 1.0 at CABAC: a DPB of few frames, B pictures bumped out in order.
        {"level10_b_bumping",
         0xC0,
         {{'I', true, 3, 0, 0},
          {'P', false, 2, 1, 12},
          {'B', false, 0, 2, 4},
          {'B', false, 0, 2, 8},
          {'P', false, 2, 2, 14},
          {'B', false, 0, 3, 13},
          {'P', false, 2, 3, 2}},
         7},
    };
}

TEST(H264CoreFuzzSeeds, DISABLED_Write) {
    const char* folder = std::getenv("QV_H264_CORE_SEEDS");
    ASSERT_NE(folder, nullptr) << "QV_H264_CORE_SEEDS names no folder";
    std::filesystem::create_directories(folder);
    for (const Seed& seed : Seeds()) {
        SCOPED_TRACE(seed.name);
        h264test::SpsFields sps;
        h264test::PpsFields pps;
        h264test::CoreFuzzParameterSets(seed.choice, sps, pps);
        std::vector<uint8_t> out = {seed.choice};
        h264test::CoreHarness core;
        ASSERT_EQ(core.Start(), QV_STATUS_OK);
        const auto headers = h264test::JoinUnits({h264test::WriteSps(sps), h264test::WritePps(pps)});
        ASSERT_GE(core.Decode(headers.data(), headers.size()), 0);
        for (const Pic& p : seed.pictures) {
            const std::vector<uint8_t> sample = Sample(p, sps, pps);
            ASSERT_LT(sample.size(), 65536u);
            out.push_back(uint8_t(sample.size() >> 8));
            out.push_back(uint8_t(sample.size()));
            out.insert(out.end(), sample.begin(), sample.end());
            EXPECT_GE(core.Decode(sample.data(), sample.size()), 0) << "picture " << p.frameNum;
        }
        EXPECT_EQ(core.Drain(), QV_ERROR_END_OF_STREAM);
        EXPECT_EQ(core.converted.size(), seed.frames);
        EXPECT_EQ(core.gapFrames.size(), seed.gapFrames);
        std::ofstream(std::filesystem::path(folder) / seed.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    }
}

}  // namespace
