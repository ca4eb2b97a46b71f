// Slice-header readers: the PPS id of a slice, the partial header the loader needs to set a
// picture up, and the full header.
#pragma once

#include "qv_h264_decoder/headers/qv_h264_bit_stream.h"

namespace QuovantSoftware {

// The readers start at the unit's three-byte start code and read the NAL header byte
// themselves; the unit is copied without emulation prevention and padded.

// pic_parameter_set_id of the slice; 0xFFFFFFFF when it cannot be read.
uint32_t qvGetPicParamSetIndexOfSlice(H264_BIT_STREAM& bitStream);

// 0; -1 a value outside its range or the header runs past the data; -8 a slice kind the decoder
// does not decode (SP, SI).
eQvStatus qvDecodeH264PartialSliceHeader(H264_PARTIAL_SLICE_HEADER& sliceHeader, H264_BIT_STREAM& bitStream,
                                         const H264_SEQ_PARAM_SET& seqParamSet, const H264_PIC_PARAM_SET& picParamSet);

// As the partial header, and leaves bitStream at the first bit of slice_data; the two other
// readers are left at ref_pic_list_modification and at the first
// memory_management_control_operation.
eQvStatus qvDecodeH264SliceHeader(H264_SLICE_HEADER& sliceHeader, H264_BIT_STREAM& bitStream,
                                  H264_BIT_STREAM& bitStreamForReordering, H264_BIT_STREAM& bitStreamForPicMarking,
                                  const H264_SEQ_PARAM_SET& seqParamSet, const H264_PIC_PARAM_SET& picParamSet);

inline bool IsPSlice(eH264SliceType t) { return t == P_SLICE || t == SP_SLICE; }
inline bool IsBSlice(eH264SliceType t) { return t == B_SLICE; }
inline bool IsISlice(eH264SliceType t) { return t == I_SLICE || t == SI_SLICE; }

}  // namespace QuovantSoftware
