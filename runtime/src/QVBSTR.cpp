// The string block: making, reading and freeing it.
#include "qv/QVBSTR.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace qv {
namespace qvbstrdet {

namespace {
char* Bytes(QVBSTR s) { return reinterpret_cast<char*>(s); }
}  // namespace

qvbstr_hdr* GetQVBSTRHdr(QVBSTR s) {
    if (s == nullptr) return nullptr;
    // A foreign handle need not be aligned, so the tag is read bytewise.
    std::uint32_t key;
    std::memcpy(&key, Bytes(s) - sizeof key, sizeof key);
    if (key != qvbstr_key) return nullptr;
    return reinterpret_cast<qvbstr_hdr*>(Bytes(s) - qvbstr_text_offset);
}

unsigned int GetQVBSTRLength(QVBSTR s) {
    const qvbstr_hdr* hdr = GetQVBSTRHdr(s);
    if (hdr == nullptr) return 0;
    std::uint64_t size;
    std::memcpy(&size, &hdr->size, sizeof size);
    return static_cast<unsigned int>(size);
}

QVBSTR AllocQVBSTR(const void* text, unsigned int n) {
    // n + 16 cannot wrap: size_t is 64 bits wide and n at most 2^32 - 1.
    static_assert(sizeof(std::size_t) > sizeof(unsigned int));
    void* raw = std::malloc(sizeof(qvbstr_hdr) + std::size_t{n});
    if (raw == nullptr) throw std::bad_alloc();
    auto* hdr = static_cast<qvbstr_hdr*>(raw);
    hdr->size = n;
    hdr->key = qvbstr_key;
    char* data = static_cast<char*>(raw) + qvbstr_text_offset;
    if (n != 0) {
        if (text != nullptr)
            std::memcpy(data, text, n);
        else
            std::memset(data, 0, n);
    }
    data[n] = '\0';
    return reinterpret_cast<QVBSTR>(data);
}

}  // namespace qvbstrdet

void QVSysFreeString(QVBSTR s) {
    if (qvbstrdet::qvbstr_hdr* hdr = qvbstrdet::GetQVBSTRHdr(s)) std::free(hdr);
}

}  // namespace qv
