// The decoding processors of frame pictures under CAVLC: one unit per
// structure and coder keeps each unit's build small.
#include <new>

#include "qv_h264_decoder/qv_h264_processor_chain.h"

namespace QuovantSoftware {

IH264Processor* qvCreateH264ProcessorFrameCAVLC(uint32_t index) {
    switch (index) {
        case MAIN_FRAME: return NewH264Processor<MAIN_FRAME>();
        case HIGH_FRAME_420: return NewH264Processor<HIGH_FRAME_420>();
        case HIGH_FRAME_422: return NewH264Processor<HIGH_FRAME_422>();
        case HIGH_FRAME_420_SCALING: return NewH264Processor<HIGH_FRAME_420_SCALING>();
        case HIGH_FRAME_422_SCALING: return NewH264Processor<HIGH_FRAME_422_SCALING>();
        case HIGH_FRAME_420_16BITS: return NewH264Processor<HIGH_FRAME_420_16BITS>();
        case HIGH_FRAME_422_16BITS: return NewH264Processor<HIGH_FRAME_422_16BITS>();
        case HIGH_FRAME_420_SCALING_16BITS: return NewH264Processor<HIGH_FRAME_420_SCALING_16BITS>();
        case HIGH_FRAME_422_SCALING_16BITS: return NewH264Processor<HIGH_FRAME_422_SCALING_16BITS>();
        default: return nullptr;
    }
}

}  // namespace QuovantSoftware
