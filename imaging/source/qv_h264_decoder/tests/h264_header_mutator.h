// Structure-aware mutation of H.264 streams, for the decoder fuzz target and beside the header
// rewriter: the header fields of every SPS, PPS and slice are read in-process (named, placed and
// valued as ffmpeg's trace_headers gives them), a field or a syntax structure (reference counts,
// list modification, weights, marking, bit depth, level) is written again with values at and
// past their limits, and the unit's other bits follow bit for bit. CAVLC P and B slices can also
// get a crafted first macroblock (far vectors, bad sub_mb_type, ref_idx past the active count).
// Needs neither ffmpeg nor GoogleTest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "h264_bit_writer.h"
#include "h264_trace_headers.h"

namespace h264test {

// The bits of one field (position and length as trace_headers reports them, from the NAL header
// byte) replaced by bits, which may be none or longer; a length of 0 inserts.
struct BitEdit {
    int64_t position = 0;
    unsigned length = 0;
    std::vector<bool> bits;
};

// The bits of a value as ue(v) and se(v) code it.
std::vector<bool> UEBits(uint64_t value);
std::vector<bool> SEBits(int64_t value);

// NAL units of a byte string: from the byte after each start code to the next start code, the
// zeros in front of it (a four-byte start code's, trailing padding) left out.
struct NalSpan {
    size_t begin;
    size_t end;
};
std::vector<NalSpan> SplitNalUnits(const uint8_t* p, size_t n);
// The first unit of type in stream, a four-byte start code in front; empty when there is none.
std::vector<uint8_t> FirstUnitOfType(const std::vector<uint8_t>& stream, unsigned type);
std::vector<uint8_t> RemoveEmulationPrevention(const uint8_t* p, size_t n);

// The payload behind unit's NAL header byte (emulation prevention removed), the bits of the edits
// (increasing positions, as trace_headers counts them) put in, up to but without the stop bit.
// False when an edit does not start at a bit of the payload.
bool SpliceBits(const std::vector<uint8_t>& payload, size_t stopBit, const std::vector<BitEdit>& edits, BitWriter& w);
// The bit where the payload's rbsp_stop_one_bit stands (its size in bits when there is none).
size_t StopBit(const std::vector<uint8_t>& payload);

// Where the syntax structures of a slice header lie, in bits from the NAL header byte; a
// structure that is absent has begin == end == -1.
struct SliceHeaderLayout {
    struct Span {
        int64_t begin = -1, end = -1;
    };
    Span modification[2], weights, marking;
    int64_t dataBit = -1;  // the first bit of slice_data
    unsigned sliceType = 0;  // 0 P, 1 B, 2 I, 3 SP, 4 SI
    uint32_t numRefIdxActive[2] = {0, 0};
    bool cabac = false, mbaff = false, idr = false, weighted = false;
    uint32_t chromaArrayType = 1;
    uint32_t maxFrameNum = 16;
};

// Reads the fields of SPS, PPS and slice header units in stream order, keeping the parameter sets
// the slices need. A unit it does not take, or whose header ends early, gives false; fields past
// what it names as ffmpeg does (VUI, scaling lists, slice groups) are left out of the section.
class HeaderReader {
public:
    // unit: the NAL header byte and the payload, emulation prevention removed.
    bool Read(const std::vector<uint8_t>& unit, TraceSection& section, SliceHeaderLayout* layout = nullptr);

private:
    struct Sps {
        uint32_t chromaArrayType = 1, log2MaxFrameNum = 4, pocType = 0, log2MaxPocLsb = 4;
        bool deltaPicOrderAlwaysZero = false, frameMbsOnly = true, mbaff = false, separateColourPlane = false;
    };
    struct Pps {
        uint32_t spsId = 0, numRefIdxDefault[2] = {1, 1}, weightedBipredIdc = 0;
        bool cabac = false, bottomFieldPicOrder = false, weightedPred = false, deblockingControl = false,
             redundantPicCnt = false, sliceGroups = false;
    };
    std::map<uint32_t, Sps> m_sps;
    std::map<uint32_t, Pps> m_pps;
};

// The kinds of change, for tests that ask for one; the fuzz target lets the seed choose.
enum class HeaderMutation {
    kFieldValue,      // one header field to a value at or past a limit
    kRefCounts,       // num_ref_idx_active_override with counts 0 to 33 and beyond
    kModification,    // ref_pic_list_modification commands with extreme arguments
    kWeights,         // a pred_weight_table of denominators and weights at and past their limits
    kMarking,         // memory_management_control_operation runs of every kind
    kBitDepth,        // bit_depth_luma/chroma_minus8 5 to 8 (13 to 16 bits), Main SPS made High
    kLowLevel,        // level_idc 9 to 11, and a P slice's first macroblock with far vectors
    kMacroblock,      // a CAVLC P or B slice's first macroblock crafted
    kCount
};

// Input of the decoder fuzz target: byte 0, then samples behind 2-byte big-endian lengths. One
// mutation (kind, or one the seed picks when kind is kCount) written into data, at most maxSize
// bytes; the new size, or 0 when the input holds nothing that kind can change.
size_t MutateDecoderFuzzInput(uint8_t* data, size_t size, size_t maxSize, uint32_t seed,
                              HeaderMutation kind = HeaderMutation::kCount);

// The fuzz target's input made of a stream cut into samples (packets longer than a length prefix
// takes are cut), and the stream back from such an input.
std::vector<uint8_t> FrameAsFuzzInput(uint8_t pick, const std::vector<uint8_t>& stream,
                                      const std::vector<size_t>& packetSizes);
std::vector<uint8_t> StreamOfFuzzInput(const uint8_t* data, size_t size);

}  // namespace h264test
