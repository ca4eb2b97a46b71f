// Login tokens and roles of the HTTP control API.
#include "WebAuthentication.h"

#include <nlohmann/json.hpp>

// With authorization off, this returns before the token list is touched. Each path sets
// m_szCurrentLogin, so CurrentLogin describes the latest call.
EUserRole WebAuthentication::RoleOf(const char* token) {
    if (!m_bUseAuthorization) {
        m_szCurrentLogin = "-User-";
        return eRoleAdmin;
    }
    // Expiry runs before the lookup, so an outdated token is not found.
    m_TokenList.Expire(TokenList::Now());
    if (token != nullptr) {
        if (const sTokenInfo* t = m_TokenList.Find(token)) {
            m_szCurrentLogin = t->m_szLogin;
            return t->m_nRole;
        }
    }
    m_szCurrentLogin = "-None-";
    return eRoleNone;
}

std::optional<WebAuthentication::Credentials> WebAuthentication::ParseLogin(const std::string& body) {
    // The false turns parse exceptions off; malformed text comes back as a discarded value
    // instead.
    nlohmann::json request = nlohmann::json::parse(body, nullptr, false);
    if (request.is_discarded() || !request.is_object()) return std::nullopt;
    auto login = request.find("login");
    auto paswd = request.find("paswd");
    if (login == request.end() || paswd == request.end() || !login->is_string() || !paswd->is_string())
        return std::nullopt;
    return Credentials{login->get<std::string>(), paswd->get<std::string>()};
}

// The reference points into m_TokenList and ends when that token is expired or evicted.
const sTokenInfo& WebAuthentication::Issue(const std::string& login, EUserRole role) {
    return m_TokenList.Add(login, role, TokenList::Now());
}
