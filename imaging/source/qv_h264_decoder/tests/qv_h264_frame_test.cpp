// Frames, pictures and slices: buffer layout, field views, dequantisation scales against clause
// 8.5.9 written here in its own form, ordinals, readiness, and slice set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "h264_header_writer.h"
#include "h264_trace_headers.h"
#include "qv_h264_decoder/pictures/CH264Frame.h"
#include "qv_h264_decoder/pictures/CH264Slice.h"
#include "qv_h264_decoder/headers/qv_h264_param_sets.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

// Builds a sequence parameter set straight in memory, without the bitstream parser. Height is
// given in map units: with frameMbsOnly false one unit covers two macroblock rows, so 34 units
// give 34 * 2 * 16 = 1088 luma rows. Both depths get the same value; a test that wants them apart
// overwrites the chroma one. Width and height must be at least 1, as the minus1 fields are
// unsigned and would wrap on 0.
H264_SEQ_PARAM_SET_EXT Sps(uint32_t widthMbs, uint32_t mapUnits, bool frameMbsOnly, eH264ChromaFormatIdc chroma,
                           uint8_t depthMinus8, eH264Profile profile = H264_HIGH) {
    H264_SEQ_PARAM_SET_EXT s{};
    s.profile_idc = profile;
    s.pic_width_in_mbs_minus1 = widthMbs - 1;
    s.pic_height_in_map_units_minus1 = mapUnits - 1;
    s.frame_mbs_only_flag = frameMbsOnly;
    s.chroma_format_idc = chroma;
    s.bit_depth_luma_minus8 = s.bit_depth_chroma_minus8 = depthMinus8;
    // Weight 16 everywhere is the standard's flat list. Zeroed lists would make every
    // dequantisation scale zero.
    for (auto& l : s.ScalingList4x4)
        for (auto& v : l) v = 16;
    for (auto& l : s.ScalingList8x8)
        for (auto& v : l) v = 16;
    return s;
}

// Carries the sequence's scaling lists over into the picture set, because the picture set's lists
// are the ones the scale matrices are checked against. Everything else stays zero, so
// transform_8x8_mode_flag is off unless a test turns it on.
H264_PIC_PARAM_SET_EXT Pps(const H264_SEQ_PARAM_SET_EXT& sps) {
    H264_PIC_PARAM_SET_EXT p{};
    std::memcpy(p.ScalingList4x4, sps.ScalingList4x4, sizeof(p.ScalingList4x4));
    std::memcpy(p.ScalingList8x8, sps.ScalingList8x8, sizeof(p.ScalingList8x8));
    return p;
}

TEST(H264Frame, Layout) {
    // Expected layout per format. stride counts samples, bytes counts the whole buffer, and
    // recordStride counts macroblock records. The expected record strides are odd: 120 wide gives
    // 121, 4 wide gives 5, while 45 stays 45.
    struct Case {
        const char* name;
        uint32_t widthMbs, mapUnits;
        bool frameMbsOnly;
        eH264ChromaFormatIdc chroma;
        uint8_t depthMinus8;
        uint32_t stride;
        size_t bytes;
        uint32_t recordStride, recordRows;
    };
    // The byte totals are sample size * stride * height * planes' share: 1984 * 1088 * 3 / 2 =
    // 3237888 for 8-bit 4:2:0. For 4:2:2 the share is 2, as chroma then has as many rows as luma,
    // and 10-bit samples double it again.
    const Case cases[] = {
        {"1080p 8-bit", 120, 68, true, H264_CHROMA_FORMAT_IDC_420, 0, 1984, 3237888, 121, 68},
        {"1080i 4:2:2 10-bit", 120, 34, false, H264_CHROMA_FORMAT_IDC_422, 2, 1984, size_t(2) * 2 * 1984 * 1088, 121, 68},
        {"720p", 80, 45, true, H264_CHROMA_FORMAT_IDC_420, 0, 1344, size_t(1344) * 720 * 3 / 2, 81, 45},
        {"576i", 45, 18, false, H264_CHROMA_FORMAT_IDC_420, 0, 832, size_t(832) * 576 * 3 / 2, 45, 36},
        {"one macroblock wide", 4, 3, true, H264_CHROMA_FORMAT_IDC_420, 0, 64, size_t(64) * 48 * 3 / 2, 5, 3},
    };
    for (const Case& c : cases) {
        CH264Frame f;
        const auto sps = Sps(c.widthMbs, c.mapUnits, c.frameMbsOnly, c.chroma, c.depthMinus8);
        H264_PARTIAL_SLICE_HEADER hdr{};
        // Sequences that allow field coding are set up here as MBAFF frames, so one frame picture
        // still covers both fields.
        hdr.mbaff_pic_flag = !c.frameMbsOnly;
        ASSERT_EQ(f.SetPictureParameters(sps, Pps(sps), hdr), QV_STATUS_OK) << c.name;
        ASSERT_EQ(f.Initialize(), QV_STATUS_OK) << c.name;
        EXPECT_EQ(f.GetPlaneStride(), ptrdiff_t(c.stride)) << c.name;
        EXPECT_EQ(f.m_bufferBytes, c.bytes) << c.name;
        EXPECT_EQ(f.m_mbInfoStride, ptrdiff_t(c.recordStride)) << c.name;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(f.m_pBuffer.get()) % 64, 0u) << c.name;
        // Strides are in samples but the plane pointers are compared as bytes, hence this factor
        // in the offsets below.
        const size_t sample = c.depthMinus8 ? 2 : 1;
        const uint8_t* base = f.m_pBuffer.get();
        const uint32_t height = 16 * c.mapUnits * (c.frameMbsOnly ? 1 : 2);
        // Cb starts directly after the last luma row, with no gap between them.
        EXPECT_EQ(static_cast<uint8_t*>(f.GetPlane(1)), base + sample * c.stride * height) << c.name;
        // Cb and Cr lie side by side and share the luma stride: Cr begins half a stride to the
        // right on the same row. For the 1984 stride at 8 bits that is 992 bytes.
        EXPECT_EQ(static_cast<uint8_t*>(f.GetPlane(2)), static_cast<uint8_t*>(f.GetPlane(1)) + sample * c.stride / 2) << c.name;
        // Field views: alternate rows, the bottom one row down; Cr still half a frame row right.
        const CH264Picture& top = f.m_fields[H264_TOP_FIELD];
        const CH264Picture& bottom = f.m_fields[H264_BOTTOM_FIELD];
        // A field view owns no samples of its own; it walks the frame's buffer with the stride
        // doubled, so a write through a field shows up in the frame.
        EXPECT_EQ(top.GetPlaneStride(), 2 * ptrdiff_t(c.stride)) << c.name;
        EXPECT_EQ(top.GetPlane(0), f.GetPlane(0)) << c.name;
        EXPECT_EQ(static_cast<uint8_t*>(bottom.GetPlane(0)), base + sample * c.stride) << c.name;
        EXPECT_EQ(top.GetPlane(1), f.GetPlane(1)) << c.name;
        EXPECT_EQ(static_cast<uint8_t*>(bottom.GetPlane(2)), static_cast<uint8_t*>(f.GetPlane(2)) + sample * c.stride) << c.name;
        // Macroblock records interleave like the samples: the bottom field starts one record row
        // down and both fields skip every other row.
        EXPECT_EQ(bottom.m_pMbInfo, f.m_pMbInfo + c.recordStride) << c.name;
        EXPECT_EQ(top.m_mbInfoStride, 2 * ptrdiff_t(c.recordStride)) << c.name;
        // Records start intra with no references.
        const H264_MB_INFO& mb = f.m_pMbInfo[c.recordStride * (c.recordRows - 1)];
        // Looks at the first record of the last row, which would catch an initialisation that
        // stops short of the end. Bit 0 of mb_type marks intra, and 0xFF stands for no reference.
        EXPECT_EQ(mb.mb_type & 1u, 1u) << c.name;
        EXPECT_EQ(mb.refIdx[1][15], 0xFF) << c.name;
        EXPECT_EQ(mb.refNum[0][0], 0xFF) << c.name;
        EXPECT_EQ(mb.mv[0][3].scalar, 0u) << c.name;
        // Mid-grey samples.
        if (c.depthMinus8) {
            // The very last sample of the buffer, so the fill has to reach the end of the Cr side.
            // At 10 bits the grey is 128 << 2 = 512.
            EXPECT_EQ(reinterpret_cast<const uint16_t*>(base)[c.bytes / 2 - 1], 128u << c.depthMinus8) << c.name;
        } else {
            EXPECT_EQ(base[c.bytes - 1], 128) << c.name;
        }
    }
    CH264Frame bad;
    auto sps = Sps(4, 3, true, H264_CHROMA_FORMAT_IDC_420, 0);
    // The format codes run from 0 to 3, so 4 names no layout. The refusal is expected from
    // Initialize, where the buffer size is worked out; the status of SetPictureParameters is not
    // looked at.
    sps.chroma_format_idc = eH264ChromaFormatIdc(4);
    H264_PARTIAL_SLICE_HEADER hdr{};
    bad.SetPictureParameters(sps, Pps(sps), hdr);
    EXPECT_EQ(bad.Initialize(), QV_ERROR_INVALID_FORMAT);
}

// ITU-T H.264 clause 8.5.9, equations 8-315 and 8-318, in the clause's own form.
int NormAdjust4x4(int m, int i, int j) {
    // Rows are qP % 6, columns the position class: both indices even, both odd, or mixed. For m =
    // 0, position (0,0) gives 10, (1,1) gives 16 and (0,1) gives 13.
    static const int v[6][3] = {{10, 16, 13}, {11, 18, 14}, {13, 20, 16}, {14, 23, 18}, {16, 25, 20}, {18, 29, 23}};
    if (i % 2 == 0 && j % 2 == 0) return v[m][0];
    if (i % 2 == 1 && j % 2 == 1) return v[m][1];
    return v[m][2];
}
// Same idea for the 8x8 transform with six position classes. The last return takes what the tests
// leave over: one index odd and the other 2 modulo 4. For m = 0, (0,0) gives 20, (2,2) gives 32,
// (0,1) gives 19 and (1,2) falls through to 24.
int NormAdjust8x8(int m, int i, int j) {
    static const int v[6][6] = {{20, 18, 32, 19, 25, 24}, {22, 19, 35, 21, 28, 26}, {26, 23, 42, 24, 33, 31},
                                {28, 25, 45, 26, 35, 33}, {32, 28, 51, 30, 40, 38}, {36, 32, 58, 34, 46, 43}};
    if (i % 4 == 0 && j % 4 == 0) return v[m][0];
    if (i % 2 == 1 && j % 2 == 1) return v[m][1];
    if (i % 4 == 2 && j % 4 == 2) return v[m][2];
    if ((i % 4 == 0 && j % 2 == 1) || (i % 2 == 1 && j % 4 == 0)) return v[m][3];
    if ((i % 4 == 0 && j % 4 == 2) || (i % 4 == 2 && j % 4 == 0)) return v[m][4];
    return v[m][5];
}

// Multiplies each list weight by the clause's factor for its row and column and compares that with
// the picture's own matrices. The expected values contain no qP / 6 shift, so qp 6 to 11 must give
// the same numbers as 0 to 5.
TEST(H264Picture, LevelScaleMatchesTheClause) {
    auto sps = Sps(4, 3, true, H264_CHROMA_FORMAT_IDC_420, 0);
    auto pps = Pps(sps);
    pps.transform_8x8_mode_flag = 1;
    // The weights change with list and position, so a swapped list or a transposed matrix gives a
    // mismatch, which flat lists would hide. They stay positive: the 8x8 ones run from 245 down to
    // 137.
    for (int k = 0; k < 6; ++k) {
        for (int i = 0; i < 16; ++i) pps.ScalingList4x4[k][i] = int16_t(1 + 7 * k + i);
        for (int i = 0; i < 64; ++i) pps.ScalingList8x8[k][i] = int16_t(200 + 9 * k - i);
    }
    // Position 15 is row 3, column 3, both odd, so at qp 5 and 11 the product is 255 * 29 = 7395,
    // the largest 4x4 scale in this test.
    pps.ScalingList4x4[5][15] = 255;  // the largest weight
    CH264Picture pic;
    H264_PARTIAL_SLICE_HEADER hdr{};
    ASSERT_EQ(pic.SetPictureParameters(sps, pps, hdr), QV_STATUS_OK);
    for (int qp = 0; qp < 12; ++qp) {
        for (int k = 0; k < 6; ++k)
            for (int i = 0; i < 16; ++i)
                ASSERT_EQ(pic.GetScaleMatrix4x4(uint32_t(k), qp)[i], pps.ScalingList4x4[k][i] * NormAdjust4x4(qp % 6, i / 4, i % 4))
                    << "qp " << qp << " list " << k << " pos " << i;
        // Two 8x8 lists are compared, the intra and inter luma ones, although six are filled in.
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ(pic.GetLumaScaleMatrix8x8(uint32_t(k), qp)[i], pps.ScalingList8x8[k][i] * NormAdjust8x8(qp % 6, i / 8, i % 8))
                    << "qp " << qp << " list " << k << " pos " << i;
    }
    // Main keeps none; High without the 8x8 transform only the 4x4 ones.
    auto main = Sps(4, 3, true, H264_CHROMA_FORMAT_IDC_420, 0, H264_MAIN);
    CH264Picture mainPic;
    ASSERT_EQ(mainPic.SetPictureParameters(main, Pps(main), hdr), QV_STATUS_OK);
    EXPECT_EQ(mainPic.m_pScaleMatrices4x4.get(), nullptr);
    CH264Picture highPic;
    ASSERT_EQ(highPic.SetPictureParameters(sps, Pps(sps), hdr), QV_STATUS_OK);
    EXPECT_NE(highPic.m_pScaleMatrices4x4.get(), nullptr);
    // The 8x8 getter answers with null rather than a flat matrix when the transform is off, so
    // callers must not read through it in that case.
    EXPECT_EQ(highPic.GetLumaScaleMatrix8x8(0, 0), nullptr);
}

// The mid-grey is half the range of each plane's depth, luma and chroma apart, over every sample
// of the layout, whether the frame fills it at once or leaves it to the workers a band at a time
// (in any order); until the last band is in the frame is neither ready nor final in any row.
TEST(H264Frame, MidGreyAtOnceOrBandByBand) {
    struct Case {
        const char* name;
        uint32_t widthMbs, mapUnits;
        bool frameMbsOnly;
        eH264ChromaFormatIdc chroma;
        uint8_t lumaMinus8, chromaMinus8;
    };
    // The cases with unequal depths tell the two greys apart: 10-bit chroma beside 8-bit luma must
    // read 512 beside 128.
    const Case cases[] = {
        {"1080i 4:2:2 10-bit", 120, 34, false, H264_CHROMA_FORMAT_IDC_422, 2, 2},
        {"4:2:0 luma 8-bit, chroma 10-bit", 5, 3, true, H264_CHROMA_FORMAT_IDC_420, 0, 2},
        {"4:2:2 luma 10-bit, chroma 8-bit", 7, 5, true, H264_CHROMA_FORMAT_IDC_422, 2, 0},
        {"576i 8-bit", 45, 18, false, H264_CHROMA_FORMAT_IDC_420, 0, 0},
    };
    for (const Case& c : cases) {
        for (bool later : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (later ? ", by bands" : ", at once"));
            CH264Frame f;
            auto sps = Sps(c.widthMbs, c.mapUnits, c.frameMbsOnly, c.chroma, c.lumaMinus8);
            sps.bit_depth_chroma_minus8 = c.chromaMinus8;
            H264_PARTIAL_SLICE_HEADER hdr{};
            hdr.mbaff_pic_flag = !c.frameMbsOnly;
            ASSERT_EQ(f.SetPictureParameters(sps, Pps(sps), hdr), QV_STATUS_OK);
            // The first call provides the buffer, so there is something to spoil before the second
            // call is put to the test.
            ASSERT_EQ(f.Initialize(), QV_STATUS_OK);
            // A picture decoded before: nothing of it may show through.
            std::memset(f.m_pBuffer.get(), 0xA5, f.m_bufferBytes);
            // Has to be set before the second Initialize, which then leaves the samples alone and
            // counts the bands as unfilled.
            f.m_greyLater = later;
            ASSERT_EQ(f.Initialize(), QV_STATUS_OK);
            if (later) {
                // Runs from the highest band down to 0: the decrement happens in the test, so the
                // unsigned index ends the loop without ever being used wrapped.
                for (uint32_t b = CH264Frame::kGreyBands; b-- > 0;) {
                    EXPECT_FALSE(f.IsReady()) << "band " << b;
                    EXPECT_EQ(H264ReferenceReadiness(f), 0u) << "band " << b;
                    EXPECT_EQ(H264ReferenceReadiness(f.m_fields[1]), 0u) << "band " << b;
                    f.FillGreyBand(b);
                    // Filling a band does not count it as done; whoever fills it takes one off
                    // afterwards. In the other order the frame could appear ready while its last
                    // band still held old samples.
                    --f.m_greyBandsUnfilled;
                }
            }
            EXPECT_TRUE(f.IsReady());
            EXPECT_NE(H264ReferenceReadiness(f), 0u);
            // One plane above 8 bits makes the samples of all planes 16 bits wide, so an 8-bit
            // luma value of 128 is then stored in two bytes.
            const bool wide = c.lumaMinus8 || c.chromaMinus8;
            const size_t sample = wide ? 2 : 1;
            // The distance from the buffer's start to Cb, in samples, marks where the expected
            // value switches from luma to chroma grey. Row padding lies inside the range and must
            // be grey as well.
            const size_t lumaSamples = size_t(static_cast<uint8_t*>(f.GetPlane(1)) - f.m_pBuffer.get()) / sample;
            const size_t samples = f.m_bufferBytes / sample;
            const uint32_t luma = 1u << (7 + c.lumaMinus8), chroma = 1u << (7 + c.chromaMinus8);
            // Mismatches are counted and reported once with the first position, since an assertion
            // per sample would flood the log with millions of lines.
            size_t wrong = 0, first = samples;
            for (size_t i = 0; i < samples; ++i) {
                const uint32_t v = wide ? reinterpret_cast<const uint16_t*>(f.m_pBuffer.get())[i] : f.m_pBuffer.get()[i];
                if (v != (i < lumaSamples ? luma : chroma)) {
                    first = std::min(first, i);
                    ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0u) << "first at sample " << first << " of " << samples;
        }
    }
}

TEST(H264Frame, OrdinalsAndReadiness) {
    CH264Frame f;
    // The frame number is kept modulo 128, and the fields take 2n and 2n + 1: 130 becomes 2, with
    // fields 4 and 5. The highest frame, 127, gives the fields 254 and 255, so field ordinals stay
    // within 0 to 255.
    f.SetOrdinalNumber(130);
    EXPECT_EQ(f.m_ordinalFrameNum, 2u);
    EXPECT_EQ(f.m_fields[0].m_ordinalFrameNum, 4u);
    EXPECT_EQ(f.m_fields[1].m_ordinalFrameNum, 5u);
    f.SetOrdinalNumber(127);
    EXPECT_EQ(f.m_fields[1].m_ordinalFrameNum, 255u);

    // Not set up, or a field pair without pending slices.
    EXPECT_TRUE(f.IsReady());
    // Twice the single field's 0x7FFFFFFF, as a frame counts the rows of both fields. Once the
    // frame is set up as a frame picture, the same idle state reads 0xFFFFFFFF instead.
    EXPECT_EQ(f.GetReadiness(), 0xFFFFFFFEu);
    EXPECT_EQ(f.m_fields[0].GetReadiness(), 0x7FFFFFFFu);
    auto sps = Sps(4, 3, true, H264_CHROMA_FORMAT_IDC_420, 0);
    H264_PARTIAL_SLICE_HEADER hdr{};
    ASSERT_EQ(f.SetPictureParameters(sps, Pps(sps), hdr), QV_STATUS_OK);
    EXPECT_EQ(f.GetReadiness(), 0xFFFFFFFFu);
    // A pending slice: its deblocking row, or its reconstruction row without deblocking.
    f.m_slices.push_back(std::make_unique<CH264Slice>());
    CH264Slice& s = *f.m_slices.front();
    // Reconstruction runs ahead of deblocking here, so the two rows tell which stage the readiness
    // was taken from: 2 * 16 - 3 = 29 for the filter, 3 * 16 - 3 = 45 for reconstruction.
    s.m_recCtx.mbY = 3;
    s.m_debCtx.mbY = 2;
    EXPECT_FALSE(f.IsReady());
    EXPECT_EQ(f.GetReadiness(), 29u);  // row 2's filter still rewrites three rows of row 1
    s.m_slcHeader.disable_deblocking_filter_idc = 1;
    EXPECT_EQ(f.GetReadiness(), 45u);  // a later filtered slice may still reach into row 2
    s.m_slcHeader.mbaff_pic_flag = 1;
    EXPECT_EQ(f.GetReadiness(), 44u);  // MBAFF: field-mode top edges rewrite four rows
    s.m_slcHeader.disable_deblocking_filter_idc = 0;
    EXPECT_EQ(f.GetReadiness(), 28u);
    s.m_slcHeader.disable_deblocking_filter_idc = 1;
    s.m_slcHeader.mbaff_pic_flag = 0;
    // With no finished row the answer is 0; taking three rows off an unsigned 0 would wrap to a
    // huge value and let waiting readers through.
    s.m_recCtx.mbY = 0;
    EXPECT_EQ(f.GetReadiness(), 0u);
    // The finished slice goes from m_slices to m_usedSlices instead of being dropped, and
    // readiness looks at the pending ones.
    f.MarkSliceAsDone(s);
    EXPECT_TRUE(f.IsReady());
    EXPECT_EQ(f.m_usedSlices.size(), 1u);
    f.Reset();
    EXPECT_EQ(f.m_picStructure, H264_UNKNOWN_STRUCTURE);
    // The largest 32-bit signed value marks a picture order count that has not been set.
    EXPECT_EQ(f.PicOrderCnt, 2147483647);
}

TEST(H264Slice, InitializeAndBind) {
    h264test::SpsFields sf;
    sf.pic_width_in_mbs_minus1 = 3;  // 4 wide
    sf.pic_height_in_map_units_minus1 = 2;
    sf.frame_mbs_only_flag = false;
    sf.mb_adaptive_frame_field_flag = true;
    sf.bit_depth_luma_minus8 = 2;
    sf.chroma_format_idc = 2;
    h264test::PpsFields pf;
    h264test::SliceFields slf;
    // In an MBAFF picture this counts macroblock pairs, not macroblocks. Pair 5 with 4 pairs to a
    // row is pair row 1, column 1.
    slf.first_mb_in_slice = 5;
    slf.slice_qp_delta = -3;
    const auto spsUnit = h264test::PadUnit(h264test::WriteSps(sf));
    H264_SEQ_PARAM_SET_EXT sps;
    ASSERT_EQ(qvDecodeH264SequenceParamSet(&sps, spsUnit.data(), spsUnit.size), QV_STATUS_OK);
    const auto ppsUnit = h264test::PadUnit(h264test::WritePps(pf));
    H264_PIC_PARAM_SET_EXT pps;
    ASSERT_EQ(qvDecodeH264PictureParamSet(&pps, ppsUnit.data(), ppsUnit.size, &sps), QV_STATUS_OK);
    const auto unit = h264test::PadUnit(h264test::WriteSliceHeader(slf, sf, pf));

    CH264Slice s;
    ASSERT_EQ(s.Initialize(unit.data(), unit.size, sps, pps), QV_STATUS_OK);
    // MBAFF pair 5 of a 4-wide picture starts at raster macroblock 9 (row 2, column 1).
    EXPECT_EQ(s.m_decCtx.mbAddr, 9u);
    EXPECT_EQ(s.m_decCtx.mbFirst, 9u);
    EXPECT_EQ(s.m_decCtx.mbUnit, 2u);
    EXPECT_EQ(s.m_decCtx.mbX, 1u);
    EXPECT_EQ(s.m_decCtx.mbY, 2u);
    // One past the last macroblock of the picture: 4 wide, 3 map units, two macroblock rows to a
    // unit, giving 24.
    EXPECT_EQ(s.m_decCtx.mbLast, 4u * 3u * 2u);
    // The slice starts at 26 + pic_init_qp_minus26 + slice_qp_delta, here 26 - 3.
    EXPECT_EQ(s.m_decCtx.QPyPrev, 23);
    EXPECT_EQ(s.m_recCtx.mbAddr, 9u);
    EXPECT_EQ(s.m_fieldSlcHeader[1].bottom_field_flag, 1);
    EXPECT_EQ(s.m_decCtx.bitStream.codIRange, 510u);  // CABAC started
    EXPECT_TRUE(s.m_bDecVacant && s.m_bDebVacant);

    // 16-bit samples, 4:2:2 chroma macroblocks of 8 x 16.
    alignas(64) static uint16_t planes[3][64 * 100];
    void* p[3] = {planes[0], planes[1], planes[2]};
    static H264_MB_INFO records[5 * 6];
    // The stride is passed in samples and the record stride in records. Binding comes after
    // Initialize because the pointers are moved on to the slice's first macroblock.
    ASSERT_EQ(s.SetPlanes(p, 64, records, 5), QV_STATUS_OK);
    // Row 2, column 1: 2 * 16 rows of 64 samples plus 16 across, so sample 2064. Chroma
    // macroblocks are 8 wide but still 16 high, so there it is 2056.
    EXPECT_EQ(s.m_recCtx.pPlanes[0], &planes[0][64 * 2 * 16 + 16]);
    EXPECT_EQ(s.m_recCtx.pPlanes[1], &planes[1][64 * 2 * 16 + 8]);
    EXPECT_EQ(s.m_debCtx.pPlanes[2], &planes[2][64 * 2 * 16 + 8]);
    EXPECT_EQ(s.m_decCtx.pMBInfo, &records[5 * 2 + 1]);
    EXPECT_EQ(s.m_debCtx.mbInfoStride, 5);

    // Reference counters: every picture of both lists up to the first empty entry.
    CH264Picture a, b;
    // The same picture in two entries counts twice. Releasing walks the lists again, so they must
    // not change between the two calls or the counters would not return to zero.
    s.m_refs.pRefs[0][0] = &a;
    s.m_refs.pRefs[0][1] = &a;
    s.m_refs.pRefs[1][0] = &b;
    s.m_refs.pRefs[1][2] = &b;  // behind an empty entry: not counted
    s.IncRefCounters();
    EXPECT_EQ(a.m_numRefs, 2u);
    EXPECT_EQ(b.m_numRefs, 1u);
    s.DecRefCounters();
    EXPECT_EQ(a.m_numRefs, 0u);
    EXPECT_EQ(b.m_numRefs, 0u);
}

// Explicit weights of MBAFF slices: the frame entries as ffmpeg's trace_headers reads them, and
// the field entries of both field headers following clause 8.4.2.3, where a field macroblock
// of an MBAFF frame takes the weights of refIdx >> 1.
TEST(H264Slice, MbaffFieldHeadersRepeatExplicitWeights) {
    if (!qvts::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "ffmpeg missing (scripts/install-deps.sh)";
    h264test::SpsFields sf;
    sf.frame_mbs_only_flag = false;
    sf.mb_adaptive_frame_field_flag = true;
    sf.bit_depth_luma_minus8 = 2;
    sf.bit_depth_chroma_minus8 = 2;  // ffmpeg reads no SPS with unequal depths
    sf.num_ref_frames = 4;
    h264test::PpsFields pf;
    pf.weighted_pred_flag = true;
    pf.weighted_bipred_idc = 1;

    h264test::SliceFields p;
    p.nal_unit_type = 1;
    p.slice_type = 5;
    p.frame_num = 1;
    p.override = true;
    p.num_ref_idx_l0_active_minus1 = 1;
    // At denominator 7 an entry without a flag gets the weight 128, one more than the largest
    // coded weight of 127, so a signed 8-bit store could not hold it.
    p.luma_log2_weight_denom = 7;
    p.chroma_log2_weight_denom = 0;
    h264test::WeightEntry e;
    e.luma_weight_flag = true;
    e.luma_weight = -128;
    e.luma_offset = -3;  // stored as -12 at 10 bits
    e.chroma_weight_flag = true;
    e.chroma_weight[0] = 127;
    e.chroma_weight[1] = -1;
    e.chroma_offset[0] = -128;
    e.chroma_offset[1] = 127;
    p.weights[0].push_back(e);
    e = {};
    e.chroma_weight_flag = true;
    e.chroma_weight[0] = 5;
    e.chroma_weight[1] = 6;
    e.chroma_offset[0] = -7;
    e.chroma_offset[1] = 8;
    p.weights[0].push_back(e);  // luma defaults: 2^7, offset 0

    // Copies P, then changes what differs. List 0 has to be emptied of P's entries, while list 1
    // was never filled. The lists end up with three and two entries, matching the active counts of
    // 2 + 1 and 1 + 1.
    h264test::SliceFields b = p;
    b.slice_type = 6;
    b.nal_ref_idc = 0;
    b.num_ref_idx_l0_active_minus1 = 2;
    b.num_ref_idx_l1_active_minus1 = 1;
    b.luma_log2_weight_denom = 3;
    b.chroma_log2_weight_denom = 5;
    b.weights[0].clear();
    e = {};
    e.luma_weight_flag = true;
    e.luma_weight = 9;
    e.luma_offset = 4;
    b.weights[0].push_back(e);  // chroma defaults: 2^5, offsets 0
    // The luma flag is still set from the entry before, so this one differs from it in weight and
    // offset alone.
    e.luma_weight = 127;
    e.luma_offset = -128;
    b.weights[1].push_back(e);
    e = {};
    e.chroma_weight_flag = true;
    e.chroma_weight[0] = -20;
    e.chroma_offset[1] = 3;
    b.weights[0].push_back(e);
    b.weights[1].push_back(e);
    b.weights[0].push_back({});  // every default

    const std::vector<h264test::SliceFields> slices = {p, b};
    qvts::TempDir dir;
    const std::filesystem::path file = dir.path() / "w.264";
    {
        const std::vector<uint8_t> stream = h264test::JoinUnits(
            {h264test::WriteSps(sf), h264test::WritePps(pf), h264test::WriteSliceHeader(h264test::SliceFields(), sf, pf),
             h264test::WriteSliceHeader(p, sf, pf),
             h264test::WriteSliceHeader(b, sf, pf)});
        // The stream is a temporary, closed at the end of this statement, so the bytes are on file
        // before ffmpeg opens it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
    }
    std::string error;
    std::vector<h264test::TraceSection> trace = h264test::TraceHeaders(file, &error);
    // ffmpeg copies nothing before a key frame: an IDR picture leads, its header left aside.
    std::erase_if(trace, [](const h264test::TraceSection& t) { return t.kind != "Slice Header"; });
    ASSERT_EQ(trace.size(), 3u) << error;
    // With the leading IDR header gone, trace[n] lines up with slices[n].
    trace.erase(trace.begin());

    const auto spsUnit = h264test::PadUnit(h264test::WriteSps(sf));
    H264_SEQ_PARAM_SET_EXT sps;
    ASSERT_EQ(qvDecodeH264SequenceParamSet(&sps, spsUnit.data(), spsUnit.size), QV_STATUS_OK);
    const auto ppsUnit = h264test::PadUnit(h264test::WritePps(pf));
    H264_PIC_PARAM_SET_EXT pps;
    ASSERT_EQ(qvDecodeH264PictureParamSet(&pps, ppsUnit.data(), ppsUnit.size, &sps), QV_STATUS_OK);

    for (size_t n = 0; n < slices.size(); ++n) {
        SCOPED_TRACE(n == 0 ? "P slice" : "B slice");
        const auto unit = h264test::PadUnit(h264test::WriteSliceHeader(slices[n], sf, pf));
        CH264Slice s;
        ASSERT_EQ(s.Initialize(unit.data(), unit.size, sps, pps), QV_STATUS_OK);
        const H264_SLICE_HEADER& h = s.m_slcHeader;
        ASSERT_EQ(h.mbaff_pic_flag, 1);
        // The flag must be set for explicit bi-prediction as well as for P slices.
        ASSERT_EQ(h.do_uni_dir_weighting, 1u);
        // The frame header against ffmpeg's reading.
        size_t weightsSeen = 0;
        for (const h264test::TraceField& t : trace[n].fields) {
            const std::string& f = t.name;
            if (f.find("weight") == std::string::npos && f.find("offset_l") == std::string::npos)
                continue;
            const int list = f.find("_l1") != std::string::npos ? 1 : 0;
            // ffmpeg's indices are reference first, then chroma component, whereas the header
            // arrays take the component before the reference.
            const int i = t.index.empty() ? 0 : t.index[0];
            const int c = t.index.size() > 1 ? t.index[1] : 0;
            int64_t ours;
            // The flag names share their prefix with the weights, so they have to be tested first.
            // Offsets are stored scaled to the bit depth and are shifted back before comparing:
            // -12 >> 2 = -3.
            if (f == "luma_log2_weight_denom") ours = h.luma_log2_weight_denom;
            else if (f == "chroma_log2_weight_denom") ours = h.chroma_log2_weight_denom;
            else if (f.rfind("luma_weight_l", 0) == 0 && f.find("flag") != std::string::npos) ours = h.luma_weight_lx_flag[list][i];
            else if (f.rfind("chroma_weight_l", 0) == 0 && f.find("flag") != std::string::npos) ours = h.chroma_weight_lx_flag[list][i];
            else if (f.rfind("luma_weight_l", 0) == 0) ours = h.luma_weight_lx[list][i];
            else if (f.rfind("luma_offset_l", 0) == 0) ours = h.luma_offset_lx[list][i] >> sf.bit_depth_luma_minus8;
            else if (f.rfind("chroma_weight_l", 0) == 0) ours = h.chroma_weight_lx[list][c][i];
            else if (f.rfind("chroma_offset_l", 0) == 0) ours = h.chroma_offset_lx[list][c][i] >> sf.bit_depth_chroma_minus8;
            else continue;
            EXPECT_EQ(ours, t.value) << f << ::testing::PrintToString(t.index);
            ++weightsSeen;
        }
        EXPECT_GT(weightsSeen, 10u);
        if (n == 0) {
            EXPECT_EQ(h.luma_offset_lx[0][0], -12);
            EXPECT_EQ(h.chroma_offset_lx[0][1][0], 127 * 4);
            EXPECT_EQ(h.luma_weight_lx[0][1], 128);  // flag 0: 2^luma_log2_weight_denom
        } else {
            EXPECT_EQ(h.chroma_weight_lx[0][1][0], 32);  // flag 0: 2^chroma_log2_weight_denom
            EXPECT_EQ(h.luma_weight_lx[0][2], 8);
        }

        // Both field headers: 2n + 1 references, entry k as the frame's entry k >> 1.
        for (int field = 0; field < 2; ++field) {
            const H264_SLICE_HEADER& fh = s.m_fieldSlcHeader[field];
            EXPECT_EQ(fh.bottom_field_flag, field);
            EXPECT_EQ(fh.do_uni_dir_weighting, 1u);
            EXPECT_EQ(fh.luma_log2_weight_denom, h.luma_log2_weight_denom);
            EXPECT_EQ(fh.chroma_log2_weight_denom, h.chroma_log2_weight_denom);
            // A P slice has no list 1, so its entries there are not compared.
            const int lists = n == 0 ? 1 : 2;
            for (int list = 0; list < lists; ++list) {
                const uint32_t frameCount = h.num_ref_idx_lx_active_minus1[list] + 1u;
                ASSERT_EQ(fh.num_ref_idx_lx_active_minus1[list] + 1u, 2 * frameCount);
                for (uint32_t k = 0; k < 2 * frameCount; ++k) {
                    // A frame reference becomes two neighbouring field references that share its
                    // weights: field entries 4 and 5 both take frame entry 2.
                    const uint32_t i = k >> 1;
                    SCOPED_TRACE("field " + std::to_string(field) + " list " + std::to_string(list) + " entry " + std::to_string(k));
                    EXPECT_EQ(fh.luma_weight_lx_flag[list][k], h.luma_weight_lx_flag[list][i]);
                    EXPECT_EQ(fh.luma_weight_lx[list][k], h.luma_weight_lx[list][i]);
                    EXPECT_EQ(fh.luma_offset_lx[list][k], h.luma_offset_lx[list][i]);
                    EXPECT_EQ(fh.chroma_weight_lx_flag[list][k], h.chroma_weight_lx_flag[list][i]);
                    for (int c = 0; c < 2; ++c) {
                        EXPECT_EQ(fh.chroma_weight_lx[list][c][k], h.chroma_weight_lx[list][c][i]);
                        EXPECT_EQ(fh.chroma_offset_lx[list][c][k], h.chroma_offset_lx[list][c][i]);
                    }
                }
            }
        }
    }
}

}  // namespace

// Readiness while a picture is filtered, stepped as the row jobs step it: 16 rows per finished
// macroblock row of the oldest unfinished slice, less the three luma rows that the next row's
// filter still rewrites, across slice boundaries too; its reconstruction row when that slice has
// no filter; the full height once every slice is done.
TEST(H264Frame, ReadinessFollowsTheFilteredRows) {
    constexpr uint32_t kWidth = 5, kRows = 6;
    CH264Frame f;
    auto sps = Sps(kWidth, kRows, true, H264_CHROMA_FORMAT_IDC_420, 0);
    H264_PARTIAL_SLICE_HEADER hdr{};
    ASSERT_EQ(f.SetPictureParameters(sps, Pps(sps), hdr), QV_STATUS_OK);
    // Slices at 0 (idc 0), 7 (idc 1, mid-row) and 18 (idc 2, mid-row) of 30 macroblocks.
    const uint32_t firsts[] = {0, 7, 18, 30};
    const uint8_t idcs[] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        f.m_slices.push_back(std::make_unique<CH264Slice>());
        CH264Slice& s = *f.m_slices.back();
        s.m_slcHeader.disable_deblocking_filter_idc = idcs[i];
        // Both stages start at the slice's first macroblock. Address, column and row must agree,
        // since the step below works out the next row from address and column together.
        for (H264_BASE_CONTEXT* c : {static_cast<H264_BASE_CONTEXT*>(&s.m_recCtx), static_cast<H264_BASE_CONTEXT*>(&s.m_debCtx)}) {
            c->mbFirst = c->mbAddr = firsts[i];
            c->mbLast = firsts[i + 1];
            c->mbWidth = kWidth;
            c->mbUnit = 1;
            c->mbX = firsts[i] % kWidth;
            c->mbY = firsts[i] / kWidth;
        }
    }
    // Goes to the start of the next row, or to the slice's end if that comes first. The slice at 7
    // starts in column 2, so its first step is 7 - 2 + 5 = 10; the slice at 0 goes 0, 5, 7.
    auto step = [&](H264_BASE_CONTEXT& c) {  // one row job
        c.mbAddr = std::min(c.mbLast, c.mbAddr - c.mbX + kWidth);
        c.mbX = 0;
        c.mbY += 1;
    };
    // A row counts once it is complete: address 7 is inside row 1, so 16 - 3 = 13 rows are ready.
    // At the change from the second slice to the third, addresses 15 and 18 both lie in row 3 and
    // give 45, so readiness does not fall back.
    auto expected = [&](uint32_t a) { return a < kWidth ? 0u : 16 * (a / kWidth) - 3; };
    for (int i = 0; i < 3; ++i) {
        CH264Slice& s = *f.m_slices.front();
        // The stage that finishes a slice: reconstruction for idc 1, the filter for 0 and 2, as
        // idc 2 turns the filter off across slice edges but not inside the slice.
        H264_BASE_CONTEXT& last = idcs[i] == 1 ? static_cast<H264_BASE_CONTEXT&>(s.m_recCtx) : s.m_debCtx;
        // Decoded ahead of the filter: only the filter's rows count in a filtered slice.
        if (idcs[i] != 1)
            step(s.m_recCtx);
        while (last.mbAddr < last.mbLast) {
            EXPECT_EQ(f.GetReadiness(), expected(last.mbAddr)) << "slice " << i << " at " << last.mbAddr;
            step(last);
        }
        // Takes the slice off the front of the pending list, so the next round's front() is the
        // slice that follows.
        f.MarkSliceAsDone(s);
    }
    EXPECT_TRUE(f.IsReady());
    EXPECT_EQ(f.GetReadiness(), 0xFFFFFFFFu);
}
