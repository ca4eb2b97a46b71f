// Test-only: the encoder tests' sources, one-call encodes and decodes, line maps.
#include "qvmj_encoder_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "qv_basic/qv_basic_fourcc.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qvmj/CDecoderQVMJMultiThreads.h"

namespace qvmjtest {

using namespace QuovantSoftware;
using namespace QuovantSoftware::qvmj;

namespace {

// Makes smooth test pictures, sends them through an encoder core in one call, decodes the result
// with a decoder core and compares planes. A picture starts as UYVY lines, may be converted to
// another source format, and goes to Encode, which returns the frame with the sizes and segment
// tables read back from the core. The line mapping in SourceLine serves both sides: it cuts a
// frame into field images for the encoder and picks the source lines a coded picture is compared
// with. Set-up errors throw, while codec results are checked with gtest expectations.
constexpr uint32_t kUYVY = FourCC('U', 'Y', 'V', 'Y');
constexpr uint32_t kQVMJ = FourCC('Q', 'V', 'M', 'J');

bool BottomUp(eColorFormat f) { return f == QV_FORMAT_BGR || f == QV_FORMAT_BGRA; }

// The input header of a source format, as a Video-for-Windows caller writes it.
BITMAPINFOHEADER InputHeader(eColorFormat f, uint32_t W, uint32_t H, size_t size)
{
    // The defaults of 16 bits and compression 0 (BI_RGB) are each half right: the RGB cases
    // replace the bit count, the others the compression.
    BITMAPINFOHEADER h{40, int32_t(W), int32_t(H), 1, 16, 0, uint32_t(size), 0, 0, 0, 0};
    switch (f) {
    case QV_FORMAT_BGR: h.biBitCount = 24; break;
    case QV_FORMAT_BGRA: h.biBitCount = 32; break;
    case QV_FORMAT_UYVY: h.biCompression = qvFourcc("UYVY"); break;
    case QV_FORMAT_YUY2: h.biCompression = qvFourcc("YUY2"); break;
    case QV_FORMAT_YVYU: h.biCompression = qvFourcc("YVYU"); break;
    case QV_FORMAT_Y16: h.biCompression = qvFourcc("Y16"); break;
    default: throw std::invalid_argument("no bitmap header for the format");
    }
    return h;
}

} // namespace

Picture::Picture(eColorFormat format, uint32_t width, uint32_t height)
{
    image.format.colorFormat = format;
    image.format.dimension = {width, height};
    const size_t size = qvGetImageSize(&image.format);
    if (size == 0)
        throw std::invalid_argument("no layout for the picture");
    // The buffer gets its final size before the image is set up, because the image keeps a pointer
    // into it; whoever replaces the buffer later must set pvPlane[0] again.
    buffer.assign(size, 0);
    if (qvSetUpImageBySize(&image, buffer.data(), size) != QV_STATUS_OK)
        throw std::invalid_argument("picture set-up failed");
}

uint8_t* Picture::line(uint32_t y)
{
    const uint32_t row = BottomUp(image.format.colorFormat) ? height() - 1 - y : y;
    return buffer.data() + size_t(row) * lineBytes();
}

// W has to be even: each step writes four bytes for two pixels, and with an odd W the last step
// would run past the row.
std::vector<uint8_t> MakeUyvy(uint32_t W, uint32_t H)
{
    std::vector<uint8_t> p(size_t(W) * H * 2);
    for (uint32_t y = 0; y < H; ++y)
        for (uint32_t x = 0; x < W; x += 2) {
            uint8_t* q = &p[(size_t(y) * W + x) * 2];
            auto luma = [&](uint32_t xx) {
                // The swings add up to 90 at most, so luma stays within 38 to 218 and the cast
                // cannot wrap; the 3 * y term shifts the fine pattern from line to line, so that a
                // misplaced line shows.
                return uint8_t(std::lround(128 + 70 * std::sin(xx / 23.0) * std::cos(y / 17.0) +
                                           20 * std::sin((xx + 3 * y) / 5.0)));
            };
            q[0] = uint8_t(std::lround(128 + 50 * std::sin((x + y) / 41.0)));
            q[1] = luma(x);
            // x becomes a double before y is taken off; as unsigned numbers the difference would
            // wrap wherever y is larger than x.
            q[2] = uint8_t(std::lround(128 + 50 * std::cos((double(x) - y) / 37.0)));
            q[3] = luma(x + 1);
        }
    return p;
}

Picture UyvyPicture(uint32_t W, uint32_t H)
{
    Picture p(QV_FORMAT_UYVY, W, H);
    const std::vector<uint8_t> lines = MakeUyvy(W, H);
    for (uint32_t y = 0; y < H; ++y)
        std::memcpy(p.line(y), &lines[size_t(y) * W * 2], size_t(W) * 2);
    return p;
}

Picture Converted(const Picture& uyvy, eColorFormat format)
{
    if (format == QV_FORMAT_UYVY)
        return uyvy;
    Picture p(format, uyvy.width(), uyvy.height());
    if (qvConvertUYVYImage(&p.image, &uyvy.image) != QV_STATUS_OK)
        throw std::runtime_error("conversion of the test picture failed");
    return p;
}

const char* FormatName(eColorFormat format)
{
    switch (format) {
    case QV_FORMAT_BGR: return "BGR";
    case QV_FORMAT_BGRA: return "BGRA";
    case QV_FORMAT_UYVY: return "UYVY";
    case QV_FORMAT_YUY2: return "YUY2";
    case QV_FORMAT_YVYU: return "YVYU";
    case QV_FORMAT_Y16: return "Y16";
    default: return "?";
    }
}

uint32_t SourceLine(uint32_t p, uint32_t j, uint32_t pictures, uint32_t H, uint32_t flags, eMode readMode)
{
    if (pictures == 1)
        return j;
    const uint32_t field = (flags & QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER_SPATIAL) ? 1 - p : p;
    if (readMode == Frame && (flags & QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER_TEMPORAL))
        return field == 0 ? 2 * j + 1 : (2 * j + 2) % H;
    return 2 * j + field;
}

Picture CodedPicture(const Picture& frame, uint32_t p, uint32_t pictures, uint32_t flags, eMode readMode)
{
    const uint32_t lines = frame.height() / pictures;
    Picture out(frame.image.format.colorFormat, frame.width(), lines);
    for (uint32_t j = 0; j < lines; ++j)
        std::memcpy(out.line(j), frame.line(SourceLine(p, j, pictures, frame.height(), flags, readMode)),
                    out.lineBytes());
    return out;
}

Encoded Encode(const Picture& frame, const EncodeOptions& o)
{
    std::unique_ptr<CEncoderQVMJSingleThread> owned;
    if (!o.encoder) {
        if (o.threads == 0)
            owned = std::make_unique<CEncoderQVMJSingleThread>();
        else
            owned = std::make_unique<CEncoderQVMJMultiThreads>(o.threads);
        EXPECT_EQ(owned->Init(nullptr, nullptr), S_OK);
    }
    CEncoderQVMJSingleThread& enc = o.encoder ? *o.encoder : *owned;
    Encoded e;
    const uint32_t W = frame.width(), H = frame.height();
    BITMAPINFOHEADER in = InputHeader(frame.image.format.colorFormat, W, H, frame.buffer.size());
    // A caller's buffer takes its capacity literally, 0 included, which the capacity tests rely
    // on; without one, 0 picks eight bytes a pixel plus 65536, for example 3383296 for 720 x 576.
    const size_t cap = o.output || o.capacity ? o.capacity : size_t(W) * H * 8 + 65536;
    BITMAPINFOHEADER out{40, int32_t(W), int32_t(H), 1, 16, kQVMJ, uint32_t(cap), 0, 0, 0, 0};
    uint8_t* dst = o.output;
    if (!dst) {
        e.frame.assign(cap, 0xA5);
        dst = e.frame.data();
    }
    uint32_t keyFlags = 0;
    ICCOMPRESS ic{};
    ic.lpbiOutput = &out;
    ic.lpOutput = dst;
    ic.lpbiInput = &in;
    ic.lpInput = const_cast<uint8_t*>(frame.buffer.data());
    ic.lpdwFlags = &keyFlags;
    ic.dwQuality = o.quality;
    // Field images live until the call returns.
    std::vector<Picture> fields;
    uint8_t* planes[2] = {const_cast<uint8_t*>(frame.buffer.data()), nullptr};
    ptrdiff_t pitches[2] = {frame.image.planeStride[0], 0};
    if (o.readMode == Fields) {
        // The field images are cut with flags 0, because o.flags goes to the core; swapping here
        // as well would undo the swap there.
        for (uint32_t f = 0; f < 2; ++f)
            fields.push_back(CodedPicture(frame, f, 2, 0, Fields));
        // The addresses are taken in a second loop, since the second push_back may relocate the
        // first Picture, which copies it into another buffer.
        for (uint32_t f = 0; f < 2; ++f) {
            planes[f] = fields[f].buffer.data();
            pitches[f] = fields[f].image.planeStride[0];
        }
    }
    e.hr = enc.Compress(&ic, planes, pitches, eVideoEncodingFlags(o.flags), o.readMode, o.encMode);
    e.biSizeImage = out.biSizeImage;
    // A failed call returns with sizes and entries still 0; without a caller's buffer, frame keeps
    // its full capacity and is not trimmed.
    if (e.hr != S_OK)
        return e;
    EXPECT_EQ(keyFlags, 0x10u);
    // Both slots are read even for one coded picture, so a size left in slot 1 by an earlier frame
    // of a reused core would break the sum check below. The tables are copied because a core made
    // here ends with this function.
    for (int i = 0; i < 2; ++i) {
        e.sizes[i] = enc.Field(i).dataSize;
        e.entries[i] = enc.Field(i).app1Params.numEntries;
        e.table[i].assign(enc.Field(i).app1Params.entries, enc.Field(i).app1Params.entries + e.entries[i]);
    }
    EXPECT_EQ(out.biSizeImage, e.sizes[0] + e.sizes[1]);
    if (o.output)
        e.frame.assign(o.output, o.output + std::min<size_t>(out.biSizeImage, cap));
    else
        e.frame.resize(out.biSizeImage);
    return e;
}

Encoded Encode(const std::vector<uint8_t>& uyvy, uint32_t W, uint32_t H, eMode encMode, uint32_t quality,
               size_t capacity, size_t threads)
{
    Picture frame(QV_FORMAT_UYVY, W, H);
    if (frame.buffer.size() != uyvy.size())
        throw std::invalid_argument("UYVY lines of another size");
    frame.buffer = uyvy;
    frame.image.pvPlane[0] = frame.buffer.data();
    EncodeOptions o;
    o.encMode = encMode;
    o.quality = quality;
    o.capacity = capacity ? capacity : size_t(W) * H * 4 + 65536;
    o.threads = threads;
    return Encode(frame, o);
}

std::vector<uint8_t> DecodeOurs(const std::vector<uint8_t>& frame, uint32_t W, uint32_t H, size_t threads)
{
    std::unique_ptr<CDecoderQVMJSingleThread> dec;
    if (threads == 0)
        dec = std::make_unique<CDecoderQVMJSingleThread>();
    else
        dec = std::make_unique<CDecoderQVMJMultiThreads>(threads);
    EXPECT_EQ(dec->Init(nullptr, nullptr), S_OK);
    BITMAPINFOHEADER in{40, int32_t(W), int32_t(H), 1, 16, kQVMJ, uint32_t(frame.size()), 0, 0, 0, 0};
    BITMAPINFOHEADER out{40, int32_t(W), int32_t(H), 1, 16, kUYVY, W * H * 2, 0, 0, 0, 0};
    std::vector<uint8_t> uyvy(size_t(W) * H * 2, 0);
    ICDECOMPRESS ic{0, &in, const_cast<uint8_t*>(frame.data()), &out, uyvy.data(), 0};
    EXPECT_EQ(dec->Decompress(&ic, QV_VIDEO_DECODE_NO_FLAGS), S_OK);
    return uyvy;
}

qvts::OraclePicture PlanesOfUyvy(const std::vector<uint8_t>& uyvy, uint32_t W, uint32_t lines, uint32_t line0,
                                 uint32_t step)
{
    const size_t pitch = size_t(W) * 2;
    // The second field of a 720-wide frame (line0 1, step 2) starts at byte 1440 and advances 2880
    // bytes a line.
    return qvts::PlanesOfUyvy(uyvy.data() + line0 * pitch, ptrdiff_t(step * pitch), W, lines);
}

qvts::OraclePicture SourcePlanes(const Picture& yuv, uint32_t p, uint32_t pictures, uint32_t flags, eMode readMode)
{
    return qvts::PlanesOfImage(CodedPicture(yuv, p, pictures, flags, readMode).image);
}

void ExpectWithin(const qvts::OraclePicture& a, const qvts::OraclePicture& b, int maxDiff, double minPsnr,
                  const std::string& what)
{
    // ASSERT leaves this helper but not the calling test, which goes on with its next check. A
    // maxDiff of 255 switches the sample limit off and leaves the PSNR to decide.
    ASSERT_EQ(a.planes.size(), 3u) << what;
    ASSERT_EQ(b.planes.size(), 3u) << what;
    for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(a.planes[c].width, b.planes[c].width) << what << " plane " << c;
        ASSERT_EQ(a.planes[c].height, b.planes[c].height) << what << " plane " << c;
        const qvts::PlaneComparison r = qvts::ComparePlanes(a.planes[c], b.planes[c]);
        EXPECT_LE(r.maxAbsDiff, maxDiff) << what << " plane " << c << " at " << r.worstX << "," << r.worstY;
        EXPECT_GE(r.psnr, minPsnr) << what << " plane " << c;
    }
}

std::vector<uint8_t> PictureBytes(const Encoded& e, int p)
{
    const size_t begin = p == 0 ? 0 : e.sizes[0];
    return std::vector<uint8_t>(e.frame.begin() + ptrdiff_t(begin), e.frame.begin() + ptrdiff_t(begin + e.sizes[p]));
}

} // namespace qvmjtest
