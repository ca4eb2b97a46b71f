// The checkers of the block VLC families: a row against row 0 in chains
// that switch between them block by block, on streams that end at an
// inaccessible page. Decoders compare coefficients, numbers of levels,
// predictors and the bits that follow; encoders the output bytes after the
// flush and the predictors; the join its output, end byte and free bits.
// Contexts are never compared: a row may hold more or fewer cached bits.
#pragma once

#include "qv_codec/qv_codec_vlc.h"
#include "qv_codec/qv_codec_vlc_bits.h"
#include "qv_codec/vlc/qv_codec_vlc_families.h"
#include "qv_codec/vlc/tests/qv_codec_vlc_test_util.h"
#include "qv_test_system/guarded_buffer.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace qv_codec_test {

// Runs a row and the reference on the same seeded input and compares what they produce. Each chain
// keeps two contexts: a is driven by the reference alone, b by the row on even steps and by the
// reference on odd ones, so a context the row leaves in a bad state shows up in the next step.
// Inputs are built first, by the reference encoders, by hand from code lists or as raw bytes, then
// placed against a guard page. After the last step the decoders' positions are compared by
// refilling and peeking, and the encoders' output after a flush. A checker returns at a mismatch
// inside a chain, since the two contexts no longer describe the same state.
enum class StreamKind { jpeg, ksxd };

using encode_fn = void (*)(QV_ENCODE_VLC_CONTEXT*, const int16_t*, uint32_t, int32_t*);
using decode_fn = void (*)(int16_t*, uint32_t*, int32_t*, QV_DECODE_VLC_CONTEXT*);

// Picks the reference encoder, so the streams fed to the decoders do not depend on the encoder row
// under test.
inline encode_fn reference_encoder(StreamKind kind, bool luma)
{
    if (kind == StreamKind::jpeg)
        return luma ? qv_encode_vlc_luma_block_jpeg_16s_reference : qv_encode_vlc_chroma_block_jpeg_16s_reference;
    return luma ? qv_encode_luma_block_ksxd_16s_reference : qv_encode_chroma_block_ksxd_16s_reference;
}

// Seeded blocks of every shape, DC differences within +-2040.
inline std::vector<Block> random_blocks(std::mt19937_64& rng, size_t n)
{
    std::vector<Block> blocks(n);
    // Two DC values within +-1020 differ by at most 2040, which still fits the 11 magnitude bits
    // of the largest baseline DC size (up to 2047).
    std::uniform_int_distribution<int> dc(-1020, 1020), shape(0, std::size(kShapes) - 1);
    for (auto& b : blocks) {
        b.c[0] = static_cast<int16_t>(dc(rng));
        random_ac(b.c, kShapes[shape(rng)], rng);
    }
    return blocks;
}

// The stream of n blocks of one component, in bytes, by the reference.
inline std::vector<uint8_t> encoded_stream(StreamKind kind, bool luma, const std::vector<Block>& blocks)
{
    // 420 bytes a block covers the longest baseline block: 63 AC codes of 16 + 10 bits and a DC
    // code of at most 22 bits make 1660 bits, so 208 bytes, or 416 if every byte were 0xFF and
    // stuffed. The 64 on top leave room for the flush.
    std::vector<uint8_t> out(blocks.size() * 420 + 64);
    QV_ENCODE_VLC_CONTEXT ctx;
    // One predictor runs through the whole stream, so each DC after the first is coded as a
    // difference from the block before it.
    int32_t pred = 0;
    if (kind == StreamKind::jpeg) {
        qvInitVLCEncoding_JPEG(&ctx, out.data());
        for (const auto& b : blocks)
            reference_encoder(kind, luma)(&ctx, b.c, levels_of(b.c), &pred);
        qvFlushVLCEncoding_JPEG(&ctx);
        // The length is taken after the flush because bits still cached are not in the buffer
        // before it; the flush padding therefore counts as part of the stream.
        out.resize(ctx.pbDestination - out.data());
    } else {
        // KSXD output is written as 16-bit words, so it goes to a word buffer first and is copied
        // to bytes afterwards.
        std::vector<uint16_t> words(out.size() / 2);
        qvInitVLCEncoding_KSXD(&ctx, words.data());
        for (const auto& b : blocks)
            reference_encoder(kind, luma)(&ctx, b.c, levels_of(b.c), &pred);
        qvFlushVLCEncoding_KSXD(&ctx);
        // The pointer difference counts words, hence the factor 2. The resize has to come before
        // the copy, which takes its length from out.size().
        out.resize((ctx.psDestination - words.data()) * 2);
        std::memcpy(out.data(), words.data(), out.size());
    }
    return out;
}

// Takes a byte count for both kinds and halves it for KSXD, whose initialiser counts words. An odd
// length would lose its last byte, so callers pass even lengths for KSXD.
inline void init_reader(StreamKind kind, QV_DECODE_VLC_CONTEXT* ctx, const uint8_t* p, size_t bytes)
{
    if (kind == StreamKind::jpeg)
        qvInitVLCDecoding_JPEG(ctx, p, bytes);
    else
        qvInitVLCDecoding_KSXD(ctx, reinterpret_cast<const uint16_t*>(p), bytes / 2);
}

// Reads the next 32 bits of the stream and consumes them. Two contexts at the same position give
// the same value even if one had more bits cached, which is why positions are compared this way
// and not field by field.
inline uint32_t next_bits(StreamKind kind, QV_DECODE_VLC_CONTEXT* ctx)
{
    using namespace QuovantSoftware::codec::vlc;
    // The refill has to precede the peek, as the peek takes its bits from the cache. Each kind
    // needs its own refill because JPEG removes stuffing and KSXD reads words.
    if (kind == StreamKind::jpeg)
        jpeg_check_bits_available(ctx, 32);
    else
        ksxd_check_bits_available(ctx, 32);
    const uint32_t v = peek_bits(ctx, 32);
    skip_bits(ctx, 32);
    return v;
}

// Decodes one stream twice and compares after every block. The row need not match the encoded
// values here, only the reference, so damaged and truncated streams are usable input too.
template <StreamKind Kind, bool Luma, class Check>
void check_decode_vlc(Check& check)
{
    auto& rng = check.rng();
    const char* kinds[] = {"valid", "random", "ones", "short"};
    for (int kindIdx = 0; kindIdx < 4; ++kindIdx)
        for (int rep = 0; rep < 12; ++rep) {
            // 1 to 24 blocks; the number also sets how many decode steps the random streams get.
            const size_t nBlocks = 1 + rng() % 24;
            std::vector<uint8_t> stream;
            if (kindIdx == 0) {
                stream = encoded_stream(Kind, Luma, random_blocks(rng, nBlocks));
            } else {
                // Clearing the low bit keeps the length even, since the same bytes may be read as
                // KSXD words. "short" gives 0, 2 or 4 bytes, the other two kinds 16 to 614.
                stream.resize((kindIdx == 3 ? rng() % 6 : 16 + rng() % 600) & ~size_t{1});
                // For "ones", seven bytes in eight are 0xFF on average, which brings up long runs
                // of 1-bits and, for JPEG, 0xFF followed by something other than a stuffed zero.
                for (auto& b : stream)
                    b = kindIdx == 2 ? (rng() % 8 ? 0xFF : static_cast<uint8_t>(rng())) : static_cast<uint8_t>(rng());
            }
            // The stream's last byte sits right before the inaccessible page.
            qvts::GuardedBuffer buf(stream.size() + 8);
            uint8_t* p = buf.place(stream.size(), qvts::kEndAtGuard);
            // An empty vector may return a null data pointer, which memcpy must not be given even
            // for zero bytes.
            if (!stream.empty())
                std::memcpy(p, stream.data(), stream.size());
            const std::string geometry = std::string(kinds[kindIdx]) + "_n" + std::to_string(nBlocks) + "_bytes" +
                                         std::to_string(stream.size());
            check.begin_case(geometry);
            QV_DECODE_VLC_CONTEXT a, b;
            init_reader(Kind, &a, p, stream.size());
            init_reader(Kind, &b, p, stream.size());
            // Starts anywhere from -2048 to 2047, equal on both sides. It need not be the
            // encoder's 0, because the decoded values are compared with each other and not with
            // the source blocks.
            int32_t predA = static_cast<int32_t>(rng() % 4096) - 2048, predB = predA;
            // Two more blocks than were encoded, so that even a valid stream is decoded past its
            // end, next to the guard page.
            for (size_t i = 0; i < nBlocks + 2; ++i) {
                Block ba, bb;
                // Both blocks start with the same pattern, different at each position. A
                // coefficient the reference leaves alone must also be left alone by the row, and a
                // stray store of zero is visible.
                for (int k = 0; k < 64; ++k)
                    ba.c[k] = bb.c[k] = static_cast<int16_t>(0x5A5A + k);
                // 99 is more than the 64 levels a block can have, so a count that only one side
                // writes cannot match by chance.
                uint32_t la = 99, lb = 99;
                check.reference(ba.c, &la, &predA, &a);
                (i % 2 == 0 ? check.row : check.reference)(bb.c, &lb, &predB, &b);
                // Compared block by block, so a failure names the first block that went wrong
                // instead of its later effects.
                if (std::memcmp(ba.c, bb.c, sizeof ba.c) != 0 || la != lb || predA != predB) {
                    int k = 0;
                    // The search stops at 63, which keeps the index valid when the coefficients
                    // agree and only the level count or the predictor differs; the message then
                    // shows position 63.
                    while (k < 63 && ba.c[k] == bb.c[k])
                        ++k;
                    check.fail(geometry + "_block" + std::to_string(i),
                               "coefficient " + std::to_string(k) + ": " + std::to_string(ba.c[k]) + " vs " +
                                   std::to_string(bb.c[k]) + ", levels " + std::to_string(la) + " vs " +
                                   std::to_string(lb) + ", predictor " + std::to_string(predA) + " vs " +
                                   std::to_string(predB));
                    return;
                }
            }
            // Equal blocks do not prove equal consumption: a row could take one bit too many after
            // the last block. The following 32 bits show that.
            if (next_bits(Kind, &a) != next_bits(Kind, &b)) {
                check.fail(geometry, "the stream position after the blocks differs");
                return;
            }
        }
}

// Encodes the same blocks into two buffers, one by the reference and one by alternating rows, then
// compares the whole buffers. Bits cached by one implementation are continued by the other, so the
// context layout itself is tested.
template <StreamKind Kind, class Check>
void check_encode_vlc(Check& check, bool luma)
{
    auto& rng = check.rng();
    for (int rep = 0; rep < 40; ++rep) {
        const size_t nBlocks = 1 + rng() % 20;
        const auto blocks = random_blocks(rng, nBlocks);
        // Worst case a block plus the stated slack, then the guard page.
        const size_t room = nBlocks * 416 + 8 + 16;
        // Both buffers have exactly the same room, so they can be compared over their full size
        // whatever length was written.
        qvts::GuardedBuffer ga(room), gb(room);
        // The common fill 0xA5 makes any store past the flushed end visible, as the comparison
        // covers the untouched bytes as well.
        uint8_t* pa = ga.place(room, qvts::kEndAtGuard, 0xA5);
        uint8_t* pb = gb.place(room, qvts::kEndAtGuard, 0xA5);
        const std::string geometry = "n" + std::to_string(nBlocks) + "_rep" + std::to_string(rep);
        check.begin_case(geometry);
        QV_ENCODE_VLC_CONTEXT a, b;
        // From -1024 to 1023. With DC values within +-1020 the first difference is at most 1020 +
        // 1024 = 2044, still within the 11-bit size.
        int32_t predA = static_cast<int32_t>(rng() % 2048) - 1024, predB = predA;
        if (Kind == StreamKind::jpeg) {
            qvInitVLCEncoding_JPEG(&a, pa);
            qvInitVLCEncoding_JPEG(&b, pb);
        } else {
            qvInitVLCEncoding_KSXD(&a, reinterpret_cast<uint16_t*>(pa));
            qvInitVLCEncoding_KSXD(&b, reinterpret_cast<uint16_t*>(pb));
        }
        for (size_t i = 0; i < nBlocks; ++i) {
            // The encoder is told how many levels the block has, so the count is worked out once
            // and given to both sides.
            const uint32_t n = levels_of(blocks[i].c);
            check.reference(&a, blocks[i].c, n, &predA);
            (i % 2 == 0 ? check.row : check.reference)(&b, blocks[i].c, n, &predB);
            // Checked at each block because a wrong predictor would otherwise show only as a
            // different DC code in the next one.
            if (predA != predB) {
                check.fail(geometry, "predictor after block " + std::to_string(i));
                return;
            }
        }
        if (Kind == StreamKind::jpeg) {
            qvFlushVLCEncoding_JPEG(&a);
            qvFlushVLCEncoding_JPEG(&b);
        } else {
            qvFlushVLCEncoding_KSXD(&a);
            qvFlushVLCEncoding_KSXD(&b);
        }
        // The flush must come first: before it the two sides may hold different numbers of cached
        // bits although their streams are equal. Length, contents and canaries are all needed,
        // since a store outside the room leaves the contents equal.
        if (a.pbDestination - pa != b.pbDestination - pb || std::memcmp(pa, pb, room) != 0 ||
            !ga.canaries_intact() || !gb.canaries_intact()) {
            size_t k = 0;
            // If the contents agree and only the lengths or canaries differ, k ends at room, so
            // the reported byte is one past the buffer.
            while (k < room && pa[k] == pb[k])
                ++k;
            check.fail(geometry, "output differs at byte " + std::to_string(k) + " (lengths " +
                                     std::to_string(a.pbDestination - pa) + " and " +
                                     std::to_string(b.pbDestination - pb) + ")");
            return;
        }
    }
    (void)luma;
}

// A stuffed source of n data bytes, mostly 0xFF when ones is set, whose
// last byte has v valid bits (the rest 0).
inline std::vector<uint8_t> join_source(std::mt19937_64& rng, size_t n, uint32_t v, bool ones)
{
    // n must be at least 1, as the last byte is masked below.
    std::vector<uint8_t> data(n);
    for (auto& b : data)
        b = ones && rng() % 4 ? 0xFF : static_cast<uint8_t>(rng());
    // Keeps the top v bits of the last byte: for v = 3, 0xFF00 >> 3 is 0x1FE0, whose low byte is
    // 0xE0. For v = 8 the mask is 0xFF and nothing is cleared.
    data.back() &= static_cast<uint8_t>(0xFF00u >> v);
    // Stuffing comes after the masking, because only the final value decides whether the last byte
    // is 0xFF and needs a zero after it.
    return stuff(data);
}

// Goes through each pair of 1 to 7 free bits in the output and 1 to 8 valid bits in the source's
// last byte, once with random data and once with many 0xFF bytes: 7 * 8 * 2 = 112 cases.
template <class Check>
void check_copy_bit_stream(Check& check)
{
    auto& rng = check.rng();
    for (uint32_t f = 1; f < 8; ++f)
        for (uint32_t v = 1; v <= 8; ++v)
            for (int ones = 0; ones < 2; ++ones) {
                const auto src = join_source(rng, 1 + rng() % 40, v, ones);
                // Twice the source leaves room for shifted data in which every byte becomes 0xFF
                // and gains a stuffed zero.
                const size_t room = 2 * src.size() + 8;
                qvts::GuardedBuffer ga(room), gb(room);
                uint8_t* pa = ga.place(room, qvts::kEndAtGuard, 0xA5);
                uint8_t* pb = gb.place(room, qvts::kEndAtGuard, 0xA5);
                // For f = 3 the mask is 0xF8, so the top five bits are data. As f is at least 1
                // the lowest bit is 0, the byte cannot be 0xFF yet, and no stuffing is due before
                // the join.
                pa[0] = pb[0] = static_cast<uint8_t>(rng() & (0xFFu << f) & 0xFF); // free bits are 0
                // The join moves these pointers and rewrites the free-bit counts, so each side
                // needs its own copies while pa and pb keep the start.
                uint8_t *da = pa, *db = pb;
                uint32_t fa = f, fb = f;
                const std::string geometry = "F" + std::to_string(f) + "_V" + std::to_string(v) +
                                             (ones ? "_ones" : "_random") + "_bytes" + std::to_string(src.size());
                check.begin_case(geometry);
                check.reference(&da, &fa, src.data(), src.size(), v);
                check.row(&db, &fb, src.data(), src.size(), v);
                // The full room is compared, which also catches bytes written beyond the reported
                // end.
                if (da - pa != db - pb || fa != fb || std::memcmp(pa, pb, room) != 0 || !ga.canaries_intact() ||
                    !gb.canaries_intact()) {
                    check.fail(geometry, "output, end byte or free bits differ");
                    return;
                }
            }
}

} // namespace qv_codec_test

namespace qv_codec_test {

// MPEG-2 DC decoders: seeded streams (valid differentials and random
// bytes) ending at the guard page, chains switching rows per value.
template <class Check>
void check_decode_dc_mpeg2(Check& check)
{
    auto& rng = check.rng();
    for (int rep = 0; rep < 40; ++rep) {
        // At least one byte, so the copy below needs no check for an empty vector.
        std::vector<uint8_t> stream(1 + rng() % 200);
        for (auto& b : stream)
            b = static_cast<uint8_t>(rng());
        qvts::GuardedBuffer buf(stream.size() + 8);
        uint8_t* p = buf.place(stream.size(), qvts::kEndAtGuard);
        std::memcpy(p, stream.data(), stream.size());
        const std::string geometry = "bytes" + std::to_string(stream.size());
        check.begin_case(geometry);
        QV_DECODE_VLC_CONTEXT a, b;
        qvInitVLCDecoding_MPEG2(&a, p, stream.size());
        qvInitVLCDecoding_MPEG2(&b, p, stream.size());
        int32_t pa = static_cast<int32_t>(rng() % 4096), pb = pa;
        // 100 values whatever the length: 200 bytes may last for them, a few bytes will not, so
        // short streams also test reading on after the end.
        for (int i = 0; i < 100; ++i) {
            int16_t va = 0, vb = 0;
            check.reference(&va, &pa, &a);
            (i % 2 == 0 ? check.row : check.reference)(&vb, &pb, &b);
            if (va != vb || pa != pb) {
                check.fail(geometry + "_value" + std::to_string(i), std::to_string(va) + " vs " + std::to_string(vb));
                return;
            }
        }
        using namespace QuovantSoftware::codec::vlc;
        // Both caches are refilled to at least 24 bits before the peek, so a difference in how far
        // each side had read ahead does not count as a mismatch.
        mpeg2_check_bits_available(&a, 24);
        mpeg2_check_bits_available(&b, 24);
        if (peek_bits(&a, 24) != peek_bits(&b, 24))
            check.fail(geometry, "the stream position differs");
    }
}

template <class Check>
void check_encode_dc_mpeg2(Check& check)
{
    auto& rng = check.rng();
    for (int rep = 0; rep < 40; ++rep) {
        const size_t n = 1 + rng() % 64;
        // The longest MPEG-2 DC code is 10 bits plus 11 magnitude bits, 21 in all, so three bytes
        // a value are enough, with 16 more for the flush.
        const size_t room = n * 3 + 16;
        qvts::GuardedBuffer ga(room), gb(room);
        uint8_t* pa = ga.place(room, qvts::kEndAtGuard, 0xA5);
        uint8_t* pb = gb.place(room, qvts::kEndAtGuard, 0xA5);
        QV_ENCODE_VLC_CONTEXT a, b;
        qvInitVLCEncoding_MPEG2(&a, pa);
        qvInitVLCEncoding_MPEG2(&b, pb);
        int32_t preda = static_cast<int32_t>(rng() % 2048), predb = preda;
        const std::string geometry = "n" + std::to_string(n);
        check.begin_case(geometry);
        for (size_t i = 0; i < n; ++i) {
            // Drawn around the current predictor: the offset runs from -2047 to 2047 before the
            // value is narrowed to 16 bits, which covers every size from 0 to 11.
            const int16_t v = static_cast<int16_t>(preda + static_cast<int32_t>(rng() % 4095) - 2047);
            check.reference(&a, &preda, &v);
            (i % 2 == 0 ? check.row : check.reference)(&b, &predb, &v);
        }
        qvFlushVLCEncoding_MPEG2(&a);
        qvFlushVLCEncoding_MPEG2(&b);
        // The predictors are compared once, at the end; a slip in the middle also changes the
        // codes after it and so the output.
        if (preda != predb || a.pbDestination - pa != b.pbDestination - pb || std::memcmp(pa, pb, room) != 0)
            check.fail(geometry, "output or predictor differs");
    }
}

// A block of AC codes written from the standard's code list (not from our
// encode tables): random (run, level) pairs, escapes among them, then end
// of block. Kinds: 0 sparse small levels, 1 dense, 2 long codes and
// escapes, 3 a coefficient at position 63.
inline void put_ac_block(Bits& bits, const QuovantSoftware::codec::mpeg2_tables::AcCode* table,
                         std::mt19937_64& rng, int kind)
{
    using namespace QuovantSoftware::codec::mpeg2_tables;
    // The position of the last coefficient written; 0 stands for the DC, which is not part of this
    // block of codes.
    uint32_t pos = 0;
    for (;;) {
        uint32_t run = kind == 1 ? 0 : static_cast<uint32_t>(rng() % (kind == 2 ? 40 : 6));
        // Puts the one coefficient of kind 3 at the end: from pos 0 the run is 62 and pos becomes
        // 0 + 62 + 1 = 63. No table code has so long a run, so it is written as an escape.
        if (kind == 3 && pos < 63)
            run = 62 - pos;
        // A pair that would pass position 63 is dropped and ends the block. Kinds other than 3
        // also stop at random, about once in twelve pairs, which gives blocks of many lengths,
        // empty ones included.
        if (pos + run + 1 > 63 || (kind != 3 && rng() % 12 == 0))
            break;
        const bool escape = kind == 2 ? rng() % 3 == 0 : rng() % 40 == 0;
        const int sign = static_cast<int>(rng() % 2);
        const AcCode* code = nullptr;
        if (!escape) {
            std::vector<const AcCode*> fits;
            // Starts at 1 because entry 0 is the end-of-block code, written after the loop.
            // Outside kind 2 only levels up to 8 are taken, which keeps the codes mostly short.
            for (uint32_t i = 1; i < kAcCodes; ++i)
                if (table[i].run == run && (kind == 2 || table[i].level <= 8))
                    fits.push_back(&table[i]);
            // If the table has no code for this run, code stays null and the pair is written as an
            // escape instead.
            if (!fits.empty())
                code = fits[rng() % fits.size()];
        }
        if (code != nullptr) {
            bits.put(code->code, code->length);
            bits.put(sign, 1);
        } else {
            // 1 to 2047, so that neither 0 nor -2048 is written; MPEG-2 forbids both as escaped
            // levels.
            const int level = 1 + static_cast<int>(rng() % 2047);
            bits.put(kEscapeCode, 6);
            bits.put(run, 6);
            // The level is 12-bit two's complement: -3 becomes 4093. With the 6-bit escape code
            // and the 6-bit run an escape takes 24 bits.
            bits.put(static_cast<uint32_t>(sign ? -level : level) & 4095, 12);
        }
        pos += run + 1;
        if (pos == 63 && kind == 3)
            break;
    }
    // Written even after a coefficient at position 63: unlike JPEG, MPEG-2 closes every coded
    // block with an end-of-block code.
    bits.put(table[0].code, table[0].length);
}

// MPEG-2 intra AC decoding, row and reference alternating over one stream:
// coefficients, levels and the stream position agree. Streams: valid blocks
// of the family's table (with a few bits of other data before each, so
// the blocks start at every bit offset), random bytes with runs of zero
// bytes (long codes, invalid patterns), mostly one-bits, and a few bytes.
template <class Check>
void check_decode_ac_mpeg2(Check& check, bool tableOne)
{
    using namespace QuovantSoftware::codec;
    auto& rng = check.rng();
    const uint8_t* scans[] = {mpeg2_tables::kScanForChecks, nullptr};
    uint8_t alternate[64];
    // 37 is odd and so shares no factor with 64, which makes this a permutation: each position is
    // hit once. It begins 11, 48, 21, unlike a usual scan, so a row with a built-in scan order
    // would fail.
    for (int k = 0; k < 64; ++k)
        alternate[k] = static_cast<uint8_t>((k * 37 + 11) % 64); // any permutation
    scans[1] = alternate;
    const char* kinds[] = {"valid", "random", "ones", "short"};
    for (int kindIdx = 0; kindIdx < 4; ++kindIdx)
        for (int rep = 0; rep < 16; ++rep) {
            std::vector<uint8_t> stream;
            std::vector<uint32_t> skips;
            if (kindIdx == 0) {
                Bits bits;
                for (int i = 0; i < 20; ++i) {
                    const uint32_t skip = static_cast<uint32_t>(rng() % 8);
                    // Up to 7 junk bits before a block. Their count is kept in skips so that the
                    // decode loop can step over them at the same places.
                    bits.put(static_cast<uint32_t>(rng()), static_cast<int>(skip));
                    skips.push_back(skip);
                    put_ac_block(bits, tableOne ? mpeg2_tables::kTableOne : mpeg2_tables::kTableZero, rng,
                                 static_cast<int>(rng() % 4));
                }
                stream = bits.bytes(static_cast<int>(rng() % 2));
            } else {
                stream.resize(kindIdx == 3 ? 1 + rng() % 7 : 1 + rng() % 300);
                // "random" and "short" set about a quarter of the bytes to zero, "ones" most of
                // them to 0xFF.
                for (auto& b : stream)
                    b = kindIdx == 2 ? (rng() % 8 ? 0xFF : static_cast<uint8_t>(rng()))
                                     : (rng() % 4 == 0 ? 0 : static_cast<uint8_t>(rng()));
            }
            const uint8_t* scan = scans[rep % 2];
            // The stream's last byte sits right before the inaccessible page,
            // its first byte at every offset from a word boundary.
            qvts::GuardedBuffer buf(stream.size() + 8);
            uint8_t* p = buf.place(stream.size(), qvts::kEndAtGuard);
            std::memcpy(p, stream.data(), stream.size());
            const std::string geometry = std::string(kinds[kindIdx]) + "_bytes" + std::to_string(stream.size()) +
                                         "_at" + std::to_string(reinterpret_cast<uintptr_t>(p) % 4) +
                                         (rep % 2 ? "_permuted" : "_zigzag");
            check.begin_case(geometry);
            QV_DECODE_VLC_CONTEXT a, b;
            qvInitVLCDecoding_MPEG2(&a, p, stream.size());
            qvInitVLCDecoding_MPEG2(&b, p, stream.size());
            using namespace QuovantSoftware::codec::vlc;
            // Four more blocks than a valid stream holds, so decoding goes on past its end. The
            // other kinds have no skips and are decoded back to back.
            for (int i = 0; i < 24; ++i) {
                if (i < static_cast<int>(skips.size()) && skips[i] != 0) {
                    // The refill guarantees the up to 7 bits about to be skipped, on both sides,
                    // whatever the previous block left in the cache.
                    mpeg2_check_bits_available(&a, 24);
                    mpeg2_check_bits_available(&b, 24);
                    skip_bits(&a, skips[i]);
                    skip_bits(&b, skips[i]);
                }
                // Both blocks start at zero, so positions the decoder does not store compare equal
                // and a stray store does not.
                int16_t ba[64] = {}, bb[64] = {};
                uint32_t na = 0, nb = 0;
                check.reference(ba, &na, &a, scan);
                (i % 2 == 0 ? check.row : check.reference)(bb, &nb, &b, scan);
                if (na != nb || std::memcmp(ba, bb, sizeof ba) != 0) {
                    check.fail(geometry + "_block" + std::to_string(i),
                               "levels " + std::to_string(na) + " vs " + std::to_string(nb) + " or coefficients differ");
                    return;
                }
            }
            mpeg2_check_bits_available(&a, 24);
            mpeg2_check_bits_available(&b, 24);
            // Besides equal bits, neither source pointer may have moved past the end, even when
            // decoding ran out of data.
            if (peek_bits(&a, 24) != peek_bits(&b, 24) || a.pbSource > p + stream.size() ||
                b.pbSource > p + stream.size()) {
                check.fail(geometry, "the stream position differs");
                return;
            }
        }
}

// A block whose last non-zero scan position is last (0: none), its levels
// by kind: 0 small, 1 up to the escape range, 2 the table's largest
// magnitudes and one past them, 3 outside the 12-bit range.
inline void random_ac_mpeg2(int16_t* block, const uint8_t* scan, std::mt19937_64& rng, uint32_t last, int kind,
                            int density)
{
    std::memset(block, 0, 64 * sizeof(int16_t));
    // A random DC that an AC encoder has to ignore; a row that coded it or counted it as a level
    // would give different output.
    block[scan[0]] = static_cast<int16_t>(rng());
    for (uint32_t k = 1; k <= last; ++k) {
        // density is in eighths: 8 fills every position, 1 about one in eight. Position last is
        // exempt, so the last non-zero coefficient is exactly there.
        if (k != last && static_cast<int>(rng() % 8) >= density)
            continue;
        int v;
        // Ranges by kind: 1 to 6; 1 to 2047; a table entry or one more, with 0 raised to 1 so the
        // coefficient exists; and 2048 to 32047 or 32768.
        switch (kind) {
        case 0: v = 1 + static_cast<int>(rng() % 6); break;
        case 1: v = 1 + static_cast<int>(rng() % 2047); break;
        case 2: v = static_cast<int>(QuovantSoftware::codec::mpeg2_encode::vlcMaxAmpOnRunTable[rng() % 33]) +
                    static_cast<int>(rng() % 2);
                v = v == 0 ? 1 : v;
                break;
        default: v = rng() % 4 == 0 ? 32768 : 2048 + static_cast<int>(rng() % 30000); break;
        }
        // 32768 does not fit in int16_t and becomes -32768 with either sign, the value whose
        // absolute value overflows 16 bits.
        block[scan[k]] = static_cast<int16_t>(rng() % 2 ? v : -v);
    }
}

// MPEG-2 intra AC encoding: blocks with exact numbers of levels (0 and 1
// for empty blocks), row and reference alternating over one output, DC
// codes between the blocks so that the cache is at every fill.
template <class Check>
void check_encode_ac_mpeg2(Check& check)
{
    auto& rng = check.rng();
    uint8_t alternate[64];
    for (int k = 0; k < 64; ++k)
        alternate[k] = static_cast<uint8_t>((k * 37 + 11) % 64);
    for (int rep = 0; rep < 48; ++rep) {
        const uint8_t* scan = rep % 2 ? alternate : QuovantSoftware::codec::mpeg2_tables::kScanForChecks;
        const size_t n = 1 + rng() % 16;
        // 63 escapes of 24 bits are 189 bytes; the DC code and the end of block add at most 24
        // bits, so 192 of the 200 bytes a block can be used.
        const size_t room = n * 200 + 16;
        qvts::GuardedBuffer ga(room), gb(room);
        uint8_t* pa = ga.place(room, qvts::kEndAtGuard, 0xA5);
        uint8_t* pb = gb.place(room, qvts::kEndAtGuard, 0xA5);
        QV_ENCODE_VLC_CONTEXT a, b;
        qvInitVLCEncoding_MPEG2(&a, pa);
        qvInitVLCEncoding_MPEG2(&b, pb);
        int32_t predA = 0, predB = 0;
        const int kind = rep % 4;
        const std::string geometry = "blocks" + std::to_string(n) + "_kind" + std::to_string(kind) +
                                     (rep % 2 ? "_permuted" : "_zigzag");
        check.begin_case(geometry);
        for (size_t i = 0; i < n; ++i) {
            alignas(64) int16_t block[64];
            const uint32_t shape = static_cast<uint32_t>(rng() % 6);
            // Shape 0 has no AC coefficients, shape 1 fills all 63, and the others end at a random
            // position.
            const uint32_t last = shape == 0 ? 0 : shape == 1 ? 63 : static_cast<uint32_t>(rng() % 64);
            random_ac_mpeg2(block, scan, rng, last, kind, shape == 1 ? 8 : 1 + static_cast<int>(rng() % 7));
            // The count includes the DC, so a last position of 63 gives 64 levels. For an empty
            // block 0 and 1 mean the same, and both are tried.
            const uint32_t levels = last == 0 ? static_cast<uint32_t>(rng() % 2) : last + 1;
            const int16_t dc = static_cast<int16_t>(rng() % 2048);
            // Both sides write the DC through the same entry point, so only the AC row can cause a
            // difference, while the code's varying length shifts where the AC codes begin.
            qvEncodeVLCLumaDCValue_MPEG2_16s(&a, &predA, &dc);
            qvEncodeVLCLumaDCValue_MPEG2_16s(&b, &predB, &dc);
            check.reference(&a, block, levels, scan);
            (i % 2 == 0 ? check.row : check.reference)(&b, block, levels, scan);
        }
        qvFlushVLCEncoding_MPEG2(&a);
        qvFlushVLCEncoding_MPEG2(&b);
        if (a.pbDestination - pa != b.pbDestination - pb || std::memcmp(pa, pb, room) != 0 ||
            !ga.canaries_intact() || !gb.canaries_intact()) {
            size_t k = 0;
            while (k < room && pa[k] == pb[k])
                ++k;
            check.fail(geometry, "output differs at byte " + std::to_string(k));
            return;
        }
    }
}

} // namespace qv_codec_test
