// Sequence and picture parameter sets: their decoders, the scaling lists and the crop window.
#pragma once

#include <array>

#include "qv_h264_decoder/headers/qv_h264_bit_stream.h"

namespace QuovantSoftware {

struct SampleAspectRatioEntry {
    uint16_t sar_width;
    uint16_t sar_height;
};
// Entry 0 is 1:1, entries 1 to 16 are ITU-T H.264 Table E-1.
extern const SampleAspectRatioEntry SampleAspectRatio[17];

inline constexpr uint8_t Block4x4ScanMatrix[16] = {0, 1, 4, 8, 5, 2, 3, 6, 9, 12, 13, 10, 7, 11, 14, 15};
inline constexpr uint8_t Block8x8ScanMatrix[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

namespace h264_detail {
template <size_t N>
constexpr std::array<int16_t, N> ToRaster(const std::array<int16_t, N>& zigzag, const uint8_t (&scan)[N]) {
    std::array<int16_t, N> r{};
    for (size_t j = 0; j < N; ++j)
        r[scan[j]] = zigzag[j];
    return r;
}
}  // namespace h264_detail

inline constexpr std::array<int16_t, 16> Flat_4x4 = [] { std::array<int16_t, 16> a{}; a.fill(16); return a; }();
inline constexpr std::array<int16_t, 64> Flat_8x8 = [] { std::array<int16_t, 64> a{}; a.fill(16); return a; }();

// ITU-T H.264 Tables 7-3 and 7-4 list the defaults in zig-zag order; the stored lists are raster
// order of the block.
inline constexpr std::array<int16_t, 16> Default_4x4_Intra = h264_detail::ToRaster<16>(
    {6, 13, 13, 20, 20, 20, 28, 28, 28, 28, 32, 32, 32, 37, 37, 42}, Block4x4ScanMatrix);
inline constexpr std::array<int16_t, 16> Default_4x4_Inter = h264_detail::ToRaster<16>(
    {10, 14, 14, 20, 20, 20, 24, 24, 24, 24, 27, 27, 27, 30, 30, 34}, Block4x4ScanMatrix);
inline constexpr std::array<int16_t, 64> Default_8x8_Intra = h264_detail::ToRaster<64>(
    {6,  10, 10, 13, 11, 13, 16, 16, 16, 16, 18, 18, 18, 18, 18, 23, 23, 23, 23, 23, 23, 25,
     25, 25, 25, 25, 25, 25, 27, 27, 27, 27, 27, 27, 27, 27, 29, 29, 29, 29, 29, 29, 29, 31,
     31, 31, 31, 31, 31, 33, 33, 33, 33, 33, 36, 36, 36, 36, 38, 38, 38, 40, 40, 42},
    Block8x8ScanMatrix);
inline constexpr std::array<int16_t, 64> Default_8x8_Inter = h264_detail::ToRaster<64>(
    {9,  13, 13, 15, 13, 15, 17, 17, 17, 17, 19, 19, 19, 19, 19, 21, 21, 21, 21, 21, 21, 22,
     22, 22, 22, 22, 22, 22, 24, 24, 24, 24, 24, 24, 24, 24, 25, 25, 25, 25, 25, 25, 25, 27,
     27, 27, 27, 27, 27, 28, 28, 28, 28, 28, 30, 30, 30, 30, 32, 32, 32, 33, 33, 35},
    Block8x8ScanMatrix);
static_assert(Default_4x4_Intra[0] == 6 && Default_4x4_Intra[1] == 13 && Default_4x4_Intra[2] == 20 &&
              Default_4x4_Intra[3] == 28 && Default_4x4_Intra[4] == 13 && Default_4x4_Intra[7] == 32);

// Every decoder reads a unit that starts with its three-byte start code and header byte, copied
// without emulation prevention, with SOURCE_SAFE_GUARD readable bytes behind pbSrc + srcSize.
// Results: 0; -1 a value outside its range, a malformed or truncated set; -8 a feature the
// decoder does not decode (monochrome, 4:4:4, lossless, slice groups).
eQvStatus qvDecodeH264SequenceParamSet(H264_SEQ_PARAM_SET_EXT* pSeqParamSet, const uint8_t* pbSrc, size_t srcSize);
eQvStatus qvDecodeH264HRDParameters(H264_HRD_PARAMETERS* pHRDParam, H264_BIT_STREAM& bitStream);
void qvDecodeH264ScalingList(int16_t* pScalingList, size_t sizeOfScalingList, H264_BIT_STREAM& bitStream, size_t listIdx);
void qvCopyH264ScalingList(int16_t* pScalingList, size_t sizeOfScalingList, size_t listIdx, const int16_t* pFallBackList);
// The PPS's seq_parameter_set_id; 0xFFFFFFFF when it cannot be read.
uint32_t qvGetSeqParamSetIndexOfPicParamSet(const uint8_t* pbSrc, size_t srcSize);
eQvStatus qvDecodeH264PictureParamSet(H264_PIC_PARAM_SET_EXT* pPicParamSet, const uint8_t* pbSrc, size_t srcSize,
                                      const H264_SEQ_PARAM_SET_EXT* pSeqParamSet);

// The cropping window in luma samples. Signed: a window larger than the picture comes out with a
// width or height of 0 or less, never wrapped.
void qvGetImageRegion(qvRegion& region, const H264_SEQ_PARAM_SET& seqParamSet);

// 6 * bit_depth_luma_minus8.
inline int32_t QpBdOffsetY(const H264_SEQ_PARAM_SET& sps) { return 6 * int32_t(sps.bit_depth_luma_minus8); }

// The largest picture the decoder accepts, in macroblocks (Level 6.2) and per dimension.
inline constexpr uint64_t H264_MAX_PICTURE_MBS = 139264;
inline constexpr uint64_t H264_MAX_DIMENSION_MBS = 1055;

}  // namespace QuovantSoftware
