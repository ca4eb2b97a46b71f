// Speed of the module's DV rows as a client meets them: the module opened by
// path, the codec component created through DllGetClassObject, DecSetFormat
// on the row ("QVDV", "QV50", "QVH1"), one frame a Decode into UYVY and into
// BGRA. Beside it, in the same process on the same frames, libavcodec's
// dvvideo at one thread and at its automatic threading, each picture copied
// into one contiguous planar buffer (its native layout), and the same
// followed by libswscale into the component's destination (what a client of
// libavcodec pays for that picture). A third line a stream times the
// decoder's own layout against libavcodec's planes alone (see Native).
//
// The streams are made by ffmpeg's dvvideo encoder when the program starts,
// or read from the fixture cache: noisy testsrc2, so that the AC decoder
// meets the code lengths of camera pictures rather than flat areas. Before
// anything is timed each stream's pictures are compared with libavcodec's:
// DV decoders round their IDCTs differently, so agreement is a tolerance,
// not a digest. The component's UYVY is held against libavcodec's planes
// widened to UYVY by repeating each chroma sample: luma alone, and the whole
// picture, whose chroma also carries the component's own interpolation of
// 4:2:0 and 4:1:1 (on noise that alone costs some 25 dB). Its BGRA, which
// the library stores bottom-up, is held against libswscale's: the two
// conversions interpolate chroma and round differently, so that figure
// tells a colour conversion gone wrong, not a decode. A stream whose luma
// does not agree prints no ratio.
//
// The component takes as many workers as the process may use. Its one-worker
// figure is measured with the process held to one processor
// (sched_setaffinity), its all-workers figure with the mask it started
// with: run the program under `taskset -c` to see what a smaller process
// gets. With --cpu-type=<hex> the library's rows are held to that processor
// type (as qvSetCpuType), with --isa=<level> to the type of a processor of
// that level, e.g. --isa=avx2 on a machine with AVX-512, in the program
// and in the module's own copy of the library; the first line printed says
// whether the module's was reached.
//
// After the decoders, the encoders get the same table (EncoderTable below;
// --tables=decode or =encode runs one of them).
#include <sched.h>
#include <sys/resource.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "QVModuleCpuType.h"
#include "QVModuleTestSupport.h"
#include "QVPeerDecoderSession.h"
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_basic/IBasicInterface.h"
#include "qv_basic/IVideoDecoder.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_services/qv_intra_codecs.h"
#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/codec_oracle.h"

namespace {

struct Stream {
    const char* name;
    const char* fourcc; // of the codec row
    int width, height;
    const char* rate;   // of the lavfi source
    const char* pixfmt; // ffmpeg's, handed to its encoder
    size_t frameBytes;
    bool interlaced; // two pictures a frame, coded with +ildct
    bool dv525;      // ffmpeg's 525 4:1:1 frames made DV (APT 0), as the "QVDV" row reads them
    int row = -1;
    std::vector<std::vector<uint8_t>> frames;
};

enum class Destination { Native, Uyvy, Bgra };

const char* NameOf(Destination d)
{
    return d == Destination::Uyvy ? "UYVY" : d == Destination::Bgra ? "BGRA" : "native";
}

int BytesPerPixel(Destination d) { return d == Destination::Bgra ? 4 : 2; }

using qvcvitest::PictureSink;

class Component : public qvcvitest::ComponentDecoder {
public:
    Component(const Stream& s, Destination d)
        : ComponentDecoder(s.frames, s.row, s.width, s.height, qvFourcc(d == Destination::Bgra ? "BGRA" : "UYVY"),
                           s.width * BytesPerPixel(d))
    {
    }
};

// The decoder's own layout, the picture its macroblock save writes before
// any colour or packing conversion. DVCPRO50 and DVCPRO HD save packed
// 4:2:2 straight into a UYVY destination, so there the component's UYVY is
// it. The 25 Mbit/s rows save 4:2:0 (DV12: luma, then Cb and Cr
// interleaved at half height) or packed 4:1:1 (Y41P) into a picture of
// their own, which the component offers no destination for (its decoder
// refuses both formats; the table's first lines show the refusal): those
// are timed through the library's decoder the component wraps, made by the
// same creator and initialised with the stream as DecSetFormat describes
// it, each frame a Decode asked for no colour format, which hands back the
// decoder's own picture.
class Native {
public:
    using Sink = std::function<void(int index, const IMAGE& picture)>;
    Native(const Stream& s) : m_stream(s)
    {
        if (!Own())
            m_component = std::make_unique<Component>(s, Destination::Uyvy);
    }
    // The 25 Mbit/s rows, whose own layout the component does not deliver.
    bool Own() const { return std::strcmp(m_stream.fourcc, "QVDV") == 0; }

    bool Start()
    {
        if (m_component)
            return m_component->Start();
        m_decoder = QuovantSoftware::QueryInterface<QuovantSoftware::IVideoDecoder>(
            QuovantSoftware::TakeOwnership(qvCreateDVDecoder()));
        QV_VIDEO_STREAM_INFO info{};
        info.nativeFormat.dimension = {uint32_t(m_stream.width), uint32_t(m_stream.height)};
        info.compression = QV_VIDEO_DV;
        info.fourcc = qvFourcc("QVDV");
        return m_decoder && m_decoder->Initialize(info, nullptr) == QV_STATUS_OK;
    }

    int Decode(const Sink& sink)
    {
        if (m_component)
            return m_component->Decode([&](int k, const uint8_t* p) {
                if (!sink)
                    return;
                IMAGE im{};
                im.format.colorFormat = QV_FORMAT_UYVY;
                im.format.dimension = {uint32_t(m_stream.width), uint32_t(m_stream.height)};
                im.pvPlane[0] = const_cast<uint8_t*>(p);
                im.planeStride[0] = m_stream.width * 2;
                sink(k, im);
            });
        int pictures = 0;
        for (const std::vector<uint8_t>& f : m_stream.frames) {
            QuovantSoftware::CVideoSample destination;
            destination.GetImage().format.dimension = {uint32_t(m_stream.width), uint32_t(m_stream.height)};
            destination.GetImage().format.colorFormat = QV_FORMAT_NONE;
            QuovantSoftware::CMediaSample source;
            source.SetBufferPointer(const_cast<uint8_t*>(f.data()), f.size());
            source.IncreaseDataSize(f.size());
            if (m_decoder->Decode(&destination, &source) != QV_STATUS_OK)
                continue;
            if (sink)
                sink(pictures, destination.GetImage());
            ++pictures;
        }
        return pictures;
    }

private:
    const Stream& m_stream;
    std::unique_ptr<Component> m_component;
    std::shared_ptr<QuovantSoftware::IVideoDecoder> m_decoder;
};

// Whether the component decodes the stream into the 25 Mbit/s decoder's own
// layout when a client asks for it by FourCC: the evidence behind Native.
// The picture is more than twice the size of either layout at its pitch
// (DV12 a byte a pixel, Y41P 12 bytes for 8).
bool ComponentGivesOwnLayout(const Stream& s, uint32_t fourcc, int pitch)
{
    qvcvi::IVideoDecoder* decoder = qvcvitest::CreateCodecInterface<qvcvi::IVideoDecoder>();
    if (decoder == nullptr)
        return false;
    std::vector<uint8_t> picture(size_t(s.width) * s.height * 4);
    uint8_t* planes[4] = {picture.data(), nullptr, nullptr, nullptr};
    const int pitches[4] = {pitch, 0, 0, 0};
    const bool given = decoder->DecSetFormat(s.row, s.width, s.height) == S_OK &&
                       decoder->Decode(planes, pitches, fourcc, s.frames[0].data(),
                                       int(s.frames[0].size())) == S_OK;
    decoder->Release();
    return given;
}

// libswscale from libavcodec's planes into UYVY or BGRA of the same size,
// BT.601 video range.
class Scaler {
public:
    explicit Scaler(int flags) : m_flags(flags) {}
    ~Scaler() { sws_freeContext(m_sws); }
    bool Convert(const AVFrame& f, Destination d, uint8_t* out)
    {
        const AVPixelFormat to = d == Destination::Bgra ? AV_PIX_FMT_BGRA : AV_PIX_FMT_UYVY422;
        if (m_sws == nullptr) {
            m_sws = sws_getContext(f.width, f.height, AVPixelFormat(f.format), f.width, f.height, to, m_flags, nullptr,
                                   nullptr, nullptr);
            if (m_sws == nullptr)
                return false;
            const int* matrix = sws_getCoefficients(SWS_CS_ITU601);
            sws_setColorspaceDetails(m_sws, matrix, 0, matrix, 0, 0, 1 << 16, 1 << 16);
        }
        uint8_t* dst[4] = {out, nullptr, nullptr, nullptr};
        const int strides[4] = {f.width * BytesPerPixel(d), 0, 0, 0};
        return sws_scale(m_sws, f.data, f.linesize, 0, f.height, dst, strides) == f.height;
    }

private:
    int m_flags;
    SwsContext* m_sws = nullptr;
};

class Libavcodec {
public:
    // The timed peer scales bilinearly, as a client of libswscale mostly does.
    Libavcodec(const Stream& s, int threads, Destination d, int swsFlags = SWS_BILINEAR)
        : m_stream(s), m_session(AV_CODEC_ID_DVVIDEO, threads), m_destination(d), m_scaler(swsFlags)
    {
    }
    bool Start() { return m_session.Start(); }

    // The pictures reach the sink in the destination: planar 8-bit planes
    // one after another for Native.
    int Decode(const PictureSink& sink)
    {
        int pictures = 0;
        m_session.Decode(m_stream.frames, [&](const AVFrame& frame) {
            if (Deliver(frame)) {
                if (sink)
                    sink(pictures, m_picture.data());
                ++pictures;
            }
        });
        return pictures;
    }

    // The chroma subsampling of the last picture, as shifts.
    int ChromaShiftX() const { return m_shiftX; }
    int ChromaShiftY() const { return m_shiftY; }

private:
    bool Deliver(const AVFrame& frame)
    {
        const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AVPixelFormat(frame.format));
        if (desc == nullptr || frame.width != m_stream.width || frame.height != m_stream.height)
            return false;
        m_shiftX = desc->log2_chroma_w;
        m_shiftY = desc->log2_chroma_h;
        const size_t luma = size_t(m_stream.width) * m_stream.height;
        if (m_destination != Destination::Native) {
            m_picture.resize(luma * BytesPerPixel(m_destination));
            return m_scaler.Convert(frame, m_destination, m_picture.data());
        }
        const int cw = m_stream.width >> m_shiftX, ch = m_stream.height >> m_shiftY;
        m_picture.resize(luma + 2 * size_t(cw) * ch);
        uint8_t* out = m_picture.data();
        for (int p = 0; p < 3; ++p) {
            const int w = p ? cw : m_stream.width, h = p ? ch : m_stream.height;
            for (int y = 0; y < h; ++y, out += w)
                std::memcpy(out, frame.data[p] + ptrdiff_t(y) * frame.linesize[p], size_t(w));
        }
        return true;
    }

    const Stream& m_stream;
    qvcvitest::PeerDecoderSession m_session;
    Destination m_destination;
    std::vector<uint8_t> m_picture;
    Scaler m_scaler;
    int m_shiftX = 0, m_shiftY = 0;
};

using qvcvitest::Agreement;
using qvcvitest::Timing;

template <class Side>
Timing Time(Side& side, const Stream& s, int runs)
{
    return qvcvitest::BestOfPasses(
        runs, int(s.frames.size()), [&] { return side.Start(); }, [&] { return side.Decode({}); });
}

// libavcodec's contiguous planes as UYVY, each chroma sample repeated over
// the luma samples it covers.
void WidenToUyvy(const uint8_t* planar, int width, int height, int shiftX, int shiftY, uint8_t* uyvy)
{
    const int cw = width >> shiftX;
    const uint8_t* luma = planar;
    const uint8_t* cb = luma + size_t(width) * height;
    const uint8_t* cr = cb + size_t(cw) * (height >> shiftY);
    for (int y = 0; y < height; ++y) {
        const uint8_t* yl = luma + size_t(y) * width;
        const uint8_t* ul = cb + size_t(y >> shiftY) * cw;
        const uint8_t* vl = cr + size_t(y >> shiftY) * cw;
        uint8_t* o = uyvy + size_t(y) * width * 2;
        for (int x = 0; x < width; x += 2, o += 4) {
            o[0] = ul[x >> shiftX];
            o[1] = yl[x];
            o[2] = vl[x >> shiftX];
            o[3] = yl[x + 1];
        }
    }
}

bool Make(Stream& s, int frames)
{
    qvts::FfmpegFixtureRequest request;
    request.width = s.width;
    request.height = s.height;
    request.rate = s.rate;
    request.frames = frames;
    request.pixelFormat = s.pixfmt;
    request.filters = "noise=alls=16:allf=t";
    request.encoderOptions = "-c:v dvvideo -f dv";
    if (s.interlaced) {
        request.filters += ",tinterlace=interleave_top";
        request.encoderOptions = "-c:v dvvideo -flags +ildct -f dv";
    }
    request.extension = "dv";
    const qvts::CodecFixture fx = qvts::MakeFfmpegFixture(request);
    if (!fx.ok()) {
        std::fprintf(stderr, "%s: %s\n", s.name, fx.error.c_str());
        return false;
    }
    if (fx.stream.size() != s.frameBytes * size_t(frames)) {
        std::fprintf(stderr, "%s: ffmpeg made %zu bytes, not %d frames of %zu\n", s.name, fx.stream.size(), frames,
                     s.frameBytes);
        return false;
    }
    for (size_t offset = 0; offset < fx.stream.size(); offset += s.frameBytes) {
        s.frames.emplace_back(fx.stream.begin() + std::ptrdiff_t(offset),
                              fx.stream.begin() + std::ptrdiff_t(offset + s.frameBytes));
        if (s.dv525)
            for (size_t sequence = 0; sequence < s.frameBytes; sequence += 12000)
                s.frames.back()[sequence + 4] &= 0xF8;
    }
    return true;
}

// With --dump=<file>, every picture made in the check, for each stream the
// decoder's own layout (as Y, Cb, Cr planes), then UYVY, then BGRA: two
// builds' files compared byte for byte tell whether a change moved any
// output.
std::FILE* g_dump = nullptr;

struct Checked {
    bool agree = false;
    Agreement luma, uyvy, bgra;
    // The decoder's own layout against libavcodec's planes, sample for
    // sample: no interpolation on either side.
    bool nativeAgree = false;
    Agreement nativeLuma, nativeChroma;
    std::string nativeRoute;
};

// The component's pictures in both destinations against libavcodec's.
Checked Check(const Stream& s)
{
    Checked c;
    const int frames = int(s.frames.size());
    Libavcodec one(s, 1, Destination::Native), automatic(s, 0, Destination::Native);
    std::vector<std::vector<uint8_t>> reference;
    if (!one.Start() || one.Decode([&](int, const uint8_t* p) {
            const size_t luma = size_t(s.width) * s.height;
            reference.emplace_back(p, p + luma + 2 * (luma >> (one.ChromaShiftX() + one.ChromaShiftY())));
        }) != frames)
        return c;
    bool sameAuto = true;
    if (!automatic.Start() || automatic.Decode([&](int k, const uint8_t* p) {
            sameAuto = sameAuto && std::memcmp(p, reference[size_t(k)].data(), reference[size_t(k)].size()) == 0;
        }) != frames ||
        !sameAuto) {
        std::printf("%s: libavcodec's automatic threading does not give its one-thread pictures\n", s.name);
        return c;
    }

    Native native(s);
    if (native.Own()) {
        const bool pal = s.height == 576;
        const char* own = pal ? "DV12" : "Y41P";
        const bool given = ComponentGivesOwnLayout(s, pal ? qvFourcc("DV12") : qvFourcc("Y41P"),
                                                   pal ? s.width : s.width * 3 / 2);
        c.nativeRoute = std::string("the library's decoder, no colour format asked (the component ") +
                        (given ? "takes " : "refuses ") + own + ")";
    } else {
        c.nativeRoute = "the component's UYVY, which its save writes";
    }
    const int cw = s.width >> one.ChromaShiftX(), ch = s.height >> one.ChromaShiftY();
    const size_t lumaBytes = size_t(s.width) * s.height, chromaBytes = size_t(cw) * ch;
    bool nativeShape = true;
    if (!native.Start() || native.Decode([&](int k, const IMAGE& im) {
            const qvts::OraclePicture ours = qvts::PlanesOfImage(im);
            const uint8_t* ref = reference[size_t(k)].data();
            if (ours.planes[0].samples.size() != lumaBytes || ours.planes[1].samples.size() != chromaBytes) {
                nativeShape = false;
                return;
            }
            c.nativeLuma.Add(ours.planes[0].samples.data(), ref, lumaBytes);
            c.nativeChroma.Add(ours.planes[1].samples.data(), ref + lumaBytes, chromaBytes);
            c.nativeChroma.Add(ours.planes[2].samples.data(), ref + lumaBytes + chromaBytes, chromaBytes);
            if (g_dump)
                for (const qvts::OraclePlane& plane : ours.planes)
                    std::fwrite(plane.samples.data(), 1, plane.samples.size(), g_dump);
        }) != frames) {
        std::printf("%s: the decoder did not decode every frame into its own layout\n", s.name);
        return c;
    }
    c.nativeAgree = nativeShape && c.nativeLuma.worstPsnr >= 45.0 && c.nativeLuma.maxAbsDiff <= 8 &&
                    c.nativeChroma.worstPsnr >= 45.0 && c.nativeChroma.maxAbsDiff <= 8;

    const size_t uyvyBytes = size_t(s.width) * s.height * 2;
    std::vector<uint8_t> widened(uyvyBytes);
    Component uyvy(s, Destination::Uyvy);
    if (!uyvy.Start() || uyvy.Decode([&](int k, const uint8_t* p) {
            WidenToUyvy(reference[size_t(k)].data(), s.width, s.height, one.ChromaShiftX(), one.ChromaShiftY(),
                        widened.data());
            c.luma.Add(p, widened.data(), uyvyBytes, 1, 2);
            c.uyvy.Add(p, widened.data(), uyvyBytes);
            if (g_dump)
                std::fwrite(p, 1, uyvyBytes, g_dump);
        }) != frames) {
        std::printf("%s: the component did not decode every frame into UYVY\n", s.name);
        return c;
    }

    // libswscale's BGRA of the same pictures, alpha left out, with the
    // chroma interpolated at full width and accurate rounding: the closest
    // of its modes to the component's conversion (25-32 dB on these
    // streams, against 20-27 dB bilinear).
    Libavcodec scaled(s, 1, Destination::Bgra, SWS_BILINEAR | SWS_FULL_CHR_H_INT | SWS_ACCURATE_RND);
    std::vector<std::vector<uint8_t>> rgb;
    if (!scaled.Start() || scaled.Decode([&](int, const uint8_t* p) {
            rgb.emplace_back(p, p + size_t(s.width) * s.height * 4);
        }) != frames)
        return c;
    Component bgra(s, Destination::Bgra);
    const size_t row = size_t(s.width) * 4, bgraBytes = row * s.height;
    std::vector<uint8_t> topDown(bgraBytes);
    auto compare = [&](int k, const uint8_t* p) {
        if (g_dump)
            std::fwrite(p, 1, bgraBytes, g_dump);
        for (int y = 0; y < s.height; ++y)
            std::memcpy(topDown.data() + size_t(y) * row, p + size_t(s.height - 1 - y) * row, row);
        for (int ch = 0; ch < 3; ++ch)
            c.bgra.Add(topDown.data(), rgb[size_t(k)].data(), bgraBytes, size_t(ch), 4);
    };
    const int bgraPictures = bgra.Start() ? bgra.Decode(compare) : 0;
    if (bgraPictures != frames) {
        std::printf("%s: the component did not decode every frame into BGRA\n", s.name);
        return c;
    }
    // The IDCT tolerance: decoders that each round to nearest stay within
    // a unit or two of each other.
    c.agree = c.luma.worstPsnr >= 45.0 && c.luma.maxAbsDiff <= 8;
    return c;
}

// The encoders' table: the module's DV encoders (EncSetFormat on the row,
// one UYVY picture an Encode) beside libavcodec's dvvideo encoder at the
// same coded size, handed the same pictures in its own planar layout. The
// sources are the decode table's noisy testsrc2 as 4:2:2; the component
// takes them packed as UYVY, libavcodec as yuv422p, or with the chroma
// averaged down to the stream's 4:2:0 or 4:1:1 (untimed: a client of
// libavcodec holds planar pictures). Each side's frames are decoded back by
// libavcodec and held against the source: luma, and chroma at the source's
// 4:2:2 with each decoded sample repeated over the ones it covers (both
// sides alike), PSNR over the whole stream; for 4:2:0 also chroma against
// the rows the DV line pattern samples (LinePatternRow). The two sides of a
// 4:2:0 stream then code different chroma samples, ours the pattern's rows,
// libavcodec the means of row pairs, and each view favours one of them; so
// libavcodec also codes, untimed, the same pictures with its chroma rows
// taken at the pattern, which puts both encoders on the same samples.
struct EncodeStream {
    const char* name;
    const char* fourcc; // of the codec row
    int width, height;  // the coded size, which both encoders take
    const char* rate;   // of the lavfi source
    AVPixelFormat peerFormat;
    AVRational timeBase; // with size and format, picks libavcodec's profile
    size_t frameBytes;
    bool interlaced; // a field source, coded by libavcodec with +ildct
    int row = -1;
    std::vector<std::vector<uint8_t>> source; // 4:2:2 planes one after another
    std::vector<std::vector<uint8_t>> uyvy;
    std::vector<AVFrame*> planar;
    std::vector<AVFrame*> patterned; // 4:2:0 only: chroma rows at the DV line pattern
    ~EncodeStream()
    {
        for (AVFrame*& f : planar)
            av_frame_free(&f);
        for (AVFrame*& f : patterned)
            av_frame_free(&f);
    }
};

// Called with each frame a pass writes, in order; may be empty.
using FrameSink = std::function<void(const uint8_t* frame, size_t size)>;

class ComponentEncoder {
public:
    // threads 0: the encoder's own count.
    explicit ComponentEncoder(EncodeStream& s, int threads = 0)
        : m_stream(s), m_threads(threads), m_frame(s.frameBytes * 2),
          m_encoder(qvcvitest::CreateCodecInterface<qvcvi::IVideoEncoder>())
    {
    }
    ~ComponentEncoder()
    {
        if (m_encoder)
            m_encoder->Release();
    }
    ComponentEncoder(const ComponentEncoder&) = delete;
    ComponentEncoder& operator=(const ComponentEncoder&) = delete;
    // The encoder counts its workers (those of the process's mask, or the
    // count asked for) here.
    bool Start()
    {
        return m_encoder && m_stream.row >= 0 && m_encoder->EncSetNumThreads(m_threads) == S_OK &&
               m_encoder->EncSetFormat(m_stream.row, m_stream.width, m_stream.height) == S_OK;
    }
    int Encode(const FrameSink& sink)
    {
        const int pitches[4] = {m_stream.width * 2, 0, 0, 0};
        int frames = 0;
        for (std::vector<uint8_t>& picture : m_stream.uyvy) {
            uint8_t* planes[4] = {picture.data(), nullptr, nullptr, nullptr};
            int written = 0;
            if (m_encoder->Encode(m_frame.data(), int(m_frame.size()), &written, planes, pitches, qvFourcc("UYVY")) !=
                    S_OK ||
                size_t(written) != m_stream.frameBytes)
                continue;
            if (sink)
                sink(m_frame.data(), size_t(written));
            ++frames;
        }
        return frames;
    }

private:
    EncodeStream& m_stream;
    int m_threads;
    std::vector<uint8_t> m_frame;
    qvcvi::IVideoEncoder* m_encoder;
};

// libavcodec's dvvideo encoder at thread_count `threads` (0: automatic), on
// the stream's planar pictures or on `pictures`.
class PeerEncoder {
public:
    PeerEncoder(const EncodeStream& s, int threads, const std::vector<AVFrame*>* pictures = nullptr)
        : m_stream(s), m_pictures(pictures ? *pictures : s.planar), m_threads(threads), m_pkt(av_packet_alloc())
    {
    }
    ~PeerEncoder()
    {
        avcodec_free_context(&m_ctx);
        av_packet_free(&m_pkt);
    }
    PeerEncoder(const PeerEncoder&) = delete;
    PeerEncoder& operator=(const PeerEncoder&) = delete;

    bool Start()
    {
        avcodec_free_context(&m_ctx);
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_DVVIDEO);
        m_ctx = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (m_ctx == nullptr || m_pkt == nullptr)
            return false;
        m_ctx->width = m_stream.width;
        m_ctx->height = m_stream.height;
        m_ctx->pix_fmt = m_stream.peerFormat;
        m_ctx->time_base = m_stream.timeBase;
        m_ctx->thread_count = m_threads;
        if (m_stream.interlaced)
            m_ctx->flags |= AV_CODEC_FLAG_INTERLACED_DCT;
        return avcodec_open2(m_ctx, codec, nullptr) == 0;
    }
    int Encode(const FrameSink& sink)
    {
        int frames = 0;
        auto receive = [&] {
            while (avcodec_receive_packet(m_ctx, m_pkt) == 0) {
                if (size_t(m_pkt->size) == m_stream.frameBytes) {
                    if (sink)
                        sink(m_pkt->data, size_t(m_pkt->size));
                    ++frames;
                }
                av_packet_unref(m_pkt);
            }
        };
        int64_t pts = 0;
        for (AVFrame* f : m_pictures) {
            f->pts = pts++;
            if (avcodec_send_frame(m_ctx, f) != 0)
                return frames;
            receive();
        }
        avcodec_send_frame(m_ctx, nullptr);
        receive();
        return frames;
    }

private:
    const EncodeStream& m_stream;
    const std::vector<AVFrame*>& m_pictures;
    int m_threads;
    AVCodecContext* m_ctx = nullptr;
    AVPacket* m_pkt = nullptr;
};

int LinePatternRow(int c, int p);

bool MakeSources(EncodeStream& s, int frames)
{
    qvts::FfmpegFixtureRequest request;
    request.width = s.width;
    request.height = s.height;
    request.rate = s.rate;
    request.frames = frames;
    request.pixelFormat = "yuv422p";
    request.filters = "noise=alls=16:allf=t";
    if (s.interlaced)
        request.filters += ",tinterlace=interleave_top";
    request.encoderOptions = "-f rawvideo";
    request.extension = "yuv";
    const qvts::CodecFixture fx = qvts::MakeFfmpegFixture(request);
    if (!fx.ok()) {
        std::fprintf(stderr, "%s: %s\n", s.name, fx.error.c_str());
        return false;
    }
    const int w = s.width, h = s.height, cw = w / 2;
    const size_t luma = size_t(w) * h, bytes = 2 * luma;
    if (fx.stream.size() != bytes * size_t(frames)) {
        std::fprintf(stderr, "%s: ffmpeg made %zu bytes, not %d pictures of %zu\n", s.name, fx.stream.size(), frames,
                     bytes);
        return false;
    }
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(s.peerFormat);
    for (int k = 0; k < frames; ++k) {
        const uint8_t* src = fx.stream.data() + bytes * size_t(k);
        s.source.emplace_back(src, src + bytes);
        const uint8_t* cb = src + luma;
        const uint8_t* cr = cb + luma / 2;
        std::vector<uint8_t> packed(bytes);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < cw; ++x) {
                uint8_t* o = &packed[(size_t(y) * cw + x) * 4];
                const size_t c = size_t(y) * cw + x;
                o[0] = cb[c];
                o[1] = src[size_t(y) * w + 2 * x];
                o[2] = cr[c];
                o[3] = src[size_t(y) * w + 2 * x + 1];
            }
        s.uyvy.push_back(std::move(packed));

        AVFrame* f = av_frame_alloc();
        if (f == nullptr)
            return false;
        s.planar.push_back(f);
        f->format = s.peerFormat;
        f->width = w;
        f->height = h;
        if (s.interlaced) {
            f->interlaced_frame = 1;
            f->top_field_first = 1;
        }
        if (av_frame_get_buffer(f, 0) != 0)
            return false;
        for (int y = 0; y < h; ++y)
            std::memcpy(f->data[0] + ptrdiff_t(y) * f->linesize[0], src + size_t(y) * w, size_t(w));
        // The 4:2:2 chroma averaged over the samples each of the stream's covers.
        const int sx = desc->log2_chroma_w - 1, sy = desc->log2_chroma_h;
        for (int p = 1; p < 3; ++p) {
            const uint8_t* plane = p == 1 ? cb : cr;
            for (int y = 0; y < h >> sy; ++y)
                for (int x = 0; x < cw >> sx; ++x) {
                    int sum = 0;
                    for (int dy = 0; dy <= sy; ++dy)
                        for (int dx = 0; dx <= sx; ++dx)
                            sum += plane[size_t((y << sy) + dy) * cw + size_t((x << sx) + dx)];
                    const int n = (sy + 1) * (sx + 1);
                    f->data[p][ptrdiff_t(y) * f->linesize[p] + x] = uint8_t((sum + n / 2) / n);
                }
        }
        if (sx != 0 || sy != 1)
            continue;
        // The same picture with each chroma row the one source row that the
        // DV line pattern samples, as the component's load takes it.
        AVFrame* g = av_frame_alloc();
        if (g == nullptr)
            return false;
        s.patterned.push_back(g);
        g->format = f->format;
        g->width = w;
        g->height = h;
        g->interlaced_frame = f->interlaced_frame;
        g->top_field_first = f->top_field_first;
        if (av_frame_get_buffer(g, 0) != 0 || av_frame_copy(g, f) != 0)
            return false;
        for (int p = 1; p < 3; ++p) {
            const uint8_t* plane = p == 1 ? cb : cr;
            for (int y = 0; y < h / 2; ++y)
                std::memcpy(g->data[p] + ptrdiff_t(y) * g->linesize[p], plane + size_t(LinePatternRow(y, p)) * cw,
                            size_t(cw));
        }
    }
    return true;
}

// PSNR of a side's whole stream read back by libavcodec against the source.
struct Quality {
    double sseLuma = 0, sseChroma = 0;
    size_t luma = 0, chroma = 0;
    // 4:2:0 only: each decoded chroma row against the one source row the
    // DV line pattern samples it from (see LinePatternRow).
    double ssePattern = 0;
    size_t pattern = 0;
    int pictures = 0;
    static double Psnr(double sse, size_t n)
    {
        return sse == 0 ? std::numeric_limits<double>::infinity() : 10 * std::log10(255.0 * 255.0 * double(n) / sse);
    }
    double Luma() const { return Psnr(sseLuma, luma); }
    double Chroma() const { return Psnr(sseChroma, chroma); }
    double Pattern() const { return Psnr(ssePattern, pattern); }
};

// The 625-line DV 4:2:0 sampling: within each field the chroma lines
// alternate Cr, Cb from the top, so of every four frame rows of a
// macroblock the first two carry Cr (one a field), the next two Cb, and
// row k of a chroma block is one source row, not a mean of two. libavcodec
// reads block row k as plane row k, sited over frame rows 2k and 2k+1; the
// read-back above holds every stream to that view, which charges a stream
// sampled as the standard says with the displacement of its lines (some
// 10 dB on testsrc2 against the 4:2:2 source before any coding) and lets
// means of two rows of different fields score as exact. This is the frame
// row that plane row `c` of component `p` (1 Cb, 2 Cr) is sampled from.
int LinePatternRow(int c, int p)
{
    const int k = c % 8;
    return 16 * (c / 8) + 4 * (k / 2) + (k & 1) + (p == 1 ? 2 : 0);
}

Quality ReadBack(const EncodeStream& s, const std::vector<std::vector<uint8_t>>& frames)
{
    Quality q;
    qvcvitest::PeerDecoderSession decoder(AV_CODEC_ID_DVVIDEO, 1);
    if (!decoder.Start())
        return q;
    const int w = s.width, h = s.height, cw = w / 2;
    const size_t luma = size_t(w) * h;
    decoder.Decode(frames, [&](const AVFrame& f) {
        const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AVPixelFormat(f.format));
        if (desc == nullptr || f.width != w || f.height != h || size_t(q.pictures) >= s.source.size())
            return;
        const uint8_t* src = s.source[size_t(q.pictures)].data();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double d = double(f.data[0][ptrdiff_t(y) * f.linesize[0] + x]) - src[size_t(y) * w + x];
                q.sseLuma += d * d;
            }
        const int sx = desc->log2_chroma_w - 1, sy = desc->log2_chroma_h;
        for (int p = 1; p < 3; ++p) {
            const uint8_t* plane = src + luma + size_t(p - 1) * (luma / 2);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < cw; ++x) {
                    const double d =
                        double(f.data[p][ptrdiff_t(y >> sy) * f.linesize[p] + (x >> sx)]) - plane[size_t(y) * cw + x];
                    q.sseChroma += d * d;
                }
            if (sx != 0 || sy != 1)
                continue;
            for (int c = 0; c < h / 2; ++c)
                for (int x = 0; x < cw; ++x) {
                    const double d = double(f.data[p][ptrdiff_t(c) * f.linesize[p] + x]) -
                                     plane[size_t(LinePatternRow(c, p)) * cw + x];
                    q.ssePattern += d * d;
                }
            q.pattern += size_t(cw) * (h / 2);
        }
        q.luma += luma;
        q.chroma += luma;
        ++q.pictures;
    });
    return q;
}

// With --workers=<n,n,...>: each stream's encoders at each of those worker
// counts, ours asked for n workers and libavcodec for n slice threads, with
// whether our frames are those of one worker (the DV and DVCPRO50 quantiser
// search gives the same bytes at any count; DVCPRO HD's starts where the
// worker's last segment ended, so its later shares may differ).
struct Sweep {
    int workers;
    Timing ours, lav;
    bool sameBytes;
};

int EncoderTable(const std::string& only, int frames, int runs, const std::vector<int>& workers)
{
    const AVRational pal = {1, 25}, ntsc = {1001, 30000}, p50 = {1, 50};
    EncodeStream streams[] = {
        {"DV25 PAL 4:2:0", "QVDV", 720, 576, "25", AV_PIX_FMT_YUV420P, pal, 144000, true},
        {"DV25 NTSC 4:1:1", "QVDV", 720, 480, "30000/1001", AV_PIX_FMT_YUV411P, ntsc, 120000, true},
        {"DVCPRO50 PAL 4:2:2", "QV50", 720, 576, "25", AV_PIX_FMT_YUV422P, pal, 288000, true},
        {"DVCPRO HD 1080i50", "QVH1", 1440, 1080, "50", AV_PIX_FMT_YUV422P, pal, 576000, true},
        {"DVCPRO HD 720p50", "QVH1", 960, 720, "50", AV_PIX_FMT_YUV422P, p50, 288000, false},
    };
    // The first row of a FourCC: "QVH1" at 50 Hz.
    for (EncodeStream& s : streams)
        s.row = qvcvitest::CodecRow(s.fourcc);
    std::printf("\nEncoders: UYVY into the component, planar into libavcodec's dvvideo (+ildct where the stream is "
                "interlaced); PSNR of each side's stream decoded back by libavcodec against the source\n");
    struct Line {
        const EncodeStream* stream;
        Quality ours, lav;
        Timing ours1, oursAll, lav1, lavAuto;
        std::vector<Sweep> sweep;
    };
    std::vector<Line> lines;
    bool made = true;
    for (EncodeStream& s : streams) {
        if (!only.empty() && std::string(s.name).find(only) == std::string::npos)
            continue;
        if (!MakeSources(s, frames))
            return 1;
        Line line{&s, {}, {}, {}, {}, {}, {}, {}};
        std::vector<std::vector<uint8_t>> ours, lav;
        auto keep = [](std::vector<std::vector<uint8_t>>& to) {
            return [&to](const uint8_t* f, size_t n) { to.emplace_back(f, f + n); };
        };
        ComponentEncoder component(s);
        PeerEncoder peer1(s, 1), peerAuto(s, 0);
        const bool encoded = component.Start() && component.Encode(keep(ours)) == frames && peer1.Start() &&
                             peer1.Encode(keep(lav)) == frames;
        line.ours = ReadBack(s, ours);
        line.lav = ReadBack(s, lav);
        const bool read = encoded && line.ours.pictures == frames && line.lav.pictures == frames;
        std::printf("%-20s %dx%d, %d pictures: luma ours %.2f dB, libavcodec %.2f dB; chroma ours %.2f dB, "
                    "libavcodec %.2f dB%s\n",
                    s.name, s.width, s.height, frames, line.ours.Luma(), line.lav.Luma(), line.ours.Chroma(),
                    line.lav.Chroma(), read ? "" : "  NOT READ BACK: no figures");
        if (read && line.ours.pattern > 0)
            std::printf("%-20s chroma at the DV line pattern: ours %.2f dB, libavcodec %.2f dB\n", "",
                        line.ours.Pattern(), line.lav.Pattern());
        if (read && !s.patterned.empty()) {
            PeerEncoder fed(s, 1, &s.patterned);
            std::vector<std::vector<uint8_t>> same;
            const Quality q = fed.Start() && fed.Encode(keep(same)) == frames ? ReadBack(s, same) : Quality{};
            if (q.pictures == frames)
                std::printf("%-20s libavcodec fed the pattern's chroma rows: luma %.2f dB, chroma at the pattern %.2f "
                            "dB\n",
                            "", q.Luma(), q.Pattern());
            else
                std::printf("%-20s libavcodec fed the pattern's chroma rows: NOT READ BACK\n", "");
        }
        made = made && read;
        if (!read) {
            lines.push_back(line);
            continue;
        }
        auto time = [&](auto& side) {
            return qvcvitest::BestOfPasses(
                runs, frames, [&] { return side.Start(); }, [&] { return side.Encode({}); });
        };
        {
            const qvcvitest::OneProcessor one;
            if (one.held())
                line.ours1 = time(component);
        }
        line.oursAll = time(component);
        line.lav1 = time(peer1);
        line.lavAuto = time(peerAuto);
        for (int n : workers) {
            ComponentEncoder at(s, n);
            PeerEncoder peer(s, n);
            std::vector<std::vector<uint8_t>> got;
            const bool same = at.Start() && at.Encode(keep(got)) == frames && got == ours;
            line.sweep.push_back({n, time(at), time(peer), same});
        }
        lines.push_back(line);
    }
    auto ratio = [](double a, double b) { return a > 0 && b > 0 ? a / b : 0.0; };
    std::printf("\nEncode: CPU ms a frame (getrusage, the whole process) and frames/s, each the best of %d runs over "
                "%d frames; x = libavcodec's figure over ours (above 1: ours is faster); dB: luma PSNR read back\n",
                runs, frames);
    std::printf("%-20s | %8s %8s %7s | %8s %8s | %8s %8s %7s %9s | %7s %7s\n", "stream", "ours 1w", "lav1", "x lav1",
                "1w f/s", "lav1 f/s", "ours f/s", "auto f/s", "x auto", "ours all", "ours dB", "lav dB");
    for (const Line& l : lines)
        std::printf("%-20s | %8.2f %8.2f %7.2f | %8.0f %8.0f | %8.0f %8.0f %7.2f %9.2f | %7.2f %7.2f\n", l.stream->name,
                    l.ours1.cpuMsPerPicture, l.lav1.cpuMsPerPicture,
                    ratio(l.lav1.cpuMsPerPicture, l.ours1.cpuMsPerPicture), l.ours1.fps, l.lav1.fps, l.oursAll.fps,
                    l.lavAuto.fps, ratio(l.oursAll.fps, l.lavAuto.fps), l.oursAll.cpuMsPerPicture, l.ours.Luma(),
                    l.lav.Luma());
    if (!workers.empty()) {
        std::printf("\nEncode by workers: ours asked for n, libavcodec n slice threads; CPU ms a frame and frames/s, "
                    "best of %d runs; x = ours over libavcodec in frames/s; bytes: ours against its frames above\n",
                    runs);
        std::printf("%-20s %3s | %8s %8s | %8s %8s %7s | %s\n", "stream", "n", "ours cpu", "lav cpu", "ours f/s",
                    "lav f/s", "x lav", "bytes");
        for (const Line& l : lines)
            for (const Sweep& w : l.sweep)
                std::printf("%-20s %3d | %8.2f %8.2f | %8.0f %8.0f %7.2f | %s\n", l.stream->name, w.workers,
                            w.ours.cpuMsPerPicture, w.lav.cpuMsPerPicture, w.ours.fps, w.lav.fps,
                            ratio(w.ours.fps, w.lav.fps), w.sameBytes ? "same" : "DIFFERENT");
    }
    return made ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    int runs = 5, frames = 30;
    std::string only; // streams whose name holds it, e.g. under a profiler
    std::string tables = "both";
    std::vector<int> workers; // encoder counts to sweep
    std::string profile;      // ours at all workers into UYVY, BGRA or native, or lav1/lavauto: for a profiler
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (qvcvitest::CommonOption(a, runs)) {
        } else if (a.rfind("--frames=", 0) == 0) {
            frames = std::max(1, std::atoi(a.c_str() + 9));
        } else if (a.rfind("--streams=", 0) == 0) {
            only = a.substr(10);
        } else if (a == "--tables=decode" || a == "--tables=encode" || a == "--tables=both") {
            tables = a.substr(9);
        } else if (a.rfind("--workers=", 0) == 0) {
            for (const char* p = a.c_str() + 10; *p;) {
                char* end = nullptr;
                const long n = std::strtol(p, &end, 10);
                if (end == p || n < 1 || n > 64 || (*end != ',' && *end != '\0')) {
                    std::fprintf(stderr, "%s: worker counts 1 to 64, by commas\n", a.c_str());
                    return 2;
                }
                workers.push_back(int(n));
                p = *end ? end + 1 : end;
            }
        } else if (a == "--profile=UYVY" || a == "--profile=BGRA" || a == "--profile=native" ||
                   a == "--profile=lav1" || a == "--profile=lavauto") {
            profile = a.substr(10);
        } else if (a.rfind("--dump=", 0) == 0) {
            g_dump = std::fopen(a.c_str() + 7, "wb");
            if (g_dump == nullptr) {
                std::perror(a.c_str() + 7);
                return 2;
            }
        } else {
            std::fprintf(stderr,
                         "usage: %s [--cpu-type=<hex> | --isa=<level>] [--runs=<n>] [--frames=<n>] "
                         "[--streams=<part of a name>] [--tables=decode|encode|both] [--workers=<n,n,...>] "
                         "[--profile=UYVY|BGRA|native|lav1|lavauto] [--dump=<file>]\n",
                         argv[0]);
            return 2;
        }
    }
    std::printf("%d processors in the process's mask; \"1w\" runs held to one of them\n",
                qvcvitest::UsableProcessors());
    if (tables == "encode")
        return EncoderTable(only, frames, runs, workers);
    Stream streams[] = {
        {"DV25 PAL 4:2:0", "QVDV", 720, 576, "25", "yuv420p", 144000, false, false},
        {"DV25 NTSC 4:1:1", "QVDV", 720, 480, "30000/1001", "yuv411p", 120000, false, true},
        {"DVCPRO50 PAL 4:2:2", "QV50", 720, 576, "25", "yuv422p", 288000, false, false},
        {"DVCPRO HD 1080i50", "QVH1", 1440, 1080, "50", "yuv422p", 576000, true, false},
        {"DVCPRO HD 720p50", "QVH1", 960, 720, "50", "yuv422p", 288000, false, false},
    };
    // The first row of a FourCC: "QVH1" at 50 Hz reads every DVCPRO HD layout.
    for (Stream& s : streams)
        s.row = qvcvitest::CodecRow(s.fourcc);
    std::printf("rows at processor type 0x%X (%s)\n", unsigned(qvGetCpuType()),
                qvcvitest::FollowCpuType(QV_CONVERT_IMAGE_MODULE));

    bool agree = true;
    struct Line {
        const Stream* stream;
        Destination destination;
        Timing ours1, oursAll, lav1, lav1Dst, lavAuto, lavAutoDst;
    };
    std::vector<Line> lines;
    for (Stream& s : streams) {
        if (!only.empty() && std::string(s.name).find(only) == std::string::npos)
            continue;
        if (!Make(s, frames))
            return 1;
        if (!profile.empty()) {
            // Nothing but the component's decode at all workers, `runs` times
            // ten passes, so that a profile of the process is a profile of it
            // (native: the decoder's own layout, as the table's native rows);
            // or libavcodec's into its planes at one thread or automatic, the
            // peer's side of the same profile.
            Timing t;
            if (profile == "native") {
                Native ours(s);
                t = Time(ours, s, runs * 10);
            } else if (profile.rfind("lav", 0) == 0) {
                Libavcodec lav(s, profile == "lav1" ? 1 : 0, Destination::Native);
                t = Time(lav, s, runs * 10);
            } else {
                Component ours(s, profile == "BGRA" ? Destination::Bgra : Destination::Uyvy);
                t = Time(ours, s, runs * 10);
            }
            std::printf("%-20s %s: %.0f f/s, %.2f CPU ms a frame\n", s.name, profile.c_str(), t.fps, t.cpuMsPerPicture);
            continue;
        }
        const Checked c = Check(s);
        std::printf("%-20s %dx%d, %zu frames: luma %s; UYVY %s against libavcodec; BGRA %s against libswscale%s\n",
                    s.name, s.width, s.height, s.frames.size(), c.luma.Text().c_str(), c.uyvy.Text().c_str(),
                    c.bgra.Text().c_str(), c.agree ? "" : "  DIFFERENT: no ratios");
        std::printf("%-20s native: %s; luma %s, chroma %s against libavcodec's planes%s\n", "",
                    c.nativeRoute.c_str(), c.nativeLuma.Text().c_str(), c.nativeChroma.Text().c_str(),
                    c.nativeAgree ? "" : "  DIFFERENT: no ratios");
        agree = agree && c.agree;
        Libavcodec lav1(s, 1, Destination::Native), lavAuto(s, 0, Destination::Native);
        const Timing tLav1 = Time(lav1, s, runs), tLavAuto = Time(lavAuto, s, runs);
        {
            // Against libavcodec's planes alone: its own layout too.
            Line line{&s, Destination::Native, {}, {}, tLav1, tLav1, tLavAuto, tLavAuto};
            Native ours(s);
            {
                const qvcvitest::OneProcessor one;
                if (one.held())
                    line.ours1 = Time(ours, s, runs);
            }
            line.oursAll = Time(ours, s, runs);
            if (!c.agree || !c.nativeAgree)
                line.ours1 = line.oursAll = {};
            lines.push_back(line);
        }
        for (Destination d : {Destination::Uyvy, Destination::Bgra}) {
            Line line{&s, d, {}, {}, tLav1, {}, tLavAuto, {}};
            Component ours(s, d);
            {
                const qvcvitest::OneProcessor one;
                if (one.held())
                    line.ours1 = Time(ours, s, runs);
            }
            line.oursAll = Time(ours, s, runs);
            Libavcodec lav1Dst(s, 1, d), lavAutoDst(s, 0, d);
            line.lav1Dst = Time(lav1Dst, s, runs);
            line.lavAutoDst = Time(lavAutoDst, s, runs);
            if (!c.agree)
                line.ours1 = line.oursAll = {};
            lines.push_back(line);
        }
    }

    if (!profile.empty())
        return 0;
    if (g_dump)
        std::fclose(g_dump);
    auto ratio = [](double a, double b) { return a > 0 && b > 0 ? a / b : 0.0; };
    std::printf("\nCPU ms a frame (getrusage, the whole process) and frames/s, each the best of %d runs over %d "
                "frames; x = libavcodec's figure over ours (above 1: ours is faster); native rows against "
                "libavcodec's planes with no libswscale, so their +sws columns repeat the others\n",
                runs, frames);
    // "auto cpu": libavcodec's processor time at its automatic threading,
    // beside ours at all workers: whether either side's grows with threads.
    std::printf("%-20s %-6s | %8s %8s %8s %9s %8s %7s %7s | %8s %8s %8s %8s %7s %7s\n", "stream", "dst", "ours 1w",
                "lav1", "lav1+sws", "ours all", "auto cpu", "x lav1", "x +sws", "ours f/s", "1w f/s", "auto f/s",
                "+sws f/s", "x auto", "x +sws");
    for (const Line& l : lines) {
        std::printf(
            "%-20s %-6s | %8.2f %8.2f %8.2f %9.2f %8.2f %7.2f %7.2f | %8.0f %8.0f %8.0f %8.0f %7.2f %7.2f\n",
            l.stream->name, NameOf(l.destination), l.ours1.cpuMsPerPicture, l.lav1.cpuMsPerPicture,
            l.lav1Dst.cpuMsPerPicture, l.oursAll.cpuMsPerPicture, l.lavAuto.cpuMsPerPicture,
            ratio(l.lav1.cpuMsPerPicture, l.ours1.cpuMsPerPicture),
            ratio(l.lav1Dst.cpuMsPerPicture, l.ours1.cpuMsPerPicture), l.oursAll.fps, l.ours1.fps, l.lavAuto.fps,
            l.lavAutoDst.fps, ratio(l.oursAll.fps, l.lavAuto.fps), ratio(l.oursAll.fps, l.lavAutoDst.fps));
    }
    const int decoded = agree ? 0 : 1;
    return tables == "both" ? std::max(decoded, EncoderTable(only, frames, runs, workers)) : decoded;
}
