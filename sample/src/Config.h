// config.json of vigilplay: the movie folder, the web root, the generator's
// settings and who may use the HTTP control API.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Role of a user of the HTTP control API; roles compare by their numbers.
enum EUserRole : int {
    eRoleNone = 0,
    eRoleViewer = 1,
    eRoleUser = 2,
    eRoleAdmin = 3,
};

struct sUserInfo {
    std::string strLogin;
    // A plain password, or a crypt(3) SHA-512 hash ("$6$...").
    std::string strPaswd;
    EUserRole eRole = eRoleNone;
};

// Settings of the zone-alert generator child.
struct s7000Config {
    std::int32_t nRegID = 0;
    std::int32_t nZoneID = 0;
    int nUdpPort4send = 19999;
    std::string pathGenerator;  // empty: none configured
};

struct sAccessConfig {
    bool bUseAuthorization = false;
    std::vector<sUserInfo> vUsers;
};

// Reads config.json from the current directory into the four records. It
// never fails: a missing, unreadable or malformed file is logged and leaves
// the defaults (the movie folder and web root become cwd/video and cwd/web
// first). Passwords kept in plain text are logged by login, once.
void ReadConfig(std::filesystem::path& pathVideo, std::filesystem::path& pathWeb, s7000Config& cfg7000,
                sAccessConfig& access);

// The path rule: backslashes become slashes; a value of three or more
// characters that begins "./" is appended whole to `base`; anything else is
// taken as it is. `out` is untouched unless config[name] is a string.
void ScanPath(const nlohmann::json& config, const std::filesystem::path& base, const char* name,
              std::filesystem::path& out);

// The number rule: a JSON number is cut to an integer, a string goes
// through strtol in base 10 (so text that is no number gives 0). True when
// *value was stored; a value outside the 32-bit range counts as absent.
bool ScanNumber(const nlohmann::json& config, const char* name, std::int32_t* value);

// Reads the "DUD7000" object, when there is one, into cfg7000.
void ScanConfig(const nlohmann::json& config, const std::filesystem::path& base, s7000Config& cfg7000);

// Reads "authorization" and "users", when they have the right types.
void ScanAccess(const nlohmann::json& config, sAccessConfig& access);
