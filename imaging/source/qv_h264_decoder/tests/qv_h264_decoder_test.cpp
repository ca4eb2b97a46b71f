// The decoder object and the core's decode loop, with test units in place of the row and
// conversion units: one marks slices done, one records each conversion. Output order is held
// against ffprobe's.
#include <gtest/gtest.h>

#include <sstream>

#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_h264_decoder/CH264Decoder.h"
#include "qv_h264_decoder/qv_h264_bit_stream.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

std::vector<size_t> g_converted;  // decode index of each converted frame, in output order

class DoneUnit : public CH264ProcessingUnit {
public:
    using CH264ProcessingUnit::CH264ProcessingUnit;
    bool LoadJob(const H264FrameList& dpb) override {
        for (const auto& f : dpb) {
            for (CH264Picture* p : {static_cast<CH264Picture*>(f.get()), &f->m_fields[0], &f->m_fields[1]}) {
                if (!p->m_slices.empty()) {
                    m_pic = p;
                    return true;
                }
            }
        }
        return false;
    }
    int DoJob() override {
        UnloadJob();
        return 1;
    }
    void UnloadJob() override {
        std::lock_guard<std::mutex> lock(m_guard);
        m_pic->MarkSliceAsDone(*m_pic->m_slices.front());
    }

private:
    CH264Picture* m_pic = nullptr;
};

class RecordingConversionUnit : public CH264ProcessingUnit {
public:
    using CH264ProcessingUnit::CH264ProcessingUnit;
    bool LoadJob(const H264FrameList& dpb) override {
        for (const auto& f : dpb) {
            if (f->m_cnvCtx.pPicDst && f->IsReady()) {
                m_frame = f.get();
                return true;
            }
        }
        return false;
    }
    int DoJob() override {
        UnloadJob();
        return 0;  // the due picture is in the destination: worker 0's loop ends
    }
    void UnloadJob() override {
        std::lock_guard<std::mutex> lock(m_guard);
        g_converted.push_back(size_t(m_frame->FrameNum));
        m_frame->m_cnvCtx = {};
        m_frame->m_isShown = 1;
    }

private:
    CH264Frame* m_frame = nullptr;
};

// Picture assembly as a test double: frames get their decode index and, for these single-IDR
// streams, pic_order_cnt_lsb as their order count.
class TestCore : public CH264FusionCore {
protected:
    eQvStatus BuildUnits(size_t t, std::list<std::unique_ptr<CH264ProcessingUnitBase>>& units) override {
        if (t == MAIN_THREAD) {
            units.push_back(std::make_unique<RecordingConversionUnit>(m_guard, t));
            units.push_back(std::make_unique<CH264BreakProcessingUnit>(m_guard, t));
        }
        units.push_back(std::make_unique<DoneUnit>(m_guard, t));
        return QV_STATUS_OK;
    }
    eQvStatus PrepareFrame(const H264_PARTIAL_SLICE_HEADER& hdr) override {
        CH264Frame* f = GetFreeFrame();
        const H264_PIC_PARAM_SET_EXT* pps = PicParamSet(hdr.pic_parameter_set_id);
        const eQvStatus r = f->SetPictureParameters(*SeqParamSet(pps->seq_parameter_set_id), *pps, hdr);
        f->PicOrderCnt = int32_t(hdr.pic_order_cnt_lsb);
        f->m_isIDR = hdr.IdrPicFlag;
        f->FrameNum = m_decoded++;
        return r;
    }
    eQvStatus AddSliceToPicture(const uint8_t* pbSrc, size_t srcSize) override {
        CH264Picture& pic = TargetPicture(*GetFreeFrame());
        m_stored.emplace_back(srcSize + SOURCE_SAFE_GUARD, 0xFF);
        size_t size = 0;
        qvRemovePreventionBytes(m_stored.back().data(), size, pbSrc, srcSize);
        CH264Slice* s = GetFreeSlice();
        if (const eQvStatus r = s->Initialize(m_stored.back().data(), size, pic.m_seqParamSet, pic.m_picParamSet); r != QV_STATUS_OK)
            return r;
        pic.m_slices.splice(pic.m_slices.end(), m_freeSlices, m_freeSlices.begin());
        return QV_STATUS_OK;
    }
    eQvStatus FinalizePicture() override {
        m_dpb.splice(m_dpb.end(), m_freeFrames, m_freeFrames.begin());
        return QV_STATUS_OK;
    }

private:
    int32_t m_decoded = 0;
    std::list<std::vector<uint8_t>> m_stored;
};

QV_VIDEO_STREAM_INFO AvcInfo() {
    QV_VIDEO_STREAM_INFO info{};
    info.compression = QV_VIDEO_AVC;
    return info;
}

TEST(H264Decoder, InterfacesAndLifeCycle) {
    IBasicInterface* object = qvNewH264Decoder();
    ASSERT_NE(object, nullptr);
    void* out = &out;
    EXPECT_EQ(object->QueryInterface(IVideoDecoder_GUID, nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(object->QueryInterface(IMediaSample_GUID, &out), QV_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(object->QueryInterface(IVideoDecoder_GUID, &out), QV_STATUS_OK);
    IVideoDecoder* decoder = static_cast<IVideoDecoder*>(out);
    QV_VIDEO_STREAM_INFO info{};
    CVideoSample destination;
    EXPECT_EQ(decoder->Decode(&destination, nullptr), QV_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(decoder->GetInfo(info), QV_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(decoder->Reset(true), QV_ERROR_NOT_INITIALIZED);
    info.compression = QV_VIDEO_DV;
    EXPECT_EQ(decoder->Initialize(info, nullptr), QV_ERROR_INVALID_FORMAT);
    EXPECT_EQ(decoder->IsDecodingPossible(info, nullptr), QV_STATUS_OK);
    VIDEO_DECODER_PARAMETERS params{};
    params.numThreads = 1;
    ASSERT_EQ(decoder->Initialize(AvcInfo(), &params), QV_STATUS_OK);
    EXPECT_EQ(decoder->GetInfo(info), QV_STATUS_DATA_ISNT_ENOUGH);
    EXPECT_EQ(decoder->Decode(&destination, nullptr), QV_ERROR_END_OF_STREAM);
    EXPECT_EQ(decoder->Reset(false), QV_STATUS_OK);
    object->Destroy();
}

TEST(H264Decoder, OutputOrderEqualsFfprobeAndDrains) {
    if (!qvts::HaveProgram("ffmpeg") || !qvts::HaveProgram("x264") || !qvts::HaveProgram("ffprobe"))
        GTEST_SKIP() << "ffmpeg, ffprobe or x264 missing (scripts/install-deps.sh)";
    for (const char* options : {"--bframes 3 --b-pyramid normal --keyint 30", "--bframes 0 --ref 3"}) {
        qvts::TempDir dir;
        qvts::FixtureSource src;
        src.frames = 12;
        const qvts::CodecFixture f = qvts::MakeX264Fixture(dir, "s", src, options);
        ASSERT_TRUE(f.ok()) << f.error;
        const qvts::CommandResult probe = qvts::RunCommand(
            "ffprobe -v error -show_entries frame=coded_picture_number -of csv=p=0 " + qvts::ShellQuote(f.file.string()));
        ASSERT_EQ(probe.exitCode, 0);
        std::vector<size_t> expected;
        std::istringstream lines(probe.output);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty())
                expected.push_back(std::stoul(line));

        CH264Decoder decoder;
        decoder.SetCoreFactory([]() -> std::unique_ptr<CH264FusionCore> { return std::make_unique<TestCore>(); });
        VIDEO_DECODER_PARAMETERS params{};
        params.numThreads = 1;
        ASSERT_EQ(decoder.Initialize(AvcInfo(), &params), QV_STATUS_OK);
        g_converted.clear();
        CVideoSample destination;
        size_t offset = 0;
        for (size_t packet : f.packetSizes) {
            std::vector<uint8_t> bytes(f.stream.begin() + std::ptrdiff_t(offset), f.stream.begin() + std::ptrdiff_t(offset + packet));
            offset += packet;
            CMediaSample sample;
            sample.SetBufferPointer(bytes.data(), bytes.size());
            sample.IncreaseDataSize(bytes.size());
            const eQvStatus r = decoder.Decode(&destination, &sample);
            EXPECT_TRUE(r == QV_STATUS_OK || r == QV_STATUS_DATA_ISNT_ENOUGH) << options << ": " << r;
            EXPECT_EQ(sample.GetDataSize(), 0u) << options;
        }
        eQvStatus r;
        int drains = 0;
        while ((r = decoder.Decode(&destination, nullptr)) == QV_STATUS_OK)
            ++drains;
        EXPECT_EQ(r, QV_ERROR_END_OF_STREAM) << options;
        EXPECT_GT(drains, 0) << options;
        EXPECT_EQ(g_converted, expected) << options;
        EXPECT_EQ(decoder.Reset(true), QV_STATUS_OK);
        EXPECT_EQ(decoder.Core()->SeqParamSet(0), nullptr);
    }
}

}  // namespace
