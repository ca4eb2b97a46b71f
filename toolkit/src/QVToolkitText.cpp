// Text conversions and bounded copies of the toolkit's platform layer.
#include <cstring>
#include <limits>
#include <stdexcept>

#include "qv/utf.h"
#include "QVToolkitPlatform.h"

namespace qvtk {

namespace {

// How many characters a bounded copy of capacity takes from source: up to
// its first NUL, at most capacity - 1.
template <class Char>
std::size_t BoundedLength(const Char* source, std::size_t available, std::size_t capacity) {
    std::size_t n = 0;
    while (n < available && n + 1 < capacity && source[n] != Char{}) ++n;
    return n;
}

template <class Char>
void BoundedCopy(Char* destination, const Char* source, std::size_t capacity) {
    if (source == nullptr || capacity == 0) return;
    const std::size_t n = BoundedLength(source, std::numeric_limits<std::size_t>::max(), capacity);
    std::memmove(destination, source, n * sizeof(Char));
    destination[n] = Char{};
}

}  // namespace

qv::QVBSTR UTF8toQVComBSTR(std::string_view text) {
    // A length a signed 32-bit count cannot hold would be cut to its low
    // bits and lose text silently.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::invalid_argument("QVComBSTR nSize < 0");
    if (text.empty()) return nullptr;
    return qv::qvbstrdet::AllocQVBSTR(text.data(), static_cast<unsigned int>(text.size()));
}

std::string QVBSTRtoUTF8(qv::QVBSTR string) {
    if (qv::qvbstrdet::GetQVBSTRHdr(string) == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(string), qv::qvbstrdet::GetQVBSTRLength(string));
}

std::u16string UTF8toUTF16(std::string_view text) { return qv::utfImpl::utf8_to_utf16(text); }

std::string UTF16toUTF8(std::u16string_view text) { return qv::utfImpl::utf16_to_utf8(text); }

void UTF8toUTF16InPlace(void* buffer, std::size_t size) {
    const std::u16string wide = qv::utfImpl::utf8_to_utf16(std::string_view(static_cast<const char*>(buffer), size));
    const std::size_t capacity = size / 2;
    if (capacity == 0) return;
    std::size_t n = BoundedLength(wide.data(), wide.size(), capacity);
    // Never end on the first half of a surrogate pair.
    if (n > 0 && n < wide.size() && wide[n - 1] >= 0xD800 && wide[n - 1] <= 0xDBFF) --n;
    // The buffer need not be aligned for char16_t.
    std::memcpy(buffer, wide.data(), n * sizeof(char16_t));
    const char16_t nul = 0;
    std::memcpy(static_cast<char*>(buffer) + n * sizeof(char16_t), &nul, sizeof nul);
}

void UTF16toUTF8InPlace(void* buffer, std::size_t size) {
    std::u16string wide(size / 2, u'\0');
    std::memcpy(wide.data(), buffer, wide.size() * sizeof(char16_t));
    const std::string narrow = qv::utfImpl::utf16_to_utf8(wide);
    if (size == 0) return;
    std::size_t n = BoundedLength(narrow.data(), narrow.size(), size);
    // Never end inside a multi-byte sequence.
    if (n < narrow.size())
        while (n > 0 && (static_cast<unsigned char>(narrow[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buffer, narrow.data(), n);
    static_cast<char*>(buffer)[n] = '\0';
}

void SafeCopyStrA(char* destination, const char* source, std::size_t capacity) {
    BoundedCopy(destination, source, capacity);
}

void SafeCopyStrS(char* destination, const char* source, std::size_t capacity) {
    BoundedCopy(destination, source, capacity);
}

void SafeCopyStrW(char16_t* destination, const char16_t* source, std::size_t capacity) {
    BoundedCopy(destination, source, capacity);
}

}  // namespace qvtk
