// The macroblock and sub-macroblock types of B slices as the parsers of both entropy coders
// apply them to a macroblock record.
#pragma once

#include <cstdint>

#include "qv_h264_decoder/headers/qv_h264_decoder_types.h"

namespace QuovantSoftware {

// B-slice mb_type 0 to 22: partitions per list and the prediction of each 4x4 block
// in raster order.
struct H264_B_MB_PARAM {
    eH264MbType mbType;
    eH264DivBlockType divType;
    // Per list, how many partitions predict from it; a bidirectional partition counts once in both
    // lists.
    uint32_t numParts[2];
    uint8_t predType[16];
};

namespace h264_b_types_detail {
constexpr H264_B_MB_PARAM Row(eH264MbType type, eH264DivBlockType div, uint8_t first, uint8_t second) {
    // The empty braces zero predType, and the loop below then fills all 16 entries.
    H264_B_MB_PARAM r{type, div, {0, 0}, {}};
    for (uint32_t b = 0; b < 16; ++b) {
        // The second partition is raster blocks 8 to 15 for 16x8 (the lower two rows), and columns
        // 2 and 3 of each row for 8x16, for example blocks 2, 3, 6 and 7. Other divisions use only
        // the first prediction.
        const bool inSecond = div == Div_16x8 ? b >= 8 : div == Div_8x16 ? (b & 3) >= 2 : false;
        r.predType[b] = inSecond ? second : first;
    }
    const uint32_t parts = div == Div_16x8 || div == Div_8x16 ? 2 : div == Div_16x16 ? 1 : 0;
    for (uint32_t l = 0; l < 2; ++l) {
        // Bit l of a prediction value says whether list l is used. For 16x8 with PredForward then
        // PredBiDir, list 0 gets 1 + 1 = 2 and list 1 gets 0 + 1 = 1.
        r.numParts[l] = uint32_t((first >> l) & 1);
        if (parts == 2)
            r.numParts[l] += uint32_t((second >> l) & 1);
    }
    return r;
}
}  // namespace h264_b_types_detail

// The position in the table is the mb_type, so the order of rows must not change: entry 12, for
// example, is 16x8 with forward above and bidirectional below. Row runs at compile time, as the
// table is constexpr.
inline constexpr H264_B_MB_PARAM H264BMacroBlockParam[23] = {
    h264_b_types_detail::Row(B_Direct, Div_8x8, PredDirect, PredDirect),
    h264_b_types_detail::Row(B_16x16, Div_16x16, PredForward, PredForward),
    h264_b_types_detail::Row(B_16x16, Div_16x16, PredBackward, PredBackward),
    h264_b_types_detail::Row(B_16x16, Div_16x16, PredBiDir, PredBiDir),
    h264_b_types_detail::Row(B_16x8, Div_16x8, PredForward, PredForward),
    h264_b_types_detail::Row(B_8x16, Div_8x16, PredForward, PredForward),
    h264_b_types_detail::Row(B_16x8, Div_16x8, PredBackward, PredBackward),
    h264_b_types_detail::Row(B_8x16, Div_8x16, PredBackward, PredBackward),
    h264_b_types_detail::Row(B_16x8, Div_16x8, PredForward, PredBackward),
    h264_b_types_detail::Row(B_8x16, Div_8x16, PredForward, PredBackward),
    h264_b_types_detail::Row(B_16x8, Div_16x8, PredBackward, PredForward),
    h264_b_types_detail::Row(B_8x16, Div_8x16, PredBackward, PredForward),
    h264_b_types_detail::Row(B_16x8, Div_16x8, PredForward, PredBiDir),
    h264_b_types_detail::Row(B_8x16, Div_8x16, PredForward, PredBiDir),
    h264_b_types_detail::Row(B_16x8, Div_16x8, PredBackward, PredBiDir),
    h264_b_types_detail::Row(B_8x16, Div_8x16, PredBackward, PredBiDir),
    h264_b_types_detail::Row(B_16x8, Div_16x8, PredBiDir, PredForward),
    h264_b_types_detail::Row(B_8x16, Div_8x16, PredBiDir, PredForward),
    h264_b_types_detail::Row(B_16x8, Div_16x8, PredBiDir, PredBackward),
    h264_b_types_detail::Row(B_8x16, Div_8x16, PredBiDir, PredBackward),
    h264_b_types_detail::Row(B_16x8, Div_16x8, PredBiDir, PredBiDir),
    h264_b_types_detail::Row(B_8x16, Div_8x16, PredBiDir, PredBiDir),
    h264_b_types_detail::Row(B_8x8, Div_8x8, PredDirect, PredDirect),
};

// B sub_mb_type 0 to 12; rows 13 to 15 are never selected.
struct H264_B_BLOCK_PARAM {
    eH264DivBlockType blockDivType;
    uint32_t numParts;
    // Vectors per list for the whole 8x8 block: equal to numParts when the list is used and 0
    // otherwise. Direct has 0 in both lists, since its vectors are derived rather than parsed.
    uint32_t numMVFwd;
    uint32_t numMVBwd;
    eH264PredType predType;
};
// Indexed by sub_mb_type. Row 8, for example, is two 8x4 parts predicted from both lists, hence
// two forward and two backward vectors. With 16 rows, any 4-bit index stays inside the array.
inline constexpr H264_B_BLOCK_PARAM H264BBlockParam[16] = {
    {Div_8x8, 1, 0, 0, PredDirect},   {Div_8x8, 1, 1, 0, PredForward},  {Div_8x8, 1, 0, 1, PredBackward},
    {Div_8x8, 1, 1, 1, PredBiDir},    {Div_8x4, 2, 2, 0, PredForward},  {Div_4x8, 2, 2, 0, PredForward},
    {Div_8x4, 2, 0, 2, PredBackward}, {Div_4x8, 2, 0, 2, PredBackward}, {Div_8x4, 2, 2, 2, PredBiDir},
    {Div_4x8, 2, 2, 2, PredBiDir},    {Div_4x4, 4, 4, 0, PredForward},  {Div_4x4, 4, 0, 4, PredBackward},
    {Div_4x4, 4, 4, 4, PredBiDir},    {Div_4x4, 0, 0, 0, PredDirect},   {Div_4x4, 0, 0, 0, PredDirect},
    {Div_4x4, 0, 0, 0, PredDirect},
};

}  // namespace QuovantSoftware
