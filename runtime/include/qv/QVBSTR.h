// The runtime string block: UTF-8 text behind a 12-byte header, shared by
// every module of a process.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv {

typedef char QVCHAR;

namespace BSTR_Details {
class CQVBSTRTarget;  // never defined: a handle is only ever pointed with
}

// Points at the first text byte of a block; null is the empty string.
typedef BSTR_Details::CQVBSTRTarget* QVBSTR;

namespace qvbstrdet {

// The bytes 52 54 53 42 in memory, just before the text.
inline constexpr std::uint32_t qvbstr_key = 0x42535452;

// The layout is a contract between modules, each built with its own copy of
// the runtime: size at 0 (only its low 32 bits are read), tag at 8, text at
// 12, one NUL after the text. A block of n text bytes takes n + 16 bytes of
// malloc'd memory, which is exactly n + sizeof(qvbstr_hdr).
typedef struct qvbstr_hdr_tag {
    std::uint64_t size;
    std::uint32_t key;
    QVCHAR data[4];
} qvbstr_hdr;

static_assert(offsetof(qvbstr_hdr, size) == 0);
static_assert(offsetof(qvbstr_hdr, key) == 8);
static_assert(offsetof(qvbstr_hdr, data) == 12);
static_assert(sizeof(qvbstr_hdr) == 16);

inline constexpr std::size_t qvbstr_text_offset = offsetof(qvbstr_hdr, data);

// The header of s, or null when s is null or foreign (the four bytes before
// it are not the tag). Only those four bytes of a foreign handle are read.
qvbstr_hdr* GetQVBSTRHdr(QVBSTR s);

// Text length of s: the low 32 bits of its size; 0 for null or foreign.
unsigned int GetQVBSTRLength(QVBSTR s);

// A new block of n bytes copied from text, or, with a null text, of n zero
// bytes for the caller to fill. Throws std::bad_alloc.
QVBSTR AllocQVBSTR(const void* text, unsigned int n);

}  // namespace qvbstrdet

// Frees the block of s with free(); a null or foreign handle is left alone.
void QVSysFreeString(QVBSTR s);

}  // namespace qv
