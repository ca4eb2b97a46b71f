// Test-only: every block's motion vector of x264 CAVLC P streams against libavcodec's export of
// its own (export_side_data mvs, in process, one thread). libavcodec exports one vector a
// partition, and for 8x8 partitions that of their top-left 4x4 block.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/motion_vector.h>
}

#include <algorithm>
#include <iterator>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "h264_intra_support.h"

using namespace QuovantSoftware;

namespace {

// One partition's list 0 vector in quarter samples, by its rectangle in the picture.
struct BlockVector {
    int left, top, width, height, x, y;
    auto Key() const { return std::tie(left, top, width, height, x, y); }
    bool operator<(const BlockVector& o) const { return Key() < o.Key(); }
    bool operator==(const BlockVector& o) const { return Key() == o.Key(); }
};
using Vectors = std::vector<BlockVector>;  // sorted, one picture's

void PrintTo(const BlockVector& v, std::ostream* os) {
    *os << v.width << "x" << v.height << " at (" << v.left << "," << v.top << "): (" << v.x << "," << v.y << ")";
}

// The vectors of a decoded frame's macroblocks, as libavcodec lays its export out.
Vectors FrameVectors(const CH264Frame& f) {
    const H264_SEQ_PARAM_SET& sps = f.m_seqParamSet;
    Vectors out;
    for (uint32_t y = 0; y <= sps.pic_height_in_map_units_minus1; ++y)
        for (uint32_t x = 0; x <= sps.pic_width_in_mbs_minus1; ++x) {
            const H264_MB_INFO& mb = f.m_pMbInfo[f.m_mbInfoStride * ptrdiff_t(y) + x];
            if ((mb.mb_type & INTER_MB) == 0)
                continue;
            auto add = [&](uint32_t block, int width, int height) {
                const H264_VECTOR v = mb.mv[0][block];
                out.push_back({int(16 * x + 4 * (block & 3)), int(16 * y + 4 * (block >> 2)), width, height, v.x, v.y});
            };
            switch (mb.mbDivType) {
                case Div_16x16: add(0, 16, 16); break;
                case Div_16x8: add(0, 16, 8); add(8, 16, 8); break;
                case Div_8x16: add(0, 8, 16); add(2, 8, 16); break;
                default:
                    for (uint32_t b : {0u, 2u, 8u, 10u})
                        add(b, 8, 8);
                    break;
            }
        }
    std::sort(out.begin(), out.end());
    return out;
}

// Every quadrant's top-left block of every inter macroblock: one entry per list the macroblock
// predicts from anywhere (libavcodec exports a list for every partition once one uses it; the
// others read (0, 0)), list 1 marked by a negative width, so both lists sort into one set.
Vectors FrameQuadrantVectors(const CH264Frame& f) {
    const H264_SEQ_PARAM_SET& sps = f.m_seqParamSet;
    Vectors out;
    for (uint32_t y = 0; y <= sps.pic_height_in_map_units_minus1; ++y)
        for (uint32_t x = 0; x <= sps.pic_width_in_mbs_minus1; ++x) {
            const H264_MB_INFO& mb = f.m_pMbInfo[f.m_mbInfoStride * ptrdiff_t(y) + x];
            if ((mb.mb_type & INTER_MB_BWD) == 0)
                continue;
            uint32_t lists = 0;
            for (uint32_t b : {0u, 2u, 8u, 10u})
                lists |= mb.predType[b];
            for (uint32_t b : {0u, 2u, 8u, 10u})
                for (uint32_t l = 0; l < 2; ++l)
                    if (lists & (l + 1)) {
                        const H264_VECTOR v = mb.mv[l][b];
                        out.push_back({int(16 * x + 4 * (b & 3)), int(16 * y + 4 * (b >> 2)), l ? -8 : 8, 8, v.x, v.y});
                    }
        }
    std::sort(out.begin(), out.end());
    return out;
}

// Takes each due frame's vectors on the main thread instead of converting it.
class VectorsCore : public CH264FusionCore {
public:
    explicit VectorsCore(uint32_t workers, Vectors (*extract)(const CH264Frame&) = FrameVectors)
        : CH264FusionCore(workers), m_extract(extract) {}
    std::vector<Vectors> pictures;
    Vectors (*m_extract)(const CH264Frame&);

protected:
    class Unit : public h264test::DueFrameUnit {
    public:
        Unit(std::mutex& guard, size_t t, VectorsCore& core) : DueFrameUnit(guard, t), m_core(core) {}

    protected:
        void Take(const CH264Frame& frame) override { m_core.pictures.push_back(m_core.m_extract(frame)); }

    private:
        VectorsCore& m_core;
    };

    eQvStatus BuildUnits(size_t t, std::list<std::unique_ptr<CH264ProcessingUnitBase>>& units) override {
        if (t == MAIN_THREAD)
            units.push_back(std::make_unique<Unit>(m_guard, t, *this));
        return CH264FusionCore::BuildUnits(t, units);
    }
};

// libavcodec's exported list 0 vectors of every picture, in output order; empty on failure.
// With quadrants, both lists' vectors at each 8x8 quadrant a partition covers, as
// FrameQuadrantVectors lays them out.
std::vector<Vectors> PeerVectors(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets,
                                 bool quadrants = false) {
    std::vector<Vectors> out;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->thread_count = 1;
    ctx->export_side_data |= AV_CODEC_EXPORT_DATA_MVS;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto receive = [&] {
        while (avcodec_receive_frame(ctx, frame) == 0) {
            Vectors v;
            if (const AVFrameSideData* sd = av_frame_get_side_data(frame, AV_FRAME_DATA_MOTION_VECTORS)) {
                const auto* mvs = reinterpret_cast<const AVMotionVector*>(sd->data);
                for (size_t i = 0; i < sd->size / sizeof(AVMotionVector); ++i) {
                    const AVMotionVector& m = mvs[i];
                    if (m.motion_scale == 0)
                        continue;  // nothing to scale by
                    const int left = m.dst_x - m.w / 2, top = m.dst_y - m.h / 2;
                    const int mx = m.motion_x * 4 / m.motion_scale, my = m.motion_y * 4 / m.motion_scale;
                    if (quadrants) {
                        for (int qy = top; qy < top + m.h; qy += 8)
                            for (int qx = left; qx < left + m.w; qx += 8)
                                v.push_back({qx, qy, m.source > 0 ? -8 : 8, 8, mx, my});
                        continue;
                    }
                    if (m.source >= 0)
                        continue;  // list 1
                    v.push_back({left, top, m.w, m.h, mx, my});
                }
            }
            std::sort(v.begin(), v.end());
            out.push_back(std::move(v));
            av_frame_unref(frame);
        }
    };
    if (avcodec_open2(ctx, codec, nullptr) == 0) {
        size_t offset = 0;
        for (size_t size : packets) {
            av_new_packet(pkt, int(size));
            std::memcpy(pkt->data, stream.data() + offset, size);
            offset += size;
            avcodec_send_packet(ctx, pkt);
            av_packet_unref(pkt);
            receive();
        }
        avcodec_send_packet(ctx, nullptr);
        receive();
    }
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    return out;
}

// Each picture's vectors of ours equal libavcodec's export.
void ExpectSameVectors(const std::vector<Vectors>& ours, const std::vector<Vectors>& peer) {
    for (size_t i = 0; i < peer.size(); ++i) {
        // libavcodec may export a list with (0, 0) for a macroblock whose every block
        // leaves it unused (a direct macroblock finding no reference in it); we do not.
        Vectors exported;
        for (const BlockVector& b : peer[i]) {
            const bool known = std::any_of(ours[i].begin(), ours[i].end(), [&](const BlockVector& o) {
                return o.left == b.left && o.top == b.top && o.width == b.width;
            });
            if (known || b.x != 0 || b.y != 0)
                exported.push_back(b);
        }
        Vectors onlyOurs, onlyPeer;
        std::set_difference(ours[i].begin(), ours[i].end(), exported.begin(), exported.end(),
                            std::back_inserter(onlyOurs));
        std::set_difference(exported.begin(), exported.end(), ours[i].begin(), ours[i].end(),
                            std::back_inserter(onlyPeer));
        EXPECT_TRUE(onlyOurs.empty() && onlyPeer.empty())
            << "picture " << i << ": " << onlyOurs.size() << " only ours, first "
            << (onlyOurs.empty() ? std::string("-") : ::testing::PrintToString(onlyOurs[0])) << "; "
            << onlyPeer.size() << " only libavcodec's, first "
            << (onlyPeer.empty() ? std::string("-") : ::testing::PrintToString(onlyPeer[0]));
    }
}

}  // namespace

TEST(H264InterVectors, EveryBlockVectorEqualsLibavcodecsExport) {
    if (!qvts::HaveProgram("x264") || !qvts::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    struct Case {
        const char* name;
        uint32_t width, height;
        const char* options;
        const char* filter;
    };
    const char* base = "--no-cabac --no-8x8dct --bframes 0 --no-deblock --keyint 30 ";
    const Case cases[] = {
        {"fade", 176, 144, "--ref 4 --partitions all --weightp 2", "fade=in:0:20"},
        {"sub8x8", 176, 144, "--partitions all --subme 9", "null"},
        {"scroll", 64, 48, "--me esa --merange 64 --ref 3 --partitions all", "scroll=h=0.01:v=0.007"},
        {"slices", 352, 288, "--slices 4 --slice-max-mbs 37 --ref 2 --partitions all", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvts::FixtureSource src;
        src.width = c.width;
        src.height = c.height;
        src.frames = 8;
        const qvts::CodecFixture fx =
            h264test::MakeFilteredX264Stream(dir, c.name, src, c.filter, std::string(base) + c.options);
        ASSERT_TRUE(fx.ok()) << fx.error;
        const std::vector<Vectors> peer = PeerVectors(fx.stream, fx.packetSizes);
        ASSERT_EQ(peer.size(), 8u);
        // Every partition shape the streams use is there, and vectors that are not whole samples.
        size_t shapes[3] = {}, fractional = 0;
        for (const Vectors& v : peer)
            for (const BlockVector& b : v) {
                ++shapes[b.width == 16 && b.height == 16 ? 0 : b.width == 8 && b.height == 8 ? 2 : 1];
                fractional += (b.x & 3) != 0 || (b.y & 3) != 0;
            }
        EXPECT_GT(shapes[0], 0u);
        EXPECT_GT(shapes[1], 0u);
        EXPECT_GT(shapes[2], 0u);
        EXPECT_GT(fractional, 0u);
        VectorsCore core(1);
        ASSERT_EQ(h264test::DecodePackets(core, fx.stream, fx.packetSizes, 1), QV_STATUS_OK);
        ASSERT_EQ(core.pictures.size(), peer.size());
        ExpectSameVectors(core.pictures, peer);
    }
}

// B pictures: both lists' vectors of every quadrant, B_Skip and B_Direct included, against
// libavcodec's export, for spatial and temporal direct prediction under either coder.
TEST(H264InterVectors, EveryBQuadrantVectorEqualsLibavcodecsExport) {
    if (!qvts::HaveProgram("x264") || !qvts::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    // CAVLC unless the case asks for CABAC.
    const char* base = "--no-cabac --no-8x8dct --profile main --bframes 3 --b-pyramid normal --ref 3 --no-deblock ";
    for (const char* options : {"--direct spatial --partitions all", "--direct temporal --partitions all --weightb",
                                "--direct auto --slices 3", "--cabac --direct spatial --partitions all",
                                "--cabac --direct temporal --slices 2 --weightb"}) {
        SCOPED_TRACE(options);
        qvts::FixtureSource src;
        src.width = 176;
        src.height = 144;
        src.frames = 12;
        const qvts::CodecFixture fx = qvts::MakeX264Fixture(dir, "b", src, std::string(base) + options);
        ASSERT_TRUE(fx.ok()) << fx.error;
        const std::vector<Vectors> peer = PeerVectors(fx.stream, fx.packetSizes, true);
        ASSERT_EQ(peer.size(), 12u);
        size_t backward = 0;
        for (const Vectors& v : peer)
            for (const BlockVector& b : v)
                backward += b.width < 0;
        EXPECT_GT(backward, 0u);
        VectorsCore core(1, FrameQuadrantVectors);
        ASSERT_EQ(h264test::DecodePackets(core, fx.stream, fx.packetSizes, 1), QV_STATUS_OK);
        ASSERT_EQ(core.pictures.size(), peer.size());
        ExpectSameVectors(core.pictures, peer);
    }
}
