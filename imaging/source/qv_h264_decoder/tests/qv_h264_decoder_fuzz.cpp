// Fuzz target: the whole H.264 decoder (loader, slices, decoding and conversion units, output)
// on inputs cut into samples by 2-byte big-endian length prefixes, then drained. Byte 0 picks one
// or three workers and the destination's size, so the conversion unit crops and resizes too.
// Every sample and the destination end right before an inaccessible page. The image converter
// and colour dispatchers are the stand-ins of h264_fuzz_converter_standin.cpp. Mutation is
// structure-aware three times in four: header fields, reference counts and lists, weights,
// marking, bit depth and level, a crafted first macroblock (h264_header_mutator.h); libFuzzer's
// own byte mutation otherwise, and whenever the input holds nothing the chosen change applies to.
// Inputs with a sequence set the reader takes for pictures above standard definition are left
// out: one such picture cost seconds under the sanitizers and the corpus drifted toward them,
// while what they reach beyond small pictures (sizes, the reader's limits) the header target
// and the tests cover.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "h264_fuzz_options.h"
#include "h264_header_mutator.h"
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_h264_decoder/core/CH264Decoder.h"
#include "qv_h264_decoder/headers/qv_h264_bit_stream.h"
#include "qv_h264_decoder/headers/qv_h264_param_sets.h"
#include "qv_test_system/fuzz_guarded_bytes.h"

using namespace QuovantSoftware;

namespace {

constexpr qvSize kDestinationSizes[4] = {{64, 48}, {176, 144}, {32, 16}, {200, 120}};

// An exception that escapes the core is a fault; every stream error must end inside it.
void CheckStatus(eQvStatus status) {
    if (status == QV_ERROR_EXCEPTION_OCCURED)
        std::abort();
}

// 720x576: the largest picture an input may name.
constexpr uint64_t kMostMacroblocks = 45 * 36;

// True when a unit of the sample, from its start code to the next, is a sequence set that reads
// as a picture of more than kMostMacroblocks.
bool NamesLargePicture(const uint8_t* p, size_t n) {
    for (size_t i = 0; i + 3 < n; ++i) {
        if (p[i] != 0 || p[i + 1] != 0 || p[i + 2] != 1)
            continue;
        size_t end = i + 3;
        while (end + 2 < n && !(p[end] == 0 && p[end + 1] == 0 && p[end + 2] == 1))
            ++end;
        if (end + 2 >= n)
            end = n;
        if ((p[i + 3] & 0x1F) == 7) {
            std::vector<uint8_t> copy(end - i + SOURCE_SAFE_GUARD, 0xFF);
            size_t size = 0;
            qvRemovePreventionBytes(copy.data(), size, p + i, end - i);
            std::fill(copy.begin() + std::ptrdiff_t(size), copy.end(), 0xFF);
            H264_SEQ_PARAM_SET_EXT sps{};
            if (qvDecodeH264SequenceParamSet(&sps, copy.data(), size) == QV_STATUS_OK &&
                (uint64_t(sps.pic_width_in_mbs_minus1) + 1) * (uint64_t(sps.pic_height_in_map_units_minus1) + 1) *
                        (2 - sps.frame_mbs_only_flag) > kMostMacroblocks)
                return true;
        }
        i = end - 1;
    }
    return false;
}

}  // namespace

// Entropic scheduling updates a frequency for every feature an execution touches; over the
// whole decoder (about 100,000 features an input) that was three quarters of the time. The
// older schedule, five times the executions, unless the command line chooses.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    h264test::DefaultFuzzerFlag(argc, argv, "-entropic=0");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    for (size_t pos = 1; pos + 2 <= size;) {
        const size_t n = std::min<size_t>((size_t(data[pos]) << 8) | data[pos + 1], size - pos - 2);
        if (NamesLargePicture(data + pos + 2, n))
            return -1;  // kept out of the corpus
        pos += 2 + n;
    }
    const uint8_t pick = data[0];
    const uint32_t workers = (pick & 1) ? 3 : 1;
    const qvSize dimension = kDestinationSizes[(pick >> 1) & 3];

    std::unique_ptr<CH264Decoder> decoder(new CH264Decoder);
    QV_VIDEO_STREAM_INFO info{};
    info.compression = QV_VIDEO_AVC;
    info.nativeFormat.colorFormat = QV_FORMAT_I420;
    info.nativeFormat.dimension = dimension;
    VIDEO_DECODER_PARAMETERS params{};
    params.numThreads = workers;
    if (decoder->Initialize(info, &params) != QV_STATUS_OK)
        std::abort();

    const size_t pictureBytes = size_t(dimension.width) * dimension.height * 3 / 2;
    FuzzGuardedBytes picture(pictureBytes);
    auto decode = [&](IMediaSample* source) {
        CVideoSample destination;
        IMAGE_FORMAT format{};
        format.colorFormat = QV_FORMAT_I420;
        format.dimension = dimension;
        destination.SetImageFormat(format);
        destination.SetBufferPointer(picture.data(), pictureBytes);
        const eQvStatus status = decoder->Decode(&destination, source);
        CheckStatus(status);
        return status;
    };

    size_t pos = 1;
    while (pos + 2 <= size) {
        const size_t n = std::min<size_t>((size_t(data[pos]) << 8) | data[pos + 1], size - pos - 2);
        pos += 2;
        FuzzGuardedBytes bytes(n);
        std::memcpy(bytes.data(), data + pos, n);
        pos += n;
        CMediaSample sample;
        sample.SetBufferPointer(bytes.data(), n);
        sample.IncreaseDataSize(n);
        // A sample may hold more than one picture; each call takes at most one.
        for (int call = 0; call < 40 && sample.GetDataSize() != 0; ++call)
            if (decode(&sample) < 0)
                break;
    }
    for (int call = 0; call < 64 && decode(nullptr) == QV_STATUS_OK; ++call) {
    }
    return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    if (seed % 4 != 0)
        if (const size_t n = h264test::MutateDecoderFuzzInput(data, size, maxSize, seed / 4); n != 0)
            return n;
    return LLVMFuzzerMutate(data, size, maxSize);
}
