// Speed of the QVMJ encoder core beside TurboJPEG on one 1920 x 1080 4:2:2
// picture (ffmpeg's testsrc2 as UYVY), in one process: our core from the
// UYVY lines against tjCompressFromYUVPlanes from the same picture's 4:2:2
// planes, TurboJPEG's quality chosen so that its picture is the size of
// ours; then the codec object's decode of our frame into UYVY on all
// threads against TurboJPEG's decode of the same frame into planes. Each
// pair runs hot (the same frame again) and cold (source and output flushed
// from the caches before each call); ours on one thread and on all (up to
// 8), the peer always on one, having no threads inside a picture. Before
// any timing both pictures are decoded by TurboJPEG and by our decoder
// core, which must agree within the oracle bound (max |d| 3, 45 dB) or the
// program stops. Mpixel/s of both sides, the ratio ours / peer (above 1:
// ours is faster) and the agreement are printed at the end.
#include <benchmark/benchmark.h>
#include <immintrin.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_basic/IVideoDecoder.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_services/qv_intra_codecs.h"
#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/codec_oracle.h"
#include "qvmj/CDecoderQVMJMultiThreads.h"
#include "qvmj/CEncoderQVMJMultiThreads.h"
#include "qvmj_benchmark_pairs.h"

namespace {

using namespace qvmj_bench;

using namespace QuovantSoftware;
using namespace QuovantSoftware::qvmj;

constexpr uint32_t kW = 1920, kH = 1080;
constexpr double kMpix = double(kW) * kH / 1e6;
constexpr uint32_t kOurQuality = 8000;

std::vector<uint8_t> g_uyvy;             // the source picture
std::vector<uint8_t> g_y, g_cb, g_cr;    // the same as 4:2:2 planes

// Our core, one frame of the UYVY source per call into a buffer owned here.
class OurEncoder {
public:
    explicit OurEncoder(size_t threads) : m_out(size_t(kW) * kH * 4)
    {
        // One thread is the threaded core with no workers, as the codec
        // object makes it on a one-core machine.
        m_enc = std::make_unique<CEncoderQVMJMultiThreads>(threads);
        m_enc->Init(nullptr, nullptr);
    }
    bool Encode()
    {
        BITMAPINFOHEADER in{40, int32_t(kW), int32_t(kH), 1, 16, qvFourcc("UYVY"), uint32_t(g_uyvy.size()), 0, 0, 0, 0};
        BITMAPINFOHEADER out{40, int32_t(kW), int32_t(kH), 1, 24, qvFourcc("QVMJ"), uint32_t(m_out.size()), 0, 0, 0, 0};
        ICCOMPRESS ic{};
        ic.dwFlags = 1;
        ic.lpbiOutput = &out;
        ic.lpOutput = m_out.data();
        ic.lpbiInput = &in;
        ic.lpInput = g_uyvy.data();
        ic.lFrameNum = 1;
        ic.dwQuality = kOurQuality;
        uint8_t* planes[2] = {g_uyvy.data(), nullptr};
        const ptrdiff_t pitches[2] = {ptrdiff_t(kW) * 2, 0};
        if (m_enc->Compress(&ic, planes, pitches, QV_VIDEO_ENCODE_NO_FLAGS, Frame, Frame) != S_OK)
            return false;
        m_size = out.biSizeImage;
        return true;
    }
    std::vector<uint8_t> Coded() const { return {m_out.begin(), m_out.begin() + ptrdiff_t(m_size)}; }
    void FlushAll() { Flush(g_uyvy.data(), g_uyvy.size()), Flush(m_out.data(), m_size); }

private:
    std::unique_ptr<CEncoderQVMJMultiThreads> m_enc;
    std::vector<uint8_t> m_out;
    size_t m_size = 0;
};

struct TurboEncoder {
    tjhandle h = tjInitCompress();
    int quality = 90;
    std::vector<uint8_t> out = std::vector<uint8_t>(tjBufSizeYUV2(int(kW), 1, int(kH), TJSAMP_422) * 2);
    unsigned long size = 0;
    ~TurboEncoder() { tjDestroy(h); }
    bool Encode()
    {
        const unsigned char* planes[3] = {g_y.data(), g_cb.data(), g_cr.data()};
        const int strides[3] = {int(kW), int(kW / 2), int(kW / 2)};
        unsigned char* buffer = out.data();
        size = out.size();
        return tjCompressFromYUVPlanes(h, planes, int(kW), strides, int(kH), TJSAMP_422, &buffer, &size, quality,
                                       TJFLAG_NOREALLOC) == 0;
    }
    std::vector<uint8_t> Coded() const { return {out.begin(), out.begin() + ptrdiff_t(size)}; }
    void FlushAll()
    {
        Flush(g_y.data(), g_y.size()), Flush(g_cb.data(), g_cb.size()), Flush(g_cr.data(), g_cr.size());
        Flush(out.data(), size);
    }
};

// The codec object as the video codec component drives it, into UYVY.
class OurDecoder {
public:
    explicit OurDecoder(std::vector<uint8_t> frame) : m_frame(std::move(frame)), m_out(size_t(kW) * kH * 2)
    {
        m_object = qvCreateMJPGDecoder();
        void* p = nullptr;
        if (m_object && m_object->QueryInterface(IVideoDecoder_GUID, &p) == QV_STATUS_OK) {
            m_dec = static_cast<IVideoDecoder*>(p);
            QV_VIDEO_STREAM_INFO s{};
            s.nativeFormat.dimension = {kW, kH};
            s.compression = QV_VIDEO_MJPEG;
            if (m_dec->Initialize(s, nullptr) != QV_STATUS_OK)
                m_dec = nullptr;
        }
    }
    ~OurDecoder()
    {
        if (m_object)
            m_object->Destroy();
    }
    bool Decode()
    {
        if (!m_dec)
            return false;
        CVideoSample destination;
        IMAGE& image = destination.GetImage();
        image.format.colorFormat = QV_FORMAT_UYVY;
        image.format.dimension = {kW, kH};
        image.pvPlane[0] = m_out.data();
        image.planeStride[0] = ptrdiff_t(kW) * 2;
        CMediaSample source;
        source.SetBufferPointer(m_frame.data(), m_frame.size());
        source.IncreaseDataSize(m_frame.size());
        return m_dec->Decode(&destination, &source) == QV_STATUS_OK;
    }
    const std::vector<uint8_t>& out() const { return m_out; }
    void FlushAll() { Flush(m_frame.data(), m_frame.size()), Flush(m_out.data(), m_out.size()); }

private:
    std::vector<uint8_t> m_frame;
    std::vector<uint8_t> m_out;
    IBasicInterface* m_object = nullptr;
    IVideoDecoder* m_dec = nullptr;
};

struct TurboDecoder {
    tjhandle d = tjInitDecompress();
    std::vector<uint8_t> frame;
    std::vector<uint8_t> y = std::vector<uint8_t>(size_t(kW) * kH), u = std::vector<uint8_t>(size_t(kW / 2) * kH),
                         v = std::vector<uint8_t>(size_t(kW / 2) * kH);
    ~TurboDecoder() { tjDestroy(d); }
    bool Decode()
    {
        unsigned char* planes[3] = {y.data(), u.data(), v.data()};
        int strides[3] = {int(kW), int(kW / 2), int(kW / 2)};
        // Our pictures end in zero padding before the EOI: a warning only.
        return tjDecompressToYUVPlanes(d, frame.data(), (unsigned long)frame.size(), planes, int(kW), strides,
                                       int(kH), 0) == 0 ||
               tjGetErrorCode(d) == TJERR_WARNING;
    }
    void FlushAll()
    {
        Flush(frame.data(), frame.size()), Flush(y.data(), y.size()), Flush(u.data(), u.size()),
            Flush(v.data(), v.size());
    }
};

qvts::OraclePicture PlanesOfUyvy(const std::vector<uint8_t>& uyvy)
{
    return qvts::PlanesOfUyvy(uyvy.data(), ptrdiff_t(kW) * 2, kW, kH);
}

// Our decoder core's UYVY of a baseline picture.
std::vector<uint8_t> DecodeWithOurCore(const std::vector<uint8_t>& jpeg)
{
    CDecoderQVMJSingleThread dec;
    dec.Init(nullptr, nullptr);
    std::vector<uint8_t> uyvy(size_t(kW) * kH * 2);
    BITMAPINFOHEADER in{40, int32_t(kW), int32_t(kH), 1, 24, qvFourcc("QVMJ"), uint32_t(jpeg.size()), 0, 0, 0, 0};
    BITMAPINFOHEADER out{40, int32_t(kW), int32_t(kH), 1, 16, qvFourcc("UYVY"), uint32_t(uyvy.size()), 0, 0, 0, 0};
    ICDECOMPRESS ic{0, &in, const_cast<uint8_t*>(jpeg.data()), &out, uyvy.data(), 0};
    if (dec.Decompress(&ic, QV_VIDEO_DECODE_NO_FLAGS) != S_OK)
        return {};
    return uyvy;
}

struct Agreement {
    bool within = false;
    std::string text;
};

// TurboJPEG's planes of the picture against our decoder core's.
Agreement Agree(const std::vector<uint8_t>& jpeg)
{
    const qvts::PeerOutput tj = qvts::DecodeWithTurboJpeg(jpeg);
    const std::vector<uint8_t> ours = DecodeWithOurCore(jpeg);
    if (!tj.ok() || ours.empty())
        return {false, "no decode: " + tj.error};
    const qvts::OraclePicture mine = PlanesOfUyvy(ours);
    int worst = 0;
    double psnr = 1e9;
    for (int c = 0; c < 3; ++c) {
        const qvts::PlaneComparison r = qvts::ComparePlanes(tj.pictures[0].planes[c], mine.planes[c]);
        worst = std::max(worst, r.maxAbsDiff);
        psnr = std::min(psnr, r.psnr);
    }
    char t[96];
    std::snprintf(t, sizeof t, "max |d| %d, %.1f dB", worst, std::min(psnr, 99.0));
    return {worst <= 3 && psnr >= 45, t};
}

bool MakePicture()
{
    qvts::TempDir dir;
    const auto raw = dir.path() / "src.uyvy";
    if (qvts::RunCommand("ffmpeg -v error -f lavfi -i testsrc2=size=1920x1080 -frames:v 1 -pix_fmt uyvy422 "
                         "-f rawvideo -y " +
                         qvts::ShellQuote(raw.string()) + " 2>&1")
            .exitCode != 0)
        return false;
    std::ifstream in(raw, std::ios::binary);
    g_uyvy.assign(std::istreambuf_iterator<char>(in), {});
    if (g_uyvy.size() != size_t(kW) * kH * 2)
        return false;
    const qvts::OraclePicture planes = PlanesOfUyvy(g_uyvy);
    g_y = planes.planes[0].samples;
    g_cb = planes.planes[1].samples;
    g_cr = planes.planes[2].samples;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (!MakePicture()) {
        std::fprintf(stderr, "ffmpeg is needed to make the picture\n");
        return 1;
    }
    const size_t all = std::min<size_t>(QV_QVMJ_MAX_THREADS, std::max(1u, std::thread::hardware_concurrency()));
    static OurEncoder one(1), many(all);
    static TurboEncoder turbo;
    if (!one.Encode() || !many.Encode()) {
        std::fprintf(stderr, "our encode failed\n");
        return 1;
    }
    if (one.Coded() != many.Coded()) {
        std::fprintf(stderr, "our frames of 1 and %zu threads differ\n", all);
        return 1;
    }
    const std::vector<uint8_t> ours = one.Coded();
    // TurboJPEG's quality whose picture comes nearest to ours in size.
    int chosen = 1;
    long best = -1;
    for (int q = 1; q <= 100; ++q) {
        turbo.quality = q;
        if (!turbo.Encode())
            return 1;
        const long gap = std::labs(long(turbo.size) - long(ours.size()));
        if (best < 0 || gap < best)
            best = gap, chosen = q;
    }
    turbo.quality = chosen;
    turbo.Encode();
    const std::vector<uint8_t> peer = turbo.Coded();

    const Agreement ourAgreement = Agree(ours), peerAgreement = Agree(peer);
    if (!ourAgreement.within || !peerAgreement.within) {
        std::fprintf(stderr, "outside the oracle bound: ours %s; TurboJPEG's %s\n", ourAgreement.text.c_str(),
                     peerAgreement.text.c_str());
        return 1;
    }
    char encodeNote[160];
    std::snprintf(encodeNote, sizeof encodeNote, "ours q%u %zu B: %s | TJ q%d %zu B: %s", kOurQuality, ours.size(),
                  ourAgreement.text.c_str(), chosen, peer.size(), peerAgreement.text.c_str());

    // The decode pair on our frame (its 8-entry segment table lets the
    // object's threads share the picture).
    static OurDecoder decoder(ours);
    static TurboDecoder turboDec;
    turboDec.frame = ours;
    if (!decoder.Decode() || !turboDec.Decode()) {
        std::fprintf(stderr, "a decode of our frame failed\n");
        return 1;
    }
    const qvts::OraclePicture decoded = PlanesOfUyvy(decoder.out());
    int worst = 0;
    double psnr = 1e9;
    const std::vector<uint8_t>* tjPlanes[3] = {&turboDec.y, &turboDec.u, &turboDec.v};
    for (int c = 0; c < 3; ++c) {
        qvts::OraclePlane p{decoded.planes[c].width, decoded.planes[c].height, *tjPlanes[c]};
        const qvts::PlaneComparison r = qvts::ComparePlanes(p, decoded.planes[c]);
        worst = std::max(worst, r.maxAbsDiff);
        psnr = std::min(psnr, r.psnr);
    }
    if (worst > 3 || psnr < 45) {
        std::fprintf(stderr, "our decode is outside the oracle bound: max |d| %d, %.1f dB\n", worst, psnr);
        return 1;
    }
    char decodeNote[96];
    std::snprintf(decodeNote, sizeof decodeNote, "max |d| %d, %.1f dB", worst, std::min(psnr, 99.0));

    for (bool cold : {false, true}) {
        const std::string cache = cold ? "cold" : "hot";
        for (OurEncoder* enc : {&one, &many}) {
            const std::string key =
                "encode vs tjCompressFromYUVPlanes|" + std::to_string(enc == &one ? 1 : all) + "|" + cache;
            g_rows[key].agreement = encodeNote;
            Side(key, true, cold, [enc] { return enc->Encode(); }, [enc] { enc->FlushAll(); });
            Side(key, false, cold, [] { return turbo.Encode(); }, [] { turbo.FlushAll(); });
        }
        const std::string key = "object decode vs tjDecompressToYUVPlanes|" + std::to_string(all) + "|" + cache;
        g_rows[key].agreement = decodeNote;
        Side(key, true, cold, [] { return decoder.Decode(); }, [] { decoder.FlushAll(); });
        Side(key, false, cold, [] { return turboDec.Decode(); }, [] { turboDec.FlushAll(); });
    }

    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n1920x1080 4:2:2 testsrc2; threads: ours (peer always 1)\n");
    PrintRows(42, kMpix);
    return 0;
}
