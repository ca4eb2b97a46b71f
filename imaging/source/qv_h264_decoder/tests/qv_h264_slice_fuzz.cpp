// Fuzz target: one slice of arbitrary data through the decoding rows and the loop filter of the
// processor the first bytes choose. Byte 0 picks the processor kind (Main or one of the High
// kinds: 8 or 16-bit samples, 4:2:0 or 4:2:2, flat or default scaling lists, the 8x8 transform)
// and the entropy coder; byte 1 the slice type, references, filter mode and worker count; bytes
// 2-3 the slice QP and filter offsets; byte 4 the picture structure: a frame, a field (top or
// bottom, first or second of its frame) or an MBAFF frame, so that every one of the decoding
// processors and the deblocking processor of its picture structure can be reached. Two reference
// frames come first (an I_PCM IDR frame, of field and frame pairs when MBAFF, and a skipped P
// frame over it, under a CAVLC PPS of their own), then for a second field a skipped first field;
// the slice then starts at a macroblock (pair) byte 3 chooses and its data is the rest of the
// input, behind a header written from those choices. The image converter and colour
// dispatchers are the stand-ins of h264_fuzz_converter_standin.cpp, as for qv_h264_decoder_fuzz.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "h264_bit_writer.h"
#include "h264_fuzz_options.h"
#include "h264_header_writer.h"
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_h264_decoder/core/CH264Decoder.h"
#include "qv_test_system/fuzz_guarded_bytes.h"

using namespace QuovantSoftware;
using namespace h264test;

namespace {

// Macroblock rows of a frame: 3, or 4 (two field or pair rows) where fields or MBAFF pairs allow it.
constexpr uint32_t kMbWidth = 4, kFrameRows = 3, kInterlacedRows = 4;

struct Choice {
    uint64_t profile;
    uint64_t chroma;
    uint64_t depthMinus8;
};
// Main, High, High 10 (16-bit samples), High 4:2:2 at 8 and at 10 bits.
constexpr Choice kChoices[5] = {{77, 1, 0}, {100, 1, 0}, {110, 1, 2}, {122, 2, 0}, {122, 2, 2}};

// A unit as the writers give it (start code, header byte, payload without emulation prevention).
std::vector<uint8_t> Finish(const std::vector<uint8_t>& header, BitWriter& w) {
    w.TrailingBits();
    std::vector<uint8_t> unit(header.begin(), header.begin() + 4);
    unit.insert(unit.end(), w.Bytes().begin(), w.Bytes().end());
    return unit;
}

BitWriter HeaderBits(const std::vector<uint8_t>& header, size_t bits) {
    BitWriter w;
    for (size_t i = 0; i < bits; ++i)
        w.Bits((header[4 + i / 8] >> (7 - i % 8)) & 1, 1);
    return w;
}

// The pictures the fuzzed slice refers to: an I_PCM IDR frame, a skipped P frame over it and,
// before a second field, its skipped first field; each as it goes into a sample (emulation
// prevention added).
struct References {
    std::vector<uint8_t> idr, p, firstField;
};

References WriteReferences(const SpsFields& sps, const PpsFields& refPps, const Choice& choice, bool mbaff,
                           uint32_t mbHeight, uint32_t units, bool secondField, bool bottom) {
    References refs;
    // The I_PCM IDR picture: samples of the chosen depth and chroma format.
    const unsigned depth = unsigned(8 + choice.depthMinus8);
    const uint32_t chromaSamples = choice.chroma == 2 ? 128 : 64;
    SliceFields idr;
    idr.pic_parameter_set_id = 1;
    idr.slice_data = false;
    size_t bits = 0;
    std::vector<uint8_t> header = WriteSliceHeader(idr, sps, refPps, &bits);
    BitWriter w = HeaderBits(header, bits);
    for (uint32_t mb = 0; mb < kMbWidth * mbHeight; ++mb) {
        if (mbaff && mb % 2 == 0)
            w.Flag((mb / 2) % 2 != 0);  // mb_field_decoding_flag: field and frame pairs in turn
        w.UE(25);
        w.AlignZero();
        for (uint32_t i = 0; i < 256 + 2 * chromaSamples; ++i)
            w.Bits(1 + (mb * 131 + i * 7) % ((1u << depth) - 1), depth);
    }
    refs.idr = JoinUnits({Finish(header, w)});

    // A P picture of skipped macroblocks over it.
    SliceFields p;
    p.nal_unit_type = 1;
    p.slice_type = 5;
    p.pic_parameter_set_id = 1;
    p.frame_num = 1;
    p.slice_data = false;
    header = WriteSliceHeader(p, sps, refPps, &bits);
    w = HeaderBits(header, bits);
    w.UE(kMbWidth * mbHeight);
    refs.p = JoinUnits({Finish(header, w)});

    // For a second field, its first field: skipped, of the other parity, a reference.
    if (secondField) {
        SliceFields f = p;
        f.frame_num = 2;
        f.field_pic_flag = true;
        f.bottom_field_flag = !bottom;
        header = WriteSliceHeader(f, sps, refPps, &bits);
        w = HeaderBits(header, bits);
        w.UE(units);
        refs.firstField = JoinUnits({Finish(header, w)});
    }

    return refs;
}

void CheckStatus(eQvStatus status) {
    if (status == QV_ERROR_EXCEPTION_OCCURED)
        std::abort();
}

}  // namespace

// As for qv_h264_decoder_fuzz: entropic scheduling's per-feature bookkeeping halved the
// executions over the whole decoder, so the older schedule unless the command line chooses.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    DefaultFuzzerFlag(argc, argv, "-entropic=0");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5)
        return 0;
    const uint8_t pick = data[0], kind = data[1], qp = data[2], at = data[3], structure = data[4];
    const Choice& choice = kChoices[(pick & 7) % 5];
    const bool field = structure % 3 == 1, mbaff = structure % 3 == 2;
    const bool bottom = (structure & 4) != 0, secondField = field && (structure & 8) != 0;
    const uint32_t mbHeight = field || mbaff ? kInterlacedRows : kFrameRows;
    // Macroblocks of the fuzzed picture: of a field, or pairs of an MBAFF frame, as
    // first_mb_in_slice counts them.
    const uint32_t units = field || mbaff ? kMbWidth * mbHeight / 2 : kMbWidth * mbHeight;
    SpsFields sps;
    sps.profile_idc = choice.profile;
    sps.chroma_format_idc = choice.chroma;
    sps.bit_depth_luma_minus8 = sps.bit_depth_chroma_minus8 = choice.depthMinus8;
    sps.seq_scaling_matrix_present_flag = choice.profile != 77 && (pick & 8) != 0;
    sps.pic_width_in_mbs_minus1 = kMbWidth - 1;
    sps.frame_mbs_only_flag = !field && !mbaff;
    sps.mb_adaptive_frame_field_flag = mbaff;
    sps.pic_height_in_map_units_minus1 = (field || mbaff ? mbHeight / 2 : mbHeight) - 1;
    sps.num_ref_frames = 2;
    sps.pic_order_cnt_type = 2;
    sps.direct_8x8_inference_flag = (pick & 64) == 0 || choice.profile == 77;
    // PPS 0 for the fuzzed slice, PPS 1 (CAVLC, no tools) for the references.
    PpsFields pps;
    pps.entropy_coding_mode_flag = (pick & 16) != 0;
    pps.extension = choice.profile != 77 && (pick & 32) != 0;  // transform_8x8_mode_flag
    pps.weighted_pred_flag = (kind & 32) != 0;
    pps.weighted_bipred_idc = (kind >> 6) % 3;
    pps.num_ref_idx_l0_default_active_minus1 = 1;
    PpsFields refPps;
    refPps.pic_parameter_set_id = 1;
    refPps.entropy_coding_mode_flag = false;

    // The reference pictures depend on the sequence and the picture structure only: written once
    // for each (their I_PCM samples bit by bit were a fifth of an execution), then reused.
    const std::vector<uint8_t> spsUnit = WriteSps(sps);
    std::vector<uint8_t> key = spsUnit;
    key.push_back(uint8_t(mbaff | secondField << 1 | bottom << 2));
    static std::map<std::vector<uint8_t>, References> cache;
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.emplace(std::move(key), WriteReferences(sps, refPps, choice, mbaff, mbHeight, units,
                                                              secondField, bottom)).first;
    const References& refs = found->second;

    // The fuzzed slice: P, B or I, a reference or not, from a chosen macroblock.
    SliceFields s;
    s.nal_unit_type = 1;
    s.nal_ref_idc = kind & 1;
    s.slice_type = (kind >> 1) % 3 == 0 ? 5 : (kind >> 1) % 3 == 1 ? 6 : 7;
    s.frame_num = 2;
    s.field_pic_flag = field;
    s.bottom_field_flag = bottom;
    s.first_mb_in_slice = at % units;
    s.override = true;
    s.num_ref_idx_l0_active_minus1 = (kind >> 3) & 1;
    s.num_ref_idx_l1_active_minus1 = (kind >> 4) & 1;
    s.direct_spatial_mv_pred_flag = (pick & 128) != 0;
    s.cabac_init_idc = (qp >> 6) % 3;
    s.slice_qp_delta = int64_t(qp & 63) - 32;
    s.disable_deblocking_filter_idc = (at >> 4) % 3;
    s.slice_alpha_c0_offset_div2 = int64_t((at >> 6) & 3) * 2 - 3;
    s.slice_beta_offset_div2 = int64_t(qp >> 6) * 2 - 3;
    for (size_t list = 0; list < 2; ++list) {
        const size_t refs = (list ? s.num_ref_idx_l1_active_minus1 : s.num_ref_idx_l0_active_minus1) + 1;
        s.weights[list].resize(refs);
        for (size_t i = 0; i < refs; ++i) {
            WeightEntry& e = s.weights[list][i];
            e.luma_weight_flag = e.chroma_weight_flag = ((qp >> i) & 1) != 0;
            e.luma_weight = int64_t(qp) - 128;
            e.luma_offset = int64_t(at) - 128;
            e.chroma_weight[0] = e.chroma_weight[1] = 64 - int64_t(at & 127);
        }
    }
    s.luma_log2_weight_denom = qp & 7;
    s.chroma_log2_weight_denom = at & 7;
    s.slice_data = false;
    size_t bits = 0;
    const std::vector<uint8_t> header = WriteSliceHeader(s, sps, pps, &bits);
    BitWriter w = HeaderBits(header, bits);
    if (pps.entropy_coding_mode_flag)
        while (w.BitCount() % 8)
            w.Flag(true);  // cabac_alignment_one_bit
    for (size_t i = 5; i < size; ++i)
        w.Bits(data[i], 8);
    const std::vector<uint8_t> sliceUnit = Finish(header, w);

    std::vector<std::vector<uint8_t>> samples = {JoinUnits({spsUnit, WritePps(pps), WritePps(refPps)}), refs.p};
    samples[0].insert(samples[0].end(), refs.idr.begin(), refs.idr.end());
    if (secondField)
        samples.push_back(refs.firstField);
    samples.push_back(JoinUnits({sliceUnit}));

    std::unique_ptr<CH264Decoder> decoder(new CH264Decoder);
    QV_VIDEO_STREAM_INFO info{};
    info.compression = QV_VIDEO_AVC;
    info.nativeFormat.colorFormat = QV_FORMAT_I420;
    info.nativeFormat.dimension = {16 * kMbWidth, 16 * mbHeight};
    VIDEO_DECODER_PARAMETERS params{};
    params.numThreads = (kind & 4) ? 3 : 1;
    if (decoder->Initialize(info, &params) != QV_STATUS_OK)
        std::abort();
    const size_t pictureBytes = size_t(16 * kMbWidth) * 16 * mbHeight * 3 / 2;
    FuzzGuardedBytes picture(pictureBytes);
    auto decode = [&](IMediaSample* source) {
        CVideoSample destination;
        IMAGE_FORMAT format{};
        format.colorFormat = QV_FORMAT_I420;
        format.dimension = info.nativeFormat.dimension;
        destination.SetImageFormat(format);
        destination.SetBufferPointer(picture.data(), pictureBytes);
        const eQvStatus status = decoder->Decode(&destination, source);
        CheckStatus(status);
        return status;
    };
    for (const std::vector<uint8_t>& bytes : samples) {
        FuzzGuardedBytes guarded(bytes.size());
        std::memcpy(guarded.data(), bytes.data(), bytes.size());
        CMediaSample sample;
        sample.SetBufferPointer(guarded.data(), bytes.size());
        sample.IncreaseDataSize(bytes.size());
        for (int call = 0; call < 40 && sample.GetDataSize() != 0; ++call)
            if (decode(&sample) < 0)
                break;
    }
    // The drain goes on past a refused conversion (a 4:2:2 or deep picture into the I420
    // destination gives its frame up): a lone field at the end is decoded only here.
    for (int call = 0; call < 64; ++call) {
        const eQvStatus status = decode(nullptr);
        if (status > QV_STATUS_OK || status == QV_ERROR_END_OF_STREAM)
            break;
    }
    return 0;
}
