/*
 * Turns motion vectors into one sorted list per picture, from this decoder's macroblock records on
 * one side and libavcodec's exported side data on the other, so that a test can compare the two as
 * sets. Both sides use luma sample positions in the frame and quarter-sample vectors. The lists
 * come in two forms that must not be mixed: list 0 by partition, or both lists by 8x8 quadrant.
 * The comparison relies on the sorted order. The vertical reach instead joins the exported vectors
 * with a macroblock table read from libavcodec's log, whose callback and text buffer are shared by
 * the whole process.
 */
#include "h264_vector_export.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/motion_vector.h>
}

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <mutex>
#include <span>
#include <string>

namespace h264test {

namespace {

// Macroblock rows of a frame: map units are field rows where field pictures may occur.
uint32_t FrameMbRows(const H264_SEQ_PARAM_SET& sps) {
    // For example 34 map units with frame_mbs_only_flag 0 give 68 macroblock rows.
    return (sps.pic_height_in_map_units_minus1 + 1) * (sps.frame_mbs_only_flag ? 1 : 2);
}

}  // namespace

// GoogleTest finds this overload by argument-dependent lookup, so PrintToString in a failure
// message shows a readable block.
void PrintTo(const BlockVector& v, std::ostream* os) {
    *os << v.width << "x" << v.height << " at (" << v.left << "," << v.top << "): (" << v.x << "," << v.y << ")";
}

// Emits one entry per 16x16, 16x8 or 8x16 partition, and four 8x8 entries for other divisions,
// each read from the partition's first 4x4 block. Macroblocks without an INTER_MB bit add nothing,
// so a picture without inter macroblocks gives an empty list.
Vectors FrameVectors(const CH264Frame& f) {
    const H264_SEQ_PARAM_SET& sps = f.m_seqParamSet;
    Vectors out;
    for (uint32_t y = 0; y < FrameMbRows(sps); ++y)
        for (uint32_t x = 0; x <= sps.pic_width_in_mbs_minus1; ++x) {
            const H264_MB_INFO& mb = f.m_pMbInfo[f.m_mbInfoStride * ptrdiff_t(y) + x];
            if ((mb.mb_type & INTER_MB) == 0)
                continue;
            auto add = [&](uint32_t block, int width, int height) {
                // Blocks are numbered in raster order, four to a row: block 10 is column 2, row 2,
                // so it lies 8 samples right and 8 down in its macroblock.
                const H264_VECTOR v = mb.mv[0][block];
                out.push_back({int(16 * x + 4 * (block & 3)), int(16 * y + 4 * (block >> 2)), width, height, v.x, v.y});
            };
            switch (mb.mbDivType) {
                case Div_16x16: add(0, 16, 16); break;
                case Div_16x8: add(0, 16, 8); add(8, 16, 8); break;
                case Div_8x16: add(0, 8, 16); add(2, 8, 16); break;
                default:
                    // These are the top-left 4x4 blocks of the four quadrants. Finer splits inside
                    // a quadrant are not listed.
                    for (uint32_t b : {0u, 2u, 8u, 10u})
                        add(b, 8, 8);
                    break;
            }
        }
    std::sort(out.begin(), out.end());
    return out;
}

// The width carries the list, 8 for list 0 and -8 for list 1, so equal vectors of different lists
// stay distinct when sorted and compared. PeerVectors uses the same marking for quadrants.
Vectors FrameQuadrantVectors(const CH264Frame& f) {
    const H264_SEQ_PARAM_SET& sps = f.m_seqParamSet;
    Vectors out;
    for (uint32_t y = 0; y < FrameMbRows(sps); ++y)
        for (uint32_t x = 0; x <= sps.pic_width_in_mbs_minus1; ++x) {
            const H264_MB_INFO& mb = f.m_pMbInfo[f.m_mbInfoStride * ptrdiff_t(y) + x];
            if ((mb.mb_type & INTER_MB_BWD) == 0)
                continue;
            uint32_t lists = 0;
            // The lists are gathered over the whole macroblock: if one quadrant uses list 1, all
            // four quadrants get a list 1 entry, including those that leave it unused.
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

namespace {

// libavcodec's single-threaded decode of stream with its vector export, configure adjusting the
// context before it opens; take gets every picture in output order.
void DecodeWithExport(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets,
                      const std::function<void(AVCodecContext&)>& configure,
                      const std::function<void(const AVFrame&)>& take) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    // With one thread, the debug text of a picture is not mixed with that of others decoded in
    // parallel, which PeerVerticalReach needs.
    ctx->thread_count = 1;
    ctx->export_side_data |= AV_CODEC_EXPORT_DATA_MVS;
    configure(*ctx);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto receive = [&] {
        // One packet may release no picture or several, so this takes pictures until the decoder
        // has none ready. The frame is unreferenced after take, which must therefore copy whatever
        // it keeps.
        while (avcodec_receive_frame(ctx, frame) == 0) {
            take(*frame);
            av_frame_unref(frame);
        }
    };
    // If the decoder does not open, take is never called and the callers return empty lists.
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
        // A null packet starts draining: pictures held back for output reordering come out only
        // now.
        avcodec_send_packet(ctx, nullptr);
        receive();
    }
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
}

// The span points into the frame's side data and is valid only while the frame holds it. A picture
// without that data gives an empty span.
std::span<const AVMotionVector> ExportedVectors(const AVFrame& frame) {
    const AVFrameSideData* sd = av_frame_get_side_data(&frame, AV_FRAME_DATA_MOTION_VECTORS);
    if (sd == nullptr)
        return {};
    return {reinterpret_cast<const AVMotionVector*>(sd->data), sd->size / sizeof(AVMotionVector)};
}

// The text libavcodec's debug output sends while a decode runs, taken from its log.
std::mutex g_debugTextGuard;
std::string g_debugText;

void CollectDebugText(void*, int level, const char* format, va_list args) {
    if (level != AV_LOG_DEBUG)
        return;
    char line[1024];
    const int n = vsnprintf(line, sizeof(line), format, args);
    // vsnprintf returns the length the full text would have had, so a longer message is clamped to
    // the 1023 characters really in the buffer.
    if (n > 0)
        g_debugText.append(line, std::min(size_t(n), sizeof(line) - 1));
}

}  // namespace

std::vector<Vectors> PeerVectors(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets,
                                 bool quadrants) {
    std::vector<Vectors> out;
    DecodeWithExport(
        stream, packets, [](AVCodecContext&) {},
        [&](const AVFrame& frame) {
            Vectors v;
            // A picture with no exported vectors still adds an empty list, which keeps the index
            // equal to the picture's place in output order.
            for (const AVMotionVector& m : ExportedVectors(frame)) {
                if (m.motion_scale == 0)
                    continue;  // nothing to scale by
                // The export gives the block's centre: an 8x16 block centred at (28,40) starts at
                // (24,32).
                const int left = m.dst_x - m.w / 2, top = m.dst_y - m.h / 2;
                // Converts to quarter samples, multiplying first to keep the fraction: a motion of
                // 3 at scale 2 is 6 quarters.
                const int mx = m.motion_x * 4 / m.motion_scale, my = m.motion_y * 4 / m.motion_scale;
                if (quadrants) {
                    // A sub-macroblock partition past its quadrant's top-left block: the
                    // quadrant's entry is that block's.
                    if (left % 8 != 0 || top % 8 != 0)
                        continue;
                    // Larger partitions are cut into quadrants to match FrameQuadrantVectors: a
                    // 16x8 block gives two entries, a 16x16 block four.
                    for (int qy = top; qy < top + m.h; qy += 8)
                        for (int qx = left; qx < left + m.w; qx += 8)
                            v.push_back({qx, qy, m.source > 0 ? -8 : 8, 8, mx, my});
                    continue;
                }
                if (m.source >= 0)
                    continue;  // list 1
                v.push_back({left, top, m.w, m.h, mx, my});
            }
            std::sort(v.begin(), v.end());
            out.push_back(std::move(v));
        });
    return out;
}

std::vector<VerticalReach> PeerVerticalReach(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets,
                                             std::string* error) {
    std::vector<VerticalReach> out;
    // Held for the whole decode, since both the log callback and the text buffer are global.
    const std::lock_guard<std::mutex> lock(g_debugTextGuard);
    g_debugText.clear();
    av_log_set_callback(CollectDebugText);
    DecodeWithExport(
        stream, packets, [](AVCodecContext& ctx) { ctx.debug |= FF_DEBUG_MB_TYPE; },
        [&](const AVFrame& frame) {
            // The table of the picture just put out: after its heading, one line a macroblock
            // row, three characters a macroblock, the third "=" for a field macroblock.
            const std::string heading = "New frame, type: ";
            // The last heading is the one wanted, as earlier text may stand before it.
            const size_t at = g_debugText.rfind(heading);
            const size_t mbWidth = size_t(frame.width + 15) / 16, mbHeight = size_t(frame.height + 15) / 16;
            std::vector<bool> field(mbWidth * mbHeight);
            size_t line = at == std::string::npos ? at : g_debugText.find('\n', at);
            for (size_t y = 0; y < mbHeight && line != std::string::npos; ++y) {
                const size_t end = g_debugText.find('\n', line + 1);
                // A row of the wrong length means the table is incomplete or broken by other
                // output. For a width of 1920 there are 120 macroblocks, so 360 characters are
                // expected.
                if (end == std::string::npos || end - line - 1 != 3 * mbWidth) {
                    line = std::string::npos;
                    break;
                }
                for (size_t x = 0; x < mbWidth; ++x)
                    field[y * mbWidth + x] = g_debugText[line + 1 + 3 * x + 2] == '=';
                line = end;
            }
            // Cleared for every picture, also a failed one, so that an old table cannot be taken
            // for the next picture's.
            g_debugText.clear();
            // Covers a missing heading and a bad row alike. Such a picture adds no entry, so the
            // result is then shorter than the picture count, and *error keeps the first failure;
            // error must not be null.
            if (line == std::string::npos) {
                if (error->empty())
                    *error = "no macroblock table for picture " + std::to_string(out.size());
                return;
            }
            VerticalReach r;
            r.type = av_get_picture_type_char(frame.pict_type);
            for (const AVMotionVector& m : ExportedVectors(frame)) {
                if (m.motion_scale == 0)
                    continue;
                // The block's centre picks its macroblock: (40,20) lies in column 2, row 1.
                const size_t mb = size_t(m.dst_y / 16) * mbWidth + size_t(m.dst_x / 16);
                const int quarters = std::abs(m.motion_y) * 4 / m.motion_scale;
                if (mb < field.size() && field[mb])
                    r.fieldMbs = std::max(r.fieldMbs, quarters);
                else
                    r.frameMbs = std::max(r.frameMbs, quarters);
            }
            out.push_back(r);
        });
    av_log_set_callback(av_log_default_callback);
    return out;
}

// Precondition: ours has at least as many pictures as peer, as the loop indexes it by peer's
// count. Extra pictures in ours are not looked at, so the caller has to compare the counts.
void ExpectSameVectors(const std::vector<Vectors>& ours, const std::vector<Vectors>& peer) {
    for (size_t i = 0; i < peer.size(); ++i) {
        // libavcodec may export a list with (0, 0) for a macroblock whose every block
        // leaves it unused (a direct macroblock finding no reference in it); we do not.
        Vectors exported;
        for (const BlockVector& b : peer[i]) {
            const bool known = std::any_of(ours[i].begin(), ours[i].end(), [&](const BlockVector& o) {
                return o.left == b.left && o.top == b.top && o.width == b.width;
            });
            // Only a zero vector at a place and width we do not list is dropped. A nonzero one
            // there, or a zero one where we list another vector, stays and fails the test.
            if (known || b.x != 0 || b.y != 0)
                exported.push_back(b);
        }
        Vectors onlyOurs, onlyPeer;
        // Both inputs must be sorted; exported keeps the order of peer's sorted list because it is
        // filtered front to back.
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
