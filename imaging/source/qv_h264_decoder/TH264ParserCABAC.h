// The macroblock layer under CABAC. It comes with the CABAC rows: until then every macroblock
// raises the bitstream error.
#pragma once

#include "qv_h264_decoder/IH264Processor.h"

namespace QuovantSoftware {

template <eProfile profile, ePicStructure pic_structure, eChromaFormat chroma_format, class datatypes_t,
          class constructor_t>
class TH264ParserCABAC : public constructor_t {
public:
    static constexpr eEntropyCoding entropy_coding = CABAC;
    using bit_stream_t = H264_BIT_STREAM_CABAC;

    void DecodeIntraMacroBlock() { throw 0; }
    bool IsThereMoreData() const { throw 0; }
    bool DecodeEndOfSlice() { throw 0; }

    H264_BIT_STREAM_CABAC bitStream{};
};

}  // namespace QuovantSoftware
