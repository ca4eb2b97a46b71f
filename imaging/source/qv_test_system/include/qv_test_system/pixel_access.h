// Test-only reading and writing of single samples of the library's YUV
// layouts: packed 4:2:2 in the three orders, planar and semi-planar 4:2:0,
// 4:2:2 and 4:4:4 at 8 and 16 bits, Y41P, the board blocks, Y210/Y216,
// QV10 and V210. Kernel tests build their inputs and expected outputs with
// these instead of restating each layout.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstdint>

namespace qvts {

enum class Sample : uint8_t { Y, U, V, A };

// Values are the stored container values: the byte of an 8-bit format; the
// whole 16-bit word of P010/P016/P210/P216/Y210/Y216 (high-aligned, a
// 10-bit value v reads as v << 6) and of S400/S420/S422/P420/P422
// (low-aligned at the image's depths); the 10-bit field of QV10 and V210.
//
// A pixel's chroma is the sample it shares with its neighbours: the pair's
// in 4:2:2, the 2x2 block's in 4:2:0, the group half's in Y41P. Alpha is
// the block alpha of Y16A and Y32A, else the alpha plane (plane 3, one byte
// per pixel) when the image has one; Y32A_2 is read as the second sample
// set of Y32A blocks and has no alpha of its own.
class PixelAccess {
public:
    // The image is completed like the front end completes it (qvFixUpImage),
    // so a descriptor with plane 0 only is read at the default placement.
    // Throws std::invalid_argument for a format these accessors do not know.
    explicit PixelAccess(const IMAGE& image);

    const IMAGE& image() const { return m_image; }
    bool has(Sample sample) const;
    // Largest value the sample's container holds at the image's depth:
    // 255, 1023, 65535, or 2^(8 + bitDepth[Chroma]Minus8) - 1 low-aligned.
    uint32_t max_value(Sample sample) const;

    // x and y are pixel coordinates inside the image's dimension; nothing is
    // checked beyond has(sample).
    uint32_t get(Sample sample, uint32_t x, uint32_t y) const;
    // Stores the low bits the container holds. A V210 write also clears
    // bits 30-31 of its word, as every writer of a V210 word does, and
    // keeps the word's other components.
    void set(Sample sample, uint32_t x, uint32_t y, uint32_t value) const;

private:
    struct Location {
        uint8_t* p;
        uint8_t kind; // 0 byte, 1 16-bit word, 2 QV10 group, 3 V210 word
        uint8_t shift;
    };
    Location locate(Sample sample, uint32_t x, uint32_t y) const;
    uint8_t* row(unsigned plane, uint32_t y) const;

    IMAGE m_image;
};

// One-off forms; each completes the descriptor again.
uint32_t read_sample(const IMAGE& image, Sample sample, uint32_t x, uint32_t y);
void write_sample(const IMAGE& image, Sample sample, uint32_t x, uint32_t y, uint32_t value);

} // namespace qvts
