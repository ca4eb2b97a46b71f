// The core: loading samples cut at ffmpeg's packet sizes, refusals of unsupported streams,
// parameter-set replacement, the DPB size rule, ordinals, the memory pool and the output order.
#include <gtest/gtest.h>

#include <fstream>

#include "h264_header_writer.h"
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_h264_decoder/core/CH264FusionCore.h"
#include "qv_h264_decoder/headers/qv_h264_param_sets.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

// Picture assembly as a test double: slices are set up and added to the picture, complete
// frames go to the DPB.
class AssemblingCore : public CH264FusionCore {
public:
    // Runs before the slices of a picture are added. The prepared counter rises on entry, so it
    // counts every call, including one for a second field that changes nothing else.
    eQvStatus PrepareFrame(H264_PARTIAL_SLICE_HEADER& hdr) override {
        CH264Frame* f = GetFreeFrame();
        const H264_PIC_PARAM_SET_EXT* pps = PicParamSet(hdr.pic_parameter_set_id);
        ++prepared;
        // A field slice on a frame whose m_numFields is already 1 belongs to a frame that is set
        // up, so its parameters are not set a second time.
        if (hdr.field_pic_flag && f->m_numFields == 1)
            return QV_STATUS_OK;
        // The SPS is reached through the PPS, because a slice header names only a PPS id.
        return f->SetPictureParameters(*SeqParamSet(pps->seq_parameter_set_id), *pps, hdr);
    }
    // Unescapes the slice into a buffer of its own, initializes a free slice from it and moves
    // that slice into the target picture. If Initialize fails, the slice stays in m_freeSlices and
    // the picture's list is unchanged.
    eQvStatus AddSliceToPicture(const uint8_t* pbSrc, size_t srcSize) override {
        CH264Frame* f = GetFreeFrame();
        CH264Picture& pic = TargetPicture(*f);
        // The buffer belongs to the core object, not to this call, and a list never moves its
        // elements, so earlier slices' bytes stay where they are as more slices arrive. The guard
        // bytes leave room behind the payload.
        stored.emplace_back(srcSize + SOURCE_SAFE_GUARD, 0xFF);
        size_t size = 0;
        qvRemovePreventionBytes(stored.back().data(), size, pbSrc, srcSize);
        // Everything behind the unescaped payload is set to 0xFF again, so the tail has known
        // contents. With 100 source bytes and 2 prevention bytes, size is 98 and the fill runs
        // from byte 98 through the guard.
        std::fill(stored.back().begin() + std::ptrdiff_t(size), stored.back().end(), 0xFF);
        CH264Slice* s = GetFreeSlice();
        const eQvStatus r = s->Initialize(stored.back().data(), size, pic.m_seqParamSet, pic.m_picParamSet);
        if (r != QV_STATUS_OK)
            return r;
        // The splice takes the first node of m_freeSlices, so it relies on GetFreeSlice having
        // handed out exactly that one. The node moves without a copy, and the pointer s stays
        // valid.
        pic.m_slices.splice(pic.m_slices.end(), m_freeSlices, m_freeSlices.begin());
        return QV_STATUS_OK;
    }
    // Complete frames are counted and then shown at once, so that their frames are recycled.
    eQvStatus FinalizePicture() override {
        CH264Frame& f = *m_freeFrames.front();
        // Slices of a frame picture hang on the frame itself, those of field pictures on its two
        // fields, so the fields' counts are added up.
        slicesPerFrame.push_back(f.m_picStructure == H264_PIC_FRAME ? f.m_slices.size()
                                                                    : f.m_fields[0].m_slices.size() + f.m_fields[1].m_slices.size());
        structures.push_back(f.m_frameStructure);
        timings.push_back(f.m_seiPicTimig);
        // Nothing in this double outputs frames. Without the flag they would count as still
        // waiting for display, and PrepareDPB could not take them back when a long stream fills
        // the DPB.
        f.m_isShown = 1;
        m_dpb.splice(m_dpb.end(), m_freeFrames, m_freeFrames.begin());
        return QV_STATUS_OK;
    }
    // This vector and the next two get one entry per completed frame, in completion order, so the
    // same index means the same frame in all three.
    std::vector<size_t> slicesPerFrame;
    std::vector<eH264PicStructure> structures;
    std::vector<H264_SEI_PIC_TIMING> timings;
    using CH264FusionCore::TargetPicture;
    std::list<std::vector<uint8_t>> stored;
    int prepared = 0;
    int finalized = 0;
};

// Feeds one sample the way a decoding loop would: PrepareDPB first, so that a free frame is at
// hand for the slices, then LoadSource. The result is LoadSource's alone.
eQvStatus Load(CH264FusionCore& core, std::vector<uint8_t>& bytes, size_t* left = nullptr) {
    CMediaSample sample;
    sample.SetBufferPointer(bytes.data(), bytes.size());
    sample.IncreaseDataSize(bytes.size());
    core.PrepareDPB();
    const eQvStatus r = core.LoadSource(&sample);
    // The remaining byte count is reported on failure too, since the tests also check that a
    // refused sample is consumed.
    if (left)
        *left = sample.GetDataSize();
    return r;
}

// The name is not just a label: the test below picks its expectations by it, so renaming a case
// changes what is checked.
struct StreamCase {
    const char* name;
    const char* options;
    int frames;
};

TEST(H264Core, LoadsSamplesCutAtFfmpegPacketSizes) {
    if (!qvts::HaveProgram("ffmpeg") || !qvts::HaveProgram("x264"))
        GTEST_SKIP() << "ffmpeg or x264 missing (scripts/install-deps.sh)";
    const StreamCase cases[] = {
        {"slices", "--slices 4 --bframes 2", 6},
        {"hrd", "--nal-hrd vbr --vbv-bufsize 1000 --vbv-maxrate 1000 --pic-struct --aud", 4},
        {"mbaff", "--tff --bframes 0", 4},
    };
    for (const StreamCase& c : cases) {
        qvts::TempDir dir;
        qvts::FixtureSource src;
        src.frames = c.frames;
        const qvts::CodecFixture f = qvts::MakeX264Fixture(dir, "s", src, c.options);
        ASSERT_TRUE(f.ok()) << f.error;
        AssemblingCore core;
        size_t offset = 0;
        for (size_t packet : f.packetSizes) {
            // Each packet gets its own vector, so the core sees the end of the data exactly at the
            // packet's end and cannot find the next picture's start code behind it.
            std::vector<uint8_t> bytes(f.stream.begin() + std::ptrdiff_t(offset), f.stream.begin() + std::ptrdiff_t(offset + packet));
            offset += packet;
            // Starting at 1 makes a later 0 proof that Load wrote the value.
            size_t left = 1;
            ASSERT_EQ(Load(core, bytes, &left), QV_STATUS_OK) << c.name;
            EXPECT_EQ(left, 0u) << c.name;
        }
        // One finished frame per packet: every picture must be completed by its own sample,
        // without waiting for the start of the next one.
        ASSERT_EQ(core.slicesPerFrame.size(), f.packetSizes.size()) << c.name;
        for (size_t i = 0; i < core.slicesPerFrame.size(); ++i) {
            // The name is turned into a std::string because comparing two char pointers with ==
            // would compare addresses, not text.
            EXPECT_EQ(core.slicesPerFrame[i], std::string(c.name) == "slices" ? 4u : 1u) << c.name << " frame " << i;
            if (std::string(c.name) == "mbaff") {
                EXPECT_EQ(core.structures[i], H264_PIC_FRAME_MBAFF) << c.name;
            }
        }
        if (std::string(c.name) == "hrd") {
            // pic_timing lands in the picture: the removal delays of the frames after the first
            // count up in ticks of two (one frame of fields).
            ASSERT_GE(core.timings.size(), 3u);
            EXPECT_EQ(core.timings[2].cpb_removal_delay - core.timings[1].cpb_removal_delay, 2u);
        }
    }
}

TEST(H264Core, UnsupportedStreamsAreRefused) {
    if (!qvts::HaveProgram("ffmpeg") || !qvts::HaveProgram("x264"))
        GTEST_SKIP() << "ffmpeg or x264 missing (scripts/install-deps.sh)";
    // The three option sets produce 4:4:4 chroma, monochrome and lossless coding; for 8-bit video,
    // x264 codes QP 0 losslessly.
    for (const char* options : {"--output-csp i444", "--output-csp i400", "--qp 0"}) {
        qvts::TempDir dir;
        qvts::FixtureSource src;
        src.frames = 1;
        const qvts::CodecFixture f = qvts::MakeX264Fixture(dir, "s", src, options);
        ASSERT_TRUE(f.ok()) << f.error;
        AssemblingCore core;
        std::vector<uint8_t> bytes = f.stream;
        size_t left = 1;
        EXPECT_EQ(Load(core, bytes, &left), QV_ERROR_UNSUPPORTED) << options;
        // A refused sample is still used up, so a caller that loops until the data is gone does
        // not meet the same bytes again.
        EXPECT_EQ(left, 0u) << options;
        EXPECT_TRUE(core.m_dpb.empty()) << options;
    }
}

// Joins raw units into one byte stream. Each unit must hold at least four bytes: the start code 00
// 00 01 and the NAL unit header, followed by a payload without emulation prevention.
std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> units) {
    std::vector<uint8_t> out;
    for (const auto& u : units) {
        // Only the payload is escaped. Escaping the whole unit would turn the start code 00 00 01
        // into 00 00 03 01, and the unit could no longer be found.
        const auto epb = h264test::AddEmulationPrevention(std::vector<uint8_t>(u.begin() + 4, u.end()));
        out.insert(out.end(), u.begin(), u.begin() + 4);
        out.insert(out.end(), epb.begin(), epb.end());
    }
    return out;
}

TEST(H264Core, SampleEdgeCases) {
    h264test::SpsFields sf;
    h264test::PpsFields pf;
    h264test::SliceFields slf;
    const auto sps = h264test::WriteSps(sf);
    const auto pps = h264test::WritePps(pf);
    // The slice header is written against the same SPS and PPS fields, since they decide which
    // syntax elements it has and how long some of them are.
    const auto slice = h264test::WriteSliceHeader(slf, sf, pf);
    {
        // Junk and a four-byte start code in front; two slices of one frame.
        AssemblingCore core;
        auto bytes = Concat({sps, pps, slice, slice});
        // 0x12 and 0x34 are the junk; the 0x00 joins the SPS's 00 00 01 to make the four-byte form
        // 00 00 00 01.
        bytes.insert(bytes.begin(), {0x12, 0x34, 0x00});
        size_t left = 1;
        EXPECT_EQ(Load(core, bytes, &left), QV_STATUS_OK);
        EXPECT_EQ(left, 0u);
        ASSERT_EQ(core.m_dpb.size(), 1u);
        EXPECT_EQ(core.m_dpb.front()->m_slices.size(), 2u);
    }
    {
        // Parameter sets only: stored, consumed, 1.
        AssemblingCore core;
        auto bytes = Concat({sps, pps});
        size_t left = 1;
        EXPECT_EQ(Load(core, bytes, &left), QV_STATUS_DATA_ISNT_ENOUGH);
        EXPECT_EQ(left, 0u);
        // The PPS must outlive the sample that brought it. The loads below go on with this core
        // and its stored sets.
        EXPECT_NE(core.PicParamSet(0), nullptr);
        // A slice naming a PPS that was never stored, and one naming 256.
        h264test::SliceFields other = slf;
        // Id 3 lies in the valid range 0 to 255 but was never stored, while 256 is the first value
        // past the range. Both must end in the same error.
        other.pic_parameter_set_id = 3;
        auto missing = Concat({h264test::WriteSliceHeader(other, sf, pf)});
        EXPECT_EQ(Load(core, missing), QV_ERROR_FAILED);
        other.pic_parameter_set_id = 256;
        auto beyond = Concat({h264test::WriteSliceHeader(other, sf, pf)});
        EXPECT_EQ(Load(core, beyond), QV_ERROR_FAILED);
        // Data partition A: refused, never decoded wrong.
        auto partition = Concat({sps, pps, slice});
        // Overwrites the NAL header of the last unit, its fourth byte: with 60 bytes in all and a
        // slice of 20, that is index 43. The new value has nal_ref_idc 3 and nal_unit_type 2.
        // Counting from the end holds only while Concat adds no prevention bytes to the slice.
        partition[partition.size() - (slice.size()) + 3] = uint8_t((3 << 5) | 2);
        EXPECT_EQ(Load(core, partition), QV_ERROR_UNSUPPORTED);
    }
    {
        // A sample whose only slice fails leaves no picture set up behind it.
        AssemblingCore core;
        h264test::SliceFields bad = slf;
        // The slice QP is 26 + pic_init_qp_minus26 + slice_qp_delta, so with an initial offset of
        // 0 it would be 66, above the maximum of 51.
        bad.slice_qp_delta = 40;
        auto bytes = Concat({sps, pps, h264test::WriteSliceHeader(bad, sf, pf)});
        size_t left = 1;
        EXPECT_EQ(Load(core, bytes, &left), QV_ERROR_FAILED);
        EXPECT_EQ(left, 0u);
        // The count of 1 shows that the failure came after the picture was set up, which is the
        // case that needs undoing.
        EXPECT_EQ(core.prepared, 1);
        ASSERT_NE(core.GetFreeFrame(), nullptr);
        // The frame is still free, and its structure is back to unknown, so the next sample can
        // start a new picture in it.
        EXPECT_EQ(core.GetFreeFrame()->m_picStructure, H264_UNKNOWN_STRUCTURE);
        EXPECT_TRUE(core.m_dpb.empty());
    }
    {
        // A second SPS with the same id replaces the first.
        AssemblingCore core;
        auto first = Concat({sps, pps, slice});
        EXPECT_EQ(Load(core, first), QV_STATUS_OK);
        h264test::SpsFields wide = sf;
        // 22 macroblocks, or 352 luma samples, against the 11 macroblocks of the first SPS. Only
        // this field differs, so the width tells which SPS is in use.
        wide.pic_width_in_mbs_minus1 = 21;
        auto second = Concat({h264test::WriteSps(wide), pps, slice});
        EXPECT_EQ(Load(core, second), QV_STATUS_OK);
        EXPECT_EQ(core.SeqParamSet(0)->pic_width_in_mbs_minus1, 21u);
        EXPECT_EQ(core.m_dpb.back()->m_seqParamSet.pic_width_in_mbs_minus1, 21u);
        // The older picture keeps its own SPS contents; replacing the stored set must not change a
        // frame that is already in the DPB.
        EXPECT_EQ(core.m_dpb.front()->m_seqParamSet.pic_width_in_mbs_minus1, 10u);
    }
}

TEST(H264Core, DpbSize) {
    struct Case {
        const char* name;
        uint32_t profile, level, widthMbs, heightMbs;
        // constraint_set3_flag. At level_idc 11 it means level 1b in Baseline and Main, but not in
        // High.
        bool set3;
        uint32_t numRefFrames;
        int maxDecFrameBuffering;  // -1: no bitstream restriction
        uint32_t workers;
        uint32_t size, extra;
    };
    // The expected size is the level's macroblock budget divided by the frame's macroblocks, at
    // most 16: level 4.1 allows 32768, and 32768 / (120 * 68) gives 4. The extra fits the workers
    // plus any reference frames beyond the size, with size and extra together at most 128: 17
    // references give 17 - 4 + 1 = 14, and 200 workers give 128 - 16 = 112.
    const Case cases[] = {
        {"1080p level 4.1", 100, 41, 120, 68, false, 4, -1, 1, 4, 1},
        {"1080p level 4.1, 8 workers", 100, 41, 120, 68, false, 4, -1, 8, 4, 8},
        {"ref 16 beyond the level", 100, 41, 120, 68, false, 16, -1, 1, 16, 1},
        {"CIF level 1b", 66, 11, 22, 18, true, 1, -1, 1, 1, 1},
        {"CIF level 1.1", 66, 11, 22, 18, false, 1, -1, 1, 2, 1},
        {"CIF level 1b in Main", 77, 11, 22, 18, true, 1, -1, 1, 1, 1},
        {"CIF level 11 with set3 in High is 1.1", 100, 11, 22, 18, true, 1, -1, 1, 2, 1},
        {"1088 lines level 4.0, 8 workers: 12 frames", 100, 40, 120, 68, false, 4, -1, 8, 4, 8},
        {"num_ref_frames 17 only enters the extra", 100, 41, 120, 68, false, 17, -1, 1, 4, 14},
        {"QCIF level 3, 16 frames cap", 100, 30, 11, 9, false, 1, -1, 1, 16, 1},
        {"max_dec_frame_buffering 2", 100, 30, 11, 9, false, 1, 2, 1, 2, 1},
        {"max_dec_frame_buffering 0", 100, 30, 11, 9, false, 0, 0, 1, 1, 1},
        {"num_ref_frames 2^32-2 counts 32", 100, 41, 120, 68, false, 0xFFFFFFFEu, -1, 1, 4, 29},
        {"many workers stay within 128 frames", 100, 41, 120, 68, false, 16, -1, 200, 16, 112},
        {"unknown level", 100, 99, 120, 68, false, 1, -1, 1, 16, 1},
    };
    for (const Case& c : cases) {
        CH264FusionCore core(c.workers);
        H264_SEQ_PARAM_SET_EXT sps{};
        sps.profile_idc = eH264Profile(c.profile);
        sps.level_idc = uint8_t(c.level);
        sps.constraint_set3_flag = c.set3;
        sps.pic_width_in_mbs_minus1 = c.widthMbs - 1;
        // With frame_mbs_only_flag set to 1, a map unit is one macroblock row, so the height needs
        // no halving.
        sps.pic_height_in_map_units_minus1 = c.heightMbs - 1;
        sps.frame_mbs_only_flag = 1;
        sps.num_ref_frames = c.numRefFrames;
        // The zeroed SPS leaves the restriction flag off, so a limit of 0 is a real limit and
        // differs from having none. It still gives a DPB of one frame.
        if (c.maxDecFrameBuffering >= 0) {
            sps.vuiParam.bitstream_restriction_flag = 1;
            sps.vuiParam.max_dec_frame_buffering = uint16_t(c.maxDecFrameBuffering);
        }
        core.SetDPBSize(sps);
        EXPECT_EQ(core.m_dpbSize, c.size) << c.name;
        EXPECT_EQ(core.m_dpbExtra, c.extra) << c.name;
    }
    // A worker count of 0 is raised to 1.
    EXPECT_EQ(CH264FusionCore(0).m_numThreads, 1u);
}

TEST(H264Core, OrdinalsSkipValuesOfLiveFrames) {
    CH264FusionCore core;
    // With no extra frames, m_dpbSize alone limits how many frames may exist.
    core.m_dpbSize = 4;
    core.m_dpbExtra = 0;
    std::vector<uint32_t> ordinals;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(core.PrepareDPB(), QV_STATUS_OK);
        ordinals.push_back(core.GetFreeFrame()->m_ordinalFrameNum);
        // Moving the frame into the DPB by hand makes it live and empties the free list, so the
        // next PrepareDPB has to supply another frame.
        core.m_dpb.splice(core.m_dpb.end(), core.m_freeFrames, core.m_freeFrames.begin());
    }
    EXPECT_EQ(ordinals, (std::vector<uint32_t>{0, 1, 2, 3}));
    // The counter restarts (as after a reset) while frames 0 to 3 live: the new frame skips them.
    core.m_ordinalFrameNum = 128 + 1;
    // Room for one more frame; with the limit still at 4, PrepareDPB would have nothing to give.
    core.m_dpbSize = 5;
    ASSERT_EQ(core.PrepareDPB(), QV_STATUS_OK);
    // The counter stands at 129, so the ordinal has to wrap around and then pass over the live
    // values to reach 4.
    EXPECT_EQ(core.GetFreeFrame()->m_ordinalFrameNum, 4u);
    core.m_dpb.splice(core.m_dpb.end(), core.m_freeFrames, core.m_freeFrames.begin());
    // No frame may be made or recycled: -7.
    EXPECT_EQ(core.PrepareDPB(), QV_ERROR_ALLOCATION);
    // A shown frame unused for reference is recycled; one still referenced is locked.
    core.m_dpb.front()->m_isShown = 1;
    // One referenced field is enough to hold the whole frame.
    core.m_dpb.front()->m_fields[1].m_numRefs = 1;
    EXPECT_EQ(core.PrepareDPB(), QV_ERROR_RESOURCE_LOCKED);
    core.m_dpb.front()->m_fields[1].m_numRefs = 0;
    EXPECT_EQ(core.PrepareDPB(), QV_STATUS_OK);
    // The only shown frame was the one at the front, with ordinal 0. It moves from the DPB to the
    // free list, which leaves four frames behind.
    EXPECT_EQ(core.GetFreeFrame()->m_ordinalFrameNum, 0u);
    EXPECT_EQ(core.m_dpb.size(), 4u);
}

TEST(H264Core, MemoryPool) {
    CH264FusionCore core;
    for (size_t size : {512, 2048, 8192}) {
        core.m_freeMemory.push_back(std::make_unique<CH264Memory>());
        ASSERT_EQ(core.m_freeMemory.back()->Init(size), QV_STATUS_OK);
    }
    // The smallest piece that is large enough is chosen: 512 is too small for 1500, and 8192 would
    // be wasteful.
    auto it = core.GetFreeMemoryPiece(1500);
    ASSERT_NE(it, core.m_freeMemory.end());
    EXPECT_EQ((*it)->m_bufSize, 2048u);
    // No piece holds 9000 bytes, so one of 16384, the next power of two, is needed. The 512-byte
    // piece gives way to it, so the pool still has three pieces, in ascending order.
    it = core.GetFreeMemoryPiece(9000);
    ASSERT_NE(it, core.m_freeMemory.end());
    EXPECT_EQ((*it)->m_bufSize, 16384u);
    std::vector<size_t> sizes;
    for (const auto& m : core.m_freeMemory)
        sizes.push_back(m->m_bufSize);
    EXPECT_EQ(sizes, (std::vector<size_t>{2048, 8192, 16384}));
    CH264FusionCore empty;
    // An empty pool creates a piece of at least 512 bytes. The size is a power of two strictly
    // above the request, so 1000 gives 1024 but 1024 already gives 2048.
    for (auto [ask, got] : {std::pair<size_t, size_t>{0, 512}, {1000, 1024}, {1024, 2048}}) {
        CH264FusionCore c;
        auto p = c.GetFreeMemoryPiece(ask);
        ASSERT_NE(p, c.m_freeMemory.end());
        EXPECT_EQ((*p)->m_bufSize, got) << ask;
    }
}

TEST(H264Core, OutputOrderAndDraining) {
    // Frames in decoding order with their POCs; output must come in POC order within each IDR
    // period, and the end of the stream drains everything.
    struct F {
        int32_t poc;
        bool idr;
    };
    const F decoded[] = {{0, true}, {8, false}, {4, false}, {2, false}, {6, false}, {0, true}, {4, false}, {2, false}};
    CH264FusionCore core;
    // The window is four frames. From 0, 8, 4, 2 comes 0; from 8, 4, 2, 6 comes 2; then the second
    // IDR frame enters the window and closes the first period, so 4, 6 and 8 follow. The three
    // frames left do not fill a window.
    core.m_dpbSize = 3;
    for (const F& f : decoded) {
        auto frame = std::make_unique<CH264Frame>();
        frame->PicOrderCnt = f.poc;
        frame->m_isIDR = f.idr;
        frame->m_refType = SHORT_TERM_REFERENCE;  // references: never a reason to wait
        core.m_dpb.push_back(std::move(frame));
    }
    // The frames were pushed in directly, so the count of allocated frames is brought into line by
    // hand.
    core.m_dpbAllocated = uint32_t(core.m_dpb.size());
    CVideoSample destination;
    EXPECT_EQ(core.SetDestination(nullptr, false), QV_ERROR_NULL_POINTER);
    std::vector<int32_t> pocs;
    // Output frames leave the DPB at once, as recycling would take them.
    auto run = [&](bool end) {
        eQvStatus r;
        while ((r = core.SetDestination(&destination, end)) == QV_STATUS_OK) {
            for (auto it = core.m_dpb.begin(); it != core.m_dpb.end(); ++it) {
                // The frame chosen for output is recognized by the destination it now points to.
                // It has to leave the DPB before the next round, because every round uses the same
                // destination and an old match would be found again.
                if ((*it)->m_cnvCtx.pPicDst == &destination) {
                    pocs.push_back((*it)->PicOrderCnt);
                    core.m_dpb.erase(it);
                    break;
                }
            }
        }
        return r;
    };
    // With a window of m_dpbSize + 1 frames, and an IDR frame closing the comparison: the second
    // IDR period waits for more data, then drains at the end of the stream.
    EXPECT_EQ(run(false), QV_STATUS_DATA_ISNT_ENOUGH);
    EXPECT_EQ(pocs, (std::vector<int32_t>{0, 2, 4, 6, 8}));
    EXPECT_EQ(run(true), QV_ERROR_END_OF_STREAM);
    // pocs keeps growing over both runs, so the first period's values appear here again.
    EXPECT_EQ(pocs, (std::vector<int32_t>{0, 2, 4, 6, 8, 0, 2, 4}));
    CH264FusionCore none;
    EXPECT_EQ(none.SetDestination(&destination, true), QV_ERROR_END_OF_STREAM);
    EXPECT_EQ(none.SetDestination(&destination, false), QV_STATUS_DATA_ISNT_ENOUGH);
}

}  // namespace

namespace {

// The lists a picture uses, from the stream's first sample.
const H264_PIC_PARAM_SET_EXT* FirstPps(AssemblingCore& core, const qvts::CodecFixture& f) {
    std::vector<uint8_t> bytes(f.stream.begin(), f.stream.begin() + std::ptrdiff_t(f.packetSizes.at(0)));
    H264_PARTIAL_SLICE_HEADER hdr;
    if (core.ParseHeadersFindVLCData(hdr, bytes.data(), bytes.size()) != QV_STATUS_OK)
        return nullptr;
    return core.PicParamSet(hdr.pic_parameter_set_id);
}

TEST(H264Core, ScalingListsEqualTheEncodersMatrices) {
    if (!qvts::HaveProgram("ffmpeg") || !qvts::HaveProgram("x264"))
        GTEST_SKIP() << "ffmpeg or x264 missing (scripts/install-deps.sh)";
    qvts::TempDir dir;
    // Six distinct lists in raster order (the file's order); Cr takes Cb's. The inter 8x8 list
    // ends in a run of equal values along the zig-zag scan, which the encoder cuts short.
    int16_t lists[8][64];
    const char* names[8] = {"INTRA4X4_LUMA", "INTRA4X4_CHROMAU", "INTRA4X4_CHROMAV", "INTER4X4_LUMA",
                            "INTER4X4_CHROMAU", "INTER4X4_CHROMAV", "INTRA8X8_LUMA", "INTER8X8_LUMA"};
    std::string file;
    for (int l = 0; l < 8; ++l) {
        const int n = l < 6 ? 16 : 64;
        // Lists 2 and 5 reuse the values of 1 and 4. List 3 at i = 5 gets 4 + 33 + 35 % 23 = 49.
        // The values run from 4 to 103, so none is 0 and all fit into 8 bits.
        const int source = (l == 2 || l == 5) ? l - 1 : l;
        for (int i = 0; i < n; ++i)
            lists[l][i] = int16_t(4 + 11 * source + (i * 7) % 23);
        // The table turns scan positions into raster positions, so the last 24 entries in zig-zag
        // order are equal although they are scattered in raster order.
        if (l == 7)
            for (int j = 40; j < 64; ++j)
                lists[l][Block8x8ScanMatrix[j]] = 77;
        file += std::string(names[l]) + " =\n";
        for (int i = 0; i < n; ++i)
            file += std::to_string(lists[l][i]) + (i + 1 < n ? "," : "\n");
    }
    const std::string path = (dir.path() / "lists.cfg").string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the encoder reads it.
    std::ofstream(path, std::ios::binary) << file;
    qvts::FixtureSource src;
    src.frames = 2;
    struct Case {
        std::string options;
        bool fromFile;
    };
    // The list file is an input of the encoder, so the cache keys it by its contents.
    for (const Case& c : {Case{"--cqmfile {in0}", true}, Case{"--cqm jvt", false}}) {
        qvts::FixtureCommand command = qvts::X264FixtureCommand(src, "", c.options);
        if (c.fromFile)
            command.inputs = {path};
        const qvts::CodecFixture f = qvts::CachedStreamFixture(dir, "s", command);
        ASSERT_TRUE(f.ok()) << f.error;
        AssemblingCore core;
        const H264_PIC_PARAM_SET_EXT* pps = FirstPps(core, f);
        ASSERT_NE(pps, nullptr) << c.options;
        for (int k = 0; k < 6; ++k)
            for (int i = 0; i < 16; ++i) {
                // The PPS lists are compared by raster position, the order of the file. Lists 0 to
                // 2 are intra and 3 to 5 inter, as in the names array, and the jvt option stands
                // for the standard's default matrices.
                const int16_t expected = c.fromFile ? lists[k][i] : (k < 3 ? Default_4x4_Intra : Default_4x4_Inter)[size_t(i)];
                EXPECT_EQ(pps->ScalingList4x4[k][i], expected) << c.options << " 4x4 list " << k << " pos " << i;
            }
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < 64; ++i) {
                // The 8x8 lists follow the six 4x4 lists, so k = 0 is entry 6 (intra) and k = 1 is
                // entry 7 (inter), the one with the shortened run.
                const int16_t expected = c.fromFile ? lists[6 + k][i] : (k == 0 ? Default_8x8_Intra : Default_8x8_Inter)[size_t(i)];
                EXPECT_EQ(pps->ScalingList8x8[k][i], expected) << c.options << " 8x8 list " << k << " pos " << i;
            }
    }
}

}  // namespace
