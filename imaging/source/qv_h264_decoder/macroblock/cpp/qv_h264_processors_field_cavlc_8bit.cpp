// The decoding processors of field pictures under CAVLC with 8-bit samples: one unit per
// structure, coder and sample size keeps each unit's build small.
#include <new>

#include "qv_h264_decoder/macroblock/qv_h264_processor_chain.h"

namespace QuovantSoftware {

IH264Processor* qvCreateH264ProcessorFieldCAVLC8(uint32_t index) {
    switch (index) {
        case MAIN_FIELD: return NewH264Processor<MAIN_FIELD>();
        case HIGH_FIELD_420: return NewH264Processor<HIGH_FIELD_420>();
        case HIGH_FIELD_422: return NewH264Processor<HIGH_FIELD_422>();
        case HIGH_FIELD_420_SCALING: return NewH264Processor<HIGH_FIELD_420_SCALING>();
        case HIGH_FIELD_422_SCALING: return NewH264Processor<HIGH_FIELD_422_SCALING>();
        default: return nullptr;
    }
}

}  // namespace QuovantSoftware
