// Test-only: what the tests of whole decoded pictures share: a core whose conversion unit copies
// each due frame's cropped planes, the feed of a stream one packet at a time, and the peers' side
// (x264 streams of a filtered source, ffmpeg's decode as raw planar frames).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "qv_h264_decoder/pictures/CH264Frame.h"
#include "qv_h264_decoder/core/CH264FusionCore.h"
#include "qv_h264_decoder/core/CH264ProcessingUnit.h"
#include "qv_test_system/codec_fixture.h"

namespace h264test {

using Picture = std::vector<uint8_t>;  // cropped Y, Cb, Cr in ffmpeg's planar layout

// A unit on the main thread that hands each due frame to Take, then marks it shown.
class DueFrameUnit : public CH264ProcessingUnit {
public:
    using CH264ProcessingUnit::CH264ProcessingUnit;
    bool LoadJob(const H264FrameList& dpb) override;
    int DoJob() override;
    void UnloadJob() override;

protected:
    virtual void Take(const CH264Frame& frame) = 0;

private:
    CH264Frame* m_frame = nullptr;
};

// The real core and units, with a conversion unit on the main thread that copies each due
// frame's cropped planes (one or two bytes a sample, as the stream's depth asks) into pictures.
class CopyingCore : public CH264FusionCore {
public:
    explicit CopyingCore(uint32_t workers) : CH264FusionCore(workers) {}
    std::vector<Picture> pictures;

    // How each decoded slice of a copied frame picture ended.
    struct SliceEnd {
        uint32_t error = 0;     // the decoding context's eH264Error
        bool complete = false;  // the walk reached the slice's last macroblock
        // CABAC only: the bits of the slice data behind the arithmetic decoder's register once
        // it has stopped, -1 when it has read past the data.
        int64_t bitsLeft = -1;
    };
    std::vector<SliceEnd> sliceEnds;

protected:
    eQvStatus BuildUnits(size_t t, std::list<std::unique_ptr<CH264ProcessingUnitBase>>& units) override;
};

// Hands an initialised core the stream's first count packets, each as one sample (a sample is
// offered again while the core leaves part of it). Gives the first error a call returned; a
// packet whose call failed is left there.
eQvStatus FeedPackets(CH264FusionCore& core, const std::vector<uint8_t>& stream, const std::vector<size_t>& packets,
                      size_t count);
// Empty samples until the core has given out every picture it holds.
void DrainCore(CH264FusionCore& core);

// Initializes the core for workers, hands it every packet as one sample, then drains it. Gives
// the first error a call returned, QV_ERROR_NOT_INITIALIZED when the core would not start.
eQvStatus DecodePackets(CH264FusionCore& core, const std::vector<uint8_t>& stream, const std::vector<size_t>& packets,
                        uint32_t workers);

// A CopyingCore's pictures of the stream at a worker count, and DecodePackets' first error.
struct Decoded {
    std::vector<Picture> pictures;
    eQvStatus firstError = QV_STATUS_OK;
};
Decoded DecodeAll(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets, uint32_t workers = 1);

// The pictures of stream at 1, 2, 3 and 8 workers, which must agree (as sets, each sorted, when
// unordered), and the first error, which must be none; failures are reported as test failures.
std::vector<Picture> DecodeAtEveryWorkerCount(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets,
                                              bool unordered = false);

// Cuts the stream's second packet at every byte (the packet sizes say where): each cut decodes
// at one worker into at least 3 pictures, the last equal to last, and every seventh cut gives
// the same pictures at 3 workers. Failures are reported as test failures.
void ExpectSecondPacketCutsDecodeSafely(const std::vector<uint8_t>& stream, const std::vector<size_t>& sizes,
                                        const Picture& last);

// A damaged stream gives the same pictures at one worker and at workers, the last of them (when
// there are any) equal to last.
void ExpectDamagedStreamDecodesSafely(const std::vector<uint8_t>& stream, const std::vector<size_t>& sizes,
                                      uint32_t workers, const Picture& last);

// The pictures the core's own conversion unit writes: every packet fed one sample at a time,
// then the drain, each call into a fresh destination of format and size taking bytes; a call
// counts when it succeeds and fills the destination. Bytes past the destination must stay as
// they were and no call may fail: either is reported as a test failure. The core must be
// initialised. With structures, the picture structure each counted destination was given.
std::vector<Picture> ConvertedPictures(CH264FusionCore& core, const std::vector<uint8_t>& stream,
                                       const std::vector<size_t>& packets, eColorFormat format, qvSize size,
                                       size_t bytes, std::vector<ePictureStructure>* structures = nullptr);

// Parsing to the end of a CABAC stream at 1 and 3 workers: ffmpeg's pictures, and every slice of
// a frame picture decoded up to its last macroblock, the arithmetic decoder stopped in the slice
// data's last byte. An I row marks its slice's end; a P row leaves the error as it was (the skip
// state ends it), which withP allows.
void ExpectEverySliceEndsWithItsLastMacroblock(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets,
                                               const std::vector<Picture>& peer, bool withP);

// ffmpeg's single-threaded decode of file as raw frames of frameBytes in pixFmt; inputOptions go
// before the input. Empty when ffmpeg fails.
std::vector<Picture> FfmpegRawFrames(const qvts::TempDir& dir, const std::filesystem::path& file, const std::string& pixFmt,
                                     size_t frameBytes, const std::string& inputOptions = "");

// testsrc2 of src under the -vf filter through x264, cut at ffmpeg's packets; an error unless the
// packets add up to the stream.
qvts::CodecFixture MakeFilteredX264Stream(const qvts::TempDir& dir, const std::string& name,
                                          const qvts::FixtureSource& src, const std::string& filter,
                                          const std::string& x264Options);

// ffmpeg's decode of stream, written to dir as name.264, as yuv420p frames of width x height.
std::vector<Picture> FfmpegYuv420Of(const qvts::TempDir& dir, const std::string& name, const std::vector<uint8_t>& stream,
                                    int width, int height);

// A test failure at the first byte where a yuv420p picture of ours differs from the peer's,
// naming the frame, the plane and the place; one when the counts differ.
void ExpectSameYuv420Pictures(const std::vector<Picture>& ours, const std::vector<Picture>& peer, int width, int height);

// An x264 stream of testsrc2 (under filter when there is one) and ffmpeg's yuv420p decode of it.
struct PeerFixture {
    qvts::CodecFixture fx;
    std::vector<Picture> peer;
};
PeerFixture MakePeerFixture(const qvts::TempDir& dir, const std::string& name, const qvts::FixtureSource& src,
                            const char* filter, const std::string& x264Options);

// The fixture of a gate case (name, width, height, frames, options, filter): x264 over base,
// --no-deblock unless filtered, then the case's options; named after the case, with "_cabac"
// when tagged so and "_filtered".
template <class GateCaseT>
PeerFixture MakeGateFixture(const qvts::TempDir& dir, const GateCaseT& c, bool filtered, const char* base,
                            bool tagCabac) {
    qvts::FixtureSource src;
    src.width = c.width;
    src.height = c.height;
    src.frames = c.frames;
    const std::string name = std::string(c.name) + (tagCabac ? "_cabac" : "") + (filtered ? "_filtered" : "");
    return MakePeerFixture(dir, name, src, c.filter, std::string(base) + (filtered ? "" : "--no-deblock ") + c.options);
}

// Our decode of stream (the fixture's or an edit of it, cut at its packets) at a worker count:
// no error, and ffmpeg's pictures of the fixture.
void ExpectPeersPictures(const PeerFixture& f, const std::vector<uint8_t>& stream, uint32_t workers, int width,
                         int height);

// The stream with its first SPS claiming level_idc, an x264 SPS's fixed byte (its profile_idc and
// constraint flags come first, no emulation prevention can precede it); false when it has none.
bool ClaimLevel(std::vector<uint8_t>& stream, uint8_t level_idc);

}  // namespace h264test
