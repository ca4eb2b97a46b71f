// Fuzz target: the DVCPRO100 decoder on frames of arbitrary bytes.
//
// Byte 0 picks the destination size (bits 2-0: 1280 x 1080, 1440 x 1080,
// 960 x 720, 1920 x 1080, 1280 x 720, 1920 x 1088, 720 x 576, 1280 x 1080),
// its format (bits 5-3) and the threads (bits 7-6: 1, 1, 2 or 3). Byte 1
// cuts the sample: 0 keeps the whole frame, n cuts it after n - 1 sequences
// and (n * 997) mod 12000 bytes more. Byte 2 edits the first sequence after
// the payload is laid: bits 2-0 set STYPE (kept, 0x14, 0x18, 0x00, 0x04,
// 0x1F, byte 3 of the input, kept), bit 3 flips the 50 Hz bit beside it,
// bit 4 DSF, bit 5 clears APT, bit 6 flips FSP; bit 7 asks for the
// field-order change. The rest is laid over the frame again and again. The
// stream description is the detection's reading of the edited first
// sequence (1280 x 1080 when it reads none), so a frame's layout and the
// destination may disagree. The frame ends right before an inaccessible
// page, and so does the destination's last row; any status outside the
// decoder's list stops the run.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "qv_dv/CDVCPRO100Decoder.h"
#include "qv_dv/qv_dv_format.h"
#include "qv_dv/tests/dv_fuzz_rules.h"
#include "qv_test_system/fuzz_guarded_bytes.h"

using namespace QuovantSoftware;
using qv_dv_fuzz::allowed;
using qv_dv_fuzz::kFormats;

namespace {

constexpr qvSize kSizes[8] = {{1280, 1080}, {1440, 1080}, {960, 720}, {1920, 1080},
                              {1280, 720},  {1920, 1088}, {720, 576}, {1280, 1080}};
// Whole HD frames, and threads that share the coverage counters slow an
// input down: few of them, the colour worker and an uneven share included.
constexpr uint32_t kThreads[4] = {1, 1, 2, 3};

void edit_first_sequence(uint8_t* frame, uint8_t edit, uint8_t anyStype)
{
    static constexpr int kStype[8] = {-1, 0x14, 0x18, 0x00, 0x04, 0x1F, -2, -1};
    const int stype = kStype[edit & 7];
    if (stype == -2)
        frame[451] = anyStype;
    else if (stype >= 0)
        frame[451] = static_cast<uint8_t>((frame[451] & 0xE0) | stype);
    if (edit & 0x08)
        frame[451] ^= 0x20;
    if (edit & 0x10)
        frame[3] ^= 0x80;
    if (edit & 0x20)
        frame[4] &= 0xF8;
    if (edit & 0x40)
        frame[1] ^= 0x04;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 5)
        return 0;
    const uint8_t pick = input[0], cut = input[1], edit = input[2];
    const uint8_t* payload = input + 3;
    const size_t payloadSize = size - 3;

    const qvSize dstSize = kSizes[pick & 7];
    const eColorFormat format = kFormats[(pick >> 3) & 7];
    const uint32_t threads = kThreads[pick >> 6];
    const uint32_t flags = edit >> 7;

    // The largest frame, laid from the payload, its first sequence edited;
    // the sample is the head of it that the frame's own STYPE and the cut
    // leave.
    constexpr size_t kMaxFrame = 48 * DV_DIF_SEQUENCE_SIZE;
    static uint8_t frame[kMaxFrame];
    for (size_t i = 0; i < kMaxFrame; i += payloadSize)
        std::memcpy(frame + i, payload, kMaxFrame - i < payloadSize ? kMaxFrame - i : payloadSize);
    edit_first_sequence(frame, edit, payload[0]);

    QV_VIDEO_STREAM_INFO info{};
    if (qvDVGetInternalVideoFormat(&info, reinterpret_cast<const DIF_SEQUENCE*>(frame), kMaxFrame) != QV_STATUS_OK ||
        info.compression != QV_VIDEO_DVCPRO100) {
        info = {};
        info.nativeFormat.dimension = {1280, 1080};
        info.compression = QV_VIDEO_DVCPRO100;
    }
    CDVCPRO100Decoder dec;
    uint32_t sequences = 0;
    size_t wholeFrame = 0;
    dec.GetNumDIFSequences(sequences, wholeFrame, *reinterpret_cast<const DIF_SEQUENCE*>(frame));
    const size_t frameSize = qv_dv_fuzz::cut_size(wholeFrame, cut);
    if (frameSize == 0)
        return 0;
    FuzzGuardedBytes src(frameSize);
    std::memcpy(src.data(), frame, frameSize);

    const VIDEO_DECODER_PARAMETERS params{threads, 0, static_cast<eVideoDecodingFlags>(flags)};
    if (dec.Initialize(info, &params) != QV_STATUS_OK)
        std::abort();

    qv_dv_fuzz::decode_into_guarded(dec, src.data(), frameSize, dstSize, format);
    return 0;
}
