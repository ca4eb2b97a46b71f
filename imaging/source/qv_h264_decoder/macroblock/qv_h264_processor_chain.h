// The decoding processor of each index: the seven layers composed from the index's flags.
// Included only by the units that build the instances (and their test), as every instance is
// a large class.
#pragma once

#include <type_traits>

#include "qv_h264_decoder/macroblock/CH264ConstructorHigh.h"
#include "qv_h264_decoder/macroblock/CH264DecompressorMBAFF.h"
#include "qv_h264_decoder/macroblock/TH264DecompressorTemplate.h"
#include "qv_h264_decoder/macroblock/TH264MotionCompensation.h"
#include "qv_h264_decoder/macroblock/TH264ParserCABAC.h"
#include "qv_h264_decoder/macroblock/TH264ParserCAVLC.h"
#include "qv_h264_decoder/macroblock/TH264Processor.h"
#include "qv_h264_decoder/macroblock/TH264ProcessorMBAFF.h"

namespace QuovantSoftware {

template <uint32_t index>
struct H264DecodingProcessorOf {
    static_assert(H264DecodingProcessorNamed(index));
    static constexpr eProfile profile = (index & HIGH_PROFILE_FLAG) ? High : Main;
    static constexpr ePicStructure structure = (index & FIELD_FLAG) ? Field : (index & MBAFF_FLAG) ? MBAFF : Frame;
    static constexpr eChromaFormat chroma = (index & CHROMA_444_FLAG) == CHROMA_422_FLAG ? Chroma422 : Chroma420;
    static constexpr eBinary scaling = (index & SCALING_FLAG) ? Yes : No;
    using datatypes_t = std::conditional_t<(index & DATA_16_BITS) != 0, data_types_16bit, data_types_8bit>;

    using decompressor_t =
        std::conditional_t<structure == Frame, CH264Decompressor,
                           std::conditional_t<structure == Field, CH264DecompressorField, CH264DecompressorMBAFF>>;
    using decompressor_template_t = TH264DecompressorTemplate<profile, structure, chroma, datatypes_t, decompressor_t>;
    using motion_compensation_t = TH264MotionCompensation<structure, chroma, datatypes_t, decompressor_template_t>;
    using constructor_t =
        std::conditional_t<profile == Main, CH264Constructor<Main, structure, datatypes_t, motion_compensation_t>,
                           CH264ConstructorHigh<structure, chroma, scaling, datatypes_t, motion_compensation_t>>;
    using parser_t =
        std::conditional_t<(index & CABAC_FLAG) != 0,
                           TH264ParserCABAC<profile, structure, chroma, datatypes_t, constructor_t>,
                           TH264ParserCAVLC<profile, structure, chroma, datatypes_t, constructor_t>>;
    using type = std::conditional_t<structure == MBAFF, TH264ProcessorMBAFF<profile, datatypes_t, parser_t>,
                                    TH264Processor<profile, datatypes_t, parser_t>>;
};

template <uint32_t index>
IH264Processor* NewH264Processor() {
    // Value-initialised: every member zero but the coefficient buffer's settings.
    return new (std::nothrow) typename H264DecodingProcessorOf<index>::type();
}

// The factories of the instance units, each over the indices of one structure and coder (and
// sample size, for the CAVLC frame and field processors, which hold the only rows built).
IH264Processor* qvCreateH264ProcessorFrameCAVLC8(uint32_t index);
IH264Processor* qvCreateH264ProcessorFrameCAVLC16(uint32_t index);
IH264Processor* qvCreateH264ProcessorFrameCABAC(uint32_t index);
IH264Processor* qvCreateH264ProcessorFieldCAVLC8(uint32_t index);
IH264Processor* qvCreateH264ProcessorFieldCAVLC16(uint32_t index);
IH264Processor* qvCreateH264ProcessorFieldCABAC(uint32_t index);
IH264Processor* qvCreateH264ProcessorMBAFFCAVLC(uint32_t index);
IH264Processor* qvCreateH264ProcessorMBAFFCABAC(uint32_t index);

}  // namespace QuovantSoftware
