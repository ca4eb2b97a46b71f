// Test buffers that catch a kernel writing or reading outside its block:
// canary bytes around the block and an inaccessible page right after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>

namespace qvts {

// Where a block starts relative to 64-byte lines, or kEndAtGuard to put its
// last byte right before the inaccessible page (its start then follows from
// its size).
inline constexpr size_t kEndAtGuard = ~size_t{0};

// One block of bytes inside an anonymous mapping that ends with a PROT_NONE
// page. At least 64 canary bytes precede the block; the bytes between the
// block and the page are canaries too.
class GuardedBuffer {
public:
    static constexpr size_t kCanary = 64;

    explicit GuardedBuffer(size_t capacity);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    // Places a block of n bytes (n <= capacity) at the given line offset,
    // writes the canaries and fills the block with fill.
    unsigned char* place(size_t n, size_t offset, uint8_t fill = 0);
    unsigned char* data() const { return m_block; }
    size_t size() const { return m_size; }

    // Offset from the block start of the first damaged canary byte (negative
    // before the block, size() or more after it), or none.
    std::optional<ptrdiff_t> damaged_canary() const;
    bool canaries_intact() const { return !damaged_canary(); }

private:
    unsigned char* m_map = nullptr;
    size_t m_mapSize = 0;
    unsigned char* m_guard = nullptr;
    size_t m_capacity = 0;
    unsigned char* m_block = nullptr;
    size_t m_size = 0;
};

// A plane of height rows of widthBytes bytes, laid out as a kernel sees an
// image plane: rows |stride| apart, padding bytes between them, the first
// stored row at origin(). With a negative stride the rows run upwards
// through memory, so row 0 is the last one stored. The row stored last ends
// right before the inaccessible page; every byte around the rows' widthBytes
// is a canary.
class GuardedPlane {
public:
    // padding: bytes between the end of one row's data and the next row.
    // offset: line offset of the lowest row in memory, or kEndAtGuard.
    GuardedPlane(size_t widthBytes, size_t height, size_t padding, bool negativeStride, size_t offset);
    ~GuardedPlane();
    GuardedPlane(const GuardedPlane&) = delete;
    GuardedPlane& operator=(const GuardedPlane&) = delete;

    unsigned char* origin() const { return m_origin; }
    ptrdiff_t stride() const { return m_stride; }
    unsigned char* row(size_t y) const { return m_origin + static_cast<ptrdiff_t>(y) * m_stride; }
    size_t width() const { return m_width; }
    size_t height() const { return m_height; }

    void fill(uint8_t value);
    void fill_random(std::mt19937_64& rng);
    // True when the rows' bytes equal other's (same width and height).
    bool same_pixels(const GuardedPlane& other) const;
    // Row and column of the first damaged canary byte, as {y, x}, with x
    // counted from the row's first byte (negative before it, >= width after);
    // {-1, 0} when all hold.
    struct Damage {
        ptrdiff_t y;
        ptrdiff_t x;
    };
    Damage damaged_canary() const;
    bool canaries_intact() const { return damaged_canary().y < 0; }
    // Row and byte of the first difference from other's rows (same width and
    // height), or {-1, 0}.
    Damage first_difference(const GuardedPlane& other) const;
    // Copies other's rows (same width and height).
    void copy_from(const GuardedPlane& other);

private:
    size_t m_width, m_height;
    size_t m_pitch;
    ptrdiff_t m_stride;
    unsigned char* m_map = nullptr;
    size_t m_mapSize = 0;
    unsigned char* m_lowest = nullptr; // lowest address of the rows' span
    unsigned char* m_origin = nullptr;
};

// The generator of a test's random inputs: seeded from QV_TEST_SEED when set,
// else at random; the seed is printed once so a failure can be repeated.
std::mt19937_64& test_rng();
uint64_t test_seed();
void fill_random(void* p, size_t n, std::mt19937_64& rng);

} // namespace qvts
