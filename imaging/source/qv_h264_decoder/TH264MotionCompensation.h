// Motion compensation of P and B macroblocks. It comes with the P rows: until then every
// operation raises the bitstream error.
#pragma once

#include "qv_h264_decoder/IH264Processor.h"

namespace QuovantSoftware {

template <ePicStructure pic_structure, eChromaFormat chroma_format, class datatypes_t, class decompressor_template_t>
class TH264MotionCompensation : public decompressor_template_t {
public:
    void CompensateMotionLumaPMacroBlock() { throw 0; }
    void CompensateMotionChromaPMacroBlock() { throw 0; }
    void CompensateMotionLumaBMacroBlock() { throw 0; }
    void CompensateMotionChromaBMacroBlock() { throw 0; }
};

}  // namespace QuovantSoftware
