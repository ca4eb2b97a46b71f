// String moves and stores, and small address helpers, for the memory rows.
//
// Everything here has internal linkage on purpose: each instruction-set unit
// compiles its own copy with its own options, so no copy built for a newer
// processor can be picked by the linker for an older one. Include this only
// from units under asm/, and include no standard template from them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace {

inline size_t misalignment(const void* p, size_t alignment)
{
    return reinterpret_cast<uintptr_t>(p) & (alignment - 1);
}

inline size_t smaller(size_t a, size_t b)
{
    return a < b ? a : b;
}

inline void string_move(unsigned char* d, const unsigned char* s, size_t n)
{
    __asm__ volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(n) : : "memory");
}

template <class Element>
inline void string_store(unsigned char* d, Element value, size_t count)
{
    if constexpr (sizeof(Element) == 1)
        __asm__ volatile("rep stosb" : "+D"(d), "+c"(count) : "a"(value) : "memory");
    else if constexpr (sizeof(Element) == 2)
        __asm__ volatile("rep stosw" : "+D"(d), "+c"(count) : "a"(value) : "memory");
    else
        __asm__ volatile("rep stosl" : "+D"(d), "+c"(count) : "a"(value) : "memory");
}

// Reads one 32-bit word of every 64 bytes so that the whole block is in the
// cache before the copy streams it out.
inline void touch_forward(const unsigned char* s, size_t block)
{
    uint32_t sink = 0;
    for (size_t off = 0; off < block; off += 128) {
        uint32_t a, b;
        __builtin_memcpy(&a, s + off, 4);
        __builtin_memcpy(&b, s + off + 64, 4);
        sink ^= a ^ b;
    }
    __asm__ volatile("" : : "r"(sink));
}

// The same from the end of the block downwards.
inline void touch_backward(const unsigned char* s, size_t block)
{
    uint32_t sink = 0;
    for (const unsigned char* t = s + block; t != s;) {
        t -= 128;
        uint32_t a, b;
        __builtin_memcpy(&a, t + 64, 4);
        __builtin_memcpy(&b, t, 4);
        sink ^= a ^ b;
    }
    __asm__ volatile("" : : "r"(sink));
}

} // namespace
