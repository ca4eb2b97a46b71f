// Fuzz target: any text as vigilplay's config.json, read as ReadConfig
// reads it, and each setting checked against the rule its reader states.
#include "Config.h"

#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

// The reader's log lines are formatted, so their arguments are checked,
// and then dropped.
void DbgText(const char* format, ...) {
    // vsnprintf writes at most sizeof line bytes, the terminator included, so a message that
    // quotes a long fuzz input is cut short instead of running past the buffer.
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
}

namespace {

void Require(bool condition) {
    // The trap ends the process abnormally, which the fuzzer records as a crash together with the
    // input. Unlike assert, it does not depend on NDEBUG.
    if (!condition) __builtin_trap();
}

const fs::path kBase = "/srv/vigilplay";

// The result points into the object, so it is good only while that object lives unchanged. Null
// covers both a missing key and a value that is no object; a key holding JSON null still gives a
// pointer.
const json* Member(const json& object, const char* name) {
    if (!object.is_object() || !object.contains(name)) return nullptr;
    return &object.at(name);
}

// Backslashes become slashes; "./x" (three characters or more) hangs
// under the base; any other text is taken whole.
std::optional<fs::path> ExpectedPath(const json& config, const char* name) {
    const json* value = Member(config, name);
    if (!value || !value->is_string()) return std::nullopt;
    std::string text = value->get<std::string>();
    // This has to come before the prefix test: ".\media" must already read "./media" there to be
    // joined, giving "/srv/vigilplay/./media". The "./" stays in, since joining does not
    // normalise.
    for (char& c : text)
        if (c == '\\') c = '/';
    if (text.size() >= 3 && text[0] == '.' && text[1] == '/') return kBase / text;
    return fs::path(text);
}

// A number cut to an integer or a decimal text, within 32 bits.
std::optional<std::int32_t> ExpectedNumber(const json& object, const char* name) {
    const json* v = Member(object, name);
    if (!v) return std::nullopt;
    // The value is kept wide until the range test, so 4294967296 is turned down there instead of
    // wrapping to 0.
    long double n = 0;
    // is_number_integer is also true for unsigned values, so the unsigned case goes first. Read as
    // signed, 18446744073709551615 would become -1 and pass the range test.
    if (v->is_number_unsigned()) n = static_cast<long double>(v->get<std::uint64_t>());
    else if (v->is_number_integer()) n = static_cast<long double>(v->get<std::int64_t>());
    else if (v->is_number_float()) n = std::trunc(static_cast<long double>(v->get<double>()));
    else if (v->is_string()) n = static_cast<long double>(std::strtoll(v->get<std::string>().c_str(), nullptr, 10));
    else return std::nullopt;
    // Fractions are already cut here, so 2147483647.9 is accepted as 2147483647. strtoll stops at
    // the 64-bit limits when a text overflows, and those lie outside this range too.
    if (!(n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(n);
}

bool ValidUser(const json& entry) {
    const json* login = Member(entry, "login");
    const json* paswd = Member(entry, "paswd");
    const json* role = Member(entry, "role");
    if (!login || !paswd || !role || !login->is_string() || !paswd->is_string()) return false;
    // Only integers can pass here or below: 2.0 is a float and "2" is a string, and both fail the
    // two tests.
    if (role->is_number_unsigned()) return role->get<std::uint64_t>() >= 1 && role->get<std::uint64_t>() <= 3;
    return role->is_number_integer() && role->get<std::int64_t>() >= 1 && role->get<std::int64_t>() <= 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    json config;
    // Just the parse is guarded. An exception out of one of the Scan calls below is not caught and
    // ends the run as a finding.
    try {
        config = json::parse(data, data + size);
    } catch (const json::exception&) {
        return 0;  // ReadConfig logs it and keeps its defaults
    }
    // Both paths start at their defaults because a setting that is absent or of the wrong type
    // must leave them alone; the value_or calls below expect the same.
    fs::path video = kBase / "video";
    fs::path web = kBase / "web";
    s7000Config cfg7000;
    sAccessConfig access;
    ScanPath(config, kBase, "video", video);
    ScanPath(config, kBase, "web", web);
    ScanConfig(config, kBase, cfg7000);
    ScanAccess(config, access);

    Require(video == ExpectedPath(config, "video").value_or(kBase / "video"));
    Require(web == ExpectedPath(config, "web").value_or(kBase / "web"));

    // An empty object and a missing one differ: {} sets the generator path to "./Zonecaster",
    // while anything but an object leaves it empty.
    const json* dud = Member(config, "DUD7000");
    if (dud && dud->is_object()) {
        Require(cfg7000.nRegID == ExpectedNumber(*dud, "region").value_or(0));
        Require(cfg7000.nZoneID == ExpectedNumber(*dud, "zone").value_or(0));
        Require(cfg7000.nUdpPort4send == ExpectedNumber(*dud, "port").value_or(19999));
        Require(fs::path(cfg7000.pathGenerator) == ExpectedPath(*dud, "Zonecaster").value_or("./Zonecaster"));
    } else {
        Require(cfg7000.nRegID == 0 && cfg7000.nZoneID == 0 && cfg7000.nUdpPort4send == 19999);
        Require(cfg7000.pathGenerator.empty());
    }

    const json* on = Member(config, "authorization");
    // Only a JSON boolean true switches authorization on; 1 or "true" leaves it off.
    Require(access.bUseAuthorization == (on && on->is_boolean() && on->get<bool>()));
    const json* users = Member(config, "users");
    std::size_t valid = 0;
    if (users && users->is_array())
        for (const json& entry : *users) valid += ValidUser(entry) ? 1 : 0;
    // Entries are counted one by one, so two users with the same login count twice.
    Require(access.vUsers.size() == valid);
    for (const sUserInfo& user : access.vUsers) Require(user.eRole >= eRoleViewer && user.eRole <= eRoleAdmin);
    return 0;
}
