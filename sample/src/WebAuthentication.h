// Who a request of the HTTP control API comes from: login tokens when
// authorization is on, an administrator for everyone when it is off.
#pragma once

#include <optional>
#include <string>

#include "Config.h"
#include "TokenList.h"

class WebAuthentication {
public:
    struct Credentials {
        std::string login;
        std::string paswd;
    };

    void Enable(bool useAuthorization) { m_bUseAuthorization = useAuthorization; }
    bool Enabled() const { return m_bUseAuthorization; }

    // The role of a request that carries `token` (null: no Token header),
    // after expired tokens are dropped: eRoleAdmin for all when
    // authorization is off, eRoleNone for a missing or unknown token.
    EUserRole RoleOf(const char* token);
    // The login RoleOf found last: "-User-" with authorization off,
    // "-None-" for no known token.
    const std::string& CurrentLogin() const { return m_szCurrentLogin; }

    // A login body: a JSON object with the strings "login" and "paswd".
    // Nothing for anything else.
    static std::optional<Credentials> ParseLogin(const std::string& body);
    // A new token for a login the owner accepted with `role`.
    const sTokenInfo& Issue(const std::string& login, EUserRole role);

private:
    bool m_bUseAuthorization = false;
    TokenList m_TokenList;
    std::string m_szCurrentLogin;
};
