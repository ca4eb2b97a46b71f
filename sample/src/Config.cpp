// Reading config.json.
#include "Config.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <system_error>

#include "Password.h"
#include "qv/osutil.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Looks up a member without throwing: a value that is no object and an absent name both give null.
// The pointer refers into config, so it holds only while that document lives unchanged.
const json* Member(const json& config, const char* name) {
    if (!config.is_object()) return nullptr;
    auto it = config.find(name);
    return it == config.end() ? nullptr : &*it;
}

bool FitsInt32(long double v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// Writes to user only after every check has passed, so a refused entry leaves it as it was. The
// role must be a whole JSON number: 2.0 and "2" are refused.
bool ParseUser(const json& entry, sUserInfo& user) {
    const json* login = Member(entry, "login");
    const json* paswd = Member(entry, "paswd");
    const json* role = Member(entry, "role");
    if (!login || !paswd || !role) return false;
    if (!login->is_string() || !paswd->is_string()) return false;
    long long r = 0;
    // A number above 3 becomes 0 before the cast, so a huge value cannot wrap into a valid role;
    // the range check below then refuses it. A role of 7 becomes 0, which is under eRoleViewer.
    if (role->is_number_unsigned())
        r = role->get<unsigned long long>() > 3 ? 0 : static_cast<long long>(role->get<unsigned long long>());
    else if (role->is_number_integer())
        r = role->get<long long>();
    else
        return false;
    if (r < eRoleViewer || r > eRoleAdmin) return false;
    user.strLogin = login->get<std::string>();
    user.strPaswd = paswd->get<std::string>();
    user.eRole = static_cast<EUserRole>(r);
    return true;
}

}  // namespace

void ScanPath(const json& config, const fs::path& base, const char* name, fs::path& out) {
    const json* value = Member(config, name);
    if (!value || !value->is_string()) return;
    std::string text = value->get<std::string>();
    for (char& c : text)
        if (c == '\\') c = '/';
    // The slash pass has run by now, so ".\movies" has become "./movies" and is joined to base as
    // well.
    if (text.size() >= 3 && text.compare(0, 2, "./") == 0)
        out = base / text;
    else
        out = text;
}

bool ScanNumber(const json& config, const char* name, std::int32_t* value) {
    const json* v = Member(config, name);
    if (!v) return false;
    // Unsigned comes first because is_number_integer() is true for unsigned values too, and
    // reading a very large one as long long would wrap.
    if (v->is_number_unsigned()) {
        auto u = v->get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<std::int32_t>::max())) return false;
        *value = static_cast<std::int32_t>(u);
        return true;
    }
    if (v->is_number_integer()) {
        auto i = v->get<long long>();
        if (!FitsInt32(static_cast<long double>(i))) return false;
        *value = static_cast<std::int32_t>(i);
        return true;
    }
    if (v->is_number_float()) {
        // The fraction is cut before the range test, so 2147483647.9 still fits as 2147483647, and
        // -0.5 gives 0.
        double d = std::trunc(v->get<double>());
        if (!std::isfinite(d) || !FitsInt32(d)) return false;
        *value = static_cast<std::int32_t>(d);
        return true;
    }
    if (v->is_string()) {
        const std::string& text = v->get_ref<const std::string&>();
        // strtol leaves errno alone on success, so an old ERANGE would reject good text. Trailing
        // characters are ignored: "12abc" gives 12.
        errno = 0;
        long n = std::strtol(text.c_str(), nullptr, 10);
        if (errno == ERANGE || !FitsInt32(static_cast<long double>(n))) return false;
        *value = static_cast<std::int32_t>(n);
        return true;
    }
    return false;
}

void ScanConfig(const json& config, const fs::path& base, s7000Config& cfg7000) {
    const json* dud = Member(config, "DUD7000");
    if (!dud || !dud->is_object()) return;
    std::int32_t n = 0;
    // Once the object exists, each setting is rewritten, so a missing or unusable one goes to its
    // default and does not keep the caller's value: {"region": 5} gives region 5, zone 0 and port
    // 19999.
    cfg7000.nRegID = ScanNumber(*dud, "region", &n) ? n : 0;
    cfg7000.nZoneID = ScanNumber(*dud, "zone", &n) ? n : 0;
    cfg7000.nUdpPort4send = ScanNumber(*dud, "port", &n) ? n : 19999;
    fs::path generator = "./Zonecaster";
    ScanPath(*dud, base, "Zonecaster", generator);
    cfg7000.pathGenerator = generator.string();
}

void ScanAccess(const json& config, sAccessConfig& access) {
    if (const json* on = Member(config, "authorization"); on && on->is_boolean())
        access.bUseAuthorization = on->get<bool>();
    const json* users = Member(config, "users");
    if (!users || !users->is_array()) return;
    // Only a real array replaces the earlier list. Refused entries are skipped one by one and the
    // rest keep their order.
    access.vUsers.clear();
    for (const json& entry : *users) {
        sUserInfo user;
        if (!ParseUser(entry, user)) continue;
        if (!IsPasswordHash(user.strPaswd))
            DbgText("config.json: user '%s' has a plain-text password; store a crypt(3) SHA-512 hash instead\n",
                    user.strLogin.c_str());
        access.vUsers.push_back(std::move(user));
    }
}

void ReadConfig(fs::path& pathVideo, fs::path& pathWeb, s7000Config& cfg7000, sAccessConfig& access) {
    // Declared outside the try block so the handlers can name the file; it is still empty if
    // current_path() throws.
    std::string file;
    try {
        fs::path base = fs::current_path();
        file = (base / "config.json").string();
        DbgText("Parse JSON config '%s'\n", file.c_str());
        // Both defaults are set before the file is opened, so a failed read still leaves them in
        // place. The scans start only after the whole text has parsed, so a syntax error changes
        // nothing else.
        pathVideo = base / "video";
        pathWeb = base / "web";
        std::ifstream in(file, std::ios::binary);
        // A file that cannot be opened parses as an empty text: the parser's
        // own error then names what went wrong.
        json config = json::parse(in);
        ScanPath(config, base, "video", pathVideo);
        ScanPath(config, base, "web", pathWeb);
        ScanConfig(config, base, cfg7000);
        ScanAccess(config, access);
    } catch (const std::system_error& e) {
        DbgText("Exception on parse config '%s' ERROR=%d, %s\n", file.c_str(), e.code().value(), e.what());
    } catch (const json::exception& e) {
        DbgText("Exception on JSON parse config '%s' ERROR=%d, %s\n", file.c_str(), e.id, e.what());
    } catch (...) {
        DbgText("Unexpected error on parse config '%s'\n", file.c_str());
    }
}
