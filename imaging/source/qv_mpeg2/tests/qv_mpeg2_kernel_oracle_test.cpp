// The MPEG-2 intra block kernels on libavcodec's own pictures: I pictures
// made in process by libavcodec's mpeg2video encoder are walked here slice
// by slice, their blocks decoded by our DC and AC decoders (every AC row
// this processor runs), inverse-quantised and inverse-transformed by our
// kernels, and held against libavcodec's decode of the same stream with
// its float inverse DCT. Random blocks in both scans go through every pair
// of AC encoder and decoder rows and back.
#include "qv_codec/qv_codec.h"
#include "qv_codec/qv_codec_vlc.h"
#include "qv_codec/vlc/qv_codec_vlc_families.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_mpeg2/mmes_syntax.h"
#include "qv_test_system/guarded_buffer.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace QuovantSoftware;

using ac_decode_t = void (*)(int16_t*, uint32_t*, QV_DECODE_VLC_CONTEXT*, const uint8_t*);
using ac_encode_t = void (*)(QV_ENCODE_VLC_CONTEXT*, const int16_t*, uint32_t, const uint8_t*);

// The function is held untyped so that one Row serves both the encoder and the decoder families.
// Whoever calls it must cast it back to the type of the family it came from, ac_encode_t or
// ac_decode_t.
struct Row {
    std::string name;
    const void* function;
};

// The rows of a family this processor runs; the others are named.
template <class Impl>
std::vector<Row> runnable_rows()
{
    std::vector<Row> rows;
    std::string skipped;
    const uint32_t cpu = qvGetCpuType();
    for (size_t i = 0; i < Impl::tableSize; ++i) {
        // A row runs when no bit it requires is missing from the processor's set: a requirement of
        // binary 0110 against a set of 0010 leaves 0100, so that row is skipped. A row that
        // requires nothing is kept on any processor.
        if ((Impl::table[i].requiredCpu & ~cpu) == 0)
            rows.push_back({std::string(Impl::names[i]), reinterpret_cast<const void*>(Impl::table[i].pFunction)});
        else
            skipped += " " + std::string(Impl::names[i]);
    }
    if (!skipped.empty())
        std::printf("[ rows     ] skipped (processor lacks them):%s\n", skipped.c_str());
    return rows;
}

// Three planes, luma first, packed without padding: the row step is the plane's own width, so
// sizes and offsets follow from the four dimensions alone.
struct Planes {
    int width = 0, height = 0, chromaWidth = 0, chromaHeight = 0;
    std::vector<uint8_t> p[3];
    // Nothing is checked here, so the caller keeps x and y inside the plane. With a chromaWidth of
    // 40, at(1, 3, 2) is element 2 * 40 + 3 = 83.
    uint8_t* at(int plane, int x, int y)
    {
        return &p[plane][static_cast<size_t>(y) * (plane ? chromaWidth : width) + x];
    }
};

// The dc field is the precision in bits, 8 to 11, not the two-bit code the stream carries. The
// name goes into the failure trace, for example vlc1_scan0_dc10_q5_422.
struct Case {
    int intraVlc, alternateScan, dc, qscale;
    bool is422;
    std::string name() const
    {
        return "vlc" + std::to_string(intraVlc) + "_scan" + std::to_string(alternateScan) + "_dc" +
               std::to_string(dc) + "_q" + std::to_string(qscale) + (is422 ? "_422" : "_420");
    }
};

// Smooth gradients, a few hard edges and light noise: every coefficient
// stays inside the 12-bit range at the finest quantiser.
Planes picture(int w, int h, bool is422, uint64_t seed)
{
    Planes pic;
    pic.width = w;
    pic.height = h;
    pic.chromaWidth = w / 2;
    pic.chromaHeight = is422 ? h : h / 2;
    // One generator runs through all three planes, so the noise depends on the loop order as well
    // as on the seed. The same arguments give the same picture.
    std::mt19937_64 rng(seed);
    for (int c = 0; c < 3; ++c) {
        const int pw = c ? pic.chromaWidth : w, ph = c ? pic.chromaHeight : h;
        pic.p[c].resize(static_cast<size_t>(pw) * ph);
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
                // The waves swing by up to 60 around 128, and the integer ramp adds 0 to 39 from
                // left to right.
                double v = 128 + 60 * std::sin((x + 3 * c) * 0.11) * std::cos(y * 0.07 + c) + (x * 40) / pw;
                // Cells of 11 by 9 samples, one in five along a diagonal pattern, are shifted to
                // make the hard edges. Their borders do not line up with the 8 by 8 blocks, so
                // edges fall inside blocks.
                if (((x / 11) + (y / 9)) % 5 == 0)
                    v += c == 0 ? 50 : -30;
                v += static_cast<int>(rng() % 7) - 3;
                // Luma can reach 128 + 60 + 39 + 50 + 3 = 280, so the clamp is needed before the
                // narrowing to a byte, which would otherwise wrap.
                pic.p[c][static_cast<size_t>(y) * pw + x] = static_cast<uint8_t>(std::clamp(v, 16.0, 235.0));
            }
    }
    return pic;
}

std::vector<uint8_t> encode_with_libavcodec(const Planes& pic, const Case& k)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->width = pic.width;
    c->height = pic.height;
    c->time_base = {1, 25};
    c->framerate = {25, 1};
    c->pix_fmt = k.is422 ? AV_PIX_FMT_YUV422P : AV_PIX_FMT_YUV420P;
    c->gop_size = 1;
    c->max_b_frames = 0;
    c->thread_count = 1;
    // The quantiser is fixed rather than rate controlled: the quality is given in lambda units and
    // qmin equals qmax. The test later expects the first slice to carry exactly this scale code.
    c->flags |= AV_CODEC_FLAG_QSCALE;
    c->global_quality = FF_QP2LAMBDA * k.qscale;
    c->qmin = c->qmax = k.qscale;
    // The stream codes 8 to 11 bits as 0 to 3.
    c->intra_dc_precision = k.dc - 8;
    c->bit_rate = 0;
    c->rc_buffer_size = 0;
    // Private options have to be set before avcodec_open2. Their results are not looked at here;
    // the walk reads both flags back from the stream and the test compares them with the case.
    av_opt_set_int(c->priv_data, "intra_vlc", k.intraVlc, 0);
    av_opt_set_int(c->priv_data, "alternate_scan", k.alternateScan, 0);
    if (k.is422 || k.dc > 10)
        c->profile = 0; // 4:2:2 profile, high for 11-bit DC
    std::vector<uint8_t> out;
    if (avcodec_open2(c, codec, nullptr) < 0) {
        avcodec_free_context(&c);
        return out;
    }
    AVFrame* f = av_frame_alloc();
    f->format = c->pix_fmt;
    f->width = pic.width;
    f->height = pic.height;
    // Format, width and height must be set before this call, which sizes the buffers from them.
    // The line size it picks may be larger than the width, hence the copy row by row.
    av_frame_get_buffer(f, 0);
    for (int plane = 0; plane < 3; ++plane) {
        const int pw = plane ? pic.chromaWidth : pic.width, ph = plane ? pic.chromaHeight : pic.height;
        for (int y = 0; y < ph; ++y)
            std::memcpy(f->data[plane] + static_cast<ptrdiff_t>(y) * f->linesize[plane],
                        pic.p[plane].data() + static_cast<size_t>(y) * pw, pw);
    }
    f->pts = 0;
    f->quality = c->global_quality;
    f->pict_type = AV_PICTURE_TYPE_I;
    AVPacket* pkt = av_packet_alloc();
    // The null frame in the second round tells the encoder that the input has ended, so packets it
    // still holds come out as well.
    for (AVFrame* in : {f, static_cast<AVFrame*>(nullptr)}) {
        avcodec_send_frame(c, in);
        while (avcodec_receive_packet(c, pkt) == 0) {
            out.insert(out.end(), pkt->data, pkt->data + pkt->size);
            av_packet_unref(pkt);
        }
    }
    av_packet_free(&pkt);
    av_frame_free(&f);
    avcodec_free_context(&c);
    return out;
}

// Returns the last picture of the stream, or planes of width 0 when the decoder does not open or
// gives no frame. The caller's width check catches that.
Planes decode_with_libavcodec(const std::vector<uint8_t>& stream)
{
    Planes pic;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MPEG2VIDEO);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    // The transform is chosen when the codec opens, so this has to come before avcodec_open2.
    c->idct_algo = FF_IDCT_FAAN;
    c->thread_count = 1;
    if (avcodec_open2(c, codec, nullptr) < 0) {
        avcodec_free_context(&c);
        return pic;
    }
    AVPacket* pkt = av_packet_alloc();
    // The bit reader of libavcodec may read past the end of a packet, so the copy gets zeroed
    // padding. The packet size stays that of the stream itself.
    std::vector<uint8_t> padded(stream);
    padded.resize(stream.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    pkt->data = padded.data();
    pkt->size = static_cast<int>(stream.size());
    AVFrame* f = av_frame_alloc();
    // As on the encoder side, the null packet drains the frames the decoder still holds back.
    for (AVPacket* in : {pkt, static_cast<AVPacket*>(nullptr)}) {
        avcodec_send_packet(c, in);
        while (avcodec_receive_frame(c, f) == 0) {
            pic.width = f->width;
            pic.height = f->height;
            const bool is422 = f->format == AV_PIX_FMT_YUV422P;
            pic.chromaWidth = f->width / 2;
            pic.chromaHeight = is422 ? f->height : f->height / 2;
            for (int plane = 0; plane < 3; ++plane) {
                const int pw = plane ? pic.chromaWidth : pic.width, ph = plane ? pic.chromaHeight : pic.height;
                pic.p[plane].resize(static_cast<size_t>(pw) * ph);
                for (int y = 0; y < ph; ++y)
                    std::memcpy(pic.p[plane].data() + static_cast<size_t>(y) * pw,
                                f->data[plane] + static_cast<ptrdiff_t>(y) * f->linesize[plane], pw);
            }
        }
    }
    av_frame_free(&f);
    // The bytes belong to the vector, so the packet lets go of them before it is freed.
    pkt->data = nullptr;
    pkt->size = 0;
    av_packet_free(&pkt);
    avcodec_free_context(&c);
    return pic;
}

const uint8_t* next_start_code(const uint8_t* p, const uint8_t* end)
{
    // Four bytes must remain for a match, so the code byte p[3] can be read wherever this returns
    // something other than end. A prefix with nothing behind it counts as no start code.
    for (; end - p >= 4; ++p)
        if (p[0] == 0 && p[1] == 0 && p[2] == 1)
            return p;
    return end;
}

// The stream walked with our kernels, the AC row given. Frame pictures
// only, as libavcodec writes them here.
// What the stream says of the settings a case asks for.
struct StreamFacts {
    // Minus one means not read yet. Zero would not do, as it is a real value for the first two. A
    // stream without a picture coding extension therefore fails the test's comparisons.
    int intraVlc = -1, alternateScan = -1, dc = -1;
    // Zero marks that no slice has been read; it is not a legal quantiser_scale_code, so it cannot
    // be mistaken for one.
    uint32_t firstScaleCode = 0;
    bool is422 = false;
};

// Walks from start code to start code and relies on the stream's order: the sequence header gives
// the size, its extension the chroma format and the planes, the picture coding extension the
// tables, and only then can slices be decoded. On false, why names the step that failed; out may
// then be partly filled.
bool decode_with_kernels(const std::vector<uint8_t>& stream, ac_decode_t acRow, Planes& out, StreamFacts& facts,
                         std::string& why)
{
    MPEG2_SEQUENCE_HEADER seq{};
    MPEG2_SEQUENCE_EXTENSION seqExt{};
    MPEG2_PICTURE_HEADER picHeader{};
    MPEG2_PICTURE_CODING_EXTENSION pce{};
    int16_t intraMatrix[64] = {};
    const uint8_t* const end = stream.data() + stream.size();
    bool is422 = false;
    alignas(64) int16_t blocks[8 * 64];
    alignas(64) int16_t matrix[64];
    for (const uint8_t* p = next_start_code(stream.data(), end); p < end;) {
        // The search starts behind this code's own prefix, otherwise it would find the same code
        // again. The result also bounds a slice's data.
        const uint8_t* next = next_start_code(p + 3, end);
        const uint8_t code = p[3];
        // The header parsers work on q and size, so p stays on the start code for the slice reader
        // and for the step to next.
        const uint8_t* q = p;
        size_t size = static_cast<size_t>(end - p);
        if (code == MPEG2_SEQUENCE_HEADER_CODE) {
            // The comma expression stores the reason first and then returns false; the other
            // failures below do the same.
            if (sequence_header(seq, intraMatrix, nullptr, ReorderTables[0], q, size) != QV_STATUS_OK)
                return why = "sequence header", false;
            out.width = seq.horizontal_size_value;
            out.height = seq.vertical_size_value;
        } else if (code == MPEG2_EXTENSION_START_CODE && (p[4] >> 4) == MPEG2_SEQUENCE_EXTENSION_ID) {
            // The top four bits of the byte behind an extension start code tell the extensions
            // apart, as they all share one code byte.
            if (sequence_extension(seqExt, q, size) != QV_STATUS_OK)
                return why = "sequence extension", false;
            is422 = seqExt.chroma_format == QV_CHROMA_FORMAT_422;
            facts.is422 = is422;
            out.chromaWidth = out.width / 2;
            out.chromaHeight = is422 ? out.height : out.height / 2;
            // The planes can be sized only now, since the sequence header does not say the chroma
            // format. Zero filling keeps a macroblock that was never decoded visible in the
            // comparison.
            for (int c = 0; c < 3; ++c)
                out.p[c].assign(static_cast<size_t>(c ? out.chromaWidth * out.chromaHeight : out.width * out.height),
                                0);
        } else if (code == MPEG2_PICTURE_START_CODE) {
            if (picture_header(picHeader, q, size) != QV_STATUS_OK)
                return why = "picture header", false;
        } else if (code == MPEG2_EXTENSION_START_CODE && (p[4] >> 4) == MPEG2_PICTURE_CODING_EXTENSION_ID) {
            // Field pictures are refused because the placing of blocks below counts in frame
            // lines.
            if (picture_coding_extension(pce, q, size) != QV_STATUS_OK || pce.picture_structure != MPEG2_FRAME_PICTURE)
                return why = "picture coding extension", false;
            facts.intraVlc = pce.intra_vlc_format;
            facts.alternateScan = pce.alternate_scan;
            facts.dc = 8 + pce.intra_dc_precision;
        } else if (code >= MPEG2_SLICE_START_CODE_01 && code <= MPEG2_SLICE_START_CODE_af) {
            CBitStreamReader reader;
            // The reader sees the bytes between the four-byte start code and the next one, so
            // reading into the following slice shows up as PassedEnd.
            reader.Start(p + 4, static_cast<size_t>(next - (p + 4)));
            MPEG2_SLICE_HEADER slice{};
            if (ReadSliceHeader(reader, code, out.height, slice) != QV_STATUS_OK)
                return why = "slice header", false;
            // The DC predictors start each slice at the middle of the range: 128 at 8 bits, 1024
            // at 11 bits.
            const int32_t reset = 1 << (7 + pce.intra_dc_precision);
            int32_t pred[3] = {reset, reset, reset};
            // The slice's scale holds until a macroblock brings its own, which then stays in force
            // for the macroblocks behind it.
            uint32_t scaleCode = slice.quantiser_scale_code;
            if (facts.firstScaleCode == 0)
                facts.firstScaleCode = scaleCode;
            const uint32_t mbWidth = (out.width + 15) / 16;
            // An increment of 1 means the first column, hence the subtraction. The slice's
            // vertical position counts from 1 in the same way.
            uint32_t column = DecodeMacroblockAddressIncrement(reader) - 1;
            const uint32_t row = slice.slice_vertical_position - 1u;
            const uint8_t* scan = ReorderTables[pce.alternate_scan & 1];
            const uint32_t nBlocks = is422 ? 8 : 6;
            for (;;) {
                const bool quant = reader.GetBits(1) == 0;
                if (quant && reader.GetBits(1) != 1)
                    return why = "macroblock type", false;
                // The bit is in the stream only when frame_pred_frame_dct is 0, and the short
                // circuit leaves the reader in place otherwise. It comes before the scale code, so
                // these two steps cannot change places.
                const bool fieldDct = pce.frame_pred_frame_dct == 0 && reader.GetBits(1) == 1;
                if (quant)
                    scaleCode = reader.GetBits(5);
                // Cleared for each macroblock, so that no coefficient of the previous one is
                // carried over.
                std::memset(blocks, 0, sizeof blocks);
                uint32_t levels[8] = {};
                for (uint32_t b = 0; b < nBlocks; ++b) {
                    int16_t* block = blocks + 64 * b;
                    // The four luma blocks share one predictor. Chroma blocks alternate: 4 and 6
                    // use pred[1], 5 and 7 use pred[2]. The DC call must come first, since the AC
                    // row goes on from the same bit position.
                    if (b < 4)
                        qvDecodeVLCLumaDCValue_MPEG2_16s(block, &pred[0], &reader.m_vlcCtx);
                    else
                        qvDecodeVLCChromaDCValue_MPEG2_16s(block, &pred[1 + (b & 1)], &reader.m_vlcCtx);
                    acRow(block, &levels[b], &reader.m_vlcCtx, scan);
                }
                // The reader hands out zeros behind its end instead of failing, so an overrun has
                // to be asked for, and before the blocks are used.
                if (reader.PassedEnd())
                    return why = "slice data ran out", false;
                const uint32_t scale = DecQuantiserScales[pce.q_scale_type & 1][scaleCode & 31];
                // Prepared anew for each macroblock because the scale may have changed. Null
                // stands for a stream that loads no intra matrix of its own.
                qvPrepareInverseQuantizingMatrix_MPEG2_16s(matrix, seq.load_intra_quantiser_matrix ? intraMatrix
                                                                                                 : nullptr,
                                                           pce.intra_dc_precision, scale);
                // Dequantising and the transform both work in place on blocks, guided by the
                // levels the AC row reported; put then reads the samples from the same buffer.
                const QV_INVERSE_QUANTIZING_PARAMETERS iq{blocks, matrix, levels, nBlocks};
                qvInverseQuantizeBlocks_16s(&iq);
                const QV_IDCT_MCU idct{blocks, levels, nBlocks, 0};
                qvDo8x8IDCTScaled4Bits_16s(&idct);
                // Intra DC carries the picture's mid level: the inverse
                // transform gives the samples themselves.
                auto put = [&](int plane, int x0, int y0, int line0, int step, const int16_t* block) {
                    for (int y = 0; y < 8; ++y)
                        for (int x = 0; x < 8; ++x) {
                            const int px = x0 + x, py = y0 + line0 + step * y;
                            const int pw = plane ? out.chromaWidth : out.width;
                            const int ph = plane ? out.chromaHeight : out.height;
                            // Macroblocks may reach beyond a picture whose size is no multiple of
                            // 16; those samples are dropped.
                            if (px < pw && py < ph)
                                *out.at(plane, px, py) =
                                    static_cast<uint8_t>(std::clamp<int>(block[8 * y + x], 0, 255));
                        }
                };
                const int mx = static_cast<int>(column) * 16, my = static_cast<int>(row) * 16;
                for (int b = 0; b < 4; ++b) {
                    // With field DCT, blocks 0 and 1 hold the even lines of the macroblock and
                    // blocks 2 and 3 the odd ones, so all four start at my. Otherwise the lower
                    // pair starts eight lines down.
                    if (fieldDct)
                        put(0, mx + 8 * (b & 1), my, b >> 1, 2, blocks + 64 * b);
                    else
                        put(0, mx + 8 * (b & 1), my + 8 * (b >> 1), 0, 1, blocks + 64 * b);
                }
                for (uint32_t b = 4; b < nBlocks; ++b) {
                    const int plane = 1 + (b & 1);
                    const int cy = is422 ? my : my / 2;
                    // Gives 0 for blocks 4 and 5 and 1 for blocks 6 and 7, which exist only in
                    // 4:2:2.
                    const int half = static_cast<int>(b - 4) >> 1;
                    // In 4:2:0 a macroblock has a single block per chroma plane, so there are no
                    // two fields to interleave and fieldDct does not matter.
                    if (is422 && fieldDct)
                        put(plane, mx / 2, cy, half, 2, blocks + 64 * b);
                    else
                        put(plane, mx / 2, cy + 8 * half, 0, 1, blocks + 64 * b);
                }
                // A slice ends at the right edge, when too few bits are left, or at 23 zero bits,
                // which lead into the next start code. The count of bits is checked before the
                // peek.
                if (++column >= mbWidth || reader.BitsLeft() < 24 || reader.PeekBits(23) == 0)
                    break;
                // Anything but 1 fails, including the 0 that stands for no valid code.
                const uint32_t increment = DecodeMacroblockAddressIncrement(reader);
                if (increment != 1)
                    return why = "skipped macroblocks in an I picture", false;
            }
        }
        // Start codes that no branch takes, such as group headers and user data, are simply
        // stepped over.
        p = next;
    }
    return true;
}

std::vector<Case> cases()
{
    std::vector<Case> all;
    const int scales[] = {1, 31, 2, 5, 9, 14, 20, 27, 3, 7, 12, 17, 24, 4, 30, 11};
    int i = 0;
    for (int vlc = 0; vlc < 2; ++vlc)
        for (int scan = 0; scan < 2; ++scan)
            for (int dc = 8; dc <= 11; ++dc)
                for (bool is422 : {false, true}) {
                    // The 32 combinations get two scales each, 64 cases in all: the first takes 1
                    // and 27, the second 31 and 3. The list has 16 entries and each VLC table has
                    // 16 combinations, so both tables meet the same scales.
                    all.push_back({vlc, scan, dc, scales[i % 16], is422});
                    all.push_back({vlc, scan, dc, scales[(i + 7) % 16], is422});
                    ++i;
                }
    return all;
}

TEST(Mpeg2KernelOracle, LibavcodecPicturesDecodeOnEveryAcRow)
{
    const auto rows1 = runnable_rows<qv_decode_vlc_block_ac_values_table1_mpeg2_16s_namespace::impl>();
    const auto rows0 = runnable_rows<qv_decode_vlc_block_ac_values_table0_mpeg2_16s_namespace::impl>();
    uint64_t seed = qvts::test_seed();
    for (const Case& k : cases()) {
        SCOPED_TRACE(k.name());
        // 80 by 48 is 5 by 3 macroblocks, so several slices and neighbouring macroblocks are
        // decoded. Each case takes the next seed and so has its own noise.
        const Planes source = picture(80, 48, k.is422, seed++);
        const std::vector<uint8_t> stream = encode_with_libavcodec(source, k);
        ASSERT_FALSE(stream.empty()) << "libavcodec refused the settings";
        // Decoded once a case; each AC row is then held against this same picture.
        const Planes peer = decode_with_libavcodec(stream);
        ASSERT_EQ(peer.width, source.width);
        for (const Row& row : k.intraVlc ? rows1 : rows0) {
            SCOPED_TRACE(row.name);
            Planes ours;
            StreamFacts facts;
            std::string why;
            ASSERT_TRUE(decode_with_kernels(stream, reinterpret_cast<ac_decode_t>(row.function), ours, facts, why))
                << why;
            // libavcodec took the settings as asked (linear quantiser scale:
            // code q is scale 2q).
            ASSERT_EQ(facts.intraVlc, k.intraVlc);
            ASSERT_EQ(facts.alternateScan, k.alternateScan);
            ASSERT_EQ(facts.dc, k.dc);
            ASSERT_EQ(facts.is422, k.is422);
            ASSERT_EQ(facts.firstScaleCode, static_cast<uint32_t>(k.qscale));
            ASSERT_EQ(ours.width, peer.width);
            for (int c = 0; c < 3; ++c) {
                // The sizes must agree before the loop below indexes both planes with one counter.
                ASSERT_EQ(ours.p[c].size(), peer.p[c].size());
                int maxDiff = 0;
                double sse = 0;
                for (size_t i = 0; i < ours.p[c].size(); ++i) {
                    const int d = ours.p[c][i] - peer.p[c][i];
                    maxDiff = std::max(maxDiff, std::abs(d));
                    sse += d * d;
                }
                // Identical planes get 99, as the quotient would divide by zero. The bound of 48
                // dB below allows a mean squared error of about 1.03.
                const double psnr = sse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * ours.p[c].size() / sse);
                // At the finest quantiser libavcodec's integer dequantisation
                // drops up to one unit a coefficient, which our 4 fraction bits
                // keep: the two pictures may then differ by 3 (ours measured
                // the nearer to the source in luma).
                EXPECT_LE(maxDiff, k.qscale == 1 ? 3 : 2) << "plane " << c;
                EXPECT_GE(psnr, 48.0) << "plane " << c;
            }
        }
    }
    std::printf("[ rows     ] ran Table B-15 rows:");
    for (const Row& r : rows1)
        std::printf(" %s", r.name.c_str());
    std::printf("; Table B-14 rows:");
    for (const Row& r : rows0)
        std::printf(" %s", r.name.c_str());
    std::printf("\n");
}

// Random blocks in zig-zag and alternate scan: each encoder row's stream,
// DC codes between the blocks, decodes on each decoder row to the same
// coefficients and numbers of levels.
TEST(Mpeg2KernelOracle, RandomBlocksRoundTripOnEveryRowPair)
{
    const auto encoders = runnable_rows<qv_encode_vlc_block_ac_values_table1_mpeg2_16s_namespace::impl>();
    const auto decoders = runnable_rows<qv_decode_vlc_block_ac_values_table1_mpeg2_16s_namespace::impl>();
    std::mt19937_64 rng(qvts::test_seed());
    constexpr int kBlocks = 120;
    for (int scanIdx = 0; scanIdx < 2; ++scanIdx) {
        const uint8_t* scan = ReorderTables[scanIdx];
        // The alignment matches that of the buffer the decoders fill further down.
        struct alignas(64) Block {
            int16_t c[64];
        };
        std::vector<Block> blocks(kBlocks);
        std::vector<uint32_t> levels(kBlocks);
        for (int i = 0; i < kBlocks; ++i) {
            std::memset(blocks[i].c, 0, sizeof blocks[i].c);
            blocks[i].c[0] = static_cast<int16_t>(rng() % 2048);
            // Each coefficient is set with a chance of density in 8: 0 leaves a block with DC
            // alone, 8 fills all 63 AC positions.
            const int density = static_cast<int>(rng() % 9);
            uint32_t last = 0;
            for (uint32_t k = 1; k < 64; ++k)
                if (static_cast<int>(rng() % 8) < density) {
                    // About one value in five may reach 2047, the rest stay at 42 or below, so
                    // long and short codes are mixed.
                    const int v = 1 + static_cast<int>(rng() % (rng() % 5 == 0 ? 2047 : 42));
                    // The index k runs in scan order while the block is stored in raster order, so
                    // scan[k] translates the position.
                    blocks[i].c[scan[k]] = static_cast<int16_t>(rng() % 2 ? v : -v);
                    last = k;
                }
            // The count covers everything up to the last coefficient in scan order, DC included: 1
            // for a block without AC, 64 when position 63 is set.
            levels[i] = last + 1;
        }
        for (const Row& enc : encoders)
            for (const Row& dec : decoders) {
                SCOPED_TRACE(enc.name + " / " + dec.name + (scanIdx ? " alternate" : " zigzag"));
                // Room for the worst block: 63 escapes of 24 bits, 20 bits of DC and 4 bits for
                // the end of block make 1536 bits, or 192 bytes.
                std::vector<uint8_t> out(kBlocks * 200 + 64, 0);
                QV_ENCODE_VLC_CONTEXT e{};
                qvInitVLCEncoding_MPEG2(&e, out.data());
                // The DC is coded as a difference, so encoder and decoder must start from the same
                // predictor; pd below is 0 as well.
                int32_t pe = 0;
                for (int i = 0; i < kBlocks; ++i) {
                    qvEncodeVLCLumaDCValue_MPEG2_16s(&e, &pe, &blocks[i].c[0]);
                    reinterpret_cast<ac_encode_t>(enc.function)(&e, blocks[i].c, levels[i], scan);
                }
                // The flush has to come before the size is taken, as bits still held in the
                // context are not yet behind pbDestination.
                qvFlushVLCEncoding_MPEG2(&e);
                const size_t size = static_cast<size_t>(e.pbDestination - out.data());
                QV_DECODE_VLC_CONTEXT d{};
                qvInitVLCDecoding_MPEG2(&d, out.data(), size);
                int32_t pd = 0;
                for (int i = 0; i < kBlocks; ++i) {
                    alignas(64) int16_t got[64] = {};
                    uint32_t n = 0;
                    qvDecodeVLCLumaDCValue_MPEG2_16s(&got[0], &pd, &d);
                    reinterpret_cast<ac_decode_t>(dec.function)(got, &n, &d, scan);
                    ASSERT_EQ(n, levels[i]) << "block " << i;
                    // The whole block is compared, zeros and DC included. A mismatch ends the
                    // test, since later blocks depend on this one's bit position and predictor.
                    ASSERT_EQ(std::memcmp(got, blocks[i].c, sizeof got), 0) << "block " << i;
                }
            }
    }
}

} // namespace
