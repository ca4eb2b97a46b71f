// ffmpeg's DV frames of every layout against our reading of the format:
// frame sizes, every block ID in order, and the IDs and fields our writers
// put where ffmpeg's encoder puts them.
#include "qv_dv/CDV100_1080i50MbPos.h"
#include "qv_dv/CDV100_1080i60MbPos.h"
#include "qv_dv/CDV100_720p50MbPos.h"
#include "qv_dv/CDV100_720p60MbPos.h"
#include "qv_dv/CDVImage.h"
#include "qv_dv/qv_dv_dif.h"
#include "qv_dv/qv_dv_stream.h"
#include "qv_test_system/codec_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>

namespace {

using namespace QuovantSoftware;

struct FfmpegLayout {
    eDVStreamType type;
    const char* name;
    int width, height;
    const char* rate;
    const char* pixfmt;
};

// What ffmpeg's dvvideo encoder picks from size, rate and pixel format.
constexpr FfmpegLayout kLayouts[] = {
    {DV25_525i30, "dv525_411", 720, 480, "30000/1001", "yuv411p"},
    {DV_625i25, "dv625_420", 720, 576, "25", "yuv420p"},
    {DV25_625i25, "dvcpro625_411", 720, 576, "25", "yuv411p"},
    {DV50_525i30, "dvcpro50_525", 720, 480, "30000/1001", "yuv422p"},
    {DV50_625i25, "dvcpro50_625", 720, 576, "25", "yuv422p"},
    {DV100_1080i60, "dvcpro100_1080i60", 1280, 1080, "30000/1001", "yuv422p"},
    {DV100_1080i50, "dvcpro100_1080i50", 1440, 1080, "25", "yuv422p"},
    {DV100_720p60, "dvcpro100_720p60", 960, 720, "60000/1001", "yuv422p"},
    {DV100_720p50, "dvcpro100_720p50", 960, 720, "50", "yuv422p"},
};

// Section type and block number of block b (0-149) of a sequence.
void expected_id(uint32_t b, uint32_t* sct, uint32_t* dbn)
{
    if (b == 0) {
        *sct = DVSectionHeader, *dbn = 0;
    } else if (b < 3) {
        *sct = DVSectionSubcode, *dbn = b - 1;
    } else if (b < 6) {
        *sct = DVSectionVAUX, *dbn = b - 3;
    } else {
        const uint32_t g = (b - 6) / 16, p = (b - 6) % 16;
        if (p == 0)
            *sct = DVSectionAudio, *dbn = g;
        else
            *sct = DVSectionVideo, *dbn = 15 * g + p - 1;
    }
}

TEST(DvFfmpegFrames, EveryLayoutHasItsSizeAndItsBlockIdsInOrder)
{
    if (!qvts::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is not installed";
    for (const FfmpegLayout& l : kLayouts) {
        SCOPED_TRACE(l.name);
        qvts::FfmpegFixtureRequest r;
        r.width = l.width;
        r.height = l.height;
        r.rate = l.rate;
        r.pixelFormat = l.pixfmt;
        r.encoderOptions = "-c:v dvvideo -f dv";
        r.extension = "dv";
        const qvts::CodecFixture f = qvts::MakeFfmpegFixture(r);
        ASSERT_TRUE(f.ok()) << f.error;
        ASSERT_EQ(f.stream.size(), qvDVFrameSize(l.type));
        const uint32_t sequences = qvDVNumDIFSequences(l.type);
        const DV_STREAM_LAYOUT& layout = *qvDVStreamLayout(l.type);

        // Our fixed blocks of the same frame, to hold against ffmpeg's.
        auto ours = std::make_unique<DIF_SEQUENCE[]>(sequences);
        const DV_HEADER_PARAMETERS p{l.type, 0, static_cast<uint32_t>(l.height), VAUX_DISP_4_3};
        for (uint32_t i = 0; i < sequences; ++i) {
            qvDVWriteHeaderBlocks(ours[i], i, p);
            for (uint32_t k = 0; k < 27; ++k) {
                if (k % 3 == 0)
                    qvDVWriteAudioBlock(ours[i], i, k / 3, p);
                qvDVWriteVideoBlockIDs(ours[i], i, k, p);
            }
        }
        const auto* mine = reinterpret_cast<const uint8_t*>(ours.get());

        for (uint32_t i = 0; i < sequences; ++i) {
            const uint8_t* seq = &f.stream[size_t{i} * DV_DIF_SEQUENCE_SIZE];
            for (uint32_t b = 0; b < DV_NUM_DIF_BLOCKS_IN_DIF_SEQ; ++b) {
                const uint8_t* id = seq + b * DV_DIF_BLOCK_SIZE;
                const uint8_t* myId = mine + size_t{i} * DV_DIF_SEQUENCE_SIZE + b * DV_DIF_BLOCK_SIZE;
                uint32_t sct, dbn;
                expected_id(b, &sct, &dbn);
                ASSERT_EQ(id[0] >> 5, sct) << "sequence " << i << " block " << b;
                ASSERT_EQ(id[2], dbn) << "sequence " << i << " block " << b;
                ASSERT_EQ(myId[0] >> 5, sct) << "ours: sequence " << i << " block " << b;
                ASSERT_EQ(myId[2], dbn) << "ours: sequence " << i << " block " << b;
                // Dseq and FSC as ffmpeg numbers them; FSP too outside DVCPRO100.
                const uint8_t mask = layout.dv100 ? 0xF8 : 0xFC;
                ASSERT_EQ(myId[1] & mask, id[1] & mask) << "byte 1, sequence " << i << " block " << b;
            }
            // DSF, and the source pack's STYPE and field system where the decoders read them.
            ASSERT_EQ(seq[3] >> 7, mine[size_t{i} * DV_DIF_SEQUENCE_SIZE + 3] >> 7) << "DSF, sequence " << i;
        }
        EXPECT_EQ(f.stream[451] & 0x3F, mine[451] & 0x3F) << "STYPE and field system of sequence 0";
        EXPECT_EQ(f.stream[448], 0x60);
    }
}

// Luma of a picture that is flat over every 8 x 8 block, its value a hash of
// the block's place.
uint8_t block_value(uint32_t x, uint32_t y)
{
    return static_cast<uint8_t>(16 + ((x / 8) * 37 + (y / 8) * 11) % 220);
}

// ffmpeg's frame of that picture (chroma flat at 128).
std::vector<uint8_t> encode_blocks(const FfmpegLayout& l, const qvts::TempDir&)
{
    const uint32_t w = l.width, h = l.height;
    const uint32_t cw = std::string(l.pixfmt) == "yuv411p" ? w / 4 : w / 2;
    const uint32_t ch = std::string(l.pixfmt) == "yuv420p" ? h / 2 : h;
    std::vector<uint8_t> raw(size_t{w} * h + 2 * size_t{cw} * ch, 128);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            raw[size_t{y} * w + x] = block_value(x, y);
    const qvts::CodecFixture f =
        qvts::FfmpegEncodeRawPicture(raw, l.pixfmt, int(w), int(h), l.rate, "-frames:v 1 -c:v dvvideo -f dv");
    EXPECT_TRUE(f.ok()) << f.error;
    return f.stream;
}

// The 9-bit DC of the first block area of a video block.
int first_dc(const uint8_t* block)
{
    const int dc = (block[4] << 1) | (block[5] >> 7);
    return dc >= 256 ? dc - 512 : dc;
}

// Collects, for each value the picture had at the place our geometry gives
// a video block's first luma block, the DCs ffmpeg coded there. Right
// geometry maps each value to one DC, in rising order.
class DcByValue {
public:
    void add(uint8_t value, int dc) { m_dcs[value].insert(dc); }
    std::string verdict() const
    {
        int last = -1000;
        for (const auto& [value, dcs] : m_dcs) {
            if (dcs.size() != 1)
                return "value " + std::to_string(value) + " meets " + std::to_string(dcs.size()) + " DCs";
            if (*dcs.begin() <= last)
                return "DC of value " + std::to_string(value) + " is not above the one below it";
            last = *dcs.begin();
        }
        return m_dcs.size() > 100 ? "" : "too few values met";
    }

private:
    std::map<uint8_t, std::set<int>> m_dcs;
};

template <class Pos>
std::string dvcpro100_geometry(const std::vector<uint8_t>& frame, eDVStreamType type)
{
    DcByValue dcs;
    for (uint32_t s = 0; s < qvDVNumDIFSequences(type); ++s)
        for (uint32_t k = 0; k < 27; ++k) {
            Pos pos(s, k, 0);
            if (!pos.IsValidSegment())
                continue;
            for (uint32_t j = 0; j < 5; ++j) {
                pos.SetMacroblockIndex(j);
                const qvPoint16u p = pos.GetMacroblockCoord();
                const uint8_t* block = &frame[size_t{s} * DV_DIF_SEQUENCE_SIZE + qvDVVideoBlockOffset(5 * k + j)];
                dcs.add(block_value(p.x, p.y), first_dc(block));
            }
        }
    return dcs.verdict();
}

// Our macroblock positions against where ffmpeg's encoder took each
// macroblock from: the DC of each video block's first luma block tells
// which 8 x 8 block of the picture it coded.
TEST(DvFfmpegFrames, OurGeometryFindsTheBlocksFfmpegCoded)
{
    if (!qvts::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is not installed";
    qvts::TempDir dir;
    for (const FfmpegLayout& l : kLayouts) {
        SCOPED_TRACE(l.name);
        const std::vector<uint8_t> frame = encode_blocks(l, dir);
        ASSERT_EQ(frame.size(), qvDVFrameSize(l.type));
        std::string verdict;
        switch (l.type) {
        case DV100_1080i60:
            verdict = dvcpro100_geometry<CDV100_1080i60MbPos>(frame, l.type);
            break;
        case DV100_1080i50:
            verdict = dvcpro100_geometry<CDV100_1080i50MbPos>(frame, l.type);
            break;
        case DV100_720p60:
            verdict = dvcpro100_geometry<CDV100_720p60MbPos>(frame, l.type);
            break;
        case DV100_720p50:
            verdict = dvcpro100_geometry<CDV100_720p50MbPos>(frame, l.type);
            break;
        default: {
            IMAGE img{};
            img.format.colorFormat = QV_FORMAT_UYVY;
            img.format.dimension = {static_cast<uint32_t>(l.width), static_cast<uint32_t>(l.height)};
            CDVImage image;
            const eVideoFormat compression = l.type == DV_625i25     ? QV_VIDEO_DV
                                             : l.type == DV50_525i30 || l.type == DV50_625i25 ? QV_VIDEO_DVCPRO50
                                                                                               : QV_VIDEO_DVCPRO;
            ASSERT_EQ(image.Initialize(img, compression), QV_STATUS_OK);
            DcByValue dcs;
            for (uint32_t s = 0; s < qvDVNumDIFSequences(l.type); ++s)
                for (uint32_t k = 0; k < 27; ++k)
                    for (uint32_t j = 0; j < 5; ++j) {
                        const qvPoint16u p = image.GetImagePosition(s, k, j);
                        dcs.add(block_value(p.x, p.y),
                                first_dc(&frame[size_t{s} * DV_DIF_SEQUENCE_SIZE + qvDVVideoBlockOffset(5 * k + j)]));
                    }
            verdict = dcs.verdict();
        }
        }
        EXPECT_EQ(verdict, "");
    }
}

} // namespace
