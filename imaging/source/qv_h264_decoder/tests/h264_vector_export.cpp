#include "h264_vector_export.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/motion_vector.h>
}

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace h264test {

namespace {

// Macroblock rows of a frame: map units are field rows where field pictures may occur.
uint32_t FrameMbRows(const H264_SEQ_PARAM_SET& sps) {
    return (sps.pic_height_in_map_units_minus1 + 1) * (sps.frame_mbs_only_flag ? 1 : 2);
}

}  // namespace

void PrintTo(const BlockVector& v, std::ostream* os) {
    *os << v.width << "x" << v.height << " at (" << v.left << "," << v.top << "): (" << v.x << "," << v.y << ")";
}

Vectors FrameVectors(const CH264Frame& f) {
    const H264_SEQ_PARAM_SET& sps = f.m_seqParamSet;
    Vectors out;
    for (uint32_t y = 0; y < FrameMbRows(sps); ++y)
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

Vectors FrameQuadrantVectors(const CH264Frame& f) {
    const H264_SEQ_PARAM_SET& sps = f.m_seqParamSet;
    Vectors out;
    for (uint32_t y = 0; y < FrameMbRows(sps); ++y)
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

std::vector<Vectors> PeerVectors(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets,
                                 bool quadrants) {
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
                        // A sub-macroblock partition past its quadrant's top-left block: the
                        // quadrant's entry is that block's.
                        if (left % 8 != 0 || top % 8 != 0)
                            continue;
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

}  // namespace h264test
