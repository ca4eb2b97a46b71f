// The 16-bit fixed-point arithmetic the reference transforms are written in.
// Each helper is what one vector instruction of the processor rows does, so
// the reference and the rows give the same bits on every input: additions,
// subtractions and doublings saturate (where a wrap would turn a bright
// block black), products keep their high half.
#pragma once

#include <cstdint>

namespace QuovantSoftware::codec::fixed {

constexpr int16_t sat16(int32_t v)
{
    return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
}
constexpr int16_t add(int16_t a, int16_t b) { return sat16(int32_t{a} + b); }
constexpr int16_t sub(int16_t a, int16_t b) { return sat16(int32_t{a} - b); }
constexpr int16_t dbl(int16_t a) { return sat16(2 * int32_t{a}); }
// Shift left in 16 bits; bits shifted out are lost.
constexpr int16_t shl(int16_t a, unsigned n) { return static_cast<int16_t>(static_cast<uint16_t>(a) << n); }

// High half of a 16 x 16-bit product.
constexpr int16_t mulhi(int16_t a, int16_t k) { return static_cast<int16_t>((int32_t{a} * k) >> 16); }

// High half of a 32-bit sum times a 16-bit constant. In range the product
// fits 32 bits; beyond it, it is taken modulo 2^32, as the vector rows'
// 32-bit lanes do, so every row keeps the reference's bits.
constexpr int16_t mulhi32(int32_t x, int16_t k)
{
    const auto product = static_cast<int32_t>(static_cast<uint32_t>(x) * static_cast<uint32_t>(int32_t{k}));
    return static_cast<int16_t>(product >> 16);
}

} // namespace QuovantSoftware::codec::fixed
