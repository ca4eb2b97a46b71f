// Passwords: crypt(3) hashes and plain texts, compared in constant time.
#include "Password.h"

#include <crypt.h>

#include <memory>

bool IsPasswordHash(const std::string& stored) { return stored.compare(0, 3, "$6$") == 0; }

bool ConstantTimeEquals(const std::string& a, const std::string& b) {
    // The lengths are not secret, only the bytes.
    if (a.size() != b.size()) return false;
    volatile unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diff = diff | static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool CheckPassword(const std::string& stored, const std::string& given) {
    if (!IsPasswordHash(stored)) return ConstantTimeEquals(stored, given);
    // A NUL would cut the text crypt_r sees, so two passwords would match.
    if (given.find('\0') != std::string::npos) return false;
    // crypt_data is some 32 KiB: too big for the loop thread's stack.
    auto data = std::make_unique<crypt_data>();
    const char* hash = crypt_r(given.c_str(), stored.c_str(), data.get());
    // A failed crypt_r answers null or a text starting "*", never the hash.
    if (hash == nullptr || hash[0] == '*') return false;
    return ConstantTimeEquals(stored, hash);
}
