// The decoding processors of frame pictures under CAVLC with 16-bit samples: one unit per
// structure, coder and sample size keeps each unit's build small.
#include <new>

#include "qv_h264_decoder/macroblock/qv_h264_processor_chain.h"

namespace QuovantSoftware {

IH264Processor* qvCreateH264ProcessorFrameCAVLC16(uint32_t index) {
    switch (index) {
        case HIGH_FRAME_420_16BITS: return NewH264Processor<HIGH_FRAME_420_16BITS>();
        case HIGH_FRAME_422_16BITS: return NewH264Processor<HIGH_FRAME_422_16BITS>();
        case HIGH_FRAME_420_SCALING_16BITS: return NewH264Processor<HIGH_FRAME_420_SCALING_16BITS>();
        case HIGH_FRAME_422_SCALING_16BITS: return NewH264Processor<HIGH_FRAME_422_SCALING_16BITS>();
        default: return nullptr;
    }
}

}  // namespace QuovantSoftware
