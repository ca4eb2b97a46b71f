// Test-only: the copying core, the packet feed and the peers' side of the decoded-picture tests.
#include "h264_intra_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_h264_decoder/entropy/qv_h264_bit_stream_cabac.h"
#include "qv_h264_decoder/headers/qv_h264_param_sets.h"

using namespace QuovantSoftware;

namespace h264test {

namespace {

// Decodes test streams through the core, keeps every due picture in memory and compares the
// results with ffmpeg's or with those of other worker counts. BuildUnits gives the main thread a
// CopyUnit; its LoadJob picks a due frame, and DoJob copies it and then releases it. The packet
// functions initialise the core, feed it and drain it, in that order, because pictures still held
// back come out only on draining. The remaining helpers make fixtures, cut or alter streams and
// check the pictures gathered in CopyingCore.
class CopyUnit : public DueFrameUnit {
public:
    CopyUnit(std::mutex& guard, size_t t, CopyingCore& core) : DueFrameUnit(guard, t), m_core(core) {}

protected:
    // Packs the visible region as planes Y, Cb, Cr without row padding, the layout of ffmpeg's
    // rawvideo output, so pictures can be compared byte for byte.
    void Take(const CH264Frame& frame) override {
        // A field pair's parameters are its first field's; the frame's own copies may be stale.
        const CH264Picture& source = frame.m_picStructure == H264_PIC_FRAME ? frame : frame.m_fields[frame.m_firstFieldIdx];
        const H264_SEQ_PARAM_SET& sps = source.m_seqParamSet;
        qvRegion r{};
        qvGetImageRegion(r, sps);
        // If either depth exceeds 8 bits, all three planes are copied with two bytes per sample.
        const size_t bytes = (sps.bit_depth_luma_minus8 || sps.bit_depth_chroma_minus8) ? 2 : 1;
        const int ySub = sps.chroma_format_idc == H264_CHROMA_FORMAT_IDC_420 ? 1 : 0;
        Picture pic;
        const ptrdiff_t stride = frame.GetPlaneStride();
        for (int p = 0; p < 3; ++p) {
            // Chroma is halved across in both supported layouts, but halved down only for 4:2:0. A
            // 1920x1080 picture gives chroma planes of 960x540 in 4:2:0 and 960x1080 in 4:2:2.
            const int xs = p ? 1 : 0;
            const int ys = p ? ySub : 0;
            const auto* base = static_cast<const uint8_t*>(frame.GetPlane(size_t(p)));
            for (int32_t y = int32_t(r.y) >> ys; y < int32_t(r.y + r.height) >> ys; ++y) {
                // The stride counts samples, not bytes, so the whole offset is scaled by the
                // sample size at the end.
                const uint8_t* row = base + (stride * y + (int32_t(r.x) >> xs)) * ptrdiff_t(bytes);
                pic.insert(pic.end(), row, row + (int32_t(r.width) >> xs) * ptrdiff_t(bytes));
            }
        }
        // Field pairs add a picture but no slice ends, so checks on sliceEnds cover frame pictures
        // only.
        if (frame.m_picStructure == H264_PIC_FRAME)
            for (const auto& slice : frame.m_usedSlices)
                m_core.sliceEnds.push_back(End(*slice, frame.m_picParamSet.entropy_coding_mode_flag != 0));
        m_core.pictures.push_back(std::move(pic));
    }

private:
    static CopyingCore::SliceEnd End(const CH264Slice& slice, bool cabac) {
        const H264_DECODING_CONTEXT& ctx = slice.m_decCtx;
        CopyingCore::SliceEnd e;
        e.error = uint32_t(ctx.error);
        e.complete = ctx.mbAddr == ctx.mbLast;
        if (cabac) {
            // Termination reads on from the stream, so it runs on a copy and leaves the slice's
            // own context as it was.
            H264_BIT_STREAM_CABAC bs = ctx.bitStream;
            TerminateCABACDecoding(bs);
            // Bits still buffered plus the unread bytes: 3 buffered bits and no bytes left give 3.
            // Any overrun becomes -1, whatever its size.
            e.bitsLeft = std::max<int64_t>(-1, int64_t(bs.numBits) + 8 * int64_t(bs.pbSrcEnd - bs.pbCur));
        }
        return e;
    }

    CopyingCore& m_core;
};

}  // namespace

// A frame is due once it has a destination and is ready; the first such frame in list order is
// taken. m_frame stays set for the DoJob that follows.
bool DueFrameUnit::LoadJob(const H264FrameList& dpb) {
    for (const auto& f : dpb)
        if (f->m_cnvCtx.pPicDst && f->IsReady()) {
            m_frame = f.get();
            return true;
        }
    return false;
}

// The frame must be copied before UnloadJob gives it up. Only the release takes m_guard here, so
// the long copy does not hold it.
int DueFrameUnit::DoJob() {
    Take(*m_frame);
    UnloadJob();
    return 0;
}

void DueFrameUnit::UnloadJob() {
    std::lock_guard<std::mutex> lock(m_guard);
    // Clearing the context removes pPicDst, which keeps LoadJob from choosing the same frame
    // again.
    m_frame->m_cnvCtx = {};
    m_frame->m_isShown = 1;
}

eQvStatus CopyingCore::BuildUnits(size_t t, std::list<std::unique_ptr<CH264ProcessingUnitBase>>& units) {
    // CopyUnit appends to pictures and sliceEnds without a lock, so only one thread may own such a
    // unit.
    if (t == MAIN_THREAD)
        units.push_back(std::make_unique<CopyUnit>(m_guard, t, *this));
    return CH264FusionCore::BuildUnits(t, units);
}

// Feeds up to count packets and returns the first error, but goes on with the next packet after a
// failure, so damaged streams are decoded to their end.
eQvStatus FeedPackets(CH264FusionCore& core, const std::vector<uint8_t>& stream, const std::vector<size_t>& packets,
                      size_t count) {
    eQvStatus firstError = QV_STATUS_OK;
    size_t offset = 0;
    for (size_t k = 0; k < count && k < packets.size(); ++k) {
        CMediaSample sample;
        sample.SetBufferPointer(const_cast<uint8_t*>(stream.data() + offset), packets[k]);
        sample.IncreaseDataSize(packets[k]);
        CVideoSample destination;
        // One call may use only part of a packet, so calls repeat until the sample is empty. The
        // limit turns a core that makes no progress into a failed comparison instead of a hang. An
        // empty packet leads to no call at all.
        for (int call = 0; call < 40 && sample.GetDataSize() != 0; ++call) {
            const eQvStatus r = core.DecodeFrame(&destination, &sample);
            if (r < 0) {
                if (firstError == QV_STATUS_OK)
                    firstError = r;
                break;
            }
        }
        // Moves on by the full packet size even if the packet was abandoned, which keeps later
        // packets aligned.
        offset += packets[k];
    }
    return firstError;
}

// A null source asks for the pictures still held back; the first status other than QV_STATUS_OK
// ends the loop.
void DrainCore(CH264FusionCore& core) {
    CVideoSample destination;
    for (int call = 0; call < 64 && core.DecodeFrame(&destination, nullptr) == QV_STATUS_OK; ++call) {
    }
}

// Does not reset the core's collected pictures, so each run needs a fresh core, as DecodeAll makes
// one.
eQvStatus DecodePackets(CH264FusionCore& core, const std::vector<uint8_t>& stream, const std::vector<size_t>& packets,
                        uint32_t workers) {
    VIDEO_DECODER_PARAMETERS params{};
    params.numThreads = workers;
    if (core.Initialize(params) != QV_STATUS_OK)
        return QV_ERROR_NOT_INITIALIZED;
    const eQvStatus firstError = FeedPackets(core, stream, packets, packets.size());
    DrainCore(core);
    return firstError;
}

Decoded DecodeAll(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets, uint32_t workers) {
    CopyingCore core(workers);
    Decoded out;
    out.firstError = DecodePackets(core, stream, packets, workers);
    out.pictures = std::move(core.pictures);
    return out;
}

std::vector<Picture> DecodeAtEveryWorkerCount(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets,
                                              bool unordered) {
    std::vector<Picture> first;
    // One worker has to come first, because its pictures are the reference for the other counts.
    for (const uint32_t workers : {1u, 2u, 3u, 8u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        Decoded d = DecodeAll(stream, packets, workers);
        EXPECT_EQ(d.firstError, QV_STATUS_OK);
        // Sorting by content compares the pictures as a set with repeats, for streams whose output
        // order may vary. The returned pictures are then sorted too.
        if (unordered)
            std::sort(d.pictures.begin(), d.pictures.end());
        if (workers == 1)
            first = std::move(d.pictures);
        else
            EXPECT_TRUE(d.pictures == first) << "pictures differ from one worker's";
    }
    return first;
}

// Shortens the second packet to every length from 0 to its full size. The last picture must come
// out unharmed each time, so it must not depend on the second packet.
void ExpectSecondPacketCutsDecodeSafely(const std::vector<uint8_t>& stream, const std::vector<size_t>& sizes,
                                        const Picture& last) {
    ASSERT_GE(sizes.size(), 2u);
    const size_t p1 = sizes[0];  // the second packet starts here
    for (size_t cut = 0; cut <= sizes[1]; ++cut) {
        std::vector<uint8_t> s(stream.begin(), stream.begin() + ptrdiff_t(p1 + cut));
        // Later packets stay whole. With sizes 100, 50, 60 and cut 10, bytes 0 to 109 are followed
        // by those from 150 on, and the sizes become 100, 10, 60.
        s.insert(s.end(), stream.begin() + ptrdiff_t(p1 + sizes[1]), stream.end());
        std::vector<size_t> packets = sizes;
        packets[1] = cut;
        const Decoded one = DecodeAll(s, packets, 1);
        ASSERT_GE(one.pictures.size(), 3u) << "cut at " << cut;
        EXPECT_EQ(one.pictures.back(), last) << "cut at " << cut;
        if (cut % 7 == 0) {
            const Decoded three = DecodeAll(s, packets, 3);
            EXPECT_EQ(three.pictures, one.pictures) << "cut at " << cut;
        }
    }
}

// Decoding errors are allowed here. What must hold is that the worker count changes nothing and
// that the last picture, if any came out, is intact.
void ExpectDamagedStreamDecodesSafely(const std::vector<uint8_t>& stream, const std::vector<size_t>& sizes,
                                      uint32_t workers, const Picture& last) {
    const Decoded one = DecodeAll(stream, sizes, 1);
    const Decoded more = DecodeAll(stream, sizes, workers);
    EXPECT_EQ(more.pictures, one.pictures) << "at " << workers << " workers";
    if (!one.pictures.empty()) {
        EXPECT_EQ(one.pictures.back(), last);
    }
}

std::vector<Picture> ConvertedPictures(CH264FusionCore& core, const std::vector<uint8_t>& stream,
                                       const std::vector<size_t>& packets, eColorFormat format, qvSize size,
                                       size_t bytes, std::vector<ePictureStructure>* structures) {
    std::vector<Picture> got;
    auto deliver = [&](IMediaSample* source) {
        // The core is told of bytes only; the 64 filled bytes behind them reveal a write past the
        // end.
        std::vector<uint8_t> buffer(bytes + 64, 0xA5);
        CVideoSample destination;
        IMAGE_FORMAT f{};
        f.colorFormat = format;
        f.dimension = size;
        destination.SetImageFormat(f);
        destination.SetBufferPointer(buffer.data(), bytes);
        const eQvStatus r = core.DecodeFrame(&destination, source);
        for (size_t i = bytes; i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], 0xA5) << "written beyond the destination";
        // A successful call may deliver no picture, so only a completely filled destination counts
        // as one.
        if (r == QV_STATUS_OK && destination.GetDataSize() == bytes) {
            got.emplace_back(buffer.begin(), buffer.begin() + ptrdiff_t(bytes));
            if (structures)
                structures->push_back(destination.GetPictureStructure());
        }
        return r;
    };
    size_t offset = 0;
    for (size_t packet : packets) {
        CMediaSample sample;
        sample.SetBufferPointer(const_cast<uint8_t*>(stream.data() + offset), packet);
        sample.IncreaseDataSize(packet);
        for (int call = 0; call < 8 && sample.GetDataSize() != 0; ++call) {
            const eQvStatus r = deliver(&sample);
            EXPECT_GE(r, 0) << "a call failed";
            // Returns what was gathered so far, without draining; the caller sees the failure
            // through the expectation above.
            if (r < 0)
                return got;
        }
        offset += packet;
    }
    for (int call = 0; call < 8 && deliver(nullptr) == QV_STATUS_OK; ++call) {
    }
    return got;
}

void ExpectEverySliceEndsWithItsLastMacroblock(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets,
                                               const std::vector<Picture>& peer, bool withP) {
    for (uint32_t workers : {1u, 3u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        CopyingCore core(workers);
        ASSERT_EQ(DecodePackets(core, stream, packets, workers), QV_STATUS_OK);
        ASSERT_EQ(core.pictures, peer);
        // Without this, a stream that recorded no slice ends would pass the loop below unchecked.
        ASSERT_FALSE(core.sliceEnds.empty());
        for (const CopyingCore::SliceEnd& e : core.sliceEnds) {
            EXPECT_TRUE(e.error == H264_ERROR_END_OF_SLICE || (withP && e.error == H264_NO_ERROR)) << e.error;
            EXPECT_TRUE(e.complete);
            // A correctly parsed CABAC slice leaves less than one byte after termination: -1 means
            // it read too far, 8 or more that data was left over.
            EXPECT_GE(e.bitsLeft, 0);
            EXPECT_LT(e.bitsLeft, 8);
        }
    }
}

std::vector<Picture> FfmpegRawFrames(const qvts::TempDir&, const std::filesystem::path& file, const std::string& pixFmt,
                                     size_t frameBytes, const std::string& inputOptions) {
    std::vector<std::string> args = {"ffmpeg", "-nostdin", "-v", "error", "-threads", "1"};
    // These words go before -i, where ffmpeg applies them to the input and its decoder rather than
    // to the output.
    for (const std::string& w : qvts::SplitWords(inputOptions))
        args.push_back(w);
    for (const char* w : {"-i", "{in0}", "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt"})
        args.push_back(w);
    args.push_back(pixFmt);
    args.push_back("-y");
    args.push_back(qvts::kFixtureOutput);
    qvts::FixtureCommand command;
    command.stages = {args};
    command.inputs = {file};
    command.extension = "yuv";
    const qvts::CachedFile decoded = qvts::CachedFixture(command);
    std::vector<Picture> frames;
    if (!decoded.ok())
        return frames;
    const std::vector<uint8_t>& bytes = decoded.bytes;
    // An incomplete frame at the end is dropped, so a wrong frameBytes shows up as a wrong count
    // or wrong content.
    for (size_t o = 0; o + frameBytes <= bytes.size(); o += frameBytes)
        frames.emplace_back(bytes.begin() + ptrdiff_t(o), bytes.begin() + ptrdiff_t(o + frameBytes));
    return frames;
}

qvts::CodecFixture MakeFilteredX264Stream(const qvts::TempDir& dir, const std::string& name,
                                          const qvts::FixtureSource& src, const std::string& filter,
                                          const std::string& x264Options) {
    qvts::FixtureSource yuv420 = src;
    yuv420.pixelFormat = "yuv420p";
    return qvts::CachedStreamFixture(dir, name, qvts::X264FixtureCommand(yuv420, filter, x264Options));
}

std::vector<Picture> FfmpegYuv420Of(const qvts::TempDir& dir, const std::string& name, const std::vector<uint8_t>& stream,
                                    int width, int height) {
    const std::filesystem::path file = dir.path() / (name + ".264");
    // The temporary ofstream closes at the end of this statement, so the file is complete before
    // ffmpeg opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
    return FfmpegRawFrames(dir, file, "yuv420p", size_t(width) * size_t(height) * 3 / 2);
}

void ExpectSameYuv420Pictures(const std::vector<Picture>& ours, const std::vector<Picture>& peer, int width, int height) {
    ASSERT_EQ(ours.size(), peer.size());
    const size_t luma = size_t(width) * size_t(height);
    for (size_t i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(ours[i].size(), peer[i].size()) << "frame " << i;
        const auto mismatch = std::mismatch(ours[i].begin(), ours[i].end(), peer[i].begin());
        if (mismatch.first != ours[i].end()) {
            const size_t at = size_t(mismatch.first - ours[i].begin());
            const bool inLuma = at < luma;
            // Offset within the plane, the two chroma planes being a quarter of luma each. For
            // 16x16, byte 330 is 74 into chroma, 10 into the second plane, hence x 2, y 1.
            const size_t plane = inLuma ? at : (at - luma) % (luma / 4);
            const size_t w = inLuma ? size_t(width) : size_t(width) / 2;
            ADD_FAILURE() << "frame " << i << " differs first at byte " << at << " (" << (inLuma ? "luma" : "chroma")
                          << " x " << plane % w << ", y " << plane / w << "): ours " << int(*mismatch.first)
                          << ", ffmpeg " << int(*mismatch.second);
            return;
        }
    }
}

PeerFixture MakePeerFixture(const qvts::TempDir& dir, const std::string& name, const qvts::FixtureSource& src,
                            const char* filter, const std::string& x264Options) {
    PeerFixture f;
    f.fx = filter ? MakeFilteredX264Stream(dir, name, src, filter, x264Options)
                  : qvts::MakeX264Fixture(dir, name, src, x264Options);
    // peer stays empty if the fixture could not be made, so tests have to look at fx.ok() first.
    if (f.fx.ok())
        f.peer = FfmpegRawFrames(dir, f.fx.file, "yuv420p", size_t(src.width) * size_t(src.height) * 3 / 2);
    return f;
}

void ExpectPeersPictures(const PeerFixture& f, const std::vector<uint8_t>& stream, uint32_t workers, int width,
                         int height) {
    const Decoded ours = DecodeAll(stream, f.fx.packetSizes, workers);
    EXPECT_EQ(ours.firstError, QV_STATUS_OK);
    ExpectSameYuv420Pictures(ours.pictures, f.peer, width, height);
}

// Patches the first SPS only and returns false if there is none. Behind the start code come the
// NAL header, profile_idc and the constraint flags, which puts level_idc at i + 6. A four-byte
// start code matches too, at its last three bytes.
bool ClaimLevel(std::vector<uint8_t>& stream, uint8_t level_idc) {
    for (size_t i = 0; i + 8 < stream.size(); ++i)
        if (stream[i] == 0 && stream[i + 1] == 0 && stream[i + 2] == 1 && (stream[i + 3] & 0x1F) == 7) {
            stream[i + 6] = level_idc;
            return true;
        }
    return false;
}

}  // namespace h264test
