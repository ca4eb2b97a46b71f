// The decoding processors of field pictures under CAVLC with 16-bit samples: one unit per
// structure, coder and sample size keeps each unit's build small.
#include <new>

#include "qv_h264_decoder/macroblock/qv_h264_processor_chain.h"

namespace QuovantSoftware {

IH264Processor* qvCreateH264ProcessorFieldCAVLC16(uint32_t index) {
    switch (index) {
        case HIGH_FIELD_420_16BITS: return NewH264Processor<HIGH_FIELD_420_16BITS>();
        case HIGH_FIELD_422_16BITS: return NewH264Processor<HIGH_FIELD_422_16BITS>();
        case HIGH_FIELD_420_SCALING_16BITS: return NewH264Processor<HIGH_FIELD_420_SCALING_16BITS>();
        case HIGH_FIELD_422_SCALING_16BITS: return NewH264Processor<HIGH_FIELD_422_SCALING_16BITS>();
        default: return nullptr;
    }
}

}  // namespace QuovantSoftware
