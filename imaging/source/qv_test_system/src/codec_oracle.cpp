// Test-only: the in-process peers of the intra-frame codecs and the measures
// their outputs are compared with.
#include "qv_test_system/codec_oracle.h"

#include "qv_test_system/pixel_access.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <stdexcept>

#ifdef QV_HAVE_LIBAVCODEC
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}
#endif
#ifdef QV_HAVE_TURBOJPEG
#include <turbojpeg.h>
#endif
#ifdef QV_HAVE_LIBDV
#include <libdv/dv.h>
#endif
#ifdef QV_HAVE_LIBMPEG2
extern "C" {
#include <mpeg2dec/mpeg2.h>
}
#endif

namespace qvts {

namespace {

// Carries the attribute because a build that has all the peer libraries compiles no call to it.
[[maybe_unused]] PeerOutput unavailable(const char* what)
{
    PeerOutput out;
    out.available = false;
    out.error = std::string(what) + " was not found when the tests were built";
    return out;
}

// Packs the rows tightly, dropping the padding between width and pitch. The pitch is signed, so
// src may be the top row of a picture stored bottom up. One sample is one byte here.
OraclePlane copy_plane(const uint8_t* src, ptrdiff_t pitch, uint32_t width, uint32_t height)
{
    OraclePlane p;
    p.width = width;
    p.height = height;
    p.samples.resize(size_t{width} * height);
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(&p.samples[size_t{y} * width], src + static_cast<ptrdiff_t>(y) * pitch, width);
    return p;
}

#ifdef QV_HAVE_LIBAVCODEC
// libavcodec logs through one process-wide callback: the decode in hand
// collects what it says.
std::mutex g_avLogLock;
// Null except while DecodeWithLibavcodec holds g_avLogLock; then it points at the messages of that
// call's result.
std::vector<std::string>* g_avLog = nullptr;

// libavcodec's levels grow less severe as the number rises, so the first test drops everything
// milder than a warning.
void collect_av_log(void*, int level, const char* format, va_list args)
{
    if (level > AV_LOG_WARNING || !g_avLog)
        return;
    // vsnprintf cuts longer messages to 511 characters and still terminates them.
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    std::string line = (level <= AV_LOG_ERROR ? "error: " : "warning: ") + std::string(text);
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    g_avLog->push_back(std::move(line));
}
#endif

} // namespace

// Sends the packets one at a time and collects the pictures after each, then drains the decoder. A
// missing decoder sets available to false, so a test can tell it from a decode that failed.
// Pictures taken before an error stay in the result. The log lock is held throughout, so
// concurrent calls run one after another.
PeerOutput DecodeWithLibavcodec(const std::string& decoder, const std::vector<std::vector<uint8_t>>& packets,
                                bool explode)
{
#ifdef QV_HAVE_LIBAVCODEC
    PeerOutput out;
    const std::lock_guard<std::mutex> logLock(g_avLogLock);
    g_avLog = &out.messages;
    av_log_set_callback(collect_av_log);
    // Undoes the log redirection on every return path. It is declared after logLock and therefore
    // destroyed before it, so the callback and the pointer are reset while the lock is still held.
    struct LogReset {
        ~LogReset()
        {
            av_log_set_callback(av_log_default_callback);
            g_avLog = nullptr;
        }
    } logReset;
    const AVCodec* codec = avcodec_find_decoder_by_name(decoder.c_str());
    if (!codec) {
        out.available = false;
        out.error = "libavcodec has no decoder " + decoder;
        return out;
    }
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    ctx->thread_count = 1;
    if (ctx && explode)
        ctx->err_recognition = AV_EF_EXPLODE | AV_EF_CRCCHECK | AV_EF_BITSTREAM | AV_EF_BUFFER | AV_EF_CAREFUL |
                               AV_EF_COMPLIANT | AV_EF_AGGRESSIVE;
    // One packet may give no picture or several, so this reads until the decoder asks for more
    // input (EAGAIN) or has been drained (EOF). A failure here does not stop the packets that
    // follow, but it does prevent the final drain.
    auto take_frames = [&]() {
        for (;;) {
            const int r = avcodec_receive_frame(ctx, frame);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return;
            if (r < 0) {
                out.error = "avcodec_receive_frame failed";
                return;
            }
            const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
            // Single-component formats are let through as well, since a gray picture is one plane
            // whether or not its descriptor has the planar flag.
            const bool planar = d && ((d->flags & AV_PIX_FMT_FLAG_PLANAR) || d->nb_components == 1);
            // The copy below takes one byte per sample, so RGB, palette, bit-packed and deeper
            // formats are refused. The null test on d is covered by planar, which is false without
            // a descriptor.
            if (!planar || (d->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_PAL)) ||
                d->comp[0].depth != 8) {
                out.error = std::string("unexpected output format ") + (d ? d->name : "?");
                av_frame_unref(frame);
                return;
            }
            OraclePicture pic;
            pic.layout = d->name;
            for (int c = 0; c < d->nb_components; ++c) {
                // Chroma sizes round up: a width of 5 with log2_chroma_w of 1 gives 3 samples, not
                // 2.
                const uint32_t w = c == 0 ? frame->width : AV_CEIL_RSHIFT(frame->width, d->log2_chroma_w);
                const uint32_t h = c == 0 ? frame->height : AV_CEIL_RSHIFT(frame->height, d->log2_chroma_h);
                pic.planes.push_back(copy_plane(frame->data[c], frame->linesize[c], w, h));
            }
            out.pictures.push_back(std::move(pic));
            av_frame_unref(frame);
        }
    };
    if (!ctx || !pkt || !frame || avcodec_open2(ctx, codec, nullptr) < 0) {
        out.error = "cannot open the " + decoder + " decoder";
    } else {
        for (const auto& bytes : packets) {
            // The bytes are copied because decoders may read a little past the end of a packet,
            // and av_new_packet allocates the padding for that, which a plain vector lacks.
            if (av_new_packet(pkt, static_cast<int>(bytes.size())) < 0) {
                out.error = "no memory for a packet";
                break;
            }
            std::memcpy(pkt->data, bytes.data(), bytes.size());
            const int r = avcodec_send_packet(ctx, pkt);
            av_packet_unref(pkt);
            if (r < 0) {
                out.error = "avcodec_send_packet refused a packet";
                break;
            }
            take_frames();
        }
        if (out.error.empty()) {
            // A null packet starts the drain, which releases pictures the decoder was holding back
            // for reordering.
            avcodec_send_packet(ctx, nullptr);
            take_frames();
        }
    }
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    return out;
#else
    (void)decoder;
    (void)packets;
    (void)explode;
    return unavailable("libavcodec");
#endif
}

// Reads the header for size and subsampling, allocates tightly packed planes to match and decodes
// into them without conversion to RGB. Fatal errors leave the picture list empty.
PeerOutput DecodeWithTurboJpeg(const std::vector<uint8_t>& jpeg)
{
#ifdef QV_HAVE_TURBOJPEG
    PeerOutput out;
    tjhandle h = tjInitDecompress();
    if (!h) {
        out.error = "tjInitDecompress failed";
        return out;
    }
    int width = 0, height = 0, subsamp = 0, colorspace = 0;
    auto* src = const_cast<unsigned char*>(jpeg.data());
    if (tjDecompressHeader3(h, src, static_cast<unsigned long>(jpeg.size()), &width, &height, &subsamp,
                            &colorspace) != 0) {
        out.error = std::string("tjDecompressHeader3: ") + tjGetErrorStr2(h);
        tjDestroy(h);
        return out;
    }
    // Indexed by TurboJPEG's TJSAMP values, so the order must follow that enumeration. The names
    // are libavcodec's full-range ones; a value beyond the table is reported as "unknown".
    static const char* const kLayouts[] = {"yuvj444p", "yuvj422p", "yuvj420p", "gray", "yuvj440p", "yuvj411p"};
    const int planes = subsamp == TJSAMP_GRAY ? 1 : 3;
    OraclePicture pic;
    pic.layout = subsamp >= 0 && subsamp < 6 ? kLayouts[subsamp] : "unknown";
    std::vector<unsigned char*> dst(3, nullptr);
    int strides[3] = {0, 0, 0};
    for (int c = 0; c < planes; ++c) {
        OraclePlane p;
        // TurboJPEG pads odd sizes, luma included: a 4:2:0 image 5 pixels wide has a luma plane of
        // 6 and chroma planes of 3. ComparePlanes throws if the other side uses 5.
        p.width = static_cast<uint32_t>(tjPlaneWidth(c, width, subsamp));
        p.height = static_cast<uint32_t>(tjPlaneHeight(c, height, subsamp));
        p.samples.resize(size_t{p.width} * p.height);
        strides[c] = static_cast<int>(p.width);
        pic.planes.push_back(std::move(p));
    }
    // Taken in a loop of its own, once pic.planes has stopped growing and the sample buffers have
    // their final place.
    for (int c = 0; c < planes; ++c)
        dst[c] = pic.planes[c].samples.data();
    // A warning (the padding some writers leave before EOI) still gives planes.
    if (tjDecompressToYUVPlanes(h, src, static_cast<unsigned long>(jpeg.size()), dst.data(), width, strides, height,
                                TJFLAG_ACCURATEDCT) != 0) {
        if (tjGetErrorCode(h) != TJERR_WARNING)
            out.error = std::string("tjDecompressToYUVPlanes: ") + tjGetErrorStr2(h);
        else
            out.messages.push_back(tjGetErrorStr2(h));
    }
    if (out.error.empty())
        out.pictures.push_back(std::move(pic));
    tjDestroy(h);
    return out;
#else
    (void)jpeg;
    return unavailable("TurboJPEG");
#endif
}

// libdv decodes into packed Y U Y V, which is then split into three planes. Chroma has half the
// luma width and the full height.
PeerOutput DecodeWithLibdv(const std::vector<uint8_t>& frame)
{
#ifdef QV_HAVE_LIBDV
    PeerOutput out;
    dv_decoder_t* dv = dv_decoder_new(0, 0, 0);
    if (!dv) {
        out.error = "dv_decoder_new failed";
        return out;
    }
    dv_set_quality(dv, DV_QUALITY_BEST);
    // The order matters: the fixed minimum is tested before the header is parsed, and frame_size
    // holds this frame's size only after dv_parse_header has succeeded.
    if (frame.size() < 120000 || dv_parse_header(dv, frame.data()) < 0 ||
        frame.size() < static_cast<size_t>(dv->frame_size)) {
        out.error = "libdv does not take this frame";
        dv_decoder_free(dv);
        return out;
    }
    // Copied out because the decoder is freed before the planes are filled.
    const uint32_t w = static_cast<uint32_t>(dv->width), h = static_cast<uint32_t>(dv->height);
    std::vector<uint8_t> yuy2(size_t{w} * h * 2);
    uint8_t* pixels[3] = {yuy2.data(), nullptr, nullptr};
    int pitches[3] = {static_cast<int>(w * 2), 0, 0};
    dv_decode_full_frame(dv, frame.data(), e_dv_color_yuv, pixels, pitches);
    dv_decoder_free(dv);
    OraclePicture pic;
    pic.layout = "yuv422p";
    pic.planes.resize(3);
    pic.planes[0] = {w, h, std::vector<uint8_t>(size_t{w} * h)};
    pic.planes[1] = {w / 2, h, std::vector<uint8_t>(size_t{w / 2} * h)};
    pic.planes[2] = pic.planes[1];
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* row = &yuy2[size_t{y} * w * 2];
        // Each step takes four bytes for two pixels: at x = 2, bytes 4 to 7 go to Y(2), U(1), Y(3)
        // and V(1). The width must be even.
        for (uint32_t x = 0; x < w; x += 2) {
            pic.planes[0].at(x, y) = row[2 * x];
            pic.planes[1].at(x / 2, y) = row[2 * x + 1];
            pic.planes[0].at(x + 1, y) = row[2 * x + 2];
            pic.planes[2].at(x / 2, y) = row[2 * x + 3];
        }
    }
    out.pictures.push_back(std::move(pic));
    return out;
#else
    (void)frame;
    return unavailable("libdv");
#endif
}

// Runs libmpeg2's state machine over the whole stream in one buffer and copies each picture when
// it is due for display, so pictures come out in display order, not coding order.
PeerOutput DecodeWithLibmpeg2(const std::vector<uint8_t>& stream)
{
#ifdef QV_HAVE_LIBMPEG2
    PeerOutput out;
    mpeg2dec_t* dec = mpeg2_init();
    if (!dec) {
        out.error = "mpeg2_init failed";
        return out;
    }
    // Stays valid until mpeg2_close; mpeg2_parse updates what it points to, so it is fetched only
    // once.
    const mpeg2_info_t* info = mpeg2_info(dec);
    // A sequence end code pushes the last picture out of the decoder.
    std::vector<uint8_t> bytes(stream);
    for (uint8_t b : {0x00, 0x00, 0x01, 0xB7, 0x00, 0x00, 0x00, 0x00})
        bytes.push_back(b);
    bool fed = false;
    for (bool done = false; !done;) {
        switch (mpeg2_parse(dec)) {
        // The parser asks for data at the start and again when it has used everything up. The
        // first request gets the whole buffer, the second ends the loop. libmpeg2 keeps pointers
        // into bytes, which therefore must not change or go away before then.
        case STATE_BUFFER:
            if (fed) {
                done = true;
            } else {
                mpeg2_buffer(dec, bytes.data(), bytes.data() + bytes.size());
                fed = true;
            }
            break;
        case STATE_SLICE:
        case STATE_END:
        case STATE_INVALID_END:
            // display_fbuf is null while a picture is decoded but not yet due, as with the first
            // reference picture.
            if (info->display_fbuf && info->sequence) {
                const mpeg2_sequence_t* s = info->sequence;
                OraclePicture pic;
                pic.layout = s->chroma_height == s->height ? (s->chroma_width == s->width ? "yuv444p" : "yuv422p")
                                                            : "yuv420p";
                // Copied at once because the decoder reuses its frame buffers. The sequence's
                // width and height are the coded ones, rounded up to whole macroblocks, so a
                // 1080-line stream gives planes of 1088 lines.
                pic.planes.push_back(copy_plane(info->display_fbuf->buf[0], s->width, s->width, s->height));
                for (int c = 1; c < 3; ++c)
                    pic.planes.push_back(
                        copy_plane(info->display_fbuf->buf[c], s->chroma_width, s->chroma_width, s->chroma_height));
                out.pictures.push_back(std::move(pic));
            }
            break;
        case STATE_INVALID:
            out.error = "libmpeg2 found the stream invalid";
            done = true;
            break;
        default:
            break;
        }
    }
    mpeg2_close(dec);
    return out;
#else
    (void)stream;
    return unavailable("libmpeg2");
#endif
}

// Reads the image through PixelAccess into separate 8-bit planes on the format's own chroma grid,
// with no interpolation. Formats not listed throw, so a test cannot compare on a grid that was
// never chosen for them.
OraclePicture PlanesOfImage(const IMAGE& image)
{
    const uint32_t w = image.format.dimension.width, h = image.format.dimension.height;
    // The defaults describe 4:2:2; the cases below change only what differs. cw and ch are the
    // chroma plane's size, sx and sy the luma pixels per chroma sample. Sizes round down, so a
    // last column or row without a full group gives no chroma sample.
    uint32_t cw = w / 2, ch = h, sx = 2, sy = 1;
    OraclePicture pic;
    switch (image.format.colorFormat) {
    case QV_FORMAT_UYVY:
    case QV_FORMAT_YUY2:
    case QV_FORMAT_YVYU:
    case QV_FORMAT_Y16:
        pic.layout = "yuv422p";
        break;
    case QV_FORMAT_Y41P:
        pic.layout = "yuv411p";
        cw = w / 4;
        sx = 4;
        break;
    case QV_FORMAT_DV12:
        pic.layout = "yuv420p";
        ch = h / 2;
        sy = 2;
        break;
    default:
        throw std::invalid_argument("PlanesOfImage: no native grid for this format");
    }
    const PixelAccess px(image);
    pic.planes.resize(3);
    pic.planes[0] = {w, h, std::vector<uint8_t>(size_t{w} * h)};
    pic.planes[1] = {cw, ch, std::vector<uint8_t>(size_t{cw} * ch)};
    pic.planes[2] = pic.planes[1];
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            pic.planes[0].at(x, y) = static_cast<uint8_t>(px.get(Sample::Y, x, y));
    for (uint32_t y = 0; y < ch; ++y)
        for (uint32_t x = 0; x < cw; ++x) {
            // PixelAccess takes pixel coordinates, so the chroma position is scaled up to the
            // first pixel that shares the sample: (3, 5) in DV12 is read at pixel (6, 10).
            pic.planes[1].at(x, y) = static_cast<uint8_t>(px.get(Sample::U, x * sx, y * sy));
            pic.planes[2].at(x, y) = static_cast<uint8_t>(px.get(Sample::V, x * sx, y * sy));
        }
    return pic;
}

// The const_cast only fits the pointer into IMAGE; PlanesOfImage reads the samples and never
// writes them.
OraclePicture PlanesOfUyvy(const uint8_t* first, ptrdiff_t pitch, uint32_t width, uint32_t lines)
{
    IMAGE image{};
    image.format.colorFormat = QV_FORMAT_UYVY;
    image.format.dimension = {width, lines};
    image.pvPlane[0] = const_cast<uint8_t*>(first);
    image.planeStride[0] = pitch;
    return PlanesOfImage(image);
}

// Splits a buffer of back-to-back JPEG pictures, each from its SOI to its EOI marker. Anything
// unexpected, bytes after the last picture included, gives an empty list instead of the pictures
// found so far. Empty input gives an empty list too.
std::vector<std::vector<uint8_t>> JpegPicturesOf(const std::vector<uint8_t>& f)
{
    std::vector<std::vector<uint8_t>> pictures;
    size_t i = 0;
    while (i + 1 < f.size() && f[i] == 0xFF && f[i + 1] == 0xD8) {
        const size_t start = i;
        i += 2;
        for (;;) {
            if (i + 4 > f.size() || f[i] != 0xFF)
                return {};
            const uint8_t marker = f[i + 1];
            // The length counts its own two bytes but not the marker: a length of 17 moves i by
            // 19. A length reaching past the end is caught by the next bounds test, or after the
            // scan header by the search for EOI.
            i += 2 + (size_t(f[i + 2]) << 8 | f[i + 3]);
            if (marker == 0xDA)
                break;
        }
        // Within the scan data, FF 00 is a stuffed data byte and FF D0 to FF D7 are restart
        // markers, so neither ends it.
        while (i + 1 < f.size() && !(f[i] == 0xFF && f[i + 1] != 0x00 && (f[i + 1] < 0xD0 || f[i + 1] > 0xD7)))
            ++i;
        // The first other marker must be EOI. A picture with a second scan, such as a progressive
        // one, is therefore refused.
        if (i + 1 >= f.size() || f[i + 1] != 0xD9)
            return {};
        i += 2;
        pictures.emplace_back(f.begin() + ptrdiff_t(start), f.begin() + ptrdiff_t(i));
    }
    if (i != f.size())
        return {};
    return pictures;
}

// Throws on differing sizes, since a difference is only defined sample by sample.
PlaneComparison ComparePlanes(const OraclePlane& a, const OraclePlane& b)
{
    if (a.width != b.width || a.height != b.height || a.samples.size() != b.samples.size())
        throw std::invalid_argument("ComparePlanes: the planes differ in size");
    PlaneComparison c;
    double sum = 0;
    for (uint32_t y = 0; y < a.height; ++y)
        for (uint32_t x = 0; x < a.width; ++x) {
            const int d = std::abs(int{a.at(x, y)} - int{b.at(x, y)});
            sum += double(d) * d;
            // The strict comparison keeps the first position in row order when several share the
            // largest difference.
            if (d > c.maxAbsDiff) {
                c.maxAbsDiff = d;
                c.worstX = x;
                c.worstY = y;
            }
        }
    const double mse = a.samples.empty() ? 0 : sum / double(a.samples.size());
    // Identical planes, and empty ones, have no error to divide by and report infinity. A mean
    // squared error of 1 gives 10 * log10(65025), about 48.1 dB.
    c.psnr = mse == 0 ? std::numeric_limits<double>::infinity() : 10 * std::log10(255.0 * 255.0 / mse);
    return c;
}

// Empty input still asks for a one-byte buffer, while place is given the true size of 0. The copy
// is skipped then, because data() of an empty vector may be null.
GuardedSample::GuardedSample(const std::vector<uint8_t>& bytes) : m_buffer(bytes.empty() ? 1 : bytes.size())
{
    unsigned char* p = m_buffer.place(bytes.size(), kEndAtGuard);
    if (!bytes.empty())
        std::memcpy(p, bytes.data(), bytes.size());
}

} // namespace qvts
