// Login tokens of the HTTP control API: who holds which role, until when.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>

#include "Config.h"

struct sTokenInfo {
    std::string m_strGuid;  // the token: a GUID text of 128 random bits
    std::string m_szLogin;
    EUserRole m_nRole = eRoleNone;
    std::int64_t m_ftCreated = 0;  // TokenList::Now() at creation
};

// Oldest first. Ages are measured on a monotonic clock, so setting the
// wall clock neither revives nor kills a token. The list is capped: a new
// login beyond the cap pushes out the oldest token.
class TokenList {
public:
    static constexpr std::int64_t kLifetime = 864000000000;  // 24 h in 100 ns ticks
    static constexpr std::size_t kDefaultCapacity = 1024;

    explicit TokenList(std::size_t capacity = kDefaultCapacity) : m_capacity(capacity ? capacity : 1) {}

    // A new token for `login`, created at `now`. Throws std::system_error
    // when the system has no randomness to give.
    const sTokenInfo& Add(const std::string& login, EUserRole role, std::int64_t now);
    // Drops every token created more than kLifetime before `now`.
    void Expire(std::int64_t now);
    // The token whose text equals `token`, or null. The comparison takes
    // the same time wherever the texts differ.
    const sTokenInfo* Find(std::string_view token) const;
    std::size_t Size() const { return m_tokens.size(); }

    // Monotonic time in 100 ns ticks; only differences carry meaning.
    static std::int64_t Now();
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" of 128 bits from getrandom.
    static std::string NewToken();

private:
    std::size_t m_capacity;
    std::list<sTokenInfo> m_tokens;
};
