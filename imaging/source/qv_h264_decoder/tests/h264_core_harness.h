// Test-only: the real decoding core with stand-in units, so that picture assembly, marking,
// reference lists and output order are seen before any macroblock is decoded. The row unit
// marks every slice of a picture done at once; the conversion unit records which frame it got.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "h264_header_writer.h"
#include "qv_h264_decoder/core/CH264FusionCore.h"

namespace h264test {

struct ConvertedFrame {
    int decodeIndex;  // frames counted from 0 in decoding order, those set up for gaps too (as ffmpeg)
    int32_t frameNum;
    int32_t picOrderCnt;
};

// The references after one picture's marking: (FrameNum, PicOrderCnt) of the short-term frames
// and (LongTermFrameIdx, FrameNum, PicOrderCnt) of the long-term ones, each sorted; and the operations
// the picture carried; as ffmpeg reports them, a 1 for the frame the sliding window released
// and a 6 for a long-term IDR picture.
struct MarkingState {
    std::vector<std::pair<int32_t, int32_t>> shortTerm;
    std::vector<std::array<int32_t, 3>> longTerm;
    std::vector<uint32_t> operations;
    bool operator==(const MarkingState&) const = default;
};

class CoreHarness : public CH264FusionCore {
public:
    CoreHarness() : CH264FusionCore(1) {}
    // Initialize with one worker.
    eQvStatus Start();
    // One sample through DecodeFrame, called again while the core asks for the same sample;
    // left is what the sample still holds at the end.
    eQvStatus Decode(const uint8_t* data, size_t size, size_t* left = nullptr);
    // Null samples until the end of the stream: QV_ERROR_END_OF_STREAM when all went well.
    eQvStatus Drain();

    eQvStatus FinalizePicture() override;
    eQvStatus MarkReferences(const H264_SLICE_HEADER_INFO& info) override;
    // Every kind of picture is taken: the stand-in units decode nothing.
    eQvStatus CheckSliceDecodable(const CH264Picture&, const CH264Slice&) const override { return QV_STATUS_OK; }

    std::vector<ConvertedFrame> converted;
    std::vector<MarkingState> markings;  // one per coded reference picture loaded
    std::map<const CH264Frame*, int> decodeIndex;
    std::vector<int32_t> gapFrames;  // FrameNum of each frame set up for a frame_num gap
    int decoded = 0;

protected:
    eQvStatus BuildUnits(size_t t, std::list<std::unique_ptr<CH264ProcessingUnitBase>>& units) override;
};

// The parameter sets the core fuzz target feeds ahead of an input whose first byte is choice:
// POC type, reference count, frames or fields, MBAFF, frame_num gaps, level, entropy coder and
// the PPS's list and weight defaults all follow from it. Its seed writer lays slices out for them.
void CoreFuzzParameterSets(uint8_t choice, SpsFields& sps, PpsFields& pps);

}  // namespace h264test
