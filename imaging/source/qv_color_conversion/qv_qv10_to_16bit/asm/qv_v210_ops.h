// One V210 block from 15 QV10 bytes in a 16-byte register: every component
// lifted into a 16-bit lane by a shuffle, a multiply by 2^(6 - s) and a
// shift right by 6 (s its bit offset in its first byte); a multiply-add
// joins the first two components of each word and the third goes in at bit
// 20. Unnamed namespace: each instruction-set unit compiles its own copy.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace {
namespace qv_v210_rows {

struct block_plan {
    uint8_t pairShuffle[16], thirdShuffle[16];
    int16_t pairMultiply[8], thirdMultiply[8];
};

constexpr void lane(uint8_t* shuffle, int16_t* multiply, int at, uint32_t component)
{
    const uint32_t bit = 10 * component;
    shuffle[2 * at] = static_cast<uint8_t>(bit / 8);
    shuffle[2 * at + 1] = static_cast<uint8_t>(bit / 8 + 1);
    multiply[at] = static_cast<int16_t>(1 << (6 - bit % 8));
}

constexpr block_plan make_plan()
{
    block_plan p{};
    for (uint8_t& b : p.thirdShuffle)
        b = 0x80;
    for (uint32_t j = 0; j < 4; ++j) {
        lane(p.pairShuffle, p.pairMultiply, 2 * j, 3 * j);
        lane(p.pairShuffle, p.pairMultiply, 2 * j + 1, 3 * j + 1);
        lane(p.thirdShuffle, p.thirdMultiply, 2 * j, 3 * j + 2);
    }
    return p;
}

constexpr block_plan kPlan = make_plan();

inline __m128i plan_vector(const void* p)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

// Bytes 0-14 of q (byte 15 is ignored) to the block's four words.
inline __m128i block_words(__m128i q)
{
    const __m128i pairs = _mm_srli_epi16(
        _mm_mullo_epi16(_mm_shuffle_epi8(q, plan_vector(kPlan.pairShuffle)), plan_vector(kPlan.pairMultiply)), 6);
    const __m128i third = _mm_srli_epi16(
        _mm_mullo_epi16(_mm_shuffle_epi8(q, plan_vector(kPlan.thirdShuffle)), plan_vector(kPlan.thirdMultiply)), 6);
    return _mm_or_si128(_mm_madd_epi16(pairs, _mm_set1_epi32(1 << 26 | 1)), _mm_slli_epi32(third, 20));
}

#ifdef __AVX2__
// Two blocks, one per 128-bit lane.
inline __m256i block_words2(__m256i q)
{
    const __m256i ps = _mm256_broadcastsi128_si256(plan_vector(kPlan.pairShuffle));
    const __m256i pm = _mm256_broadcastsi128_si256(plan_vector(kPlan.pairMultiply));
    const __m256i ts = _mm256_broadcastsi128_si256(plan_vector(kPlan.thirdShuffle));
    const __m256i tm = _mm256_broadcastsi128_si256(plan_vector(kPlan.thirdMultiply));
    const __m256i pairs = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_shuffle_epi8(q, ps), pm), 6);
    const __m256i third = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_shuffle_epi8(q, ts), tm), 6);
    return _mm256_or_si256(_mm256_madd_epi16(pairs, _mm256_set1_epi32(1 << 26 | 1)), _mm256_slli_epi32(third, 20));
}
#endif

} // namespace qv_v210_rows
} // namespace
