// Speed of the module's motion-JPEG row as a client meets it: the module
// opened by path, the codec component created through DllGetClassObject,
// DecSetFormat on the "QVMJ" row, one picture a Decode into UYVY and into
// BGRA, at one worker (the process held to one processor) and at all the
// process's mask gives. Beside it, in the same process on the same
// pictures, TurboJPEG on one thread and on as many threads as the mask
// holds, each thread its own decoder and one whole picture at a time (it has
// no threads inside a picture): into its 4:2:2 planes, the layout UYVY
// packs without loss, and into BGRA.
//
// The pictures are 1920 x 1080 4:2:2 JPEGs made when the program starts
// from noisy testsrc2, so that the entropy decoder meets the code lengths of
// camera pictures: by cjpeg at quality 90 with its standard tables (a
// picture from elsewhere, one scan the decoder walks on one worker), and by
// the row's own encoder at quality 5000 (the scale of cjpeg's quality 90
// on the same base tables) from the same source as UYVY (its
// pictures carry the segment table the decoder shares among its workers;
// TurboJPEG reads them as any baseline JPEG). Before anything is timed every
// picture is compared with TurboJPEG's: UYVY against its planes packed,
// BGRA (which the library stores bottom-up) against its BGRA, which is JFIF
// full range where ours is BT.601 video range, and against TurboJPEG's
// planes taken through BT.601 here (chroma repeated over its two samples),
// which tells a colour conversion gone wrong from a convention.
// With --cpu-type=<hex> the library's rows are held to that processor type,
// with --isa=<level> (e.g. avx2) to the type of a processor of that level,
// in the program and in the module's own copy of the library; the line
// "rows at processor type" says whether the module's was reached.
#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "QVModuleCpuType.h"
#include "QVModuleTestSupport.h"
#include "QVPeerDecoderSession.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_test_system/codec_fixture.h"

namespace {

using qvcvitest::Agreement;
using qvcvitest::Timing;

constexpr int W = 1920, H = 1080;

using Pictures = std::vector<std::vector<uint8_t>>;

enum class Destination { Uyvy, Bgra };

const char* NameOf(Destination d) { return d == Destination::Bgra ? "BGRA" : "UYVY"; }

size_t PictureBytes(Destination d) { return size_t(W) * H * (d == Destination::Bgra ? 4 : 2); }

using qvcvitest::PictureSink;

class Component : public qvcvitest::ComponentDecoder {
public:
    Component(const Pictures& jpegs, Destination d, int row)
        : ComponentDecoder(jpegs, row, W, H, qvFourcc(d == Destination::Bgra ? "BGRA" : "UYVY"),
                           W * (d == Destination::Bgra ? 4 : 2))
    {
    }
};

// One TurboJPEG decoder and its output: 4:2:2 planes for UYVY, or BGRA.
class Turbo {
public:
    explicit Turbo(Destination d)
        : m_destination(d), m_handle(tjInitDecompress()),
          m_out(d == Destination::Bgra ? PictureBytes(d) : size_t(W) * H * 2)
    {
    }
    ~Turbo()
    {
        if (m_handle)
            tjDestroy(m_handle);
    }
    Turbo(const Turbo&) = delete;
    Turbo& operator=(const Turbo&) = delete;

    // A warning still gives the whole picture (the row's encoder leaves a
    // few bytes of padding before EOI, which TurboJPEG warns of).
    bool Decode(const std::vector<uint8_t>& jpeg)
    {
        if (m_handle == nullptr)
            return false;
        const auto size = static_cast<unsigned long>(jpeg.size());
        unsigned char* planes[3] = {m_out.data(), m_out.data() + size_t(W) * H, m_out.data() + size_t(W) * H * 3 / 2};
        int strides[3] = {W, W / 2, W / 2};
        const int r = m_destination == Destination::Bgra
                          ? tjDecompress2(m_handle, jpeg.data(), size, m_out.data(), W, W * 4, H, TJPF_BGRA, 0)
                          : tjDecompressToYUVPlanes(m_handle, jpeg.data(), size, planes, W, strides, H, 0);
        if (r == 0)
            return true;
        if (tjGetErrorCode(m_handle) != TJERR_WARNING)
            return false;
        m_warning = tjGetErrorStr2(m_handle);
        return true;
    }
    const std::string& Warning() const { return m_warning; }
    // The last picture's 4:2:2 planes one after another (UYVY destination).
    const uint8_t* Planes() const { return m_out.data(); }
    // The last picture in the destination's layout (the planes packed as UYVY).
    const uint8_t* Picture()
    {
        if (m_destination == Destination::Bgra)
            return m_out.data();
        m_packed.resize(PictureBytes(Destination::Uyvy));
        const uint8_t* y = m_out.data();
        const uint8_t* u = y + size_t(W) * H;
        const uint8_t* v = u + size_t(W) * H / 2;
        for (size_t i = 0; i < size_t(W) * H / 2; ++i) {
            m_packed[4 * i] = u[i];
            m_packed[4 * i + 1] = y[2 * i];
            m_packed[4 * i + 2] = v[i];
            m_packed[4 * i + 3] = y[2 * i + 1];
        }
        return m_packed.data();
    }

private:
    Destination m_destination;
    tjhandle m_handle;
    std::vector<uint8_t> m_out, m_packed;
    std::string m_warning;
};

// TurboJPEG on `threads` threads at once, each its own decoder decoding
// every picture in turn: a pass makes threads x pictures.
class TurboThreads {
public:
    TurboThreads(const Pictures& jpegs, Destination d, int threads) : m_jpegs(jpegs)
    {
        for (int t = 0; t < threads; ++t)
            m_turbo.push_back(std::make_unique<Turbo>(d));
    }
    bool Start() { return true; }
    // The sink sees the first thread's pictures.
    int Decode(const PictureSink& sink)
    {
        if (m_turbo.size() == 1)
            return Run(*m_turbo[0], sink);
        std::atomic<int> pictures{0};
        std::vector<std::thread> threads;
        for (size_t t = 0; t < m_turbo.size(); ++t)
            threads.emplace_back([&, t] { pictures += Run(*m_turbo[t], t == 0 ? sink : PictureSink{}); });
        for (std::thread& t : threads)
            t.join();
        return pictures;
    }

private:
    int Run(Turbo& turbo, const PictureSink& sink)
    {
        int pictures = 0;
        for (const std::vector<uint8_t>& j : m_jpegs) {
            if (!turbo.Decode(j))
                continue;
            if (sink)
                sink(pictures, turbo.Picture());
            ++pictures;
        }
        return pictures;
    }

    const Pictures& m_jpegs;
    std::vector<std::unique_ptr<Turbo>> m_turbo;
};

// The lavfi source of the pictures, `count` of them in ffmpeg's pixel format.
qvts::CodecFixture Source(int count, const char* pixelFormat)
{
    qvts::FfmpegFixtureRequest request;
    request.width = W;
    request.height = H;
    request.frames = count;
    request.pixelFormat = pixelFormat;
    request.filters = "noise=alls=16:allf=t";
    request.encoderOptions = "-f rawvideo";
    request.extension = "raw";
    return qvts::MakeFfmpegFixture(request);
}

// True when TurboJPEG reads every picture as one W x H 4:2:2 picture.
bool AllW422(const Pictures& jpegs)
{
    tjhandle h = tjInitDecompress();
    bool ok = h != nullptr;
    for (const std::vector<uint8_t>& j : jpegs) {
        int w = 0, ht = 0, sub = -1, space = -1;
        ok = ok && tjDecompressHeader3(h, j.data(), static_cast<unsigned long>(j.size()), &w, &ht, &sub, &space) == 0 &&
             w == W && ht == H && sub == TJSAMP_422;
    }
    if (h)
        tjDestroy(h);
    return ok;
}

// `count` noisy testsrc2 pictures, each through cjpeg.
bool MakeCjpegPictures(int count, Pictures& jpegs)
{
    const qvts::CodecFixture fx = Source(count, "rgb24");
    const size_t bytes = size_t(W) * H * 3;
    if (!fx.ok() || fx.stream.size() != bytes * size_t(count)) {
        std::fprintf(stderr, "ffmpeg did not make the pictures: %s\n", fx.error.c_str());
        return false;
    }
    const qvts::TempDir dir;
    const auto ppm = dir.path() / "src.ppm", jpg = dir.path() / "pic.jpg";
    for (int k = 0; k < count; ++k) {
        {
            std::ofstream out(ppm, std::ios::binary);
            out << "P6\n" << W << ' ' << H << "\n255\n";
            out.write(reinterpret_cast<const char*>(fx.stream.data() + bytes * size_t(k)), std::streamsize(bytes));
        }
        const qvts::CommandResult r =
            qvts::RunCommand("cjpeg -sample 2x1 -quality 90 -outfile " + qvts::ShellQuote(jpg.string()) + " " +
                             qvts::ShellQuote(ppm.string()) + " 2>&1");
        if (r.exitCode != 0) {
            std::fprintf(stderr, "cjpeg: %s\n", r.output.c_str());
            return false;
        }
        std::ifstream in(jpg, std::ios::binary);
        jpegs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return AllW422(jpegs);
}

// The same source as UYVY through the row's encoder, one picture (not two
// fields) an Encode.
bool MakeOwnPictures(int count, int row, Pictures& jpegs)
{
    qvts::CodecFixture fx = Source(count, "uyvy422");
    const size_t bytes = PictureBytes(Destination::Uyvy);
    if (!fx.ok() || fx.stream.size() != bytes * size_t(count)) {
        std::fprintf(stderr, "ffmpeg did not make the pictures: %s\n", fx.error.c_str());
        return false;
    }
    qvcvi::IVideoEncoder* encoder = qvcvitest::CreateCodecInterface<qvcvi::IVideoEncoder>();
    bool ok = encoder && encoder->EncSetFormat(row, W, H) == S_OK && encoder->EncSetQuality(5000) == S_OK;
    std::vector<uint8_t> out(bytes * 2);
    const int pitches[4] = {W * 2, 0, 0, 0};
    for (int k = 0; ok && k < count; ++k) {
        uint8_t* planes[4] = {fx.stream.data() + bytes * size_t(k), nullptr, nullptr, nullptr};
        int written = 0;
        ok = encoder->Encode(out.data(), int(out.size()), &written, planes, pitches, qvFourcc("UYVY")) == S_OK;
        if (ok)
            jpegs.emplace_back(out.begin(), out.begin() + written);
    }
    if (encoder)
        encoder->Release();
    return ok && AllW422(jpegs);
}

// BT.601 video range from 4:2:2 planes into BGRA, each chroma sample over
// the two luma samples it covers (ours interpolates the odd ones: on the
// saturated edges of testsrc2 that alone moves a sample by up to 200).
void Bt601Bgra(const uint8_t* planes, uint8_t* bgra)
{
    const uint8_t* y = planes;
    const uint8_t* u = y + size_t(W) * H;
    const uint8_t* v = u + size_t(W) * H / 2;
    auto clamp = [](double x) { return uint8_t(std::lround(std::min(255.0, std::max(0.0, x)))); };
    for (size_t i = 0; i < size_t(W) * H; ++i) {
        const double l = 1.164383 * (y[i] - 16.0), cb = u[i / 2] - 128.0, cr = v[i / 2] - 128.0;
        bgra[4 * i] = clamp(l + 2.017232 * cb);
        bgra[4 * i + 1] = clamp(l - 0.391762 * cb - 0.812968 * cr);
        bgra[4 * i + 2] = clamp(l + 1.596027 * cr);
        bgra[4 * i + 3] = 255;
    }
}

// The component's pictures in the destination against TurboJPEG's; for
// BGRA, also against TurboJPEG's planes through BT.601.
struct Checked {
    Agreement turbo, bt601;
    std::string warning; // TurboJPEG's last, if any
};

Checked Check(const Pictures& jpegs, Destination d, int row)
{
    Checked c;
    std::vector<std::vector<uint8_t>> reference, bt601;
    const size_t bytes = PictureBytes(d);
    {
        Turbo planes(Destination::Uyvy), turbo(d);
        for (const std::vector<uint8_t>& j : jpegs) {
            if (!turbo.Decode(j) || !planes.Decode(j))
                return c;
            reference.emplace_back(turbo.Picture(), turbo.Picture() + bytes);
            if (!turbo.Warning().empty())
                c.warning = turbo.Warning();
            if (d == Destination::Bgra) {
                bt601.emplace_back(bytes);
                Bt601Bgra(planes.Planes(), bt601.back().data());
            }
        }
    }
    Component ours(jpegs, d, row);
    const size_t line = size_t(W) * 4;
    std::vector<uint8_t> upright(bytes);
    const int pictures = ours.Start() ? ours.Decode([&](int k, const uint8_t* p) {
        if (d == Destination::Uyvy) {
            c.turbo.Add(p, reference[size_t(k)].data(), bytes);
            return;
        }
        for (int y = 0; y < H; ++y)
            std::memcpy(upright.data() + size_t(y) * line, p + size_t(H - 1 - y) * line, line);
        for (size_t ch = 0; ch < 3; ++ch) {
            c.turbo.Add(upright.data(), reference[size_t(k)].data(), bytes, ch, 4);
            c.bt601.Add(upright.data(), bt601[size_t(k)].data(), bytes, ch, 4);
        }
    })
                                      : 0;
    if (pictures != int(jpegs.size()))
        c.turbo.pictures = 0;
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5, frames = 32, distinct = 8;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (qvcvitest::CommonOption(a, runs)) {
        } else if (a.rfind("--frames=", 0) == 0) {
            frames = std::max(1, std::atoi(a.c_str() + 9));
        } else {
            std::fprintf(stderr, "usage: %s [--cpu-type=<hex> | --isa=<level>] [--runs=<n>] [--frames=<n>]\n", argv[0]);
            return 2;
        }
    }
    distinct = std::min(distinct, frames);
    const int row = qvcvitest::CodecRow("QVMJ");
    std::printf("rows at processor type 0x%X (%s)\n", unsigned(qvGetCpuType()),
                qvcvitest::FollowCpuType(QV_CONVERT_IMAGE_MODULE));
    struct Set {
        const char* name;
        Pictures made, jpegs;
    };
    Set sets[] = {{"cjpeg q90", {}, {}}, {"QVMJ q5000", {}, {}}};
    if (!MakeCjpegPictures(distinct, sets[0].made) || !MakeOwnPictures(distinct, row, sets[1].made)) {
        std::fprintf(stderr, "ffmpeg, cjpeg and the row's encoder are needed to make the pictures\n");
        return 1;
    }
    const int usable = qvcvitest::UsableProcessors();
    std::printf("%d processors in the process's mask; \"1w\" runs held to one of them; %dx%d 4:2:2, %d distinct "
                "pictures a set\n",
                usable, W, H, distinct);

    struct Line {
        const Set* set;
        Destination destination;
        Checked checked;
        Timing ours1, oursAll, turbo1, turboAll;
    };
    std::vector<Line> lines;
    bool agree = true;
    for (Set& set : sets) {
        size_t bytes = 0;
        for (const std::vector<uint8_t>& j : set.made)
            bytes += j.size();
        // A pass decodes `frames` pictures, the distinct ones over and over.
        for (int k = 0; k < frames; ++k)
            set.jpegs.push_back(set.made[size_t(k % distinct)]);
        for (Destination d : {Destination::Uyvy, Destination::Bgra}) {
            Line line{&set, d, Check(set.jpegs, d, row), {}, {}, {}, {}};
            const Agreement& a = line.checked.turbo;
            // Our UYVY holds TurboJPEG's samples within IDCT rounding; BGRA
            // differs by the colour conversions as well.
            const bool ok = a.pictures > 0 && (d == Destination::Bgra ? line.checked.bt601.worstPsnr >= 30
                                                                      : a.maxAbsDiff <= 8 && a.worstPsnr >= 45);
            std::printf(
                "%-10s (%zu bytes a picture) %s against TurboJPEG: %s%s%s%s\n", set.name, bytes / size_t(distinct),
                NameOf(d), a.Text().c_str(), d == Destination::Bgra ? " (JFIF); its planes through BT.601: " : "",
                d == Destination::Bgra ? line.checked.bt601.Text().c_str() : "", ok ? "" : "  DIFFERENT: no ratios");
            if (!line.checked.warning.empty())
                std::printf("%-10s TurboJPEG warns: %s\n", set.name, line.checked.warning.c_str());
            agree = agree && ok;
            Component ours(set.jpegs, d, row);
            TurboThreads turbo1(set.jpegs, d, 1), turboAll(set.jpegs, d, usable);
            auto time = [&](auto& side, int pictures) {
                return qvcvitest::BestOfPasses(
                    runs, pictures, [&] { return side.Start(); }, [&] { return side.Decode({}); });
            };
            {
                const qvcvitest::OneProcessor one;
                if (one.held()) {
                    line.ours1 = time(ours, frames);
                    line.turbo1 = time(turbo1, frames);
                }
            }
            line.oursAll = time(ours, frames);
            line.turboAll = time(turboAll, frames * usable);
            if (!ok)
                line.ours1 = line.oursAll = {};
            lines.push_back(line);
        }
    }

    auto ratio = [](double a, double b) { return a > 0 && b > 0 ? a / b : 0.0; };
    std::printf("\nCPU ms a picture (getrusage, the whole process) and pictures/s, each the best of %d runs over %d "
                "pictures (TurboJPEG on all: %d threads, one picture each at a time); x = TurboJPEG's figure over "
                "ours (above 1: ours is faster)\n",
                runs, frames, usable);
    std::printf("%-10s %-4s | %8s %8s %7s | %8s %8s | %8s %8s %7s | %8s %8s\n", "pictures", "dst", "ours 1w", "tj 1t",
                "x tj1", "1w f/s", "tj1 f/s", "ours f/s", "tj f/s", "x all", "ours all", "tj all");
    for (const Line& l : lines)
        std::printf("%-10s %-4s | %8.2f %8.2f %7.2f | %8.0f %8.0f | %8.0f %8.0f %7.2f | %8.2f %8.2f\n", l.set->name,
                    NameOf(l.destination), l.ours1.cpuMsPerPicture, l.turbo1.cpuMsPerPicture,
                    ratio(l.turbo1.cpuMsPerPicture, l.ours1.cpuMsPerPicture), l.ours1.fps, l.turbo1.fps, l.oursAll.fps,
                    l.turboAll.fps, ratio(l.oursAll.fps, l.turboAll.fps), l.oursAll.cpuMsPerPicture,
                    l.turboAll.cpuMsPerPicture);
    return agree ? 0 : 1;
}
