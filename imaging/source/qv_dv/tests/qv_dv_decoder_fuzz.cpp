// Fuzz target: the DV, DVCPRO and DVCPRO50 decoders and the format
// detection on frames of arbitrary bytes.
//
// Byte 0 picks the decoder (bits 1-0: DV, DVCPRO, DVCPRO50, DVCPRO50), the
// threads (bits 3-2: 1, 2, 3 or 16), the destination (bits 6-4) and the
// field-order flag (bit 7). Byte 1 cuts the sample: 0 keeps the whole frame,
// n cuts it after n - 1 sequences and (n * 997) mod 12000 bytes more. The
// rest is laid over the frame again and again, so a one-sequence input
// makes every sequence alike. The frame ends right before an inaccessible
// page, and so does the destination's last row; any status outside the
// decoders' list stops the run.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "qv_dv/CDVDecoder.h"
#include "qv_dv/qv_dv_format.h"
#include "qv_dv/tests/dv_fuzz_rules.h"
#include "qv_test_system/fuzz_guarded_bytes.h"

using namespace QuovantSoftware;
using qv_dv_fuzz::allowed;
using qv_dv_fuzz::kFormats;

namespace {

constexpr eVideoFormat kCompressions[4] = {QV_VIDEO_DV, QV_VIDEO_DVCPRO, QV_VIDEO_DVCPRO50, QV_VIDEO_DVCPRO50};
constexpr uint32_t kThreads[4] = {1, 2, 3, 16};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 3)
        return 0;
    const uint8_t pick = input[0], cut = input[1];
    const uint8_t* payload = input + 2;
    const size_t payloadSize = size - 2;
    {
        // The detection alone, on the payload as it stands.
        FuzzGuardedBytes raw(payloadSize);
        std::memcpy(raw.data(), payload, payloadSize);
        QV_VIDEO_STREAM_INFO info{};
        if (!allowed(qvDVGetInternalVideoFormat(&info, reinterpret_cast<const DIF_SEQUENCE*>(raw.data()),
                                                payloadSize)))
            std::abort();
    }

    const eVideoFormat compression = kCompressions[pick & 3];
    const uint32_t threads = kThreads[(pick >> 2) & 3];
    const eColorFormat format = kFormats[(pick >> 4) & 7];
    const uint32_t flags = pick >> 7;

    // The frame's height from its own first sequence where that is of this
    // decoder's kind, else 480 lines.
    QV_VIDEO_STREAM_INFO info{};
    {
        FuzzGuardedBytes first(payloadSize);
        std::memcpy(first.data(), payload, payloadSize);
        if (qvDVGetInternalVideoFormat(&info, reinterpret_cast<const DIF_SEQUENCE*>(first.data()), payloadSize) !=
                QV_STATUS_OK ||
            info.compression != compression) {
            info = {};
            info.nativeFormat.dimension = {720, 480};
            info.compression = compression;
        }
    }
    const uint32_t height = info.nativeFormat.dimension.height;
    const size_t sequences = (height == 480 ? 10 : 12) * (compression == QV_VIDEO_DVCPRO50 ? 2 : 1);
    const size_t frameSize = qv_dv_fuzz::cut_size(sequences * DV_DIF_SEQUENCE_SIZE, cut);
    if (frameSize == 0)
        return 0;
    FuzzGuardedBytes src(frameSize);
    for (size_t i = 0; i < frameSize; i += payloadSize)
        std::memcpy(src.data() + i, payload, frameSize - i < payloadSize ? frameSize - i : payloadSize);

    std::unique_ptr<CDVDecoder> dec;
    if (compression == QV_VIDEO_DVCPRO50)
        dec = std::make_unique<CDVCPRO50Decoder>();
    else
        dec = std::make_unique<CDVDecoder>(compression);
    const VIDEO_DECODER_PARAMETERS params{threads, 0, static_cast<eVideoDecodingFlags>(flags)};
    if (dec->Initialize(info, &params) != QV_STATUS_OK)
        std::abort();

    qv_dv_fuzz::decode_into_guarded(*dec, src.data(), frameSize, {720, height}, format);
    return 0;
}
