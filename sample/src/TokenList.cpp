// Login tokens: random, aged on a monotonic clock, capped.
#include "TokenList.h"

#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "Password.h"
#include "qv/guid.h"

// Converts the steady clock's reading to ticks of a ten-millionth of a second, the unit of
// kLifetime, so the two can be subtracted directly.
std::int64_t TokenList::Now() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(since).count();
}

std::string TokenList::NewToken() {
    unsigned char bytes[16];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        // getrandom may hand over fewer bytes than asked for or be interrupted by a signal, so the
        // loop goes on until all 16 are filled.
        ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        got += static_cast<std::size_t>(n);
    }
    qv::GUID guid;
    std::memcpy(&guid, bytes, sizeof guid);
    return qv::guid_to_string(guid);
}

const sTokenInfo& TokenList::Add(const std::string& login, EUserRole role, std::int64_t now) {
    // The token is made before anything is evicted: if NewToken throws, the list is unchanged.
    sTokenInfo token{NewToken(), login, role, now};
    while (m_tokens.size() >= m_capacity) m_tokens.pop_front();
    m_tokens.push_back(std::move(token));
    // A list node stays put, so the reference holds until Expire or a later Add removes this
    // entry.
    return m_tokens.back();
}

void TokenList::Expire(std::int64_t now) {
    // A token exactly kLifetime old still stays.
    m_tokens.remove_if([now](const sTokenInfo& t) { return t.m_ftCreated < now - kLifetime; });
}

const sTokenInfo* TokenList::Find(std::string_view token) const {
    const sTokenInfo* found = nullptr;
    // Every entry is compared, so the time taken does not show which
    // entry, or how much of it, matched.
    for (const sTokenInfo& t : m_tokens)
        if (ConstantTimeEquals(t.m_strGuid, std::string(token)) && !found) found = &t;
    return found;
}
