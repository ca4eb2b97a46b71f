// The decoding processors of frame pictures under CABAC: one unit per
// structure and coder keeps each unit's build small.
#include <new>

#include "qv_h264_decoder/macroblock/qv_h264_processor_chain.h"

namespace QuovantSoftware {

// Turns a run-time index for a CABAC frame picture into the processor template instantiated for
// that same constant, with 8-bit and 16-bit variants in one switch because the dispatcher does not
// split CABAC by sample size.
IH264Processor* qvCreateH264ProcessorFrameCABAC(uint32_t index) {
    switch (index) {
        case MAIN_FRAME_CABAC: return NewH264Processor<MAIN_FRAME_CABAC>();
        case HIGH_FRAME_420_CABAC: return NewH264Processor<HIGH_FRAME_420_CABAC>();
        case HIGH_FRAME_422_CABAC: return NewH264Processor<HIGH_FRAME_422_CABAC>();
        case HIGH_FRAME_420_SCALING_CABAC: return NewH264Processor<HIGH_FRAME_420_SCALING_CABAC>();
        case HIGH_FRAME_422_SCALING_CABAC: return NewH264Processor<HIGH_FRAME_422_SCALING_CABAC>();
        case HIGH_FRAME_420_16BITS_CABAC: return NewH264Processor<HIGH_FRAME_420_16BITS_CABAC>();
        case HIGH_FRAME_422_16BITS_CABAC: return NewH264Processor<HIGH_FRAME_422_16BITS_CABAC>();
        case HIGH_FRAME_420_SCALING_16BITS_CABAC: return NewH264Processor<HIGH_FRAME_420_SCALING_16BITS_CABAC>();
        case HIGH_FRAME_422_SCALING_16BITS_CABAC: return NewH264Processor<HIGH_FRAME_422_SCALING_16BITS_CABAC>();
        // An index without a case yields null even if the dispatcher counts it as named, so a new
        // frame CABAC variant needs its case here.
        default: return nullptr;
    }
}

}  // namespace QuovantSoftware
