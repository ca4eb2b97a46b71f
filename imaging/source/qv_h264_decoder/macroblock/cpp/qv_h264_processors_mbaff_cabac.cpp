// The decoding processors of MBAFF frames under CABAC: one unit per
// structure and coder keeps each unit's build small.
#include <new>

#include "qv_h264_decoder/macroblock/qv_h264_processor_chain.h"

namespace QuovantSoftware {

// Maps the index of a CABAC picture with the MBAFF bit set to the processor compiled for exactly
// that combination of chroma format, scaling and sample size, so those choices are template
// arguments rather than run-time tests.
IH264Processor* qvCreateH264ProcessorMBAFFCABAC(uint32_t index) {
    switch (index) {
        case MAIN_MBAFF_CABAC: return NewH264Processor<MAIN_MBAFF_CABAC>();
        case HIGH_MBAFF_420_CABAC: return NewH264Processor<HIGH_MBAFF_420_CABAC>();
        case HIGH_MBAFF_422_CABAC: return NewH264Processor<HIGH_MBAFF_422_CABAC>();
        case HIGH_MBAFF_420_SCALING_CABAC: return NewH264Processor<HIGH_MBAFF_420_SCALING_CABAC>();
        case HIGH_MBAFF_422_SCALING_CABAC: return NewH264Processor<HIGH_MBAFF_422_SCALING_CABAC>();
        case HIGH_MBAFF_420_16BITS_CABAC: return NewH264Processor<HIGH_MBAFF_420_16BITS_CABAC>();
        case HIGH_MBAFF_422_16BITS_CABAC: return NewH264Processor<HIGH_MBAFF_422_16BITS_CABAC>();
        case HIGH_MBAFF_420_SCALING_16BITS_CABAC: return NewH264Processor<HIGH_MBAFF_420_SCALING_16BITS_CABAC>();
        case HIGH_MBAFF_422_SCALING_16BITS_CABAC: return NewH264Processor<HIGH_MBAFF_422_SCALING_16BITS_CABAC>();
        // Reached by an index that matches no constant above, such as one with a field or CAVLC
        // combination; the caller gets null, not a nearest match.
        default: return nullptr;
    }
}

}  // namespace QuovantSoftware
