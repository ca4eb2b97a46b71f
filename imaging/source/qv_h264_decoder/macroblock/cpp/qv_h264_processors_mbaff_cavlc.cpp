// The decoding processors of MBAFF frames under CAVLC: one unit per
// structure and coder keeps each unit's build small.
#include <new>

#include "qv_h264_decoder/macroblock/qv_h264_processor_chain.h"

namespace QuovantSoftware {

IH264Processor* qvCreateH264ProcessorMBAFFCAVLC(uint32_t index) {
    switch (index) {
        case MAIN_MBAFF: return NewH264Processor<MAIN_MBAFF>();
        case HIGH_MBAFF_420: return NewH264Processor<HIGH_MBAFF_420>();
        case HIGH_MBAFF_422: return NewH264Processor<HIGH_MBAFF_422>();
        case HIGH_MBAFF_420_SCALING: return NewH264Processor<HIGH_MBAFF_420_SCALING>();
        case HIGH_MBAFF_422_SCALING: return NewH264Processor<HIGH_MBAFF_422_SCALING>();
        case HIGH_MBAFF_420_16BITS: return NewH264Processor<HIGH_MBAFF_420_16BITS>();
        case HIGH_MBAFF_422_16BITS: return NewH264Processor<HIGH_MBAFF_422_16BITS>();
        case HIGH_MBAFF_420_SCALING_16BITS: return NewH264Processor<HIGH_MBAFF_420_SCALING_16BITS>();
        case HIGH_MBAFF_422_SCALING_16BITS: return NewH264Processor<HIGH_MBAFF_422_SCALING_16BITS>();
        default: return nullptr;
    }
}

}  // namespace QuovantSoftware
