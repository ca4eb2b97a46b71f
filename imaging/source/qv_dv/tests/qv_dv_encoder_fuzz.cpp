// Fuzz target: the DV, DVCPRO, DVCPRO50 and DVCPRO100 encoders on pictures
// of arbitrary bytes, with arbitrary parameters and destination sizes.
//
// Byte 0 picks the encoder (bits 2-0: DV, DVCPRO, DVCPRO50, DVCPRO100 at 60
// and at 50 Hz, the last three again), the threads (bits 4-3: 1 to 4) and
// the field-order flag (bit 5). Byte 1 picks the source format (bits 2-0)
// and size (bits 6-3, among the sizes of the family and some it refuses).
// Byte 2 sizes the destination: 0 a whole frame, n a frame times n / 256.
// The rest is laid over the picture again and again. Picture and frame each
// end right before an inaccessible page; any status outside the encoders'
// list, a success that does not give a whole frame, or a failure that
// reports data stops the run.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_dv/CDVCPRO100Encoder.h"
#include "qv_dv/CDVEncoder.h"
#include "qv_test_system/fuzz_guarded_bytes.h"

using namespace QuovantSoftware;

namespace {

constexpr eColorFormat kFormats[8] = {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16,
                                      QV_FORMAT_BGR,  QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_Y41P};
constexpr qvSize kSDSizes[4] = {{720, 480}, {720, 576}, {704, 576}, {720, 486}};
constexpr qvSize kHDSizes[8] = {{1920, 1080}, {1280, 1080}, {1440, 1080}, {1280, 720},
                                {960, 720},   {1280, 1080}, {960, 720},   {1920, 1088}};

bool allowed(eQvStatus s)
{
    switch (s) {
    case QV_STATUS_OK:
    case QV_STATUS_BUFFER_ISNT_ENOUGH:
    case QV_ERROR_BAD_SIZE:
    case QV_ERROR_INVALID_FORMAT: return true;
    default: return false;
    }
}

uint32_t bytes_per_pixel(eColorFormat f) { return f == QV_FORMAT_BGR ? 3 : f == QV_FORMAT_BGRA ? 4 : 2; }

std::unique_ptr<CDVEncoder> make(uint32_t kind)
{
    switch (kind) {
    case 0: return std::make_unique<CDVEncoder>(QV_VIDEO_DV, 4, 2);
    case 1: return std::make_unique<CDVEncoder>(QV_VIDEO_DVCPRO, 4, 2);
    case 2: return std::make_unique<CDVCPRO50Encoder>();
    case 3:
    case 5:
    case 7: return std::make_unique<CDVCPRO100Encoder>(true);
    default: return std::make_unique<CDVCPRO100Encoder>(false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 4)
        return 0;
    const uint32_t kind = input[0] & 7, threads = ((input[0] >> 3) & 3) + 1;
    const uint32_t flags = (input[0] >> 5) & 1;
    const eColorFormat format = kFormats[input[1] & 7];
    const bool hd = kind >= 3;
    const qvSize dim = hd ? kHDSizes[(input[1] >> 3) & 7] : kSDSizes[(input[1] >> 3) & 3];
    const uint8_t cut = input[2];
    const uint8_t* payload = input + 3;
    const size_t payloadSize = size - 3;

    std::unique_ptr<CDVEncoder> enc = make(kind);
    IMAGE_FORMAT fmt{};
    fmt.dimension = dim;
    fmt.colorFormat = format;
    QV_VIDEO_STREAM_INFO info{};
    const eQvStatus described = enc->GetStreamFormat(info, fmt);
    if (!allowed(described))
        std::abort();
    if (described != QV_STATUS_OK) {
        // A stream the encoder was never set up for: every picture refused.
        info.nativeFormat.dimension = dim;
        info.compression = hd ? QV_VIDEO_DVCPRO100 : QV_VIDEO_DV;
        info.fixedSampleSize = hd ? 480000 : 144000;
    }
    const VIDEO_ENCODER_PARAMETERS params{threads, 0, static_cast<eVideoEncodingFlags>(flags)};
    const eQvStatus init = enc->Initialize(info, &params);
    if (!allowed(init))
        std::abort();

    const size_t pitch = size_t{dim.width} * bytes_per_pixel(format);
    const size_t pictureBytes = pitch * dim.height;
    FuzzGuardedBytes picture(pictureBytes);
    for (size_t i = 0; i < pictureBytes; i += payloadSize)
        std::memcpy(picture.data() + i, payload, pictureBytes - i < payloadSize ? pictureBytes - i : payloadSize);
    CVideoSample src;
    src.GetImage().format = fmt;
    src.SetAspectRatio({static_cast<uint16_t>(payload[0] & 31), static_cast<uint16_t>(payloadSize & 31)});
    if (format != QV_FORMAT_Y41P &&
        qvSetUpImageByPitch(&src.GetImage(), picture.data(), static_cast<ptrdiff_t>(pitch)) != QV_STATUS_OK)
        std::abort();

    const size_t frameBytes = cut == 0 ? info.fixedSampleSize : info.fixedSampleSize * cut / 256;
    FuzzGuardedBytes frame(frameBytes ? frameBytes : 1);
    CMediaSample dst;
    dst.SetBufferPointer(frame.data(), frameBytes);
    const eQvStatus s = enc->Encode(&dst, &src);
    if (!allowed(s))
        std::abort();
    if (s == QV_STATUS_OK ? dst.GetDataSize() != info.fixedSampleSize : dst.GetDataSize() != 0)
        std::abort();
    if (s == QV_STATUS_OK && init != QV_STATUS_OK)
        std::abort();
    return 0;
}
