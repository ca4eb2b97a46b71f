// Fuzz target: the core harness (real loader, assembly, marking, lists and output order; stand-in
// row and conversion units) on inputs cut into samples by 2-byte big-endian length prefixes,
// then drained. The first byte picks the parameter sets fed ahead of them, so that mutations
// reach slices rather than stopping at the parameter-set readers.
#include <algorithm>
#include <vector>

#include "h264_core_harness.h"
#include "h264_header_writer.h"

using namespace QuovantSoftware;

namespace {

std::vector<uint8_t> ParameterSets(uint8_t choice) {
    h264test::SpsFields sps;
    h264test::PpsFields pps;
    sps.pic_order_cnt_type = choice % 3;
    sps.log2_max_pic_order_cnt_lsb_minus4 = 0;
    sps.num_ref_frames = 1 + (choice >> 2) % 4;
    sps.frame_mbs_only_flag = (choice & 8) == 0;
    sps.mb_adaptive_frame_field_flag = (choice & 16) != 0;
    if (!sps.frame_mbs_only_flag)
        sps.pic_height_in_map_units_minus1 = 4;
    sps.gaps_in_frame_num_value_allowed_flag = (choice & 32) != 0;
    sps.level_idc = (choice & 64) ? 10 : 30;
    pps.entropy_coding_mode_flag = (choice & 128) != 0;
    pps.pic_order_present_flag = true;
    pps.num_ref_idx_l0_default_active_minus1 = choice % 5;
    pps.weighted_bipred_idc = choice % 3;
    return h264test::JoinUnits({h264test::WriteSps(sps), h264test::WritePps(pps)});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    h264test::CoreHarness core;
    if (core.Start() != QV_STATUS_OK)
        return 0;
    const std::vector<uint8_t> headers = ParameterSets(data[0]);
    core.Decode(headers.data(), headers.size());
    size_t pos = 1;
    while (pos + 2 <= size) {
        const size_t n = std::min<size_t>((size_t(data[pos]) << 8) | data[pos + 1], size - pos - 2);
        pos += 2;
        // A copy of exactly the sample's size, so that any read past it is caught.
        const std::vector<uint8_t> sample(data + pos, data + pos + n);
        pos += n;
        core.Decode(sample.data(), sample.size());
    }
    core.Drain();
    return 0;
}
