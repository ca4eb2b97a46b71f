// Test-only: what the DV decoder fuzz targets accept of a decoder, the cut
// of their samples and the guarded destinations they give it. Header only,
// so a fuzz target links none of the test system.
#pragma once

#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_basic/IVideoDecoder.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_basic/qv_basic_types.h"
#include "qv_basic/qv_image_types.h"
#include "qv_dv/qv_dv_dif.h"
#include "qv_test_system/fuzz_guarded_bytes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace qv_dv_fuzz {

// The statuses of the decoders' lists; any other stops the run.
inline bool allowed(eQvStatus s)
{
    switch (s) {
    case QV_STATUS_OK:
    case QV_STATUS_DATA_ISNT_ENOUGH:
    case QV_ERROR_BAD_SIZE:
    case QV_ERROR_BAD_FORMAT:
    case QV_ERROR_NULL_POINTER:
    case QV_ERROR_ALLOCATION: return true;
    default: return false;
    }
}

// The destination formats a pick selects, Y16 (refused) and none included.
inline constexpr eColorFormat kFormats[8] = {QV_FORMAT_NONE, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_BGR,
                                             QV_FORMAT_BGRA, QV_FORMAT_Y16,  QV_FORMAT_YVYU, QV_FORMAT_UYVY};

inline uint32_t bytes_per_pixel(eColorFormat f)
{
    return f == QV_FORMAT_BGR ? 3 : f == QV_FORMAT_BGRA ? 4 : 2;
}

// Byte 1 of an input: 0 keeps the whole frame, n keeps n - 1 sequences and
// (n * 997) mod 12000 bytes more.
inline size_t cut_size(size_t frameSize, uint8_t cut)
{
    if (cut == 0)
        return frameSize;
    const size_t c = (cut - 1) * QuovantSoftware::DV_DIF_SEQUENCE_SIZE +
                     (cut * 997u) % QuovantSoftware::DV_DIF_SEQUENCE_SIZE;
    return c < frameSize ? c : frameSize;
}

// The sample decoded into a destination of that size and format whose last
// row ends right before an inaccessible page; a status outside the list
// stops the run.
inline void decode_into_guarded(QuovantSoftware::IVideoDecoder& dec, uint8_t* sample, size_t n, qvSize size,
                                eColorFormat format)
{
    using namespace QuovantSoftware;
    const size_t pitch = size_t{size.width} * bytes_per_pixel(format);
    const size_t pictureBytes = format == QV_FORMAT_NONE ? 1 : pitch * size.height;
    FuzzGuardedBytes dst(pictureBytes);
    CVideoSample out;
    IMAGE& image = out.GetImage();
    image.format.colorFormat = format;
    image.format.dimension = size;
    if (format != QV_FORMAT_NONE) {
        out.SetBufferPointer(dst.data(), pictureBytes);
        if (qvSetUpImageByPitch(&image, dst.data(), static_cast<ptrdiff_t>(pitch)) != QV_STATUS_OK)
            std::abort();
    }
    CMediaSample in;
    in.SetBufferPointer(sample, n);
    in.IncreaseDataSize(n);
    if (!allowed(dec.Decode(&out, &in)))
        std::abort();
}

} // namespace qv_dv_fuzz
