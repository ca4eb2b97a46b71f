// The row processors: the decoding and the deblocking interface, the template arguments of the
// processor chain, and the indices that name each instance.
#pragma once

#include <cstdint>
#include <memory>

#include "qv_basic/qv_basic_types.h"
#include "qv_h264_decoder/headers/qv_h264_decoder_types.h"

class CH264Picture;

namespace QuovantSoftware {

// The chain's own enumerations: distinct from the library-wide types of the same names.
enum eProfile : uint32_t { Baseline = 0, Main = 1, Extended = 2, High = 3, High_10 = 4, High_422 = 5 };
enum ePicStructure : uint32_t { Frame = 0, Field = 1, MBAFF = 2 };
enum eChromaFormat : uint32_t { Chroma400 = 0, Chroma420 = 1, Chroma422 = 2, Chroma444 = 3 };
enum eBinary : uint32_t { No = 0, Yes = 1 };
enum eEntropyCoding : uint32_t { CAVLC = 0, CABAC = 1 };

struct data_types_8bit {
    using data_t = uint8_t;
    using residual_t = int16_t;
};
struct data_types_16bit {
    using data_t = uint16_t;
    using residual_t = int32_t;
};

class IH264Processor {
public:
    virtual ~IH264Processor() = default;
    virtual eQvStatus Initialize() = 0;
    virtual void SetDecodingContext(const H264_DECODING_CONTEXT& ctx) = 0;
    virtual const H264_DECODING_CONTEXT& GetDecodingContext() const = 0;
    virtual void SetReconstructingContext(const H264_RECONSTRUCTING_CONTEXT& ctx) = 0;
    virtual const H264_RECONSTRUCTING_CONTEXT& GetReconstructingContext() const = 0;
    virtual void SkipRestOfSlicePSlice() = 0;
    virtual void SkipRestOfSliceBSlice() = 0;
    virtual void DecompressIMacroBlocksRow() = 0;
    virtual void DecompressPMacroBlocksRow() = 0;
    virtual void DecompressBMacroBlocksRow() = 0;
    virtual void DecompressIMacroBlocksRowCABAC() = 0;
    virtual void DecompressPMacroBlocksRowCABAC() = 0;
    virtual void DecompressBMacroBlocksRowCABAC() = 0;

    // Rows of P and B slices parsed ahead of their construction. The bytes the store of one
    // row takes at a width in macroblocks; 0 when the processor only decodes and constructs a
    // row in one pass, and the two calls below are then never made.
    virtual size_t RowStoreBytes(uint32_t mbWidth) const {
        (void)mbWidth;
        return 0;
    }
    // The decoding context's row: its syntax into the records and its coefficients into store,
    // as the one-pass row would decode it (a syntax or construction fault throws int 0 the same
    // way), but no sample is written and the reconstructing context stays.
    virtual void ParseInterMacroBlocksRow(bool bSlice, void* store) {
        (void)bSlice;
        (void)store;
    }
    // The reconstructing context's row from the records and the store its parse filled; a
    // reference short of rows throws as in the one-pass row, which can then run again.
    virtual void ConstructInterMacroBlocksRow(bool bSlice, const void* store) {
        (void)bSlice;
        (void)store;
    }
};

class IH264DeblockingProcessor {
public:
    virtual ~IH264DeblockingProcessor() = default;
    virtual void SetDeblockingContext(const H264_DEBLOCKING_CONTEXT& ctx) = 0;
    virtual const H264_DEBLOCKING_CONTEXT& GetDeblockingContext() const = 0;
    virtual void DeblockIMacroBlocksRow() = 0;
    virtual void DeblockPMacroBlocksRow() = 0;
    virtual void DeblockBMacroBlocksRow() = 0;
};

// Decoding-processor indices.
enum : uint32_t {
    MAIN_PROFILE_FLAG = 0,
    FIELD_FLAG = 1,
    MBAFF_FLAG = 2,
    CABAC_FLAG = 4,
    HIGH_PROFILE_FLAG = 8,
    CHROMA_400_FLAG = 0,
    CHROMA_420_FLAG = 16,
    CHROMA_422_FLAG = 32,
    CHROMA_444_FLAG = 48,
    SCALING_FLAG = 64,
    DATA_16_BITS = 128,

    MAIN_FRAME = 16,
    MAIN_FIELD = 17,
    MAIN_MBAFF = 18,
    MAIN_FRAME_CABAC = 20,
    MAIN_FIELD_CABAC = 21,
    MAIN_MBAFF_CABAC = 22,
    HIGH_FRAME_420 = 24,
    HIGH_FIELD_420 = 25,
    HIGH_MBAFF_420 = 26,
    HIGH_FRAME_420_CABAC = 28,
    HIGH_FIELD_420_CABAC = 29,
    HIGH_MBAFF_420_CABAC = 30,
    HIGH_FRAME_422 = 40,
    HIGH_FIELD_422 = 41,
    HIGH_MBAFF_422 = 42,
    HIGH_FRAME_422_CABAC = 44,
    HIGH_FIELD_422_CABAC = 45,
    HIGH_MBAFF_422_CABAC = 46,
    HIGH_FRAME_420_SCALING = 88,
    HIGH_FIELD_420_SCALING = 89,
    HIGH_MBAFF_420_SCALING = 90,
    HIGH_FRAME_420_SCALING_CABAC = 92,
    HIGH_FIELD_420_SCALING_CABAC = 93,
    HIGH_MBAFF_420_SCALING_CABAC = 94,
    HIGH_FRAME_422_SCALING = 104,
    HIGH_FIELD_422_SCALING = 105,
    HIGH_MBAFF_422_SCALING = 106,
    HIGH_FRAME_422_SCALING_CABAC = 108,
    HIGH_FIELD_422_SCALING_CABAC = 109,
    HIGH_MBAFF_422_SCALING_CABAC = 110,
    HIGH_FRAME_420_16BITS = 152,
    HIGH_FIELD_420_16BITS = 153,
    HIGH_MBAFF_420_16BITS = 154,
    HIGH_FRAME_420_16BITS_CABAC = 156,
    HIGH_FIELD_420_16BITS_CABAC = 157,
    HIGH_MBAFF_420_16BITS_CABAC = 158,
    HIGH_FRAME_422_16BITS = 168,
    HIGH_FIELD_422_16BITS = 169,
    HIGH_MBAFF_422_16BITS = 170,
    HIGH_FRAME_422_16BITS_CABAC = 172,
    HIGH_FIELD_422_16BITS_CABAC = 173,
    HIGH_MBAFF_422_16BITS_CABAC = 174,
    HIGH_FRAME_420_SCALING_16BITS = 216,
    HIGH_FIELD_420_SCALING_16BITS = 217,
    HIGH_MBAFF_420_SCALING_16BITS = 218,
    HIGH_FRAME_420_SCALING_16BITS_CABAC = 220,
    HIGH_FIELD_420_SCALING_16BITS_CABAC = 221,
    HIGH_MBAFF_420_SCALING_16BITS_CABAC = 222,
    HIGH_FRAME_422_SCALING_16BITS = 232,
    HIGH_FIELD_422_SCALING_16BITS = 233,
    HIGH_MBAFF_422_SCALING_16BITS = 234,
    HIGH_FRAME_422_SCALING_16BITS_CABAC = 236,
    HIGH_FIELD_422_SCALING_16BITS_CABAC = 237,
    HIGH_MBAFF_422_SCALING_16BITS_CABAC = 238,

    NUMBER_OF_DECODING_PROCESSORS = 239,
};

// Deblocking-processor indices: neither the entropy coder nor scaling matters there.
namespace deblocking {
enum : uint32_t {
    MAIN_PROFILE_FLAG = 0,
    FIELD_FLAG = 1,
    MBAFF_FLAG = 2,
    HIGH_PROFILE_FLAG = 4,
    CHROMA_400_FLAG = 0,
    CHROMA_420_FLAG = 8,
    CHROMA_422_FLAG = 16,
    CHROMA_444_FLAG = 24,
    DATA_16_BITS = 32,

    MAIN_FRAME = 8,
    MAIN_FIELD = 9,
    MAIN_MBAFF = 10,
    HIGH_FRAME_420 = 12,
    HIGH_FIELD_420 = 13,
    HIGH_MBAFF_420 = 14,
    HIGH_FRAME_422 = 20,
    HIGH_FIELD_422 = 21,
    HIGH_MBAFF_422 = 22,
    HIGH_FRAME_420_16BITS = 44,
    HIGH_FIELD_420_16BITS = 45,
    HIGH_MBAFF_420_16BITS = 46,
    HIGH_FRAME_422_16BITS = 52,
    HIGH_FIELD_422_16BITS = 53,
    HIGH_MBAFF_422_16BITS = 54,

    NUMBER_OF_DEBLOCKING_PROCESSORS = 55,
};
}  // namespace deblocking

// Whether an index names an instance: Main only as 4:2:0 8-bit flat, High as 4:2:0 or 4:2:2,
// never field and MBAFF together.
constexpr bool H264DecodingProcessorNamed(uint32_t index) {
    if (index >= NUMBER_OF_DECODING_PROCESSORS || (index & (FIELD_FLAG | MBAFF_FLAG)) == (FIELD_FLAG | MBAFF_FLAG))
        return false;
    const uint32_t chroma = index & CHROMA_444_FLAG;
    if (!(index & HIGH_PROFILE_FLAG))
        return chroma == CHROMA_420_FLAG && (index & (SCALING_FLAG | DATA_16_BITS)) == 0;
    return chroma == CHROMA_420_FLAG || chroma == CHROMA_422_FLAG;
}
constexpr bool H264DeblockingProcessorNamed(uint32_t index) {
    namespace d = deblocking;
    if (index >= d::NUMBER_OF_DEBLOCKING_PROCESSORS || (index & (d::FIELD_FLAG | d::MBAFF_FLAG)) == (d::FIELD_FLAG | d::MBAFF_FLAG))
        return false;
    const uint32_t chroma = index & d::CHROMA_444_FLAG;
    if (!(index & d::HIGH_PROFILE_FLAG))
        return chroma == d::CHROMA_420_FLAG && (index & d::DATA_16_BITS) == 0;
    return chroma == d::CHROMA_420_FLAG || chroma == d::CHROMA_422_FLAG;
}

// True when the picture parameter set uses a tool of the High profiles: such a stream takes the
// High processors whatever profile_idc says, so that it is decoded right or refused, never
// decoded wrong by a Main processor that ignores the tool.
// Inline: the pictures build their level-scale tables by it, also where no processor is linked.
inline bool H264UsesHighProcessor(const H264_SEQ_PARAM_SET& sps, const H264_PIC_PARAM_SET& pps) {
    return sps.profile_idc > 99 || pps.transform_8x8_mode_flag || pps.pic_scaling_matrix_present_flag ||
           pps.chroma_qp_index_offset[0] != pps.chroma_qp_index_offset[1];
}

// The index of the processor that decodes (deblocks) pictures with these parameter sets and
// structure flags; it may name no instance (see the factories).
uint32_t H264DecodingProcessorIndex(const H264_SEQ_PARAM_SET& sps, const H264_PIC_PARAM_SET& pps,
                                    uint32_t field_pic_flag, uint32_t mbaff_pic_flag);
uint32_t H264DeblockingProcessorIndex(const H264_SEQ_PARAM_SET& sps, const H264_PIC_PARAM_SET& pps,
                                      uint32_t field_pic_flag, uint32_t mbaff_pic_flag);
// The same from a picture's copies of its parameter sets and structure.
uint32_t H264DecodingProcessorIndex(const CH264Picture& pic);
uint32_t H264DeblockingProcessorIndex(const CH264Picture& pic);

// A new, value-initialised processor of the index, not yet initialised; null when the index
// names no instance or the object cannot be allocated (*pNamed tells the two apart).
IH264Processor* qvCreateH264Processor(uint32_t index, bool* pNamed);
IH264DeblockingProcessor* qvCreateH264DeblockingProcessor(uint32_t index, bool* pNamed);

}  // namespace QuovantSoftware
