// The records and statuses of the DV block encoders, shared by the segment
// writers and the rows of their kernels. Plain types only: the asm/ units
// of the weighting kernels see this header.
#pragma once

#include <cstdint>

namespace QuovantSoftware {

// Bit writer of one area of a segment. While writing, numReadyBits counts
// the free low bits of readyBits (32 when empty); once the area has
// overflowed the context reads back its own overflow: pbDestination is the
// next unread byte, numReadyBits the unread low bits and numAvailableBits
// the bits not yet given away.
struct DV_STREAM_ENC_CONTEXT {
    uint8_t* pbDestination;
    uint32_t readyBits;
    uint8_t numReadyBits;
    uint8_t dummy;
    int16_t numAvailableBits; // negative once the block overflowed its area
};

// What the block writer codes: the quantised block (2-4-8 blocks already
// in the zig-zag arrangement), its level count, DCT mode and class.
struct DV_BLOCK_ENC_CONTEXT {
    const int16_t* psBlock;
    uint8_t numLevels;
    uint8_t mo;
    uint8_t c1c0;
    uint8_t dummy;
};

enum eDVEncodeStatus : int32_t {
    DV_ENCODE_STREAM_NOT_FULL = -1,
    DV_ENCODE_STREAM_FULL_STREAM_EMPTY = 0,
    DV_ENCODE_STREAM_FULL = 1,
};

// One code: its length in bits and its bits in the low ones.
struct DV_ENCODE_ELEMENT {
    uint16_t length;
    uint16_t code;
};

// Scratch of one block: its header, 63 escapes and the end of block.
inline constexpr uint32_t DV_BLOCK_BUFFER_SIZE = 128;
// Largest magnitude the codes carry; larger ones are clamped to it.
inline constexpr uint32_t DV_MAX_ENCODE_AMP = 255;

// The writer's two steps are forced inline: instruction-set units call them
// too, and an unoptimised build would otherwise emit a copy made with their
// options for every other caller to link.

// The accumulator's used bits stored in 16-bit units, first byte high,
// until it is empty.
[[gnu::always_inline]] inline void qvStoreReadyBits_DV(DV_STREAM_ENC_CONTEXT* s)
{
    while (s->numReadyBits < 32) {
        s->pbDestination[0] = static_cast<uint8_t>(s->readyBits >> 24);
        s->pbDestination[1] = static_cast<uint8_t>(s->readyBits >> 16);
        s->pbDestination += 2;
        s->readyBits <<= 16;
        s->numReadyBits = static_cast<uint8_t>(s->numReadyBits + 16);
    }
}

// One code of numBits (at most 16) bits; 16 bits are stored first when the
// accumulator has no room for it.
[[gnu::always_inline]] inline void PutBits(DV_STREAM_ENC_CONTEXT* s, uint32_t bits, uint32_t numBits)
{
    if (s->numReadyBits < numBits) {
        s->pbDestination[0] = static_cast<uint8_t>(s->readyBits >> 24);
        s->pbDestination[1] = static_cast<uint8_t>(s->readyBits >> 16);
        s->pbDestination += 2;
        s->readyBits <<= 16;
        s->numReadyBits = static_cast<uint8_t>(s->numReadyBits + 16);
    }
    s->numReadyBits = static_cast<uint8_t>(s->numReadyBits - numBits);
    s->numAvailableBits = static_cast<int16_t>(s->numAvailableBits - static_cast<int32_t>(numBits));
    s->readyBits |= bits << s->numReadyBits;
}

static_assert(sizeof(DV_STREAM_ENC_CONTEXT) == 16);
static_assert(sizeof(DV_BLOCK_ENC_CONTEXT) == 16);

} // namespace QuovantSoftware
