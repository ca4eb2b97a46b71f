// What the component benchmarks share: libavcodec's decoder of one codec
// fed whole packets, and the process's CPU time.
#pragma once

#include <sys/resource.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <cstdint>
#include <cstring>
#include <vector>

namespace qvcvitest {

// User and system time of the whole process: our workers and the peer's threads alike.
inline double ProcessCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// libavcodec's decoder of `codec` at thread_count `threads` (0: its automatic threading).
class PeerDecoderSession {
public:
    PeerDecoderSession(AVCodecID codec, int threads) : m_codec(codec), m_threads(threads)
    {
        m_pkt = av_packet_alloc();
        m_frame = av_frame_alloc();
    }
    ~PeerDecoderSession()
    {
        avcodec_free_context(&m_ctx);
        av_frame_free(&m_frame);
        av_packet_free(&m_pkt);
    }
    PeerDecoderSession(const PeerDecoderSession&) = delete;
    PeerDecoderSession& operator=(const PeerDecoderSession&) = delete;

    // A fresh decoder, as a client starts a stream.
    bool Start()
    {
        avcodec_free_context(&m_ctx);
        const AVCodec* codec = avcodec_find_decoder(m_codec);
        m_ctx = avcodec_alloc_context3(codec);
        if (m_ctx == nullptr)
            return false;
        m_ctx->thread_count = m_threads;
        return avcodec_open2(m_ctx, codec, nullptr) == 0;
    }

    // Every packet, then the drain; each frame handed back goes to take(const AVFrame&).
    template <class Take>
    void Decode(const std::vector<std::vector<uint8_t>>& packets, Take take)
    {
        auto receive = [&] {
            while (avcodec_receive_frame(m_ctx, m_frame) == 0) {
                take(*m_frame);
                av_frame_unref(m_frame);
            }
        };
        for (const std::vector<uint8_t>& p : packets) {
            if (av_new_packet(m_pkt, int(p.size())) != 0)
                break;
            std::memcpy(m_pkt->data, p.data(), p.size());
            avcodec_send_packet(m_ctx, m_pkt);
            av_packet_unref(m_pkt);
            receive();
        }
        avcodec_send_packet(m_ctx, nullptr);
        receive();
    }

private:
    AVCodecID m_codec;
    int m_threads;
    AVCodecContext* m_ctx = nullptr;
    AVPacket* m_pkt = nullptr;
    AVFrame* m_frame = nullptr;
};

} // namespace qvcvitest
